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

// Ticks while the pointer may move, none while it rests. An answer "rest"
// with nothing told of since the tick before (motion at rest, or a new
// layout) ends the ticks; motion starts them again. A jump held back by the
// lag answers "hold", so it still comes while the pointer stands still.
export class TickPace {
    constructor() {
        this.ticking = true; // the first ticks learn where the pointer is
        this._told = false;
    }

    // The pointer may have moved. While ticking it is only noted: the next
    // tick looks anyway.
    told() {
        this._told = this.ticking = true;
    }

    // The answer to a tick has come.
    ticked(answer) {
        this.ticking = answer !== 'rest' || this._told;
        this._told = false;
    }
}
