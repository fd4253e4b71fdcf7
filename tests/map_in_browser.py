#!/usr/bin/env python3
"""Renders a map with headless Chromium and checks that the picture shows
what the legend says: a carried run, a stopped run and a monitor's inside
have the legend's colours.

Usage: map_in_browser.py MURVATEL_SIM SCRIPT
Exit code 77 (skipped) when Chromium is not installed."""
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


def main():
    sim, script = sys.argv[1], sys.argv[2]
    browser = shutil.which("chromium")
    if not browser:
        print("chromium is not installed (scripts/setup native installs it): skipped")
        return 77
    with tempfile.TemporaryDirectory() as folder:
        svg_path, png_path = os.path.join(folder, "map.svg"), os.path.join(folder, "map.png")
        summary = subprocess.run([sim, "--map", svg_path, script], check=True, capture_output=True, text=True).stdout
        svg = open(svg_path, encoding="utf-8").read()
        root = attributes(re.search(r"<svg [^>]*>", svg).group(0))
        width, height = round(float(root["width"])), round(float(root["height"]))
        subprocess.run([browser, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                        "--force-device-scale-factor=1", f"--window-size={width},{height}",
                        f"--screenshot={png_path}", "file://" + svg_path],
                       check=True, capture_output=True, cwd=folder)
        shown_width, _, pixels = read_png(png_path)
        assert shown_width == width, f"the screenshot is {shown_width} pixels wide, the map {width}"

    elements = {attributes(e).get("data-line"): attributes(e) for e in re.findall(r"<(?:rect|line)[^>]*>", svg)}
    legend = {a["data-legend"]: a["fill"] for a in map(attributes, re.findall(r"<rect[^>]*data-legend[^>]*>", svg))}

    def middle_of_run(line):
        a = elements[line]
        return (float(a["x1"]) + float(a["x2"])) / 2, (float(a["y1"]) + float(a["y2"])) / 2

    def inside_monitor(line):
        a = elements[line]
        return float(a["x"]) + float(a["width"]) / 4, float(a["y"]) + float(a["height"]) / 4

    checks = [
        ("the carried run", "edge 1 right 100..1078 carried 2", middle_of_run, "carried"),
        ("the stopped run", "edge 1 right 1..99 stops", middle_of_run, "stops"),
        ("monitor 1's inside", "monitor 1 0 0 1920 1080", inside_monitor, "monitor"),
    ]
    failed = 0
    for name, line, where, meaning in checks:
        if line not in summary.splitlines():
            print(f"FAIL {name}: the summary has no line '{line}'")
            failed += 1
            continue
        x, y = where(line)
        want = tuple(int(legend[meaning][i:i + 2], 16) for i in (1, 3, 5))
        seen = pixels[int(y)][int(x)]
        if all(abs(s - w) <= 8 for s, w in zip(seen, want)):
            print(f"PASS {name} at {int(x)},{int(y)} shows the legend's '{meaning}' colour {legend[meaning]}")
        else:
            print(f"FAIL {name} at {int(x)},{int(y)}: expected {want} ('{meaning}'), saw {seen}")
            failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
