// The PASS and FAIL lines and the closing count of the gjs checks, the same
// as the shell checks print (scripts/lib.sh).
import System from 'system';

let passed = 0, failed = 0;

// A check passes when there is no reason why not.
export function check(name, why) {
    if (why) {
        failed++;
        print(`FAIL  ${name}: ${why}`);
    } else {
        passed++;
        print(`PASS  ${name}`);
    }
}

export function finishChecks() {
    print(`${passed} passed, ${failed} failed`);
    System.exit(failed === 0 ? 0 : 1);
}
