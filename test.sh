#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer build (AddressSanitizer with leak checks and
# UndefinedBehaviorSanitizer; with clang it also holds the fuzz targets), runs a short repeatable
# fuzz run of every data loader when clang is there, and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/install-deps.sh

source scripts/sanitizer-tree.sh
JOBS=$(nproc)
cmake --build "$BUILD" -j "$JOBS"

if [ "$FUZZ" = ON ]; then
  CLATTER_FUZZ_RUNS=${CLATTER_FUZZ_RUNS:-3000} JOBS=$JOBS bash fuzz/run.sh
fi

cd "$BUILD"
ctest --output-on-failure -j "$JOBS" --timeout 600
