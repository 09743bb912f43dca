"""Rebuilds everything under game/: art, fonts, sounds, data files and the manifest.

    python3 tools/generate.py [GAME_DIR]
"""

import os
import shutil
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import art  # noqa: E402
import data  # noqa: E402
import font  # noqa: E402
import sound  # noqa: E402


def main():
    game_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "game")
    game_dir = os.path.abspath(game_dir)
    if os.path.isdir(game_dir):
        shutil.rmtree(game_dir)
    os.makedirs(game_dir)
    data.generate(game_dir)
    font.generate(game_dir)
    art.generate(game_dir)
    sound.generate(game_dir)
    data.write_manifest(game_dir)


if __name__ == "__main__":
    main()
