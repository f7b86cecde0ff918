#!/usr/bin/env python3
"""Prints the seed-space atlas of the guide (docs/floor-format.md) as Markdown
tables, from the reports that scripts/check-seed-space.sh keeps
(tests/data/seed-space/NAME.json by default); with --guide, writes them into
the guide between its two atlas markers instead; with --check, exits 1 unless
the guide already holds them and every report's digest is the one recorded in
tests/data/seed-space.digests (ctest runs this, so the atlas cannot go stale):

    scripts/seed-space-atlas.py [--guide | --check] [REPORT_DIR]
"""
import contextlib
import io
import json
import math
import os
import pathlib
import sys

NAMES = ["area", "sector", "hall0", "hall1", "hall2", "hall3"]
TITLES = {
    "area": "`varnak` (area division)",
    "sector": "`varnak2` (sector grid)",
    "hall0": "`varnak3`, floor type 0",
    "hall1": "`varnak3`, floor type 1",
    "hall2": "`varnak3`, floor type 2",
    "hall3": "`varnak3`, floor type 3 (as every type outside 0 to 2)",
}


def command(name):
    kind = "hall --floor-type " + name[4:] if name.startswith("hall") else name
    return f"`floorgen survey {kind} --all --digest`"


def count(n):
    return f"{n:,}"


def percent(part, whole):
    share = 100.0 * part / whole
    if part == 0:
        return "0 %"
    if share >= 0.01:
        return f"{share:.2f} %"
    return f"{share:.{1 - math.floor(math.log10(share))}f} %"  # two significant digits


def stats(histogram):
    """Mean, min, max, most common value and the total of a value/count list."""
    total = sum(h["count"] for h in histogram)
    mean = sum(h["value"] * h["count"] for h in histogram) / total
    common = max(histogram, key=lambda h: h["count"])["value"]
    return mean, min(h["value"] for h in histogram), max(h["value"] for h in histogram), common, total


def at_most(histogram, limit):
    return sum(h["count"] for h in histogram if h["value"] <= limit)


def median(histogram):
    total = sum(h["count"] for h in histogram)
    seen = 0
    for h in sorted(histogram, key=lambda h: h["value"]):
        seen += h["count"]
        if 2 * seen >= total:
            return h["value"]
    return None


ROOT = pathlib.Path(__file__).resolve().parent.parent
GUIDE = pathlib.Path(os.environ.get("VARNAK_GUIDE") or ROOT / "docs" / "floor-format.md")  # VARNAK_GUIDE: another copy
DIGESTS = ROOT / "tests" / "data" / "seed-space.digests"
START = "<!-- atlas tables: scripts/seed-space-atlas.py --guide -->"
END = "<!-- end of atlas tables -->"


def guide_with(tables):
    """The guide's text with the given tables between its atlas markers."""
    text = GUIDE.read_text()
    if START not in text or END not in text:
        sys.exit(f"seed-space-atlas: {GUIDE} has no atlas markers")
    before, rest = text.split(START, 1)
    after = rest.split(END, 1)[1]
    return text, f"{before}{START}\n\n{tables.strip()}\n\n{END}{after}"


def check(reports, tables):
    problems = []
    recorded = dict(line.split() for line in DIGESTS.read_text().splitlines() if line.strip())
    for name, r in reports.items():
        if recorded.get(name) != r["digest"]:
            problems.append(f"{name}: report digest {r['digest']}, {DIGESTS.name} has {recorded.get(name, 'none')}")
    for name in recorded.keys() - reports.keys():
        problems.append(f"{name}: digest recorded but no report")
    text, wanted = guide_with(tables)
    if text != wanted:
        problems.append(f"{GUIDE.name}: atlas tables differ from the reports (run scripts/seed-space-atlas.py --guide)")
    for problem in problems:
        print(f"seed-space-atlas: {problem}", file=sys.stderr)
    return 1 if problems else 0


