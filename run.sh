#!/usr/bin/env bash
# Installs what is missing, builds the release build and starts the game from its build folder.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/install-deps.sh

source scripts/release-tree.sh
cmake --build "$BUILD" -j "$(nproc)" --target clattermoor
exec "$BUILD/clattermoor" "$@"
