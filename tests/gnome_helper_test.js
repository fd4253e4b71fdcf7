// The GNOME Shell extension's helper, as the extension finds and runs it,
// under plain gjs with a main loop: where it is looked for; the real
// murvatel-sim --serve saying its protocol and answering in order, also past
// a pipe's buffer; its end when asked, also of a program that does not end
// by itself; and, told once with what to install, a helper that is too old,
// speaks another protocol, hangs or ends by itself. Stand-ins for those are
// small scripts in a temporary folder. Prints PASS and FAIL lines as the
// shell checks do. Run it with SIGPIPE ignored, as GNOME Shell ignores it: a
// write to a helper that has just ended then fails instead of ending the
// process.
// Usage: sh -c 'trap "" PIPE; exec gjs -m tests/gnome_helper_test.js MURVATEL_SIM'
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import System from 'system';

import {check, finishChecks} from './checks.js';
import {ANSWER_LIMIT_MS, Helper, VERSION_LIMIT_MS, defaultPlaces, findHelper} from '../gnome/helper.js';

const [sim] = System.programArgs;

const folder = GLib.dir_make_tmp('murvatel-helper-XXXXXX');

// A file in the temporary folder with the text, executable unless told not.
function file(name, text, mode = 0o755) {
    const path = GLib.build_filenamev([folder, name]);
    GLib.file_set_contents(path, text);
    Gio.File.new_for_path(path).set_attribute_uint32('unix::mode', mode, Gio.FileQueryInfoFlags.NONE, null);
    return path;
}

// A stand-in helper: a shell script.
function standIn(name, script) {
    return file(name, `#!/bin/sh\n${script}\n`);
}

const diagonal = 'options murvatel\nclear\nmonitor 0 0 1920 1080\nmonitor 1920 1080 3840 2160\n';
// Said of every helper that is missing or does not fit: what to install, where.
const advice = 'murvatel-sim from the murvatel package (Debian, Ubuntu) or from the release files, in ~/.local/bin';

// Resolves after ms, with the value given.
function after(ms, value) {
    return new Promise(resolve => GLib.timeout_add(GLib.PRIORITY_DEFAULT, ms, () => {
        resolve(value);
        return GLib.SOURCE_REMOVE;
    }));
}

// A helper at path that collects what it tells: whether it is ready, its
// answers, its problems and when each came.
function start(path, firstLines = diagonal) {
    const seen = {ready: false, answers: [], problems: [], started: Date.now()};
    const changed = () => seen.onChange?.();
    seen.helper = new Helper(path, firstLines, {
        ready: () => {
            seen.ready = true;
            changed();
        },
        answer: line => {
            seen.answers.push(line);
            changed();
        },
        failed: problem => {
            seen.problems.push(problem);
            seen.failedMs = Date.now() - seen.started;
            changed();
        },
    });
    return seen;
}

// Resolves once done(seen) holds, or after ms.
function until(seen, done, ms = 5000) {
    return Promise.race([
        new Promise(resolve => {
            seen.onChange = () => done(seen) && resolve();
            seen.onChange();
        }),
        after(ms),
    ]);
}

// How long the helper's end took in ms, or 'never' within 5 s.
async function timeToEnd(seen) {
    const started = Date.now();
    const ended = await Promise.race([seen.helper.end().then(() => true), after(5000, false)]);
    return ended ? Date.now() - started : 'never';
}

