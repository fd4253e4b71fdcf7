// Murvatel for GNOME Shell: hands the monitors and the pointer to
// murvatel-sim --serve, which runs the crossing rules, and warps the pointer
// where it answers "move X Y". Ticks every 50 ms while the pointer may move,
// not at all while it rests.

import Clutter from 'gi://Clutter';
import GLib from 'gi://GLib';
import Meta from 'gi://Meta';

import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';

import {Helper} from './helper.js';
import {TICK_MS, TickPace, layoutLines, moveTarget, optionsLine, tickLine} from './serve.js';

// The murvatel package's /usr/bin/murvatel-sim, found on PATH.
const HELPER_ARGV = ['murvatel-sim', '--serve'];
const HELPER = HELPER_ARGV.join(' ');

// The seat whose pointer is warped: the stage's context holds the backend
// from Mutter 47 on, and Clutter.get_default_backend() is gone in 51.
function pointerSeat() {
    const backend = global.stage.context?.get_backend() ?? Clutter.get_default_backend();
    return backend.get_default_seat();
}

// The cursor tracker: the backend holds it from Mutter 48 on, which removed
// Meta.CursorTracker.get_for_display().
function cursorTracker() {
    return global.backend.get_cursor_tracker?.() ?? Meta.CursorTracker.get_for_display(global.display);
}

export default class MurvatelExtension extends Extension {
    enable() {
        this._settings = this.getSettings();
        this._seat = pointerSeat();
        this._cursorTracker = cursorTracker();
        this._helper = null;
        this._helperExited = Promise.resolve();
        this._restart = null;
        this._pace = null;
        this._tickId = 0;
        this._awaitingAnswer = false;
        this._lastTickUs = 0;
        this._lastPointer = null;

        this._monitorsId = Main.layoutManager.connect('monitors-changed', () => this._layoutChanged());
        this._motionId = this._cursorTracker.connect('position-invalidated', () => this._pointerMayMove());
        this._settingsId = this._settings.connect('changed', () => this._restartHelper());
        this._startHelper();
    }

    disable() {
        this._restart = null;
        this._stopHelper();
        this._settings.disconnect(this._settingsId);
        this._cursorTracker.disconnect(this._motionId);
        Main.layoutManager.disconnect(this._monitorsId);

        this._settings = null;
        this._seat = null;
        this._cursorTracker = null;
        this._pace = null;
    }

    _startHelper() {
        const options = optionsLine(this._settings.get_boolean('corners'), this._settings.get_int('lag'));
        try {
            this._helper = new Helper(HELPER_ARGV, options + layoutLines(Main.layoutManager.monitors),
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

    // While it ticks, the ticks look at the pointer anyway: the motion
    // handler, which the shell calls on every motion of a device, is blocked,
    // so that a moving pointer costs the shell's thread no more than the
    // ticks. Ticks stay at least TICK_MS apart, so a device pushing against
    // an edge at rest wakes at most one tick a period.
    _startTicking() {
        if (this._tickId)
            return;
        this._cursorTracker.block_signal_handler(this._motionId);
        this._tickId = GLib.timeout_add(GLib.PRIORITY_DEFAULT, TICK_MS, () => {
            this._tick();
            return GLib.SOURCE_CONTINUE;
        });
        if (GLib.get_monotonic_time() - this._lastTickUs >= TICK_MS * 1000)
            this._tick();
    }

    _stopTicking() {
        if (this._tickId) {
            GLib.source_remove(this._tickId);
            this._tickId = 0;
            this._cursorTracker.unblock_signal_handler(this._motionId);
        }
        this._awaitingAnswer = false;
    }

    // One tick at a time: a tick that finds the last one's answer still on
    // its way is skipped.
    _tick() {
        if (this._awaitingAnswer)
            return;
        const [x, y] = global.get_pointer();
        this._lastTickUs = GLib.get_monotonic_time();
        this._lastPointer = [x, y];
        this._awaitingAnswer = true;
        this._helper.send(tickLine(x, y));
    }

    _answered(answer) {
        this._awaitingAnswer = false;
        const target = moveTarget(answer);
        if (target)
            this._seat.warp_pointer(...target);
        this._pace.ticked(answer);
        if (!this._pace.ticking) {
            this._stopTicking();
            // A motion between the tick's look and this answer was not told
            // of: the handler was blocked.
            const [x, y] = global.get_pointer();
            if (x !== this._lastPointer[0] || y !== this._lastPointer[1])
                this._pointerMayMove();
        }
    }
}
