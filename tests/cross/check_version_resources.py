#!/usr/bin/python3
"""Checks the version resource of Windows binaries with pefile.

Every file must carry one VERSIONINFO: the fixed file and product version
x.y.z.0 of the build's project version, the file type (a program or a DLL),
and one US English Unicode string table with FileVersion and ProductVersion
"x.y.z.0", ProductName "varnak", OriginalFilename and InternalName the file's
own name, a CompanyName, a LegalCopyright and a FileDescription that starts
with the file's stem. A plug-in's description names its script function as
its declaration (DECLARATIONS/<stem>.psc) declares it.

Usage: check_version_resources.py BUILD DECLARATIONS FILE...
  BUILD         the build folder whose CMakeCache.txt gives the version
  DECLARATIONS  packaging/scripts
  FILE          a program or DLL, or ZIP:ENTRY for a file inside a zip
"""

import os
import re
import sys
import zipfile

import pefile

VFT_APP = 1
VFT_DLL = 2


def project_version(build):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            if line.startswith("CMAKE_PROJECT_VERSION:STATIC="):
                return line.split("=", 1)[1].strip()
    raise SystemExit(f"no CMAKE_PROJECT_VERSION in {build}/CMakeCache.txt")


def declared_function(declarations, stem):
    """CLASS.FUNCTION as DECLARATIONS/<stem>.psc declares it."""
    with open(os.path.join(declarations, stem + ".psc"), encoding="ascii") as source:
        text = source.read()
    script_class = re.search(r"^Scriptname (\w+)", text, re.MULTILINE)
    function = re.search(r"^\w+ Function (\w+)\(.*\) Global Native$", text, re.MULTILINE)
    if not script_class or not function:
        raise SystemExit(f"{declarations}/{stem}.psc declares no native function")
    return f"{script_class.group(1)}.{function.group(1)}"


def read_binary(spec):
    """The bytes and the file name of FILE or ZIP:ENTRY."""
    if ":" in spec and spec.split(":", 1)[0].endswith(".zip"):
        package, entry = spec.split(":", 1)
        with zipfile.ZipFile(package) as archive:
            return archive.read(entry), os.path.basename(entry)
    with open(spec, "rb") as binary:
        return binary.read(), os.path.basename(spec)


def problems_of(data, name, version, declarations):
    problems = []
    pe = pefile.PE(data=data, fast_load=True)
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    if not hasattr(pe, "VS_FIXEDFILEINFO") or not hasattr(pe, "FileInfo"):
        return ["no version resource"]

    major, minor, patch = (int(part) for part in version.split("."))
    fixed = pe.VS_FIXEDFILEINFO[0]
    expected_ms, expected_ls = (major << 16) | minor, patch << 16
    for what, ms, ls in (("file", fixed.FileVersionMS, fixed.FileVersionLS),
                         ("product", fixed.ProductVersionMS, fixed.ProductVersionLS)):
        if (ms, ls) != (expected_ms, expected_ls):
            problems.append(f"fixed {what} version {ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}, "
                            f"expected {version}.0")
    is_dll = pe.FILE_HEADER.Characteristics & 0x2000 != 0
    expected_type = VFT_DLL if is_dll else VFT_APP
    if fixed.FileType != expected_type:
        problems.append(f"file type {fixed.FileType}, expected {expected_type}")

    tables = [table for info in pe.FileInfo[0] if info.Key == b"StringFileInfo" for table in info.StringTable]
    if [table.LangID.upper() for table in tables] != [b"040904B0"]:
        return problems + [f"string tables {[table.LangID for table in tables]}, expected one 040904B0"]
    strings = {key.decode(): value.decode() for key, value in tables[0].entries.items()}
    translations = [var.entry.get(b"Translation") for info in pe.FileInfo[0] if info.Key == b"VarFileInfo"
                    for var in info.Var]
    if translations != ["0x0409 0x04b0"]:
        problems.append(f"translation {translations}, expected 0x0409 0x04b0")

    stem = os.path.splitext(name)[0]
    expected = {
        "FileVersion": version + ".0",
        "ProductVersion": version + ".0",
        "ProductName": "varnak",
        "OriginalFilename": name,
        "InternalName": name,
    }
    for key, value in expected.items():
        if strings.get(key) != value:
            problems.append(f"{key} {strings.get(key)!r}, expected {value!r}")
    for key in ("CompanyName", "LegalCopyright"):
        if not strings.get(key):
            problems.append(f"no {key}")
    description = strings.get("FileDescription", "")
    if not description.startswith(stem + ": "):
        problems.append(f"FileDescription {description!r} does not start with '{stem}: '")
    if is_dll:
        function = declared_function(declarations, stem)
        if not re.search(r"(?<![\w.])" + re.escape(function) + r"(?!\w)", description):
            problems.append(f"FileDescription {description!r} does not name {function}")
    return problems


def main(argv):
    if len(argv) < 4:
        print(__doc__.strip().splitlines()[-5], file=sys.stderr)
        return 2
    build, declarations, files = argv[1], argv[2], argv[3:]
    version = project_version(build)
    failed = 0
    for spec in files:
        try:
            data, name = read_binary(spec)
            problems = problems_of(data, name, version, declarations)
        except (OSError, KeyError, zipfile.BadZipFile, pefile.PEFormatError) as error:
            problems = [f"cannot be read: {error}"]
        if problems:
            failed += 1
            for problem in problems:
                print(f"FAIL: {spec}: {problem}")
        else:
            print(f"ok: {spec} ({version}.0)")
    print(f"version resources: {len(files) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
