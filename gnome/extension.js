// Murvatel for GNOME Shell: hands the monitors and the pointer to
// murvatel-sim --serve, which runs the crossing rules, and warps the pointer
// where it answers "move X Y". Ticks every 50 ms while the pointer may move,
// not at all while it rests.

import Clutter from 'gi://Clutter';
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';

import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';

import {TICK_MS, TickPace, layoutLines, moveTarget, optionsLine, tickLine} from './serve.js';

// The murvatel package's /usr/bin/murvatel-sim, found on PATH.
const HELPER_ARGV = ['murvatel-sim', '--serve'];
const HELPER = HELPER_ARGV.join(' ');
// A helper whose input is closed exits at once; one that has not after this
// long is killed.
const EXIT_GRACE_MS = 1000;

// One running helper: the lines sent to it are written in order without
// blocking the shell, its answers are read line by line, and an end that
// nobody asked for is told once.
class Helper {
    constructor(firstLines, onAnswer, onUnexpectedEnd) {
        this._process = Gio.Subprocess.new(HELPER_ARGV,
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
        if (this._ending)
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

export default class MurvatelExtension extends Extension {
    enable() {
        this._settings = this.getSettings();
        this._seat = Clutter.get_default_backend().get_default_seat();
        this._cursorTracker = global.backend.get_cursor_tracker();
        this._helper = null;
        this._helperExited = Promise.resolve();
        this._restart = null;
        this._pace = null;
        this._tickId = 0;
        this._awaitingAnswer = false;

        this._startHelper();
        this._monitorsId = Main.layoutManager.connect('monitors-changed', () => this._layoutChanged());
        this._motionId = this._cursorTracker.connect('position-invalidated', () => this._pointerMayMove());
        this._settingsId = this._settings.connect('changed', () => this._restartHelper());
    }

    disable() {
        this._settings.disconnect(this._settingsId);
        this._cursorTracker.disconnect(this._motionId);
        Main.layoutManager.disconnect(this._monitorsId);
        this._restart = null;
        this._stopHelper();

        this._settings = null;
        this._seat = null;
        this._cursorTracker = null;
        this._pace = null;
    }

    _startHelper() {
        const options = optionsLine(this._settings.get_boolean('corners'), this._settings.get_int('lag'));
        try {
            this._helper = new Helper(options + layoutLines(Main.layoutManager.monitors),
                answer => this._answered(answer), how => this._helperEnded(how));
        } catch (e) {
            console.error(`Murvatel: cannot start ${HELPER}: ${e.message}`);
            return;
        }
        this._pace = new TickPace();
        this._startTicking();
    }

    // Resolves once the helper that ran has exited.
    _stopHelper() {
        this._stopTicking();
        if (this._helper) {
            this._helperExited = this._helper.end();
            this._helper = null;
        }
        return this._helperExited;
    }

    // A setting changed: the old helper ends, and once it has exited a new
    // one starts with the new options. Of several changes close together
    // only the last starts one.
    _restartHelper() {
        const restart = this._restart = {};
        this._stopHelper().then(() => {
            if (this._restart !== restart)
                return;
            this._restart = null;
            this._startHelper();
        });
    }

    _helperEnded(how) {
        console.error(`Murvatel: ${HELPER} ended by itself (${how}); the pointer is left alone ` +
            'until the extension is turned off and on again or a setting changes');
        this._stopTicking();
        this._helper = null;
    }

    _layoutChanged() {
        if (!this._helper)
            return;
        this._helper.send(layoutLines(Main.layoutManager.monitors));
        this._pointerMayMove();
    }

    _pointerMayMove() {
        if (!this._helper)
            return;
        this._pace.told();
        this._startTicking();
    }

    _startTicking() {
        if (this._tickId)
            return;
        this._tickId = GLib.timeout_add(GLib.PRIORITY_DEFAULT, TICK_MS, () => {
            this._tick();
            return GLib.SOURCE_CONTINUE;
        });
        this._tick();
    }

    _stopTicking() {
        if (this._tickId) {
            GLib.source_remove(this._tickId);
            this._tickId = 0;
        }
        this._awaitingAnswer = false;
    }

    // One tick at a time: a tick that finds the last one's answer still on
    // its way is skipped.
    _tick() {
        if (this._awaitingAnswer)
            return;
        const [x, y] = global.get_pointer();
        this._awaitingAnswer = true;
        this._helper.send(tickLine(x, y));
    }

    _answered(answer) {
        this._awaitingAnswer = false;
        const target = moveTarget(answer);
        if (target)
            this._seat.warp_pointer(...target);
        this._pace.ticked(answer);
        if (!this._pace.ticking)
            this._stopTicking();
    }
}
