// The extension's helper, murvatel-sim --serve: where it is found, and the
// running process. Knows nothing of the shell, so that plain gjs runs it in
// the tests.

import Gio from 'gi://Gio';
import GLib from 'gi://GLib';

// The protocol this extension speaks: the helper's first line is
// "version 1", and each tick line gets exactly one answer line.
export const PROTOCOL_VERSION = 1;

// A tick's answer comes at once; a helper that gives none this long after
// it was asked has hung.
export const ANSWER_LIMIT_MS = 500;

// The first line comes as soon as the program runs; this is longer than
// ANSWER_LIMIT_MS because at log-in the program may first have to be read
// from a busy disk.
export const VERSION_LIMIT_MS = 3000;

// What to do about a helper that is missing or does not fit, in a user's words.
export const INSTALL_ADVICE = 'Install murvatel-sim from the murvatel package (Debian, Ubuntu) or from the release files, ' +
    'in ~/.local/bin, then turn Murvatel off and on again.';
const NO_VERSION = `does not say its protocol version as murvatel-sim does: it is too old, or another program. ${INSTALL_ADVICE}`;
const RESTS = 'Murvatel leaves the pointer alone until it is turned off and on again or a setting changes.';
const NO_ANSWER = `gave no answer within ${ANSWER_LIMIT_MS} ms and was ended. ${RESTS}`;

// Where the helper is looked for when no place is set: the murvatel
// package's, then a user's own. Never a bare name looked up on PATH, where
// a stale build in /usr/local/bin would come first.
export function defaultPlaces(homeDir) {
    return ['/usr/bin/murvatel-sim', GLib.build_filenamev([homeDir, '.local', 'bin', 'murvatel-sim'])];
}

// Whether path names a file that can be run, without blocking.
function isProgram(path) {
    return new Promise(resolve => {
        Gio.File.new_for_path(path).query_info_async('standard::type,access::can-execute',
            Gio.FileQueryInfoFlags.NONE, GLib.PRIORITY_DEFAULT, null, (file, result) => {
                try {
                    const info = file.query_info_finish(result);
                    resolve(info.get_file_type() === Gio.FileType.REGULAR &&
                        info.get_attribute_boolean('access::can-execute'));
                } catch {
                    resolve(false); // not there, or not readable
                }
            });
    });
}

// The helper at setPath, the place set in the preferences, when one is set,
// else at the first of places that holds a program. Resolves to {path}, or
// to {problem} in a user's words; never rejects.
export async function findHelper(setPath, places) {
    if (setPath) {
        if (!GLib.path_is_absolute(setPath))
            return {problem: `Murvatel needs murvatel-sim, and the place set in Murvatel's preferences, "${setPath}", is not a full path. ${INSTALL_ADVICE}`};
        if (await isProgram(setPath))
            return {path: setPath};
        return {problem: `Murvatel needs murvatel-sim, and finds no program at ${setPath}, the place set in Murvatel's preferences. ${INSTALL_ADVICE}`};
    }
    for (const path of places) {
        if (await isProgram(path))
            return {path};
    }
    return {problem: `Murvatel needs murvatel-sim, and finds no program at ${places.join(' or at ')}. ${INSTALL_ADVICE}`};
}

