#!/usr/bin/env python3
"""Runs the format check over a small copied tree with a planted unformatted file, and with
stand-in clang-format programs of other versions."""

import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKER = os.path.join(HERE, "check_format.py")
STYLE = os.path.join(HERE, "..", "..", ".clang-format")
sys.path.insert(0, HERE)
import check_format  # noqa: E402

FORMATTED = "int add(int a, int b) {\n    return a + b;\n}\n"
UNFORMATTED = "int add(int a,int b){return a+b;}\n"
CHECKED = ("src", "tests", "bench", "fuzz", "examples")


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def read(path):
    with open(path) as f:
        return f.read()


def run(root, env=None):
    p = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True, env=env)
    return p.returncode, p.stdout


def tree(d):
    """A formatted tree with an unformatted file in a folder that is not checked."""
    shutil.copy(STYLE, os.path.join(d, ".clang-format"))
    for folder in CHECKED:
        write(os.path.join(d, folder, "ok", "Add.cpp"), FORMATTED)
    write(os.path.join(d, "tools", "Messy.cpp"), UNFORMATTED)


def real_tool_of_the_pinned_version():
    tool = check_format.find_tool()
    return tool if tool and check_format.major_version(tool) == check_format.MAJOR else None


@unittest.skipUnless(real_tool_of_the_pinned_version(), "clang-format %d is not installed" %
                     check_format.MAJOR)
class FormatCheckTest(unittest.TestCase):
    def test_a_formatted_tree_passes(self):
        with tempfile.TemporaryDirectory() as d:
            tree(d)
            status, out = run(d)
            self.assertEqual(status, 0, out)

    def test_flags_exactly_the_planted_file_in_each_folder(self):
        for folder, name in [("src", "Messy.cpp"), ("tests", "Messy.h"), ("bench", "Messy.cc"),
                             ("fuzz", "Messy.cpp"), ("examples", "Messy.cpp")]:
            with self.subTest(folder=folder), tempfile.TemporaryDirectory() as d:
                tree(d)
                planted = os.path.join(folder, "deep", name)
                write(os.path.join(d, planted), UNFORMATTED)
                status, out = run(d)
                self.assertEqual(status, 1, out)
                flagged = [l.split(":")[0] for l in out.splitlines() if "not formatted (" in l]
                self.assertEqual(flagged, [planted])


class VersionPinTest(unittest.TestCase):
    """Stand-ins named like clang-format report a version, log their arguments and accept every
    file; PATH holds only them, so the check finds no other."""

    def stand_in(self, bindir, name, version_line):
        path = os.path.join(bindir, name)
        write(path, '#!/bin/sh\necho "%s:$*" >> "%s"\n[ "$1" = --version ] && echo "%s"\nexit 0\n'
              % (name, os.path.join(bindir, "calls"), version_line))
        os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)

    def calls(self, bindir):
        path = os.path.join(bindir, "calls")
        return read(path).splitlines() if os.path.exists(path) else []

    def check(self, stand_ins, clang_format_env=None):
        """Runs the check over a tree with an unformatted file in src/; the status, the output
        and the stand-ins' calls."""
        with tempfile.TemporaryDirectory() as d:
            tree(d)
            write(os.path.join(d, "src", "Messy.cpp"), UNFORMATTED)
            bindir = os.path.join(d, "bin")
            os.makedirs(bindir)
            for name, version_line in stand_ins:
                self.stand_in(bindir, name, version_line)
            env = {"PATH": bindir}
            if clang_format_env:
                env["CLANG_FORMAT"] = clang_format_env
            status, out = run(d, env)
            self.assertEqual(read(os.path.join(d, "src", "Messy.cpp")), UNFORMATTED,
                             "the check never reformats")
            return status, out, self.calls(bindir)

    def test_the_pinned_major_version_runs_over_the_files(self):
        for line in ["Debian clang-format version 14.0.6", "clang-format version 14.0.0",
                     "Ubuntu clang-format version 14.0.0-1ubuntu1.1"]:
            with self.subTest(line=line):
                status, out, calls = self.check([("clang-format", line)])
                self.assertEqual(status, 0, out)
                self.assertTrue(any("--dry-run" in c for c in calls), calls)

    def test_another_major_version_fails_with_a_message_and_checks_no_file(self):
        for line in ["Debian clang-format version 15.0.6", "clang-format version 4.0.1",
                     "clang-format version 140.0.0", "some other formatter 14.0.6", ""]:
            with self.subTest(line=line):
                status, out, calls = self.check([("clang-format", line)])
                self.assertEqual(status, 1, out)
                self.assertIn("formatted with clang-format 14", out)
                self.assertIn("install clang-format-14", out)
                self.assertIn("No file was checked", out)
                self.assertNotIn("not formatted (", out)
                self.assertEqual(calls, ["clang-format:--version"])

    def test_the_versioned_name_comes_before_the_plain_one(self):
        status, out, calls = self.check([("clang-format", "clang-format version 15.0.0"),
                                         ("clang-format-14", "clang-format version 14.0.6")])
        self.assertEqual(status, 0, out)
        self.assertEqual({c.split(":")[0] for c in calls}, {"clang-format-14"})

    def test_CLANG_FORMAT_names_the_tool_and_is_held_to_the_same_version(self):
        pinned = ("clang-format-14", "clang-format version 14.0.6")
        status, out, calls = self.check([pinned, ("my-format", "clang-format version 16.0.0")],
                                        clang_format_env="my-format")
        self.assertEqual(status, 1, out)
        self.assertIn("my-format is clang-format 16", out)
        self.assertEqual(calls, ["my-format:--version"])

    def test_no_clang_format_at_all_skips_and_says_what_to_install(self):
        status, out, calls = self.check([])
        self.assertEqual(status, check_format.SKIP, out)
        self.assertIn("clang-format-14", out)


if __name__ == "__main__":
    unittest.main()
