#!/usr/bin/env bash
# Builds the fuzz targets with clang (build/fuzz) and runs each for SECONDS (default 5), seeded from
# the fixture data set. New inputs go to a temporary corpus; a crash leaves its input in build/fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-5}
# With CLATTER_FUZZ_RUNS set, each target runs that many inputs from a fixed seed instead, so a
# run in the test suite is repeatable and cannot fail on a chance finding.
RUNS_EACH=${CLATTER_FUZZ_RUNS:-}
if [ -n "$RUNS_EACH" ]; then
  LIMIT=(-runs="$RUNS_EACH" -seed=1)
else
  LIMIT=(-max_total_time="$SECONDS_EACH")
fi
BUILD=build/fuzz
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not found; skipped"
  exit 0
fi
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLATTER_SANITIZE=ON \
  -DCLATTER_FUZZ=ON -DCLATTER_TESTS=OFF -DCLATTER_BENCH=OFF >/dev/null
F=tests/fixtures/data
declare -A SEEDS=(
  [fuzz_game_xml]="$F/assets/data/game.xml"
  [fuzz_resources_xml]="$F/assets/data/resources.xml"
  [fuzz_scenes_xml]="$F/assets/data/scenes.xml"
  [fuzz_behaviors_xml]="$F/assets/data/behaviors.xml"
  [fuzz_scene_xml]="$F/assets/data/scene-0.xml,$F/assets/data/scene-1.xml"
  [fuzz_scene_tiles]="fuzz/scene_tiles/seeds/fixture-scene-0"
  [fuzz_manifest]="$F/manifest"
  [fuzz_bmfont_xml]="game/assets/graphics/default-font.fnt,game/assets/graphics/1x/font-17.fnt,tests/fixtures/fonts/small.fnt"
)
TARGETS=(${!SEEDS[@]})
cmake --build "$BUILD" -j "${JOBS:-$(nproc)}" --target "${TARGETS[@]}"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for t in $(printf '%s\n' "${TARGETS[@]}" | sort); do
  corpus=$(mktemp -d)
  seeds=$(echo "${SEEDS[$t]}" | sed "s|\([^,]*\)|$PWD/\1|g")
  echo "fuzz: $t (${LIMIT[*]})"
  (cd "$BUILD" && "./fuzz/$(echo "$t" | sed 's/^fuzz_//')/$t" "${LIMIT[@]}" -rss_limit_mb=2048 \
      -seed_inputs="$seeds" -print_final_stats=0 "$corpus" 2>&1 | tail -n 3) || { rm -rf "$corpus"; echo "fuzz: $t FAILED"; exit 1; }
  rm -rf "$corpus"
done
echo "fuzz: every target ran without a finding"
