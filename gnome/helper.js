// The extension's helper process. Knows nothing of the shell, so that plain
// gjs runs it in the tests.

import Gio from 'gi://Gio';
import GLib from 'gi://GLib';

// A helper whose input is closed exits at once; one that has not after this
// long is killed.
const EXIT_GRACE_MS = 1000;

// One running helper: the lines sent to it are written in order without
// blocking the shell, its answers are read line by line, and an end that
// nobody asked for is told once.
export class Helper {
    // Throws when the program cannot be started.
    constructor(argv, firstLines, onAnswer, onUnexpectedEnd) {
        this._process = Gio.Subprocess.new(argv,
            Gio.SubprocessFlags.STDIN_PIPE | Gio.SubprocessFlags.STDOUT_PIPE);
        this._stdin = this._process.get_stdin_pipe();
        this._stdout = new Gio.DataInputStream({
            base_stream: this._process.get_stdout_pipe(),
            close_base_stream: true,
        });
        this._reading = new Gio.Cancellable();
        this._onAnswer = onAnswer;
        this._queued = '';
        this._writing = false;
        this._ending = false;
        this._running = true;
        this._killId = 0;
        this._exited = new Promise(resolve => {
            this._process.wait_async(null, (process, result) => {
                try {
                    process.wait_finish(result);
                } catch {
                    // Waiting cannot fail without a cancellable; it has ended.
                }
                this._running = false;
                if (this._killId) {
                    GLib.source_remove(this._killId);
                    this._killId = 0;
                }
                if (!this._ending)
                    onUnexpectedEnd(this._howItEnded());
                resolve();
            });
        });
        this._readAnswer();
        this.send(firstLines);
    }

    send(text) {
        if (this._ending || !this._running)
            return;
        this._queued += text;
        if (!this._writing)
            this._writeQueued();
    }

    // Closes its input, which ends it, and kills it if it is still running
    // EXIT_GRACE_MS later. The promise resolves once it has exited.
    end() {
        if (this._ending)
            return this._exited;
        this._ending = true;
        this._reading.cancel();
        // A line being written is finished first, so the helper never reads
        // half a line; the write's end closes the input.
        if (!this._writing)
            this._closeInput();
        if (this._running) {
            this._killId = GLib.timeout_add(GLib.PRIORITY_DEFAULT, EXIT_GRACE_MS, () => {
                this._killId = 0;
                this._process.force_exit();
                return GLib.SOURCE_REMOVE;
            });
        }
        return this._exited;
    }

    _writeQueued() {
        const text = this._queued;
        this._queued = '';
        this._writing = true;
        const bytes = new GLib.Bytes(new TextEncoder().encode(text));
        this._stdin.write_bytes_async(bytes, GLib.PRIORITY_DEFAULT, null, (stream, result) => {
            this._writing = false;
            let written;
            try {
                written = stream.write_bytes_finish(result);
            } catch {
                // The helper has gone: its wait tells of it.
                written = text.length;
            }
            if (this._ending) {
                this._closeInput();
                return;
            }
            // Every line is ASCII, one byte a character.
            this._queued = text.slice(written) + this._queued;
            if (this._queued)
                this._writeQueued();
        });
    }

    _closeInput() {
        this._stdin.close_async(GLib.PRIORITY_DEFAULT, null, (stream, result) => {
            try {
                stream.close_finish(result);
            } catch {
                // A pipe whose reader has gone: closed all the same.
            }
        });
    }

    _readAnswer() {
        this._stdout.read_line_async(GLib.PRIORITY_DEFAULT, this._reading, (stream, result) => {
            let line;
            try {
                [line] = stream.read_line_finish_utf8(result);
            } catch {
                // Cancelled by end(), or the pipe failed: the wait tells of
                // a helper that ended by itself.
                return;
            }
            // At the end of its output the helper has ended: its wait tells of it.
            if (line === null || this._ending)
                return;
            this._onAnswer(line);
            this._readAnswer();
        });
    }

    _howItEnded() {
        if (this._process.get_if_exited())
            return `exit status ${this._process.get_exit_status()}`;
        if (this._process.get_if_signaled())
            return `signal ${this._process.get_term_sig()}`;
        return 'ended';
    }
}