// One running helper, path --serve. The lines sent to it are written in
// order without blocking the shell. Its first line must say the protocol
// this extension speaks; after that each line it writes answers one asked
// for. Whatever keeps it from serving is told once, in a user's words, and
// it is ended then: no version line in time, another version, no answer in
// time, or an end nobody asked for.
export class Helper {
    // Throws when the program cannot be started. ready() is called once the
    // helper has said its version, answer(line) for each answer after it,
    // failed(problem) at most once.
    constructor(path, firstLines, {ready, answer, failed}) {
        this._path = path;
        this._process = Gio.Subprocess.new([path, '--serve'],
            Gio.SubprocessFlags.STDIN_PIPE | Gio.SubprocessFlags.STDOUT_PIPE);
        this._stdin = this._process.get_stdin_pipe();
        this._stdout = new Gio.DataInputStream({
            base_stream: this._process.get_stdout_pipe(),
            close_base_stream: true,
        });
        this._reading = new Gio.Cancellable();
        this._onReady = ready;
        this._onAnswer = answer;
        this._onFailed = failed;
        this._ready = false;
        this._unanswered = 0;
        this._queued = '';
        this._writing = false;
        this._ending = false;
        this._limitId = 0;
        this._exited = new Promise(resolve => {
            this._process.wait_async(null, (process, result) => {
                try {
                    process.wait_finish(result);
                } catch {
                    // Waiting cannot fail without a cancellable; it has ended.
                }
                this._fail(this._ready ? `ended by itself (${this._howItEnded()}). ${RESTS}`
                    : `ended before it said its protocol version (${this._howItEnded()}). ${INSTALL_ADVICE}`);
                resolve();
            });
        });
        this._limit(VERSION_LIMIT_MS, NO_VERSION);
        this._readLine();
        this.send(firstLines);
    }

    send(text) {
        if (this._ending)
            return;
        this._queued += text;
        if (!this._writing)
            this._writeQueued();
    }

    // Sends a line that gets exactly one answer, within ANSWER_LIMIT_MS.
    ask(line) {
        if (this._ending)
            return;
        if (this._unanswered++ === 0)
            this._limit(ANSWER_LIMIT_MS, NO_ANSWER);
        this.send(line);
    }

    // Ends it: its input is closed and it is killed, so that nothing of it
    // is left running, also when it has stopped. The helper holds nothing
    // that could be lost. The promise resolves once it has exited.
    end() {
        if (!this._ending) {
            this._ending = true;
            this._limit(0);
            this._reading.cancel();
            // A line being written is finished first; the write's end
            // closes the input.
            if (!this._writing)
                this._closeInput();
            this._process.force_exit();
        }
        return this._exited;
    }

    // Tells of a problem once and ends the helper.
    _fail(problem) {
        if (this._ending)
            return;
        this.end();
        this._onFailed(`The murvatel-sim at ${this._path} ${problem}`);
    }

    // From now on, fails with the problem unless the line awaited comes
    // within ms; 0 for no limit. The limit runs at a low priority: when the
    // shell's thread was busy past it, the answer that came meanwhile is
    // read first.
    _limit(ms, problem) {
        if (this._limitId)
            GLib.source_remove(this._limitId);
        this._limitId = ms ? GLib.timeout_add(GLib.PRIORITY_LOW, ms, () => {
            this._limitId = 0;
            this._fail(problem);
            return GLib.SOURCE_REMOVE;
        }) : 0;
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

    _readLine() {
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
            if (this._ready)
                this._answered(line);
            else
                this._versionSaid(line);
            this._readLine();
        });
    }

    _versionSaid(line) {
        this._limit(0);
        const version = /^version (\S+)$/.exec(line)?.[1];
        if (version === String(PROTOCOL_VERSION)) {
            this._ready = true;
            this._onReady();
        } else if (version) {
            this._fail(`speaks protocol version ${version}, and this extension speaks version ${PROTOCOL_VERSION}. ` +
                `Install the extension and murvatel-sim of the same release. ${INSTALL_ADVICE}`);
        } else {
            this._fail(NO_VERSION);
        }
    }

    _answered(line) {
        if (this._unanswered > 0 && --this._unanswered > 0)
            this._limit(ANSWER_LIMIT_MS, NO_ANSWER);
        else
            this._limit(0);
        this._onAnswer(line);
    }

    _howItEnded() {
        if (this._process.get_if_exited())
            return `exit status ${this._process.get_exit_status()}`;
        if (this._process.get_if_signaled())
            return `signal ${this._process.get_term_sig()}`;
        return 'ended';
    }
}
