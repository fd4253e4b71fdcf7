// The GNOME Shell extension's lines to murvatel-sim --serve, read back by
// murvatel-sim's own replay (the same script language and option reader),
// its reading of the answers, and its pace. Prints PASS and FAIL lines as
// the shell checks do.
// Usage: gjs -m tests/gnome_serve_test.js MURVATEL_SIM
import Gio from 'gi://Gio';
import System from 'system';

import {TickPace, layoutLines, moveTarget, optionsLine, tickLine} from '../gnome/serve.js';

const [sim] = System.programArgs;
let passed = 0, failed = 0;

function check(name, why) {
    if (why) {
        failed++;
        print(`FAIL  ${name}: ${why}`);
    } else {
        passed++;
        print(`PASS  ${name}`);
    }
}

// murvatel-sim's standard output for the script, read from standard input.
function replay(script) {
    const process = Gio.Subprocess.new([sim],
        Gio.SubprocessFlags.STDIN_PIPE | Gio.SubprocessFlags.STDOUT_PIPE | Gio.SubprocessFlags.STDERR_PIPE);
    const [, out, err] = process.communicate_utf8(script, null);
    return process.get_successful() ? out : `exit ${process.get_exit_status()}: ${err}`;
}

// The settings the replay reads from each options line, worked out by hand
// from the two words: no "lag" word for a lag of 0.
const settingsCases = [
    [false, 0, 'false', '0'],
    [true, 0, 'true', '0'],
    [false, 1, 'false', '1'],
    [true, 300, 'true', '300'],
    [false, 2147483599, 'false', '2147483599'],
];
for (const [corners, lag, cornersOnly, lagMs] of settingsCases) {
    const line = optionsLine(corners, lag);
    const settings = replay(`${line}monitor 0 0 10 10\n`).split('\n')[0];
    const read = /^settings CornersOnly=(\w+) JumpLag=\S+ \((\d+) ms\)$/.exec(settings);
    check(`corners ${corners} and lag ${lag} read as CornersOnly=${cornersOnly} and a lag of ${lagMs} ms`,
        read && read[1] === cornersOnly && read[2] === lagMs ? '' : `${JSON.stringify(line)} gave: ${settings}`);
}

// Four monitors where the corner of A's last row touches B diagonally, and
// C under A's left half holds nothing below that corner; the shell's
// monitors as x, y, width, height.
const fourMonitors = [
    {x: 0, y: 0, width: 1920, height: 1080},
    {x: 1920, y: 1080, width: 1920, height: 1080},
    {x: 0, y: 1080, width: 960, height: 1080},
    {x: 0, y: 2160, width: 3840, height: 1080},
];
const expectedLayout = 'clear\nmonitor 0 0 1920 1080\nmonitor 1920 1080 3840 2160\n' +
    'monitor 0 1080 960 2160\nmonitor 0 2160 3840 3240\n';
const layout = layoutLines(fourMonitors);
check('the layout is clear, then each monitor as left, top, exclusive right and bottom',
    layout === expectedLayout ? '' : JSON.stringify(layout));

// At A's bottom right corner the rules probe two pixels beyond it on both
// axes, which lands on B; below the corner and right of it is no monitor.
const answer = replay(optionsLine(false, 0) + layout + tickLine(1919, 1079)).split('\n')[1];
check('a tick at the diagonal corner of that layout answers a move onto B, read as 1921, 1081',
    JSON.stringify(moveTarget(answer)) === '[1921,1081]' ? '' : `answer: ${answer}, read ${JSON.stringify(moveTarget(answer))}`);

const answerCases = [
    ['move -5 7', [-5, 7]],
    ['hold 1921 1081', null],
    ['rest', null],
    ['none', null],
    ['off', null],
    ['move 1 2 3', null],
    ['move 1', null],
    ['error Integer overflow', null],
];
for (const [answer, expected] of answerCases) {
    const read = moveTarget(answer);
    check(`the answer "${answer}" moves the pointer ${expected ? `to ${expected}` : 'nowhere'}`,
        JSON.stringify(read) === JSON.stringify(expected) ? '' : `read ${JSON.stringify(read)}`);
}

// The pace through a sequence of events: "answer WORD" or "told"; after
// each, whether it ticks.
const paceCases = [
    ['the first ticks run before any answer', [], true],
    ['a tick that finds the pointer moved keeps ticking', ['answer none'], true],
    ['a rest with nothing told ends the ticks', ['answer none', 'answer rest'], false],
    ['motion told after the ticks ended starts them', ['answer rest', 'told'], true],
    ['a rest with motion told since the tick before keeps ticking', ['told', 'answer rest'], true],
    ['the next rest, with nothing told since, ends them', ['told', 'answer rest', 'answer rest'], false],
    ['a jump held back by the lag keeps ticking', ['answer rest', 'told', 'answer hold 1921 1081'], true],
    ['a move keeps ticking', ['answer move 1921 1081'], true],
    ['a pointer on no monitor keeps ticking', ['answer off'], true],
];
for (const [name, events, ticking] of paceCases) {
    const pace = new TickPace();
    for (const event of events) {
        if (event === 'told')
            pace.told();
        else
            pace.ticked(event.replace(/^answer /, ''));
    }
    check(name, pace.ticking === ticking ? '' : `after ${events.join(', ') || 'nothing'} it ticks: ${pace.ticking}`);
}

print(`${passed} passed, ${failed} failed`);
System.exit(failed === 0 ? 0 : 1);