def read_report(path, name):
    """The report at path, or a one-line exit naming the file when it is not
    a survey report with every figure the atlas takes."""
    try:
        report = json.loads(path.read_text(encoding="utf-8"))
        with contextlib.redirect_stdout(io.StringIO()):
            print_tables({name: report})
        if not isinstance(report["digest"], str):
            raise TypeError("its digest is not text")
    except OSError as e:
        sys.exit(f"seed-space-atlas: {path}: cannot be read ({e.strerror})")
    except UnicodeDecodeError:
        sys.exit(f"seed-space-atlas: {path}: not a survey report (not UTF-8 text)")
    except json.JSONDecodeError as e:
        sys.exit(f"seed-space-atlas: {path}: not a survey report (not JSON: {e.msg} at line {e.lineno})")
    except KeyError as e:
        sys.exit(f"seed-space-atlas: {path}: not a survey report (no {e.args[0]!r})")
    except (TypeError, ValueError, AttributeError, IndexError, ZeroDivisionError) as e:
        sys.exit(f"seed-space-atlas: {path}: not a survey report (a figure of the wrong kind: {e})")
    return report


def main():
    args = sys.argv[1:]
    mode = next((a for a in args if a in ("--guide", "--check")), None)
    args = [a for a in args if a != mode]
    folder = pathlib.Path(args[0]) if args else ROOT / "tests" / "data" / "seed-space"
    reports = {}
    for name in NAMES:
        path = folder / f"{name}.json"
        if path.exists():
            reports[name] = read_report(path, name)
    if not reports:
        sys.exit(f"seed-space-atlas: no reports in {folder}")
    tables = io.StringIO()
    with contextlib.redirect_stdout(tables):
        print_tables(reports)
    if mode == "--check":
        sys.exit(check(reports, tables.getvalue()))
    if mode == "--guide":
        GUIDE.write_text(guide_with(tables.getvalue())[1])
        return
    print(tables.getvalue(), end="")


def print_tables(reports):
    print("| Floors | Digest | Rules broken | Fallback seeds | Distinct floors | Command | Time (s) |")
    print("|---|---|---|---|---|---|---|")
    for name, r in reports.items():
        fallbacks = r["fallbackSeeds"]
        listed = ", ".join(str(s) for s in fallbacks["list"][:3])
        more = ", ..." if fallbacks["count"] > len(fallbacks["list"][:3]) else ""
        fallback = count(fallbacks["count"])
        if listed:
            fallback += f" ({percent(fallbacks['count'], r['count'])}; seeds {listed}{more})"
        distinct = count(r["distinctFloors"]) if r["distinctFloors"] is not None else "more than 1,048,576"
        print(f"| {TITLES[name]} | `{r['digest']}` | {count(r['violations']['count'])} | {fallback} | {distinct} "
              f"| {command(name)} | {r['seconds']:,.0f} |")
    print()
    print("| Floors | Draws: mean | fewest (seed) | most (seed) | Rooms: mean (range) | Open cells: mean (range) |")
    print("|---|---|---|---|---|---|")
    for name, r in reports.items():
        d = r["draws"]
        rooms = stats(r["rooms"])
        cells = stats(r["floorCells"])
        print(f"| {TITLES[name]} | {d['mean']:.2f} | {d['min']} ({d['minSeed']}) | {d['max']} ({d['maxSeed']}) "
              f"| {rooms[0]:.2f} ({rooms[1]} to {rooms[2]}) | {cells[0]:.2f} ({cells[1]} to {cells[2]}) |")
    print()
    print("| Floors | Steps, entrance to stairs: mean | median | range | next to it (1 step) | within 3 | within 10 |")
    print("|---|---|---|---|---|---|---|")
    for name, r in reports.items():
        h = r["stairsDistance"]
        mean, low, high, _, total = stats(h)
        print(f"| {TITLES[name]} | {mean:.2f} | {median(h)} | {low} to {high} | {percent(at_most(h, 1), total)} "
              f"| {percent(at_most(h, 3), total)} | {percent(at_most(h, 10), total)} |")


if __name__ == "__main__":
    main()