const tests = [
    async function places() {
        const [first, second] = [standIn('first', 'exit 0'), standIn('second', 'exit 0')];
        const plain = file('plain', 'not a program', 0o644);
        const folderPlace = GLib.build_filenamev([folder, 'a-folder']);
        GLib.mkdir_with_parents(folderPlace, 0o755);
        const missing = GLib.build_filenamev([folder, 'missing']);
        // [set path, places, the path found or the words of the problem]
        const cases = [
            ['', [first, second], first],
            ['', [missing, second], second],
            ['', [plain, folderPlace], `finds no program at ${plain} or at ${folderPlace}`],
            [second, [first], second],
            [missing, [first], `finds no program at ${missing}, the place set in Murvatel's preferences`],
            [plain, [first], `finds no program at ${plain}`],
            ['murvatel-sim', [first], '"murvatel-sim", is not a full path'],
        ];
        for (const [setPath, places, expected] of cases) {
            const found = await findHelper(setPath, places);
            const name = `with ${setPath ? `the place ${GLib.path_get_basename(setPath)} set` : 'no place set'} ` +
                `and places ${places.map(place => GLib.path_get_basename(place)).join(', ')}`;
            if (expected.startsWith('/')) {
                check(`${name} the helper is ${GLib.path_get_basename(expected)}`,
                    found.path === expected ? '' : JSON.stringify(found));
            } else {
                check(`${name} the helper is missing, said with what to install`,
                    found.problem?.includes(expected) && found.problem.includes(advice) ? '' : JSON.stringify(found));
            }
        }
        const home = defaultPlaces('/home/someone');
        check("without a place set, murvatel-sim is looked for in /usr/bin, then in ~/.local/bin, and never on PATH",
            home.join(' ') === '/usr/bin/murvatel-sim /home/someone/.local/bin/murvatel-sim' ? '' : home.join(' '));
    },
    async function answersInOrder() {
        const seen = start(sim);
        await until(seen, s => s.ready || s.problems.length);
        seen.helper.ask('tick 1919 1079\n');
        seen.helper.ask('tick 1921 1081\n');
        await until(seen, s => s.answers.length >= 2 || s.problems.length);
        const took = await timeToEnd(seen);
        check('murvatel-sim --serve says the protocol version, then answers each tick in order: the corner carried, then rest',
            seen.ready && seen.answers.join(' | ') === 'move 1921 1081 | rest'
                ? '' : `ready ${seen.ready}, answers: ${seen.answers.join(' | ')}, problems: ${seen.problems}`);
        check('end() ends it at once, told as no problem',
            typeof took === 'number' && took < 900 && seen.problems.length === 0 ? '' : `took ${took} ms, problems: ${seen.problems}`);
    },
    async function pastThePipeBuffer() {
        // About 90 KB of ticks in one go, more than a pipe holds, sent while
        // the answers are read; each answer comes within the time limit of
        // the one before.
        const count = 6000;
        const seen = start(sim);
        await until(seen, s => s.ready || s.problems.length);
        for (let i = 0; i < count; i++)
            seen.helper.ask(`tick ${i % 2 ? 1919 : 1000} 1079\n`);
        await until(seen, s => s.answers.length >= count || s.problems.length);
        await timeToEnd(seen);
        const wrong = seen.answers.findIndex((answer, i) => answer !== (i % 2 ? 'move 1921 1081' : 'none'));
        check(`${count} ticks asked at once, past a pipe's buffer, are all answered, in order`,
            seen.answers.length === count && wrong < 0 && seen.problems.length === 0
                ? '' : `${seen.answers.length} answers, the first wrong at ${wrong}: ${seen.answers[wrong]}; problems: ${seen.problems}`);
    },
    async function endedWhenItDoesNotEnd() {
        // A program that neither reads nor ends when its input closes.
        const seen = start(standIn('sleeper', 'echo version 1\nexec sleep 30'));
        await until(seen, s => s.ready);
        const took = await timeToEnd(seen);
        check('a program that does not end when its input closes is ended at once all the same',
            typeof took === 'number' && took < 900 && seen.problems.length === 0 ? '' : `took ${took} ms, problems: ${seen.problems}`);
    },
    async function doesNotFit() {
        // [what the stand-in does, its script, the words of the problem, whether it says what to install]
        const cases = [
            ['says another protocol version', 'echo version 2\nexec cat >/dev/null',
                'speaks protocol version 2, and this extension speaks version 1', true],
            ['says nothing, as a helper from before the protocol version', 'exec cat >/dev/null',
                'does not say its protocol version', true],
            ['says something else first', 'echo rest\nexec cat >/dev/null', 'does not say its protocol version', true],
            ['ends before its version', 'exit 3', 'ended before it said its protocol version (exit status 3)', true],
            ['ends by itself after its version', 'echo version 1\nsleep 0.2\nexit 3', 'ended by itself (exit status 3)', false],
            ['is killed after its version', 'echo version 1\nsleep 0.2\nkill -9 $$', 'ended by itself (signal 9)', false],
        ];
        for (const [what, script, words, advises] of cases) {
            const seen = start(standIn('misfit', script));
            await until(seen, s => s.problems.length, VERSION_LIMIT_MS + 2000);
            seen.helper.ask('tick 1919 1079\n');
            await after(200);
            const took = await timeToEnd(seen);
            const told = seen.problems.join(' | ');
            check(`a helper that ${what} is told once, in words that say so${advises ? ' and what to install' : ''}, and is ended`,
                seen.problems.length === 1 && told.includes(words) && told.includes(advice) === advises &&
                typeof took === 'number' && took < 900
                    ? '' : `told: ${JSON.stringify(seen.problems)}; its end took ${took} ms`);
        }
    },
    async function hangs() {
        // [what the stand-in does, its script]: it says its version, then
        // gives no answer.
        const cases = [
            ['reads and never answers', 'echo version 1\nexec cat >/dev/null'],
            ['answers once, then stops itself (SIGSTOP)', 'echo version 1\nwhile read -r word rest; do\n' +
                '  [ "$word" = tick ] || continue\n  [ -z "$answered" ] || kill -STOP $$\n  echo rest; answered=1\ndone'],
        ];
        for (const [what, script] of cases) {
            const seen = start(standIn('hangs', script));
            await until(seen, s => s.ready);
            const asked = Date.now();
            seen.helper.ask('tick 1919 1079\n');
            await after(100);
            seen.helper.ask('tick 1921 1081\n');
            await until(seen, s => s.problems.length);
            const tookMs = Date.now() - asked;
            const took = await timeToEnd(seen);
            check(`a helper that ${what} is told once as giving no answer, about ${ANSWER_LIMIT_MS} ms after it was asked, and is ended`,
                seen.problems.length === 1 && seen.problems[0].includes(`gave no answer within ${ANSWER_LIMIT_MS} ms`) &&
                tookMs >= ANSWER_LIMIT_MS && tookMs < ANSWER_LIMIT_MS + 1500 && typeof took === 'number' && took < 900
                    ? '' : `after ${tookMs} ms told ${JSON.stringify(seen.problems)}; its end took ${took} ms`);
        }
    },
    async function missingProgram() {
        let why = 'it started';
        try {
            start(GLib.build_filenamev([folder, 'murvatel-no-such-program']));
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
})().catch(e => {
    check('the test runs', `${e}\n${e.stack}`);
}).finally(() => {
    Gio.Subprocess.new(['rm', '-rf', folder], Gio.SubprocessFlags.NONE).wait(null);
    loop.quit();
});
loop.run();
finishChecks();
