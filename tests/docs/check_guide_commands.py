#!/usr/bin/env python3
"""Runs every floorgen command of the floor-format guide and checks its figure.

A command is a line of a code block (indented or fenced) that starts with
"floorgen ". The text after " # " on its line is what it prints: it must
appear in its standard output or error or in a file it names with --report,
--catalog or --cells ("..." stands for any text). A command without such a
comment must succeed and write something to each file it names with
--out, --report, --catalog or --cells. "# not run: REASON" marks a command the test cannot
run; the reason is printed. The commands run one after another in one
temporary folder, in the guide's order, so a later one may read what an
earlier one wrote.

Every command must run unchanged in PowerShell and a Unix shell: no pipes,
redirections, variables, quotes or other characters either shell reads.

With --record NAMES (generators, comma-separated) a figure that no longer
matches is written anew from what its command printed, its numbers and
digests taken from the output, when the command makes floors of one of the
NAMES (or reads a file that such a command wrote); the guide is rewritten
in place, whole. Other figures are left as they are and still fail.
"""
import argparse
import os
import re
import shlex
import subprocess
import sys
import tempfile

# Characters that PowerShell or a Unix shell would read rather than pass on.
SHELL_CHARACTERS = set("|<>$`'\";&(){}*?~\\[]!%^@,")
FILE_OPTIONS = ("--report", "--catalog", "--cells")
NOT_RUN = "not run:"
GENERATORS = ("area", "sector", "hall")
# A number or a digest in a figure: the parts a recorded figure takes anew.
FIGURE_NUMBER = re.compile(r"(?<![\w.])(?:\d+\.\d+|[0-9a-f]*\d[0-9a-f]*)(?![\w.])")


def guide_commands(path):
    """(line number, command, comment or None) for every command line."""
    commands = []
    fenced = False
    previous_blank = True
    in_indented = False
    with open(path, encoding="utf-8") as guide:
        for number, line in enumerate(guide, 1):
            text = line.rstrip("\n")
            if text.lstrip().startswith("```"):
                fenced = not fenced
                continue
            indented = text.startswith("    ") and (previous_blank or in_indented)
            in_indented = indented or (in_indented and text.strip() == "")
            previous_blank = text.strip() == ""
            if not (fenced or indented):
                continue
            stripped = text.strip()
            if not stripped.startswith("floorgen "):
                continue
            command, comment = stripped, None
            match = re.search(r"\s#\s?", stripped)
            if match:
                command, comment = stripped[: match.start()].rstrip(), stripped[match.end():].strip()
            commands.append((number, command, comment))
    return commands


def figure_pattern(comment):
    parts = [re.escape(part.strip()) for part in comment.split("...")]
    return re.compile(r".*?".join(part for part in parts), re.DOTALL)


def recorded_figure(comment, text):
    """The figure with its numbers as the text has them, or None when the
    text has no line of the figure's words."""
    pieces, numbers = [], 0
    for part in comment.split("..."):
        part = part.strip()
        pattern, at = [], 0
        for match in FIGURE_NUMBER.finditer(part):
            pattern.append(re.escape(part[at:match.start()]))
            pattern.append(r"(\d+\.\d+|[0-9a-f]*\d[0-9a-f]*)")
            at = match.end()
            numbers += 1
        pattern.append(re.escape(part[at:]))
        pieces.append("".join(pattern))
    found = re.compile(r".*?".join(pieces), re.DOTALL).search(text)
    if not found or numbers == 0:
        return None
    values = iter(found.groups())
    return "...".join(FIGURE_NUMBER.sub(lambda match: next(values), part) for part in comment.split("..."))


def generator_of(args, writers):
    """The generator whose floors the command shows: named, or of the
    command that wrote a file it reads."""
    for arg in args:
        if arg in GENERATORS:
            return arg
    for arg in args:
        if arg in writers:
            return writers[arg]
    return None


def rewrite_figures(path, figures):
    """Puts the new figures, {line number: (old, new)}, into the guide,
    through a temporary file renamed over it."""
    with open(path, encoding="utf-8") as guide:
        lines = guide.readlines()
    for number, (old, new) in figures.items():
        line = lines[number - 1]
        at = line.rindex(old)
        lines[number - 1] = line[:at] + new + line[at + len(old):]
    temporary = f"{path}.{os.getpid()}.tmp"
    with open(temporary, "w", encoding="utf-8") as guide:
        guide.writelines(lines)
    os.replace(temporary, path)


