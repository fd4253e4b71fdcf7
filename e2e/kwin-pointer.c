/* A test-only client of KWin's fake input: it moves the pointer as a mouse
 * does, by relative motions that KWin treats as a pointer device's, or puts
 * it at a point by an absolute one. It reads one command a line on standard
 * input, each after a number of the asker's, and answers each on standard
 * output with that number and "ok", or "error" and why:
 *
 *   N put X Y
 *   N move DX DY COUNT INTERVAL_MS    COUNT motions of DX,DY, INTERVAL_MS apart
 *
 * An answer comes after a round trip to the compositor, so KWin has handled
 * every motion before it: a reading of the pointer after it sees where they
 * left it. It ends at the end of its input, or with exit code 1 when the
 * compositor or the protocol is missing or the connection breaks.
 * KWin offers the protocol only to clients it trusts: run with
 * KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 in KWin's environment. */
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

#include "fake-input-client-protocol.h"

static struct org_kde_kwin_fake_input *fake_input;

static void global_added(void *data, struct wl_registry *registry, uint32_t name, const char *interface,
                         uint32_t version)
{
    (void)data;
    /* Version 3 brings the absolute motion. */
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 3)
        fake_input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 3);
}

static void global_removed(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global_added, global_removed};

static int in_range(long value, long min, long max) { return value >= min && value <= max; }

int main(void)
{
    setvbuf(stdout, NULL, _IOLBF, 0);
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fputs("kwin-pointer: no Wayland compositor to connect to\n", stderr);
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    if (wl_display_roundtrip(display) < 0 || !fake_input) {
        fputs("kwin-pointer: the compositor offers no org_kde_kwin_fake_input of version 3 or later\n", stderr);
        wl_display_disconnect(display);
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fake_input, "murvatel-e2e", "moves the pointer in a test");

    char line[256];
    while (fgets(line, sizeof line, stdin)) {
        long number, a, b, count, interval_ms;
        char word[8], end;
        const int words = sscanf(line, "%ld %7s %ld %ld %ld %ld %c", &number, word, &a, &b, &count, &interval_ms, &end);
        const int coordinates = words >= 4 && in_range(a, -100000, 100000) && in_range(b, -100000, 100000);
        if (words == 4 && coordinates && strcmp(word, "put") == 0) {
            org_kde_kwin_fake_input_pointer_motion_absolute(fake_input, wl_fixed_from_int((int)a), wl_fixed_from_int((int)b));
        } else if (words == 6 && coordinates && strcmp(word, "move") == 0 && in_range(count, 1, 100000) &&
                   in_range(interval_ms, 0, 1000)) {
            const struct timespec pause = {0, interval_ms * 1000000L};
            for (long i = 0; i < count; i++) {
                if (i > 0)
                    nanosleep(&pause, NULL);
                org_kde_kwin_fake_input_pointer_motion(fake_input, wl_fixed_from_int((int)a), wl_fixed_from_int((int)b));
                wl_display_flush(display);
            }
        } else {
            printf("%ld error not a command: %s", words >= 1 ? number : 0, line);
            continue;
        }
        if (wl_display_roundtrip(display) < 0) {
            fputs("kwin-pointer: the connection to the compositor broke\n", stderr);
            wl_display_disconnect(display);
            return 1;
        }
        printf("%ld ok\n", number);
    }
    wl_display_disconnect(display);
    return 0;
}
