#!/usr/bin/python3
"""The floor files' schema against the catalog's sample files and broken copies.

Every sample floor file must pass; each broken copy (a number too few, a
code no generator writes, a string for a number, a key misspelt, a dungeon
without its entrance) must fail, so the schema is known to catch them.

Usage: check_floor_schema.py SCHEMA SAMPLE.floor...
"""
import copy
import json
import sys

try:
    import jsonschema
except ImportError:
    sys.exit("check_floor_schema: needs python3-jsonschema (scripts/install-deps.sh)")


def broken_copies(floor):
    """(what, document) pairs that a floor file may not be."""
    values = floor["intList"]["dungeonvalue"]
    dungeon = len(values) == 577

    def with_values(new_values):
        document = copy.deepcopy(floor)
        document["intList"]["dungeonvalue"] = new_values
        return document

    yield "a number too few", with_values(values[:-1])
    yield "a number too many", with_values(values + [0])
    yield "a string for a number", with_values(["5"] + values[1:])
    yield "a fraction for a number", with_values([0.5] + values[1:])
    yield "a code no generator writes", with_values([52 if dungeon else 35] + values[1:])
    yield "a negative code", with_values([-1] + values[1:])
    yield "the key misspelt", {"intList": {"dungeonValue": values}}
    yield "an extra key", {"intList": {"dungeonvalue": values}, "seed": 1}
    if dungeon:
        yield "a dungeon without its entrance", with_values([0 if v == 51 else v for v in values])
        # A second stairs on a cell that is neither the stairs nor the
        # entrance, so that only the count of stairs is wrong.
        spare = next(i for i, v in enumerate(values[:-1]) if v not in (50, 51))
        yield "a dungeon with two stairs", with_values(values[:spare] + [50] + values[spare + 1:])


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as schema_file:
        schema = json.load(schema_file)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    failures = []
    for path in sys.argv[2:]:
        with open(path, encoding="ascii") as sample:
            floor = json.load(sample)
        errors = [e.message for e in validator.iter_errors(floor)]
        if errors:
            failures.append(f"{path}: rejected: {errors[0][:200]}")
        for what, document in broken_copies(floor):
            if document == floor:
                failures.append(f"{path}: {what} is the floor unchanged")
            elif what == "a dungeon with two stairs" and [
                    document["intList"]["dungeonvalue"].count(code) for code in (50, 51)] != [2, 1]:
                failures.append(f"{path}: {what} has not two stairs and one entrance")
            elif validator.is_valid(document):
                failures.append(f"{path}: {what} passes the schema")
    for failure in failures:
        print(f"FAIL: {failure}")
    print(f"floor schema: {len(sys.argv) - 2} sample files, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