def named_files(args, options=FILE_OPTIONS):
    names = []
    for option, value in zip(args, args[1:]):
        if option in options:
            names.append(value)
    return names


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("floorgen", help="the floorgen program to run")
    parser.add_argument("guide", help="the guide's Markdown file")
    parser.add_argument("--timeout", type=float, default=300, help="seconds one command may take")
    parser.add_argument("--launcher", help="a program that runs floorgen, such as wine64 for floorgen.exe")
    parser.add_argument("--record", metavar="NAMES", help="write anew the figures of these generators' commands")
    options = parser.parse_args()
    recording = set(options.record.split(",")) if options.record else set()
    unknown = recording - set(GENERATORS)
    if unknown:
        print(f"--record: no generator {', '.join(sorted(unknown))} (area, sector, hall)", file=sys.stderr)
        return 2
    floorgen = [os.path.abspath(options.floorgen)]
    if options.launcher:
        floorgen.insert(0, options.launcher)

    commands = guide_commands(options.guide)
    if not commands:
        print(f"{options.guide}: no floorgen command found", file=sys.stderr)
        return 1
    # A floorgen without cairo has no render command to list.
    listed = subprocess.run(floorgen + ["--help"], capture_output=True).stdout.decode("utf-8", "replace")
    renders = re.search(r"^\s*render\b", listed, re.MULTILINE) is not None

    failures, checked, skipped = [], 0, 0
    writers = {}  # file name -> the generator of the command that wrote it
    recorded = {}  # line number -> (old figure, new figure)
    with tempfile.TemporaryDirectory(prefix="guide-commands-") as folder:
        for number, command, comment in commands:
            where = f"{options.guide}:{number}: {command}"
            odd = sorted(set(command) & SHELL_CHARACTERS)
            if odd:
                failures.append(f"{where}: {' '.join(odd)} would not run unchanged in PowerShell and a Unix shell")
                continue
            if comment and comment.startswith(NOT_RUN):
                print(f"skipped {where}: {comment[len(NOT_RUN):].strip()}")
                skipped += 1
                continue
            args = shlex.split(command)[1:]
            generator = generator_of(args, writers)
            for name in named_files(args, ("--out",) + FILE_OPTIONS):
                writers[name] = generator
            if args[0] == "render" and not renders:
                print(f"skipped {where}: this floorgen draws no pictures (built without cairo)")
                skipped += 1
                continue
            try:
                run = subprocess.run(floorgen + args, cwd=folder, capture_output=True, timeout=options.timeout)
            except subprocess.TimeoutExpired:
                failures.append(f"{where}: took more than {options.timeout:g} s")
                continue
            out = run.stdout.decode("utf-8", "replace")
            err = run.stderr.decode("utf-8", "replace")
            if run.returncode != 0:
                failures.append(f"{where}: exit {run.returncode}: {err.strip()}")
                continue
            if comment is None:
                # What it writes must be there.
                written = [os.path.join(folder, name) for name in named_files(args, ("--out",) + FILE_OPTIONS)]
                empty = [path for path in written if not os.path.isfile(path) or os.path.getsize(path) == 0]
                if empty:
                    failures.append(f"{where}: wrote nothing to {', '.join(empty)}")
                    continue
                checked += 1
                continue
            texts = [out, err]
            for name in named_files(args):
                with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as written:
                    texts.append(written.read())
            if not figure_pattern(comment).search("\n".join(texts)):
                new = recorded_figure(comment, "\n".join(texts)) if generator in recording else None
                if new is not None:
                    recorded[number] = (comment, new)
                    print(f"recorded {options.guide}:{number}: '{comment}' is now '{new}'")
                    checked += 1
                    continue
                shown = (out + err).strip().splitlines()[:12]
                failure = f"{where}: '{comment}' not printed; it printed:\n    " + "\n    ".join(shown)
                if recording and generator not in recording:
                    print(f"left as it is (not recorded): {failure}")
                    continue
                failures.append(failure)
                continue
            checked += 1

    if recorded:
        rewrite_figures(options.guide, recorded)
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"{checked} commands of the guide ran as it says, {len(failures)} did not, {skipped} skipped")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
