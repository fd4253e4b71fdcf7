"""Keeps the documents true where a machine can tell.

Every relative link and anchor in README.md, CONTRIBUTING.md and docs/*.md
must resolve, anchors by GitHub's rules for headings. Every fenced block
right after a comment <!-- output: COMMAND --> must be what COMMAND prints
today (standard output and error), run by bash in a temporary folder that
holds the repository's examples/, with the given programs first on the PATH;
a line "..." in the block stands for any number of lines. "COMMAND < input"
reads the last block marked <!-- input --> on standard input.

Usage: docs_check.py SOURCE_DIR PROGRAM...
"""

import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

FENCE = re.compile(r"^ *```")
MARKER = re.compile(r"^<!-- (input|output: (.+?)) -->$")
LINK = re.compile(r"\[[^\]]*\]\(([^)\s]+)\)|<(?:img|a)\s[^>]*(?:src|href)=\"([^\"]+)\"")
HEADING = re.compile(r"^(#{1,6}) +(.+?) *#*$")
CODE_SPAN = re.compile(r"`[^`]*`")


def documents(source):
    return [source / "README.md", source / "CONTRIBUTING.md", *sorted((source / "docs").glob("*.md"))]


def parse(text):
    """The text with its fenced blocks blanked out (lines keep their numbers),
    and the fenced blocks, each as (the marker right before it or None, its text);
    a marker is (its line number, "input" or "output: ...", the command)."""
    lines = text.split("\n")
    prose, blocks = [], []
    marker = None
    i = 0
    while i < len(lines):
        line = lines[i]
        if FENCE.match(line):
            end = next((j for j in range(i + 1, len(lines)) if FENCE.match(lines[j])), len(lines))
            indent = len(line) - len(line.lstrip(" "))
            blocks.append((marker, "\n".join(inner[indent:] for inner in lines[i + 1:end])))
            prose += [""] * (end + 1 - i)
            marker = None
            i = end + 1
            continue
        found = MARKER.match(line.strip())
        if found:
            marker = (i + 1, found.group(1), found.group(2))
        elif line.strip():
            marker = None  # a marker names the block right after it only
        prose.append(line)
        i += 1
    return "\n".join(prose), blocks


def anchor(heading):
    """GitHub's anchor of a heading: its text lower-cased, punctuation dropped,
    spaces made hyphens."""
    text = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", heading).lower()
    text = "".join(c for c in text if c.isalnum() or c in " -_")
    return text.replace(" ", "-")


def anchors(path):
    """The anchors of a document's headings; a repeated one gets -1, -2, ..."""
    found, seen = set(), {}
    for line in parse(path.read_text(encoding="utf-8"))[0].split("\n"):
        heading = HEADING.match(line)
        if heading:
            base = anchor(heading.group(2))
            count = seen.get(base, 0)
            seen[base] = count + 1
            found.add(base if count == 0 else f"{base}-{count}")
    return found


def check_links(source, path, prose, counts):
    failures = []
    for found in LINK.finditer(CODE_SPAN.sub(lambda span: re.sub(r"[^\n]", " ", span.group()), prose)):
        target = found.group(1) or found.group(2)
        if re.match(r"^[a-z][a-z0-9+.-]*:", target):
            continue  # an address with a scheme of its own: not ours to check
        counts["links"] += 1
        file_part, _, fragment = target.partition("#")
        resolved = (path.parent / file_part).resolve() if file_part else path.resolve()
        number = prose.count("\n", 0, found.start()) + 1
        where = f"{path.relative_to(source)}:{number}: {target}"
        if not resolved.exists() or source.resolve() not in [resolved, *resolved.parents]:
            failures.append(f"{where}: no such file in the repository")
        elif fragment and (resolved.suffix != ".md" or fragment not in anchors(resolved)):
            failures.append(f"{where}: no heading with the anchor #{fragment}")
    return failures


def matches(expected, actual):
    """Whether the lines match, a line "..." standing for any lines."""
    if not expected:
        return not actual
    if expected[0] == "...":
        return any(matches(expected[1:], actual[k:]) for k in range(len(actual) + 1))
    return bool(actual) and expected[0] == actual[0] and matches(expected[1:], actual[1:])


def check_outputs(source, path, blocks, bin_dir, work, counts):
    failures = []
    last_input = None
    for marker, body in blocks:
        if not marker:
            continue
        number, kind, command = marker
        if kind == "input":
            last_input = body + "\n"
            continue
        stdin = None
        if command.endswith(" < input"):
            command = command[: -len(" < input")]
            stdin = last_input
            if stdin is None:
                failures.append(f"{path.relative_to(source)}:{number}: '< input' with no <!-- input --> block before")
                continue
        counts["outputs"] += 1
        environment = dict(os.environ, PATH=f"{bin_dir}{os.pathsep}{os.environ['PATH']}", LC_ALL="C")
        run = subprocess.run(["bash", "-c", command], cwd=work, input=stdin, capture_output=True,
                             text=True, env=environment, timeout=60)
        printed = (run.stdout + run.stderr).rstrip("\n").split("\n")
        if not matches(body.rstrip("\n").split("\n"), printed):
            failures.append(f"{path.relative_to(source)}:{number}: '{command}' (exit {run.returncode}) now prints:\n"
                            + "\n".join("    " + line for line in printed))
    return failures


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: docs_check.py SOURCE_DIR PROGRAM...")
    source = Path(sys.argv[1])
    failures = []
    counts = {"links": 0, "outputs": 0}
    with tempfile.TemporaryDirectory(prefix="murvatel-docs.") as temporary:
        bin_dir = Path(temporary, "bin")
        work = Path(temporary, "work")
        bin_dir.mkdir()
        work.mkdir()
        for program in sys.argv[2:]:
            (bin_dir / Path(program).name).symlink_to(Path(program).resolve())
        (work / "examples").symlink_to((source / "examples").resolve())
        for path in documents(source):
            prose, blocks = parse(path.read_text(encoding="utf-8"))
            failures += check_links(source, path, prose, counts)
            failures += check_outputs(source, path, blocks, bin_dir, work, counts)
    for failure in failures:
        print("FAIL " + failure)
    print(f"{counts['links']} links and {counts['outputs']} outputs checked, {len(failures)} failed")
    sys.exit(1 if failures else 0)


main()
