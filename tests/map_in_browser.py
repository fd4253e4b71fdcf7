#!/usr/bin/env python3
"""Renders a map with headless Chromium and checks that the picture shows
what the text map says: the verdict sentences at the top; a carried, a
stuck, a crossing and an outer run and a monitor's inside in the legend's
colours, and no error row in the legend of a map without errors; and that
hovering over a run or a corner finds the element whose <title> is its line
of the text map.

Usage: map_in_browser.py MURVATEL_SIM SCRIPT
Exit code 77 (skipped) when Chromium is not installed."""
import json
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
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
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


# Reports, as JSON in the page, the text of every <text> element in order and,
# for each point, the title of the element a hover there would show.
PROBE = """<script>
const found = {texts: [...document.querySelectorAll('svg text')].map(e => e.textContent), titles: []};
for (const [x, y] of POINTS) {
    let element = document.elementFromPoint(x, y);
    while (element && !(element.firstElementChild && element.firstElementChild.tagName === 'title')) {
        element = element.parentElement;
    }
    found.titles.push(element ? element.firstElementChild.textContent : null);
}
document.getElementById('found').textContent = JSON.stringify(found);
</script>"""


def main():
    sim, script = sys.argv[1], sys.argv[2]
    browser = shutil.which("chromium")
    if not browser:
        print("chromium is not installed (scripts/setup native installs it): skipped")
        return 77
    with tempfile.TemporaryDirectory() as folder:
        svg_path, png_path = os.path.join(folder, "map.svg"), os.path.join(folder, "map.png")
        page_path = os.path.join(folder, "probe.html")
        text_map = subprocess.run([sim, "--map", svg_path, script], check=True, capture_output=True,
                                  text=True).stdout.splitlines()
        svg = open(svg_path, encoding="utf-8").read()
        root = attributes(re.search(r"<svg [^>]*>", svg).group(0))
        width, height = round(float(root["width"])), round(float(root["height"]))
        chromium = [browser, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                    "--force-device-scale-factor=1", f"--window-size={width},{height}"]
        subprocess.run(chromium + [f"--screenshot={png_path}", "file://" + svg_path],
                       check=True, capture_output=True, cwd=folder)
        shown_width, _, pixels = read_png(png_path)
        assert shown_width == width, f"the screenshot is {shown_width} pixels wide, the map {width}"

        points = titled_points(svg)
        hovered = [line for line in text_map if line in points and not line.startswith("monitor")]
        with open(page_path, "w", encoding="utf-8") as page:
            page.write('<!DOCTYPE html><html><body style="margin:0">' + svg[svg.index("<svg"):] +
                       '<pre id="found"></pre>' +
                       PROBE.replace("POINTS", json.dumps([points[line] for line in hovered])) + "</body></html>")
        dom = subprocess.run(chromium + ["--dump-dom", "file://" + page_path], check=True, capture_output=True,
                             text=True, cwd=folder).stdout
        found = json.loads(unescaped(re.search(r'<pre id="found">(.*?)</pre>', dom, re.S).group(1)))

    legend = {a["data-legend"]: a["fill"] for a in map(attributes, re.findall(r"<rect[^>]*data-legend[^>]*>", svg))}
    failed = 0

    def report(ok, message):
        nonlocal failed
        print(("PASS " if ok else "FAIL ") + message)
        failed += not ok

    summary = next(i for i, line in enumerate(text_map) if line.startswith("summary "))
    sentences = " ".join(text_map[summary + 1:])
    shown = " ".join(found["texts"])
    report(bool(sentences) and sentences in shown, f"the map shows the text map's verdict: '{sentences}'")
    rows = [(float(a["y"]), unescaped(text)) for a, text in
            ((attributes(t), text) for t, text in re.findall(r"(<text [^>]*>)([^<]*)</text>", svg))]
    legend_top = min(float(a["y"]) for a in map(attributes, re.findall(r"<rect[^>]*data-legend[^>]*>", svg)))
    verdict_rows = [y for y, text in rows if y < legend_top and text in sentences]
    inked = [y for y in verdict_rows if any(sum(p) < 200 for row in pixels[int(y) - 12:int(y)] for p in row)]
    report(" ".join(text for y, text in rows if y in verdict_rows) == sentences and inked == verdict_rows,
           f"the verdict is drawn above the legend, in dark letters, on rows at {verdict_rows}")

    report(set(legend) == {"carried", "stops", "crosses", "outer", "monitor"},
           f"the legend has a row for each kind of place this map shows, and none for errors: {sorted(legend)}")
    for meaning, line in [("carried", "edge 1 right 100..1078 carried 2"), ("stops", "edge 1 right 1..99 stops"),
                          ("crosses", "edge 1 bottom 1..1918 crosses 3"), ("outer", "edge 1 top 1..1918 outer"),
                          ("monitor", "monitor 1 0 0 1920 1080")]:
        if line not in text_map or line not in points or meaning not in legend:
            report(False, f"the text map, the picture and its legend all have '{line}' and '{meaning}'")
            continue
        x, y = points[line]
        want = tuple(int(legend[meaning][i:i + 2], 16) for i in (1, 3, 5))
        seen = pixels[int(y)][int(x)]
        report(all(abs(s - w) <= 8 for s, w in zip(seen, want)),
               f"'{line}' at {int(x)},{int(y)} shows the legend's '{meaning}' colour {want}: {seen}")

    titles = dict(zip(hovered, found["titles"]))
    for line in ["edge 1 right 100..1078 carried 2", "edge 1 right 1..99 stops", "corner 1 bottom-right carried 2",
                 "corner 2 bottom-left carried 3", "corner 3 top-right carried 2"]:
        report(titles.get(line) == line, f"hovering over '{line}' shows that line: {titles.get(line)!r}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
