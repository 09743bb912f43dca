#!/usr/bin/env python3
"""Checks that every C and C++ source under the given folders of a tree is formatted.

Usage: check_format.py ROOT [FOLDER...]   (folders default to src, tests, bench, fuzz and examples)

Each file is run through `clang-format --dry-run --Werror` with ROOT's .clang-format. Every file
that clang-format would change is printed; the exit status is 1 when any was found, 0 otherwise,
and 77 (a skip) when clang-format is not installed.

The tree is formatted with clang-format of one major version (MAJOR; scripts/install-deps.sh
installs it), since other versions lay out some code differently. The tool is $CLANG_FORMAT when
that is set, else clang-format-MAJOR, else clang-format; when it is of another major version the
check says so and fails without looking at any file.
"""

import os
import re
import shutil
import subprocess
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".hh", ".inl", ".c", ".cc", ".cpp", ".cxx")
FOLDERS = ("src", "tests", "bench", "fuzz", "examples")
MAJOR = 14
SKIP = 77


def find_tool():
    """The path of the clang-format to use, or None when there is none."""
    named = os.environ.get("CLANG_FORMAT")
    for name in [named] if named else ["clang-format-%d" % MAJOR, "clang-format"]:
        path = shutil.which(name)
        if path:
            return path
    return None


def major_version(tool):
    """The major version that TOOL reports ("... clang-format version 14.0.6 ..."), or None."""
    try:
        p = subprocess.run([tool, "--version"], capture_output=True, text=True)
    except OSError:
        return None
    m = re.search(r"clang-format version (\d+)\.", p.stdout)
    return int(m.group(1)) if m else None


def sources(root, folders):
    for folder in folders:
        for base, dirs, files in os.walk(os.path.join(root, folder)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(base, name)


def unformatted(tool, root, files):
    """The files among FILES that clang-format would change, in batches to keep command lines short."""
    found = []
    for i in range(0, len(files), 100):
        batch = files[i : i + 100]
        p = subprocess.run([tool, "--style=file", "--dry-run", "--Werror"] + batch, cwd=root,
                           capture_output=True, text=True)
        if p.returncode != 0:
            # Each finding starts with "path:line:col: error: code should be clang-formatted".
            named = {line.split(":")[0] for line in p.stderr.splitlines() if ": error: " in line}
            found.extend(f for f in batch if f in named)
            if not named:  # clang-format failed for another reason: report the whole batch
                print(p.stderr, file=sys.stderr)
                found.extend(batch)
    return found


def main(argv):
    if len(argv) < 2 or not os.path.isdir(argv[1]):
        print("usage: check_format.py ROOT [FOLDER...]", file=sys.stderr)
        return 2
    tool = find_tool()
    if not tool:
        print("format: clang-format is not installed (scripts/install-deps.sh installs "
              "clang-format-%d); the check is skipped" % MAJOR)
        return SKIP
    major = major_version(tool)
    if major != MAJOR:
        print("format: %s is clang-format %s, but the tree is formatted with clang-format %d; "
              "install clang-format-%d (scripts/install-deps.sh) or point CLANG_FORMAT at it. "
              "No file was checked." % (tool, major if major else "of an unknown version", MAJOR,
                                        MAJOR))
        return 1
    root = os.path.abspath(argv[1])
    files = [os.path.relpath(f, root) for f in sources(root, argv[2:] or FOLDERS)]
    found = unformatted(tool, root, files)
    for f in found:
        print("%s: not formatted (run %s -i %s)" % (f, os.path.basename(tool), f))
    if found:
        print("format: %d of %d file(s) are not formatted" % (len(found), len(files)))
        return 1
    print("format: %d file(s) formatted by %s" % (len(files), tool))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
