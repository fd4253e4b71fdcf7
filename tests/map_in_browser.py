#!/usr/bin/env python3
"""Renders a map with headless Chromium and checks that the picture shows
what the text map says: the verdict sentences at the top; a carried, a
stuck, a crossing and an outer run and a monitor's inside in the legend's
colours, and no error row in the legend of a map without errors; and that
hovering over a run or a corner finds the element whose <title> is its line
of the text map. And that the picture is legible: carried and stuck far
apart in colour as those who see no red or no green see them, stuck bars
dashed; and, on layouts of its own, every label showing on mirrored
monitors, a gap of one pixel ringed and named, and monitors far apart each
drawn wide enough to read, with the break in the scale said.

Usage: map_in_browser.py MURVATEL_SIM SCRIPT
Exit code 77 (skipped) when Chromium is not installed."""
import json
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib


def read_png(path):
    """The PNG's width, height and rows of (R, G, B) tuples (8-bit RGB or RGBA)."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, f"unexpected PNG format {header}"
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append(list(zip(line[0::channels], line[1::channels], line[2::channels])))
        previous = line
    return width, height, rows


def attributes(element):
    return dict(re.findall(r'([\w-]+)="([^"]*)"', element))


def unescaped(text):
    return text.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&")


def titled_points(svg):
    """Each titled element's title and a point in its middle: a run's bar, a
    monitor's rectangle (a quarter in, clear of its number), a corner's
    square, or the shaft of a carried corner's arrow."""
    points = {}
    for tag, attrs, title, shaft in re.findall(
            r"<(line|rect|g)\b([^>]*)><title>([^<]*)</title>(?:<line ([^>]*)/>)?", svg):
        a = attributes(shaft if tag == "g" else attrs)
        if tag == "rect":
            x = float(a["x"]) + float(a["width"]) / (4 if title.startswith("monitor") else 2)
            y = float(a["y"]) + float(a["height"]) / (4 if title.startswith("monitor") else 2)
        else:
            x, y = (float(a["x1"]) + float(a["x2"])) / 2, (float(a["y1"]) + float(a["y2"])) / 2
        points[unescaped(title)] = (x, y)
    return points


# Reports, as JSON in the page, for each map in it: the text of every <text>
# element in order, for each of its points the title of the element a hover
# there would show, and each monitor's label with the box it takes, all in
# the map's own coordinates.
PROBE = """<script>
const found = [...document.querySelectorAll('body > svg')].map((svg, i) => {
    const top = svg.getBoundingClientRect().top;
    return {
        texts: [...svg.querySelectorAll('text')].map(e => e.textContent),
        titles: POINTS[i].map(([x, y]) => {
            let element = document.elementFromPoint(x, y + top);
            while (element && !(element.firstElementChild && element.firstElementChild.tagName === 'title')) {
                element = element.parentElement;
            }
            return element ? element.firstElementChild.textContent : null;
        }),
        labels: [...svg.querySelectorAll('[data-label]')].map(g => {
            const box = g.getBoundingClientRect();
            return [g.dataset.label, box.left, box.top - top, box.right, box.bottom - top];
        }),
    };
});
document.getElementById('found').textContent = JSON.stringify(found);
</script>"""

# What a viewer without red or without green cones sees of a colour: the
# matrices of Machado, Oliveira and Fernandes (2009) at severity 1.0, applied
# to the colour decoded to linear RGB, the result clipped to 0..1 and encoded
# as sRGB again.
DICHROMATS = {
    "deuteranopia": ((0.367322, 0.860646, -0.227968), (0.280085, 0.672501, 0.047413),
                     (-0.011820, 0.042940, 0.968881)),
    "protanopia": ((0.152286, 1.052583, -0.204868), (0.114503, 0.786281, 0.099216),
                   (-0.003882, -0.048116, 1.051998)),
}


def seen_as(colour, matrix):
    """The sRGB colour (0..255 channels) that `colour` (#rrggbb) looks like under the matrix."""
    def linear(c):
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4

    def encoded(c):
        return 12.92 * c if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055
    rgb = [linear(int(colour[i:i + 2], 16) / 255) for i in (1, 3, 5)]
    return [255 * encoded(min(1.0, max(0.0, sum(m * c for m, c in zip(row, rgb))))) for row in matrix]


