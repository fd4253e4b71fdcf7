"""The release's files in a DIST folder that scripts/package wrote: their
hashes from SHA256SUMS, the installer and the zip among them, and the
installer's properties (packaging/windows/msi-table reads its tables)."""
import pathlib
import subprocess

MSI_TABLE = pathlib.Path(__file__).resolve().parent / "msi-table"


def msi_table(msi, table):
    """The rows of the MSI's TABLE, each a list of its columns."""
    text = subprocess.run([MSI_TABLE, msi, table], check=True, capture_output=True, text=True).stdout
    return [line.split("\t") for line in text.splitlines()]


class Release:
    def __init__(self, dist):
        self.dist = pathlib.Path(dist)
        lines = (self.dist / "SHA256SUMS").read_text().splitlines()
        # sha256sum's lines: the hash, two spaces, the file's name.
        self.sums = {name: digest for digest, name in (line.split("  ", 1) for line in lines)}
        self.msi = next(name for name in self.sums if name.endswith(".msi"))
        self.zip = next(name for name in self.sums if name.endswith(".zip"))
        self.properties = {row[0]: row[1] for row in msi_table(self.dist / self.msi, "Property")}
        self.version = self.properties["ProductVersion"]
