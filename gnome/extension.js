// Murvatel for GNOME Shell: hands the monitors and the pointer to
// murvatel-sim --serve, which runs the crossing rules, and warps the pointer
// where it answers "move X Y". Looks at the pointer at most every 50 ms
// while it moves, not at all while it rests.

import Clutter from 'gi://Clutter';
import GLib from 'gi://GLib';
import Meta from 'gi://Meta';

import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';

import {Helper, INSTALL_ADVICE, defaultPlaces, findHelper} from './helper.js';
import {TickPace, layoutLines, optionsLine, passesRightwardBarrier} from './serve.js';

// The key where the extension leaves what keeps its helper from serving,
// for the preferences page to show; empty while it serves.
const PROBLEM_KEY = 'helper-problem';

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

// Whether a jump passes the barrier that the top bar sets on the primary
// monitor's right edge, across its rows (layout.js, the same from 45 to 51).
function passesTopBarBarrier(from, to) {
    const primary = Main.layoutManager.primaryMonitor;
    const height = Main.layoutManager.panelBox.height;
    return Boolean(primary) && height > 0 && passesRightwardBarrier(from, to,
        {x: primary.x + primary.width, top: primary.y, bottom: primary.y + height});
}

function nowMs() {
    return GLib.get_monotonic_time() / 1000;
}

export default class MurvatelExtension extends Extension {
    enable() {
        this._settings = this.getSettings();
        this._seat = pointerSeat();
        this._cursorTracker = cursorTracker();
        this._helper = null;
        this._helperExited = Promise.resolve();
        this._start = null;
        this._pace = null;
        this._lookId = 0;

        this._monitorsId = Main.layoutManager.connect('monitors-changed', () => this._layoutChanged());
        this._motionId = this._cursorTracker.connect('position-invalidated', () => this._pointerMayMove());
        this._hearing = true;
        this._hearMotion(false);
        this._settingsId = this._settings.connect('changed', (settings, key) => {
            if (key !== PROBLEM_KEY)
                this._restartHelper();
        });
        this._restartHelper();
    }

    disable() {
        this._start = null;
        this._stopHelper();
        this._settings.disconnect(this._settingsId);
        this._cursorTracker.disconnect(this._motionId);
        Main.layoutManager.disconnect(this._monitorsId);

        this._settings = null;
        this._seat = null;
        this._cursorTracker = null;
    }

    // The old helper ends, and once it has exited a new one is looked for
    // and started with the settings of the moment. Of several starts close
    // together only the last goes on.
    _restartHelper() {
        const start = this._start = {};
        this._stopHelper().then(async () => {
            if (this._start !== start)
                return;
            const found = await findHelper(this._settings.get_string('helper-path'), defaultPlaces(GLib.get_home_dir()));
            if (this._start !== start)
                return;
            if (found.problem) {
                this._tell(found.problem);
                return;
            }
            const firstLines = optionsLine(this._settings.get_boolean('corners'), this._settings.get_int('lag')) +
                layoutLines(Main.layoutManager.monitors);
            try {
                this._helper = new Helper(found.path, firstLines, {
                    ready: () => this._helperReady(),
                    answer: answer => this._answered(answer),
                    failed: problem => this._helperFailed(problem),
                });
            } catch (e) {
                this._tell(`Murvatel cannot start ${found.path}: ${e.message}. ${INSTALL_ADVICE}`);
            }
        });
    }

    // Resolves once the helper that ran has exited.
    _stopHelper() {
        this._stopLooking();
        if (this._helper) {
            this._helperExited = this._helper.end();
            this._helper = null;
        }
        return this._helperExited;
    }

    // Only now does it look at the pointer: never without a helper that serves.
    _helperReady() {
        this._tell('');
        this._pace = new TickPace(passesTopBarBarrier);
        this._lookWhenDue();
    }

    _helperFailed(problem) {
        this._helper = null;
        this._stopLooking();
        this._tell(problem);
    }

    // Tells the user of a problem once: in the journal, in a notification,
    // and, lasting, on the preferences page, which shows the key. The same
    // problem found again (at the next log-in, or after the screen was
    // locked, which turns extensions off and on) is not told again.
    _tell(problem) {
        if (this._settings.get_string(PROBLEM_KEY) === problem)
            return;
        this._settings.set_string(PROBLEM_KEY, problem);
        if (problem) {
            console.error(`Murvatel: ${problem}`);
            Main.notify('Murvatel', problem);
        }
    }

    _layoutChanged() {
        if (!this._helper)
            return;
        this._helper.send(layoutLines(Main.layoutManager.monitors));
        this._pointerMayMove();
    }

    // The first word of motion after a look brings the next look, right
    // away or TICK_MS after the last one, and stays the only one until that
    // look: the shell calls the handler on every motion of a device, and the
    // look sees the pointer where those motions left it.
    _pointerMayMove() {
        if (!this._pace)
            return;
        this._pace.told();
        this._hearMotion(false);
        this._lookWhenDue();
    }

    // A one-shot timeout for the next look, and only while one is due: no
    // timer runs while the pointer rests.
    _lookWhenDue() {
        if (this._lookId)
            return;
        const delayMs = this._pace.nextLookInMs(nowMs());
        if (delayMs === null)
            return;
        if (delayMs === 0) {
            this._look();
            return;
        }
        this._lookId = GLib.timeout_add(GLib.PRIORITY_DEFAULT, Math.ceil(delayMs), () => {
            this._lookId = 0;
            this._look();
            return GLib.SOURCE_REMOVE;
        });
    }

    // Motion from now on may come after the look: it is heard again.
    _look() {
        this._hearMotion(true);
        const [x, y] = global.get_pointer();
        const line = this._pace.looked(x, y, nowMs());
        if (line)
            this._helper.ask(line);
    }

    _answered(answer) {
        const target = this._pace.answered(answer);
        if (target)
            this._seat.warp_pointer(...target);
        this._lookWhenDue();
    }

    _stopLooking() {
        if (this._lookId) {
            GLib.source_remove(this._lookId);
            this._lookId = 0;
        }
        this._hearMotion(false);
        this._pace = null;
    }

    // The motion handler runs only while a helper serves and no look is due.
    _hearMotion(hear) {
        if (hear === this._hearing)
            return;
        if (hear)
            this._cursorTracker.unblock_signal_handler(this._motionId);
        else
            this._cursorTracker.block_signal_handler(this._motionId);
        this._hearing = hear;
    }
}