def rgb(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def near(seen, want, tolerance=8):
    return all(abs(s - w) <= tolerance for s, w in zip(seen, want))


def inked(pixels, box):
    """How many dark pixels (letters) lie in the box (left, top, right, bottom)."""
    left, top, right, bottom = (int(v) for v in box)
    return sum(sum(p) < 200 for row in pixels[max(0, top):bottom] for p in row[max(0, left):right])


class Map:
    """A map as murvatel-sim writes it and Chromium shows it."""
    def __init__(self, sim, script, svg_path):
        self.text_map = subprocess.run([sim, "--map", svg_path, script], check=True, capture_output=True,
                                       text=True).stdout.splitlines()
        self.svg = open(svg_path, encoding="utf-8").read()
        root = attributes(re.search(r"<svg [^>]*>", self.svg).group(0))
        self.width, self.height = round(float(root["width"])), round(float(root["height"]))
        self.points = titled_points(self.svg)
        self.hovered = [line for line in self.text_map if line in self.points and not line.startswith("monitor")]


def show(browser, folder, maps):
    """Shows the maps one below the other in one page, as Chromium draws
    them (one screenshot and one probe, Chromium being slow to start), and
    gives each its rows of pixels and what the probe found."""
    page_path, png_path = os.path.join(folder, "maps.html"), os.path.join(folder, "maps.png")
    width, height = max(m.width for m in maps), sum(m.height for m in maps)
    with open(page_path, "w", encoding="utf-8") as page:
        page.write('<!DOCTYPE html><html><body style="margin:0"><style>svg { display: block }</style>' +
                   "".join(m.svg[m.svg.index("<svg"):] for m in maps) + '<pre id="found"></pre>' +
                   PROBE.replace("POINTS", json.dumps([[m.points[line] for line in m.hovered] for m in maps])) +
                   "</body></html>")
    chromium = [browser, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                "--force-device-scale-factor=1", f"--window-size={width},{height}"]
    subprocess.run(chromium + [f"--screenshot={png_path}", "file://" + page_path],
                   check=True, capture_output=True, cwd=folder)
    dom = subprocess.run(chromium + ["--dump-dom", "file://" + page_path], check=True, capture_output=True,
                         text=True, cwd=folder).stdout
    found = json.loads(unescaped(re.search(r'<pre id="found">(.*?)</pre>', dom, re.S).group(1)))
    shown_width, shown_height, pixels = read_png(png_path)
    assert (shown_width, shown_height) == (width, height), \
        f"the screenshot is {shown_width} x {shown_height} pixels, the maps {width} x {height}"
    top = 0
    for m, seen in zip(maps, found):
        m.pixels = pixels[top:top + m.height]
        m.texts, m.labels = seen["texts"], seen["labels"]
        m.titles = dict(zip(m.hovered, seen["titles"]))
        top += m.height


def titled(svg, tag):
    """Each titled element of the tag: its attributes and its title."""
    return [(attributes(attrs), unescaped(title)) for attrs, title in
            re.findall(rf"<{tag}\b([^>]*)><title>([^<]*)</title>", svg)]


def monitor_boxes(svg):
    """Each monitor's rectangle in the picture: number, left, top, right, bottom."""
    return {int(title.split()[1]): (float(a["x"]), float(a["y"]), float(a["x"]) + float(a["width"]),
                                    float(a["y"]) + float(a["height"]))
            for a, title in titled(svg, "rect") if title.startswith("monitor ")}


# Layouts the picture must draw legibly.
MIRRORED = "monitor 0 0 1920 1080\nmonitor 0 0 1280 1024\nmonitor 0 0 1920 1080\n"
ONE_PIXEL_GAP = "monitor 0 0 1920 1080\nmonitor 1921 0 3841 1080\n"
FAR_APART = "monitor 0 0 1920 1080\nmonitor 1920 200 3200 1224\nmonitor 100000 0 101920 1080\n"
LEGIBLE_WIDTH = 100  # a monitor drawn narrower than this is not legible
# Judged by KWin's rule: a stretch that sticks, one that crosses after the
# edge barrier and one after the corner barrier.
KWIN = "desktop kwin\nmonitor 0 0 1920 1080\nmonitor 1920 200 3840 1080\n"


def main():
    sim, script = sys.argv[1], sys.argv[2]
    browser = shutil.which("chromium")
    if not browser:
        print("chromium is not installed (scripts/setup native installs it): skipped")
        return 77
    with tempfile.TemporaryDirectory() as folder:
        maps = {"example": Map(sim, script, os.path.join(folder, "example.svg"))}
        for name, layout in [("mirrored", MIRRORED), ("gap", ONE_PIXEL_GAP), ("far", FAR_APART), ("kwin", KWIN)]:
            with open(os.path.join(folder, name + ".script"), "w", encoding="utf-8") as f:
                f.write(layout)
            maps[name] = Map(sim, os.path.join(folder, name + ".script"), os.path.join(folder, name + ".svg"))
        show(browser, folder, list(maps.values()))
    example = maps["example"]
    text_map, svg, pixels, points = example.text_map, example.svg, example.pixels, example.points

    samples = re.findall(r"<(?:rect|line)[^>]*data-legend[^>]*>", svg)
    legend = {a["data-legend"]: a["fill"] if "x" in a else a["stroke"] for a in map(attributes, samples)}
    failed = 0

    def report(ok, message):
        nonlocal failed
        print(("PASS " if ok else "FAIL ") + message)
        failed += not ok

    summary = next(i for i, line in enumerate(text_map) if line.startswith("summary "))
    sentences = " ".join(text_map[summary + 1:])
    shown = " ".join(example.texts)
    report(bool(sentences) and sentences in shown, f"the map shows the text map's verdict: '{sentences}'")
    rows = [(float(a["y"]), unescaped(text)) for a, text in
            ((attributes(t), text) for t, text in re.findall(r"(<text [^>]*>)([^<]*)</text>", svg))]
    legend_top = min(float(a.get("y", a.get("y1"))) for a in map(attributes, samples))
    verdict_rows = [y for y, text in rows if y < legend_top and text in sentences]
    dark = [y for y in verdict_rows if any(sum(p) < 200 for row in pixels[int(y) - 12:int(y)] for p in row)]
    report(" ".join(text for y, text in rows if y in verdict_rows) == sentences and dark == verdict_rows,
           f"the verdict is drawn above the legend, in dark letters, on rows at {verdict_rows}")

    report(set(legend) == {"carried", "stops", "crosses", "outer", "monitor"},
           f"the legend has a row for each kind of place this map shows, and none for errors: {sorted(legend)}")
    for meaning, line in [("carried", "edge 1 right 100..1078 carried 2"), ("stops", "edge 1 right 1..99 stops"),
                          ("crosses", "edge 1 top 1..1918 crosses 4"), ("outer", "edge 1 left 1..1078 outer"),
                          ("monitor", "monitor 1 0 0 1920 1080")]:
        if line not in text_map or line not in points or meaning not in legend:
            report(False, f"the text map, the picture and its legend all have '{line}' and '{meaning}'")
            continue
        x, y = points[line]
        seen = pixels[int(y)][int(x)]
        report(near(seen, rgb(legend[meaning])),
               f"'{line}' at {int(x)},{int(y)} shows the legend's '{meaning}' colour {rgb(legend[meaning])}: {seen}")

    for line in ["edge 1 right 100..1078 carried 2", "edge 1 right 1..99 stops", "corner 1 bottom-right carried 2",
                 "corner 2 bottom-left carried 3", "corner 3 top-right carried 2"]:
        hovered = example.titles.get(line)
        report(hovered == line, f"hovering over '{line}' shows that line: {hovered!r}")

    # Carried and stuck as the runs draw them, told apart by those who see
    # no red or no green.
    runs = titled(svg, "line")
    carried = {a["stroke"] for a, title in runs if re.search(r" carried \d+$", title)}
    stuck = {a["stroke"] for a, title in runs if title.endswith(" stops")}
    if len(carried) == 1 and len(stuck) == 1:
        (carried,), (stuck,) = carried, stuck
        distances = {name: math.dist(seen_as(carried, m), seen_as(stuck, m)) for name, m in DICHROMATS.items()}
        report(min(distances.values()) >= 120,
               f"carried {carried} and stuck {stuck} lie at least 120 apart as dichromats see them: " +
               ", ".join(f"{name} {d:.0f}" for name, d in distances.items()))
    else:
        report(False, f"the runs draw carried in one colour and stuck in one: {carried}, {stuck}")

    # Stuck needs no colour: its bars are dashed, in the legend too, and the
    # longest shows its colour in pieces along its middle.
    stuck_runs = [a for a, title in runs if title.endswith(" stops")]
    legend_stuck = next(a for a in map(attributes, samples) if a["data-legend"] == "stops")
    longest = max(stuck_runs, key=lambda a: math.dist((float(a["x1"]), float(a["y1"])),
                                                       (float(a["x2"]), float(a["y2"]))))
    x1, y1, x2, y2 = (float(longest[k]) for k in ("x1", "y1", "x2", "y2"))
    steps = int(math.dist((x1, y1), (x2, y2)))
    along = [near(pixels[int(y1 + (y2 - y1) * t / steps)][int(x1 + (x2 - x1) * t / steps)], rgb(legend["stops"]))
             for t in range(steps + 1)]
    pieces = sum(1 for t, on in enumerate(along) if on and (t == 0 or not along[t - 1]))
    report(all("stroke-dasharray" in a for a in stuck_runs + [legend_stuck]) and pieces >= 2,
           f"every stuck bar and the legend's are dashed, the longest drawn in {pieces} pieces")

    # Mirrored monitors: every label shows, none on another.
    labels = {number: box for number, *box in maps["mirrored"].labels}
    ink = {number: inked(maps["mirrored"].pixels, box) for number, box in labels.items()}
    apart = all(not (a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3])
                for i, a in enumerate(labels.values()) for b in list(labels.values())[i + 1:])
    report(sorted(labels) == ["1", "2", "3"] and all(n > 20 for n in ink.values()) and apart,
           f"on mirrored monitors every label shows ink ({ink}), and none lies on another ({apart})")

    # A gap of one pixel: a ring in the gap, named.
    gap = maps["gap"]
    monitors = monitor_boxes(gap.svg)
    between = (monitors[1][2] + monitors[2][0]) / 2
    rings = [attributes(c) for c in re.findall(r"<circle [^>]*data-gap[^>]*>", gap.svg)]
    ringed = [r for r in rings if abs(float(r["cx"]) - between) <= 1
              and inked(gap.pixels, (float(r["cx"]) + float(r["r"]) - 1, float(r["cy"]) - 1,
                                     float(r["cx"]) + float(r["r"]) + 2, float(r["cy"]) + 2)) > 0]
    report(len(ringed) == 1 and "gap of 1 pixel" in gap.texts,
           f"a gap of one pixel is ringed at {between:.1f} and named: rings {rings}")

    # Monitors far apart: each drawn legibly, within the picture, and the
    # break in the scale said.
    far = maps["far"]
    widths = {n: right - left for n, (left, _, right, _) in monitor_boxes(far.svg).items()}
    inside = all(left >= 0 and right <= far.width for left, _, right, _ in monitor_boxes(far.svg).values())
    report(len(widths) == 3 and min(widths.values()) >= LEGIBLE_WIDTH and inside and "not to scale" in far.texts,
           f"monitors far apart are each drawn at least {LEGIBLE_WIDTH} pixels wide, within the picture, "
           f"with the break in the scale said: {widths}")

    # By KWin's rule: nothing carried in the legend; a crossing after a
    # barrier drawn in the legend's colour of its own, far from the stuck
    # colour as dichromats see it, and dotted: in many pieces along its
    # middle.
    kwin = maps["kwin"]
    kwin_samples = [attributes(a) for a in re.findall(r"<(?:rect|line)[^>]*data-legend[^>]*>", kwin.svg)]
    kwin_legend = {a["data-legend"]: a.get("stroke", a.get("fill")) for a in kwin_samples}
    report(set(kwin_legend) == {"stops", "crosses", "crosses after", "outer", "monitor"},
           f"by KWin's rule the legend has no carried row and one for crossings after a barrier: {sorted(kwin_legend)}")
    held = "edge 1 right 191..1065 crosses 2 after 100"
    if held in kwin.text_map and held in kwin.points and "crosses after" in kwin_legend:
        colour = kwin_legend["crosses after"]
        distances = {name: math.dist(seen_as(colour, m), seen_as(kwin_legend["stops"], m)) for name, m in DICHROMATS.items()}
        bar = next(a for a, title in titled(kwin.svg, "line") if title == held)
        x1, y1, x2, y2 = (float(bar[k]) for k in ("x1", "y1", "x2", "y2"))
        steps = int(math.dist((x1, y1), (x2, y2)))
        along = [near(kwin.pixels[int(y1 + (y2 - y1) * t / steps)][int(x1 + (x2 - x1) * t / steps)], rgb(colour))
                 for t in range(steps + 1)]
        pieces = sum(1 for t, on in enumerate(along) if on and (t == 0 or not along[t - 1]))
        report(min(distances.values()) >= 60 and pieces >= 10,
               f"'{held}' shows the legend's colour {rgb(colour)}, at least 60 from the stuck colour as dichromats "
               f"see them ({', '.join(f'{n} {d:.0f}' for n, d in distances.items())}), dotted in {pieces} pieces")
    else:
        report(False, f"the KWin map, its picture and its legend all have '{held}' and 'crosses after'")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
