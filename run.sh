#!/usr/bin/env bash
# Installs what is missing, builds the release build and starts the game from its build folder.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/install-deps.sh

BUILD=build/release
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCLATTER_TESTS=OFF \
  -DCLATTER_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target clattermoor
exec "$BUILD/clattermoor" "$@"
