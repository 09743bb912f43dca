#!/usr/bin/env python3
"""Runs the format check over a small copied tree with a planted unformatted file."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKER = os.path.join(HERE, "check_format.py")
STYLE = os.path.join(HERE, "..", "..", ".clang-format")

FORMATTED = "int add(int a, int b) {\n    return a + b;\n}\n"
UNFORMATTED = "int add(int a,int b){return a+b;}\n"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def run(root):
    p = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
    return p.returncode, p.stdout


@unittest.skipUnless(shutil.which("clang-format"), "clang-format is not installed")
class FormatCheckTest(unittest.TestCase):
    def tree(self, d):
        shutil.copy(STYLE, os.path.join(d, ".clang-format"))
        for folder in ("src", "tests", "bench", "fuzz"):
            write(os.path.join(d, folder, "ok", "Add.cpp"), FORMATTED)
        write(os.path.join(d, "examples", "Messy.cpp"), UNFORMATTED)  # outside the checked folders

    def test_a_formatted_tree_passes(self):
        with tempfile.TemporaryDirectory() as d:
            self.tree(d)
            status, out = run(d)
            self.assertEqual(status, 0, out)

    def test_flags_exactly_the_planted_file_in_each_folder(self):
        for folder, name in [("src", "Messy.cpp"), ("tests", "Messy.h"), ("bench", "Messy.cc"),
                             ("fuzz", "Messy.cpp")]:
            with self.subTest(folder=folder), tempfile.TemporaryDirectory() as d:
                self.tree(d)
                planted = os.path.join(folder, "deep", name)
                write(os.path.join(d, planted), UNFORMATTED)
                status, out = run(d)
                self.assertEqual(status, 1, out)
                flagged = [l.split(":")[0] for l in out.splitlines() if "not formatted (" in l]
                self.assertEqual(flagged, [planted])


if __name__ == "__main__":
    unittest.main()
