#!/usr/bin/env python3
"""Checks that the include lines under a source folder keep the libraries' layering.

Usage: check_layering.py SRC_DIR

Dependencies point one way (rt <- kit <- physics2d <- engine <- scripts <- main), so:
- src/rt includes only rt/ and standard or system headers;
- src/kit includes only kit/ and rt/ of the project;
- src/physics2d includes only physics2d/ and rt/, and no third-party library;
- src/utils includes only utils/, rt/ and kit/ of the project;
- src/event includes only event/ and rt/ of the project;
- src/io includes no engine/ and no graphics/ (it reads data into models, below the engine);
- only src/kit/backend includes SDL or GL headers;
- only src/scripts and src/main.cpp include scripts/.

Every offending line is printed as "path:line: text (reason)"; the exit status is 1 when any was
found and 0 otherwise.
"""

import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".hh", ".inl", ".c", ".cc", ".cpp", ".cxx")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

# Headers of the window, GL and sound system layer.
PLATFORM_HEADER = re.compile(r"^(SDL2?/|SDL[^/]*\.h$|GL/|GLES\d?/|EGL/|KHR/)")
# Headers of the other libraries the project builds on (neither standard nor system).
LIBRARY_HEADER = re.compile(
    r"^(pugixml\.hpp$|nlohmann/|curl/|vorbis/|ogg/|png\.h$|pngconf\.h$|chipmunk/|gtest/|gmock/"
    r"|benchmark/)"
)


def project_area(src, includer_dir, quoted, name):
    """The top folder under SRC that an include names, or None for a header from outside."""
    candidates = []
    if quoted:
        candidates.append(os.path.join(includer_dir, name))
    candidates.append(os.path.join(src, name))
    for c in candidates:
        if os.path.isfile(c):
            rel = os.path.relpath(os.path.realpath(c), os.path.realpath(src))
            if not rel.startswith(".."):
                return rel.split(os.sep)[0] if os.sep in rel else ""
    # A header that does not exist yet is still the project's when it names one of its folders.
    first = name.split("/")[0]
    if "/" in name and os.path.isdir(os.path.join(src, first)):
        return first
    return None


def rule_for(rel_path):
    """Which project areas and outside headers a file at REL_PATH (under SRC) may include."""
    parts = rel_path.split("/")
    area = parts[0] if len(parts) > 1 else ""
    allowed_areas = None  # None: any area
    forbidden_areas = set()
    libraries_allowed = True
    if area == "rt":
        allowed_areas, libraries_allowed = {"rt"}, False
    elif area == "kit":
        allowed_areas = {"kit", "rt"}
    elif area == "physics2d":
        allowed_areas, libraries_allowed = {"physics2d", "rt"}, False
    elif area == "utils":
        allowed_areas = {"utils", "rt", "kit"}
    elif area == "event":
        allowed_areas = {"event", "rt"}
    elif area == "io":
        forbidden_areas = {"engine", "graphics"}
    platform_allowed = parts[:2] == ["kit", "backend"]
    scripts_allowed = area == "scripts" or rel_path == "main.cpp"
    return allowed_areas, forbidden_areas, libraries_allowed, platform_allowed, scripts_allowed


def check_file(src, path):
    rel = os.path.relpath(path, src).replace(os.sep, "/")
    allowed_areas, forbidden_areas, libraries_allowed, platform_allowed, scripts_allowed = rule_for(rel)
    findings = []
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            quoted, name = m.group(1) == '"', m.group(2).strip()
            area = project_area(src, os.path.dirname(path), quoted, name)
            reason = None
            if area is not None:
                here = rel.split("/")[0]
                if area == "scripts" and not scripts_allowed:
                    reason = "only src/scripts and src/main.cpp include scripts/"
                elif allowed_areas is not None and area not in allowed_areas:
                    names = [a + "/" for a in sorted(allowed_areas, key=lambda a: (a != here, a))]
                    reason = "src/%s includes only %s" % (here, " and ".join(
                        [", ".join(names[:-1]), names[-1]] if len(names) > 2 else names))
                elif area in forbidden_areas:
                    reason = "src/%s includes no %s" % (
                        here, " and no ".join(a + "/" for a in sorted(forbidden_areas)))
            elif PLATFORM_HEADER.match(name):
                if not platform_allowed:
                    reason = "only src/kit/backend includes SDL or GL headers"
            elif LIBRARY_HEADER.match(name) and not libraries_allowed:
                reason = "src/%s includes no third-party library" % rel.split("/")[0]
            if reason:
                findings.append("%s:%d: %s (%s)" % (os.path.join(src, rel), number, line.strip(), reason))
    return findings


def check_tree(src):
    findings = []
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                findings.extend(check_file(src, os.path.join(root, name)))
    return findings


def main(argv):
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        print("usage: check_layering.py SRC_DIR", file=sys.stderr)
        return 2
    findings = check_tree(os.path.normpath(argv[1]))
    for f in findings:
        print(f)
    if findings:
        print("layering: %d include line(s) break the layering" % len(findings))
        return 1
    print("layering: every include keeps the layering")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
