#!/usr/bin/env python3
"""Runs the layering check over small made-up source trees and compares what it flags."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layering.py")

# (file under src, include line, flagged?)
CASES = [
    ("rt/Value.cpp", '#include "rt/Value.h"', False),
    ("rt/Value.cpp", '#include "List.h"', False),
    ("rt/Value.cpp", "#include <vector>", False),
    ("rt/Value.cpp", "#include <unistd.h>", False),
    ("rt/Value.cpp", '#include "kit/Stage.h"', True),
    ("rt/Value.cpp", "#  include <engine/Engine.h>", True),
    ("rt/Value.cpp", "#include <pugixml.hpp>", True),
    ("rt/Value.cpp", '// #include "kit/Stage.h"', False),
    ("kit/display/Sprite.cpp", '#include "kit/display/Stage.h"', False),
    ("kit/display/Sprite.cpp", '#include "Stage.h"', False),
    ("kit/display/Sprite.cpp", '#include "rt/Value.h"', False),
    ("kit/display/Sprite.cpp", "#include <curl/curl.h>", False),
    ("kit/display/Sprite.cpp", '#include "physics2d/P2World.h"', True),
    ("kit/display/Sprite.cpp", '#include "../../engine/Engine.h"', True),
    ("kit/display/Sprite.cpp", "#include <SDL.h>", True),
    ("kit/backend/SdlBackend.cpp", "#include <SDL.h>", False),
    ("kit/backend/SdlBackend.cpp", "#include <SDL2/SDL_audio.h>", False),
    ("kit/backend/GlDevice.cpp", "#include <GLES2/gl2.h>", False),
    ("physics2d/P2World.cpp", '#include "rt/Value.h"', False),
    ("physics2d/P2World.cpp", '#include "kit/display/Stage.h"', True),
    ("physics2d/P2World.cpp", "#include <nlohmann/json.hpp>", True),
    ("engine/Engine.cpp", '#include "kit/display/Stage.h"', False),
    ("engine/Engine.cpp", "#include <pugixml.hpp>", False),
    ("engine/Engine.cpp", "#include <GL/gl.h>", True),
    ("engine/Engine.cpp", '#include "scripts/MyAssets.h"', True),
    ("models/Actor.h", "#include <EGL/egl.h>", True),
    ("scripts/ClassList.cpp", '#include "scripts/MyAssets.h"', False),
    ("main.cpp", '#include "scripts/ClassList.h"', False),
    ("utils/Mathematics.cpp", '#include "utils/Utils.h"', False),
    ("utils/Mathematics.cpp", '#include "rt/Value.h"', False),
    ("utils/Mathematics.cpp", '#include "kit/display/Stage.h"', False),
    ("utils/Mathematics.cpp", '#include "models/Region.h"', True),
    ("utils/Mathematics.cpp", '#include "../event/EventMaster.h"', True),
    ("event/NativeListener.cpp", '#include "event/EventMaster.h"', False),
    ("event/NativeListener.cpp", '#include "rt/Value.h"', False),
    ("event/NativeListener.cpp", '#include "kit/display/Stage.h"', True),
    ("event/NativeListener.cpp", '#include "utils/Utils.h"', True),
    ("io/SpriteReader.cpp", '#include "io/XmlElement.h"', False),
    ("io/SpriteReader.cpp", '#include "models/Region.h"', False),
    ("io/SpriteReader.cpp", '#include "physics2d/P2World.h"', False),
    ("io/SpriteReader.cpp", '#include "engine/Engine.h"', True),
    ("io/SpriteReader.cpp", '#include "graphics/G.h"', True),
]

HEADERS = ["rt/Value.h", "rt/List.h", "kit/display/Stage.h", "physics2d/P2World.h", "engine/Engine.h",
           "scripts/MyAssets.h", "scripts/ClassList.h", "utils/Utils.h", "event/EventMaster.h",
           "io/XmlElement.h", "graphics/G.h", "models/Region.h"]


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "a") as f:
        f.write(text)


def run(src):
    p = subprocess.run([sys.executable, CHECKER, src], capture_output=True, text=True)
    return p.returncode, p.stdout


class LayeringCheckTest(unittest.TestCase):
    def test_flags_exactly_the_lines_that_break_a_rule(self):
        with tempfile.TemporaryDirectory() as d:
            src = os.path.join(d, "src")
            for h in HEADERS:
                write(os.path.join(src, h), "#pragma once\n")
            expected = set()
            lines = {}
            for rel, include, flagged in CASES:
                lines[rel] = lines.get(rel, 0) + 1
                write(os.path.join(src, rel), include + "\n")
                if flagged:
                    expected.add("%s:%d: %s" % (os.path.join(src, rel), lines[rel], include.strip()))
            status, out = run(src)
            found = {line.split(" (")[0] for line in out.splitlines() if not line.startswith("layering:")}
            self.assertEqual(found, expected)
            self.assertEqual(status, 1)

    def test_names_the_rule_that_a_line_breaks(self):
        # (includer, include line, rule named)
        rules = [
            ("kit/Thing.cpp", '#include "engine/Engine.h"', "src/kit includes only kit/ and rt/"),
            ("utils/Thing.cpp", '#include "engine/Engine.h"', "src/utils includes only utils/, kit/ and rt/"),
            ("event/Thing.cpp", '#include "engine/Engine.h"', "src/event includes only event/ and rt/"),
            ("io/Thing.cpp", '#include "engine/Engine.h"', "src/io includes no engine/ and no graphics/"),
        ]
        for rel, include, rule in rules:
            with self.subTest(rel=rel), tempfile.TemporaryDirectory() as d:
                src = os.path.join(d, "src")
                write(os.path.join(src, rel), include + "\n")
                write(os.path.join(src, "engine/Engine.h"), "#pragma once\n")
                status, out = run(src)
                self.assertIn("%s:1: %s (%s)" % (os.path.basename(rel), include, rule), out)
                self.assertEqual(status, 1)

    def test_a_clean_tree_passes(self):
        with tempfile.TemporaryDirectory() as d:
            src = os.path.join(d, "src")
            for rel, include, flagged in CASES:
                if not flagged:
                    write(os.path.join(src, rel), include + "\n")
            status, out = run(src)
            self.assertEqual(status, 0, out)


if __name__ == "__main__":
    unittest.main()
