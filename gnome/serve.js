// The lines the extension sends to murvatel-sim --serve, what it makes of the
// answers, and when it ticks. Nothing here knows of the shell, so that plain
// gjs runs it in the tests as the shell runs it.

// How often the pointer is looked at while it may move, as the X11 program does.
export const TICK_MS = 50;

// The command line that the helper's option reader gets, built so that it
// reads exactly the two settings: a lag of 0 names no "lag" at all, since
// "lag" alone or "lag 0" means 500 ms.
export function optionsLine(corners, lagMs) {
    let line = 'options murvatel';
    if (corners)
        line += ' corners';
    if (lagMs > 0)
        line += ` lag ${lagMs}`;
    return `${line}\n`;
}

// The layout, from monitors as the shell gives them (x, y, width, height in
// logical pixels): each rectangle's right and bottom are exclusive.
export function layoutLines(monitors) {
    const lines = ['clear'];
    for (const {x, y, width, height} of monitors)
        lines.push(`monitor ${x} ${y} ${x + width} ${y + height}`);
    return lines.map(line => `${line}\n`).join('');
}

export function tickLine(x, y) {
    return `tick ${x} ${y}\n`;
}

// The point an answer carries the pointer to, or null: only "move X Y" moves it.
export function moveTarget(answer) {
    const words = /^move (-?\d+) (-?\d+)$/.exec(answer);
    return words ? [Number(words[1]), Number(words[2])] : null;
}

// Whether the straight way from one point to another passes rightwards
// through a vertical barrier at x, from top to bottom, which holds the
// pointer from moving right: the top bar's on the primary monitor's right
// edge. Mutter stops a warp through it on the barrier's line, which may
// be a neighbour's first column, so the shell's barrier would not hold the
// pointer as it does a motion.
export function passesRightwardBarrier([fromX, fromY], [toX, toY], {x, top, bottom}) {
    if (fromX >= x || toX < x)
        return false;
    const y = fromY + (toY - fromY) * (x - fromX) / (toX - fromX);
    return y >= top && y <= bottom;
}

function samePoint(a, b) {
    return a !== null && a[0] === b[0] && a[1] === b[1];
}

// When the extension looks at the pointer and asks the helper, and what it
// makes of the answers. It looks only when something may have changed the
// answer: word of the pointer's motion or of a new layout (told), a jump to
// check, or a jump held back by the lag ("hold"), which comes while the
// pointer stands still. Otherwise it rests, whatever the last answer was, so
// no closing "rest" answer is needed to end the looks, and "off" (no monitor
// under the pointer, or none at all) rests as "rest" does. Looks stay
// TICK_MS apart, so motion costs at most one look a period; word that comes
// between a look and its answer brings the next look once the answer is in.
//
// Where GNOME Shell's own pointer barriers stand (a hot corner, the top
// bar's edge), the shell wins. A jump that would pass one the shell does not
// stop on its own (jumpBlocked) is not made; one it refuses is found by the
// next look, which finds the pointer short of the target. Either way the
// helper is not asked again while the pointer stands there, as it would
// answer the same jump; the next motion to another place asks again.
export class TickPace {
    // jumpBlocked(from, to): whether a jump between those points would pass
    // a barrier of the shell.
    constructor(jumpBlocked = () => false) {
        this._jumpBlocked = jumpBlocked;
        this._lookedAt = null;
        this._due = true; // the first look learns where the pointer is
        this._lastLookMs = -Infinity;
        this._asking = false;
        this._jumpTo = null; // the last jump, until a look checks it
        this._heldAt = null; // where a barrier held the last jump
    }

    // The pointer may have moved, or the layout changed.
    told() {
        this._due = true;
    }

    // In how many ms to look, or null for no look now: none is due, or an
    // answer is on its way, after which this is asked again.
    nextLookInMs(nowMs) {
        if (!this._due || this._asking)
            return null;
        return Math.max(0, this._lastLookMs + TICK_MS - nowMs);
    }

    // The pointer is at x, y. Returns the tick line to send, or null for
    // none: the pointer still stands where a barrier held a jump.
    looked(x, y, nowMs) {
        this._due = false;
        this._lastLookMs = nowMs;
        if (this._jumpTo && !samePoint(this._jumpTo, [x, y]))
            this._heldAt = [x, y];
        this._jumpTo = null;
        if (samePoint(this._heldAt, [x, y]))
            return null;
        this._heldAt = null;
        this._lookedAt = [x, y];
        this._asking = true;
        return tickLine(x, y);
    }

    // The answer to the last tick line. Returns the point to move the
    // pointer to, or null.
    answered(answer) {
        this._asking = false;
        this._jumpTo = moveTarget(answer);
        if (this._jumpTo && this._jumpBlocked(this._lookedAt, this._jumpTo)) {
            this._heldAt = this._lookedAt;
            this._jumpTo = null;
        } else if (this._jumpTo || answer.startsWith('hold ')) {
            this._due = true;
        }
        return this._jumpTo;
    }
}
