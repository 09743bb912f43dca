#!/usr/bin/env bash
# Builds the fuzz targets in the sanitizer build (build/asan, made by clang) and runs each for
# SECONDS (default 5), seeded from the fixture data set and the game's own files. Each target
# starts from an empty corpus in build/asan/fuzz-runs/corpus/<target>; a crash leaves its input in
# build/asan/fuzz-runs/artifacts/.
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
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not found; skipped"
  exit 0
fi
source scripts/sanitizer-tree.sh
F=tests/fixtures/data
declare -A SEEDS=(
  [fuzz_game_xml]="$F/assets/data/game.xml"
  [fuzz_resources_xml]="$F/assets/data/resources.xml,fuzz/resource_path/seeds/actor-sprite-is-itself"
  [fuzz_scenes_xml]="$F/assets/data/scenes.xml"
  [fuzz_behaviors_xml]="$F/assets/data/behaviors.xml"
  [fuzz_scene_xml]="$F/assets/data/scene-0.xml,$F/assets/data/scene-1.xml"
  [fuzz_scene_tiles]="fuzz/scene_tiles/seeds/fixture-scene-0"
  [fuzz_manifest]="$F/manifest"
  [fuzz_bmfont_xml]="game/assets/graphics/default-font.fnt,game/assets/graphics/1x/font-17.fnt,tests/fixtures/fonts/small.fnt"
  [fuzz_png]="game/assets/data/inner-joystick.png,game/assets/graphics/default-font.png,game/assets/graphics/1x/sprite-12-0.png"
  [fuzz_sound]="game/assets/sfx/sound-5.ogg,game/assets/sfx/sound-1.ogg,tests/fixtures/sound/tone-8000-mono.wav,fuzz/sound/seeds/wav-data-size-past-end,fuzz/sound/seeds/ogg-damaged-headers,fuzz/sound/seeds/wav-empty-data-chunk"
  [fuzz_store]="fuzz/store/seeds/saved-game"
  [fuzz_resource_path]="game/assets/data/resources.xml,fuzz/resource_path/seeds/actor-sprite-is-itself"
)
TARGETS=(${!SEEDS[@]})
cmake --build "$BUILD" -j "${JOBS:-$(nproc)}" --target "${TARGETS[@]}"
OUT=$PWD/$BUILD/fuzz-runs
mkdir -p "$OUT/artifacts"
for t in $(printf '%s\n' "${TARGETS[@]}" | sort); do
  corpus=$OUT/corpus/$t
  rm -rf "$corpus"
  mkdir -p "$corpus"
  seeds=$(echo "${SEEDS[$t]}" | sed "s|\([^,]*\)|$PWD/\1|g")
  limit=("${LIMIT[@]}")
  # The whole resource path loads the game's graphics for every input (about a dozen inputs a
  # second): its fixed-seed pass runs a tenth of the inputs, so the test suite stays short.
  if [ -n "$RUNS_EACH" ] && [ "$t" = fuzz_resource_path ]; then
    limit=(-runs="$(( (RUNS_EACH + 9) / 10 ))" -seed=1)
  fi
  echo "fuzz: $t (${limit[*]})"
  (cd "$BUILD" && "./fuzz/$(echo "$t" | sed 's/^fuzz_//')/$t" "${limit[@]}" -rss_limit_mb=2048 \
      -seed_inputs="$seeds" -artifact_prefix="$OUT/artifacts/$t-" -print_final_stats=0 "$corpus" 2>&1 |
      tail -n 3) || { echo "fuzz: $t FAILED (its input is in $OUT/artifacts)"; exit 1; }
done
echo "fuzz: every target ran without a finding"
