#!/usr/bin/env bash
# Rebuilds every file under game/ from the generators in tools/.
#   tools/generate.sh            regenerate game/
#   tools/generate.sh --check    regenerate into a temporary folder and compare with game/
#   tools/generate.sh --preview DIR   also write review pictures (sprite sheets, sound plots) to DIR
# Needs the packages that `scripts/install-deps.sh --tools` installs.
set -euo pipefail
cd "$(dirname "$0")/.."
PY=/usr/bin/python3

case "${1:-}" in
  --check)
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    "$PY" tools/generate.py "$tmp/game"
    if diff -r "$tmp/game" game >/dev/null; then
      echo "generate: game/ matches the generators byte for byte"
    else
      diff -rq "$tmp/game" game || true
      echo "generate: game/ differs from what the generators make" >&2
      exit 1
    fi
    ;;
  --preview)
    "$PY" tools/generate.py game
    "$PY" tools/preview.py game "${2:?preview folder}"
    ;;
  "")
    "$PY" tools/generate.py game
    ;;
  *)
    echo "usage: tools/generate.sh [--check | --preview DIR]" >&2
    exit 2
    ;;
esac
