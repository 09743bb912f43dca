#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer build (AddressSanitizer with leak checks and
# UndefinedBehaviorSanitizer) and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/install-deps.sh

BUILD=build/asan
JOBS=$(nproc)
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLATTER_SANITIZE=ON \
  -DCLATTER_FUZZ=OFF >/dev/null
cmake --build "$BUILD" -j "$JOBS"

export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A short run of every fuzz target of the data loaders (a separate clang build in build/fuzz).
if command -v clang++ >/dev/null; then
  CLATTER_FUZZ_RUNS=${CLATTER_FUZZ_RUNS:-3000} bash fuzz/run.sh
fi

cd "$BUILD"
ctest --output-on-failure -j "$JOBS" --timeout 600
