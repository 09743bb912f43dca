#!/usr/bin/env bash
# Builds the release build with the benchmarks and runs every benchmark program.
# Arguments are passed to each program (e.g. --benchmark_filter=Walk).
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/install-deps.sh

BUILD=build/bench
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCLATTER_TESTS=OFF \
  -DCLATTER_BENCH=ON >/dev/null
cmake --build "$BUILD" -j "$(nproc)"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
status=0
for b in $(find "$BUILD/bench" -type f -name 'bench_*' -perm -u+x | sort); do
  echo "== $(basename "$b")"
  "$b" "$@" || status=1
done
exit $status
