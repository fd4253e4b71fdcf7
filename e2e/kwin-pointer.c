/* A test-only client of KWin's fake input: it moves the pointer as a mouse
 * does, by relative motions that KWin treats as a pointer device's, or puts
 * it at a point by an absolute one.
 *
 *   kwin-pointer put X Y
 *   kwin-pointer move DX DY [COUNT [INTERVAL_MS]]
 *
 * "move" sends COUNT motions of DX,DY (1 unless given), INTERVAL_MS apart
 * (8 ms unless given, a mouse's 125 Hz). Before it exits, a round trip to
 * the compositor makes sure that KWin has handled every motion, so that a
 * reading of the pointer after it sees where they left it.
 * KWin offers the protocol only to clients it trusts: run with
 * KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 in KWin's environment.
 * Exits 0 on success, 1 when the compositor or the protocol is missing,
 * 2 on a bad command line. */
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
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

static int usage(void)
{
    fputs("usage: kwin-pointer put X Y | kwin-pointer move DX DY [COUNT [INTERVAL_MS]]\n", stderr);
    return 2;
}

/* An integer in [min, max] from the whole of text. */
static int parse(const char *text, long min, long max, long *value)
{
    char *end;
    errno = 0;
    *value = strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && *value >= min && *value <= max;
}

int main(int argc, char **argv)
{
    long a, b, count = 1, interval_ms = 8;
    int put = argc == 4 && strcmp(argv[1], "put") == 0;
    int move = argc >= 4 && argc <= 6 && strcmp(argv[1], "move") == 0;
    if (!put && !move)
        return usage();
    if (!parse(argv[2], -100000, 100000, &a) || !parse(argv[3], -100000, 100000, &b) ||
        (argc >= 5 && !parse(argv[4], 1, 1000000, &count)) || (argc == 6 && !parse(argv[5], 0, 10000, &interval_ms)))
        return usage();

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

    if (put) {
        org_kde_kwin_fake_input_pointer_motion_absolute(fake_input, wl_fixed_from_int((int)a), wl_fixed_from_int((int)b));
    } else {
        const struct timespec pause = {interval_ms / 1000, (interval_ms % 1000) * 1000000L};
        for (long i = 0; i < count; i++) {
            if (i > 0)
                nanosleep(&pause, NULL);
            org_kde_kwin_fake_input_pointer_motion(fake_input, wl_fixed_from_int((int)a), wl_fixed_from_int((int)b));
            wl_display_flush(display);
        }
    }
    int status = wl_display_roundtrip(display) < 0 ? 1 : 0;
    if (status)
        fputs("kwin-pointer: the connection to the compositor broke\n", stderr);
    wl_display_disconnect(display);
    return status;
}
