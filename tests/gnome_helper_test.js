// The GNOME Shell extension's helper process, as the extension runs it,
// under plain gjs with a main loop: the real murvatel-sim --serve answering
// in order, also past a pipe's buffer; its end when asked, and the kill of a
// program that does not end; an end nobody asked for told once, with how.
// Prints PASS and FAIL lines as the shell checks do. Run it with SIGPIPE
// ignored, as GNOME Shell ignores it: a write to a helper that has just
// ended then fails instead of ending the process.
// Usage: sh -c 'trap "" PIPE; exec gjs -m tests/gnome_helper_test.js MURVATEL_SIM'
import GLib from 'gi://GLib';
import System from 'system';

import {Helper} from '../gnome/helper.js';

const [sim] = System.programArgs;
const serve = [sim, '--serve'];
const diagonal = 'options murvatel\nclear\nmonitor 0 0 1920 1080\nmonitor 1920 1080 3840 2160\n';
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

// Resolves after ms, with the value given.
function after(ms, value) {
    return new Promise(resolve => GLib.timeout_add(GLib.PRIORITY_DEFAULT, ms, () => {
        resolve(value);
        return GLib.SOURCE_REMOVE;
    }));
}

// A helper on argv that collects its answers and its unexpected ends.
function start(argv, firstLines) {
    const seen = {answers: [], ends: []};
    seen.helper = new Helper(argv, firstLines, answer => {
        seen.answers.push(answer);
        seen.onAnswer?.();
    }, how => seen.ends.push(how));
    return seen;
}

// Resolves once count answers have come, or after 5 s.
function answers(seen, count) {
    return Promise.race([
        new Promise(resolve => {
            seen.onAnswer = () => seen.answers.length >= count && resolve();
            seen.onAnswer();
        }),
        after(5000),
    ]);
}

// How long the helper's end took in ms, or 'never' within 5 s.
async function timeToEnd(seen) {
    const started = Date.now();
    const ended = await Promise.race([seen.helper.end().then(() => true), after(5000, false)]);
    return ended ? Date.now() - started : 'never';
}

const tests = [
    async function answersInOrder() {
        const seen = start(serve, `${diagonal}tick 1919 1079\n`);
        seen.helper.send('tick 1921 1081\n');
        await answers(seen, 2);
        const took = await timeToEnd(seen);
        check('murvatel-sim --serve answers each tick in order: the corner carried, then rest',
            seen.answers.join(' | ') === 'move 1921 1081 | rest' ? '' : `answers: ${seen.answers.join(' | ')}`);
        check('end() closes its input and it exits by itself at once, told as no unexpected end',
            typeof took === 'number' && took < 900 && seen.ends.length === 0 ? '' : `took ${took} ms, ends: ${seen.ends}`);
    },
    async function pastThePipeBuffer() {
        // About 90 KB of ticks in one go, more than a pipe holds, sent while
        // the answers are read.
        const count = 6000;
        const seen = start(serve, diagonal);
        let lines = '';
        for (let i = 0; i < count; i++)
            lines += `tick ${i % 2 ? 1919 : 1000} 1079\n`;
        seen.helper.send(lines);
        await answers(seen, count);
        await timeToEnd(seen);
        const wrong = seen.answers.findIndex((answer, i) => answer !== (i % 2 ? 'move 1921 1081' : 'none'));
        check(`${count} ticks sent at once, past a pipe's buffer, are all answered, in order`,
            seen.answers.length === count && wrong < 0
                ? '' : `${seen.answers.length} answers, the first wrong at ${wrong}: ${seen.answers[wrong]}`);
    },
    async function killedWhenItDoesNotEnd() {
        // A program that neither reads nor ends when its input closes.
        const seen = start(['sh', '-c', 'exec sleep 30'], diagonal);
        const took = await timeToEnd(seen);
        check('a program that does not end when its input closes is killed a second later',
            typeof took === 'number' && took >= 900 && took < 3000 && seen.ends.length === 0
                ? '' : `took ${took} ms, ends: ${seen.ends}`);
    },
    async function unexpectedEnds() {
        for (const [script, how] of [['exit 3', 'exit status 3'], ['kill -9 $$', 'signal 9']]) {
            const seen = start(['sh', '-c', script], diagonal);
            await after(500);
            seen.helper.send('tick 1919 1079\n');
            await after(100);
            await timeToEnd(seen);
            check(`a helper that ends by itself (${script}) is told once, as ${how}, and a line sent after it changes nothing`,
                seen.ends.join(' | ') === how ? '' : `told: ${JSON.stringify(seen.ends)}`);
        }
    },
    async function missingProgram() {
        let why = 'it started';
        try {
            start(['murvatel-no-such-program', '--serve'], diagonal);
        } catch (e) {
            why = /murvatel-no-such-program/.test(e.message) ? '' : `it threw: ${e.message}`;
        }
        check('a program that is not there throws at the start, naming it', why);
    },
];

const loop = new GLib.MainLoop(null, false);
(async () => {
    for (const test of tests)
        await test();
    loop.quit();
})().catch(e => {
    check('the test runs', `${e}\n${e.stack}`);
    loop.quit();
});
loop.run();
print(`${passed} passed, ${failed} failed`);
System.exit(failed === 0 ? 0 : 1);
