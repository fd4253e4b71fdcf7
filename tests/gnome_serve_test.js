// The GNOME Shell extension's lines to murvatel-sim --serve, read back by
// murvatel-sim's own replay (the same script language and option reader),
// its reading of the answers, and its pace. Prints PASS and FAIL lines as
// the shell checks do.
// Usage: gjs -m tests/gnome_serve_test.js MURVATEL_SIM
import Gio from 'gi://Gio';
import System from 'system';

import {check, finishChecks} from './checks.js';
import {TickPace, layoutLines, moveTarget, optionsLine, passesRightwardBarrier, tickLine} from '../gnome/serve.js';

const [sim] = System.programArgs;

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

// The top bar's barrier of a primary monitor 1920 wide with a top bar 32
// rows high, and jumps that pass it or not, worked out by hand: where the
// straight way meets x 1920.
const topBar = {x: 1920, top: 0, bottom: 32};
const barrierCases = [
    ['from its top row onto a neighbour two rows lower, meeting the line at y 1', [1919, 0], [1921, 2], true],
    ['from the top bar\'s last row, meeting the line at its end, y 32', [1919, 31], [1921, 33], true],
    ['from below the top bar', [1919, 40], [1921, 42], false],
    ['from the top bar\'s rows steeply down, meeting the line below them at y 32.5', [1919, 30], [1923, 40], false],
    ['leftwards, which the barrier lets through', [1921, 2], [1919, 0], false],
    ['short of the line', [1918, 0], [1919, 5], false],
];
for (const [name, from, to, passes] of barrierCases) {
    check(`a jump ${name} ${passes ? 'passes' : 'does not pass'} the top bar's barrier`,
        passesRightwardBarrier(from, to, topBar) === passes ? '' : `from ${from} to ${to}`);
}

// The pace through a sequence of events, each worked out by hand:
// "told", "look@MS X Y" (what it sends, or "-" for nothing), "answer WORDS"
// (where it moves the pointer, or "-"), and "next@MS", in how many ms it
// looks next ("-" for not at all).
const paceCases = [
    ['the first look comes at once', ['next@0'], '0'],
    ['no look while an answer is on its way', ['look@0 5 5', 'next@100'], 'tick 5 5 | -'],
    ...['rest', 'off', 'none', 'error Integer overflow'].map(word => [
        `after "${word}" with nothing told it rests`, ['look@0 5 5', `answer ${word}`, 'next@100'], 'tick 5 5 | - | -']),
    ['motion told after a rest brings a look 50 ms after the last one',
        ['look@0 5 5', 'answer rest', 'told', 'next@20', 'next@70'], 'tick 5 5 | - | 30 | 0'],
    ['motion told between a look and its answer brings the next look',
        ['look@0 5 5', 'told', 'answer rest', 'next@10'], 'tick 5 5 | - | 40'],
    ['a jump held back by the lag is looked at again without motion',
        ['look@0 1919 1079', 'answer hold 1921 1081', 'next@50'], 'tick 1919 1079 | - | 0'],
    ['a jump is made, and the next look, without motion, asks from its target',
        ['look@0 1919 1079', 'answer move 1921 1081', 'next@50', 'look@50 1921 1081'],
        'tick 1919 1079 | 1921,1081 | 0 | tick 1921 1081'],
    ['a jump that the shell refused is not asked again while the pointer stands there, and it rests',
        ['look@0 1919 1079', 'answer move 1921 1081', 'look@50 1919 1079', 'next@100', 'told', 'look@100 1919 1079', 'next@200'],
        'tick 1919 1079 | 1921,1081 | - | - | - | -'],
    ['a jump that a barrier held part way is not asked again from where it stopped',
        ['look@0 1919 1079', 'answer move 1921 1081', 'look@50 1919 1081', 'told', 'look@100 1919 1081'],
        'tick 1919 1079 | 1921,1081 | - | -'],
    ['after a refused jump, motion to another place asks again',
        ['look@0 1919 1079', 'answer move 1921 1081', 'look@50 1919 1079', 'told', 'look@100 1918 1079'],
        'tick 1919 1079 | 1921,1081 | - | tick 1918 1079'],
    ['a jump through a barrier the shell would not hold is not made, nor asked for again while the pointer stands there',
        ['look@0 1919 0', 'answer move 1921 2', 'next@100', 'told', 'look@100 1919 0', 'told', 'look@150 1918 0'],
        'tick 1919 0 | - | - | - | tick 1918 0'],
];
// Jumps from the top row pass a barrier.
const blocked = from => from[1] === 0;
for (const [name, events, expected] of paceCases) {
    const pace = new TickPace(blocked);
    const seen = [];
    for (const event of events) {
        const [, what, ms, rest] = /^(\w+)(?:@(\d+))? ?(.*)$/.exec(event);
        if (what === 'told') {
            pace.told();
        } else if (what === 'look') {
            const [x, y] = rest.split(' ').map(Number);
            seen.push(pace.looked(x, y, Number(ms))?.trim() ?? '-');
        } else if (what === 'answer') {
            seen.push(pace.answered(rest)?.join(',') ?? '-');
        } else {
            seen.push(String(pace.nextLookInMs(Number(ms)) ?? '-'));
        }
    }
    check(name, seen.join(' | ') === expected ? '' : `after ${events.join(', ')}: ${seen.join(' | ')}`);
}

// What the helper answers with no monitor under the pointer, and with no
// monitor at all, read back from murvatel-sim: the pace rests on both.
const offCases = [
    ['the pointer off every monitor', 'monitor 0 0 100 100\n'],
    ['a layout without monitors', ''],
];
for (const [name, monitors] of offCases) {
    const answer = replay(`${optionsLine(false, 0)}clear\n${monitors}${tickLine(500, 500)}`).split('\n')[1];
    const pace = new TickPace();
    pace.looked(500, 500, 0);
    pace.answered(answer);
    check(`with ${name} the helper answers "${answer}", and the pace rests on it`,
        pace.nextLookInMs(1000) === null ? '' : `it looks again in ${pace.nextLookInMs(1000)} ms`);
}

finishChecks();
