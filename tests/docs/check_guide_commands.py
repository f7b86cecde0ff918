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
    options = parser.parse_args()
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
                shown = (out + err).strip().splitlines()[:12]
                failures.append(f"{where}: '{comment}' not printed; it printed:\n    " + "\n    ".join(shown))
                continue
            checked += 1

    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"{checked} commands of the guide ran as it says, {len(failures)} did not, {skipped} skipped")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
