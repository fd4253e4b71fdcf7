#!/usr/bin/env python3
"""A time-stamp authority for the release check, offline: answers RFC 3161
time-stamp requests, POSTed over HTTP to 127.0.0.1 on a port the system
picks, with `openssl ts -reply`, signed with CERT (which must have the
timeStamping extended key usage) and KEY. Prints its address,
http://127.0.0.1:PORT/, on its first line, then serves until it is ended.
Usage: timestamp_authority.py CERT KEY
"""
import http.server
import pathlib
import signal
import subprocess
import sys
import tempfile

CONFIG = """\
[tsa]
default_tsa = check_tsa
[check_tsa]
serial = {folder}/serial
signer_cert = {cert}
signer_key = {key}
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256, sha384, sha512
accuracy = secs:1
ordering = yes
tsa_name = no
ess_cert_id_chain = no
ess_cert_id_alg = sha256
"""


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: timestamp_authority.py CERT KEY")
    cert, key = (pathlib.Path(name).resolve() for name in sys.argv[1:])
    with tempfile.TemporaryDirectory(prefix="murvatel-tsa.") as folder:
        folder = pathlib.Path(folder)
        (folder / "serial").write_text("01\n")
        config = folder / "tsa.cnf"
        config.write_text(CONFIG.format(folder=folder, cert=cert, key=key))

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                query = self.rfile.read(int(self.headers.get("Content-Length", 0)))
                answer = subprocess.run(["openssl", "ts", "-reply", "-config", str(config),
                                         "-queryfile", "/dev/stdin", "-out", "/dev/stdout"],
                                        input=query, capture_output=True)
                if answer.returncode != 0:
                    self.send_error(500, answer.stderr.decode(errors="replace").strip())
                    return
                self.send_response(200)
                self.send_header("Content-Type", "application/timestamp-reply")
                self.send_header("Content-Length", str(len(answer.stdout)))
                self.end_headers()
                self.wfile.write(answer.stdout)

            def log_message(self, *_):
                pass

        # Ended by SIGTERM, it removes its folder on the way out.
        signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
        server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
        print(f"http://127.0.0.1:{server.server_port}/", flush=True)
        server.serve_forever()


main()
