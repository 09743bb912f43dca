#!/usr/bin/env bash
# Builds the tests of the threaded parts with ThreadSanitizer (build/tsan; clang when present,
# else gcc) and runs them through CTest: the sound mixer, threads and timers, the web loaders and
# the asset catalogue. A data race or a lock-order problem fails the test that met it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

BUILD=build/tsan
TARGETS=(test_kit_sound test_kit_thread test_kit_net test_engine_data)
if command -v clang++ >/dev/null; then
  CC_PATH=$(command -v clang) CXX_PATH=$(command -v clang++)
else
  CC_PATH=$(command -v gcc) CXX_PATH=$(command -v g++)
fi
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLATTER_BENCH=OFF \
  -DCMAKE_C_COMPILER="$CC_PATH" -DCMAKE_CXX_COMPILER="$CXX_PATH" \
  -DCMAKE_C_FLAGS="-fsanitize=thread" -DCMAKE_CXX_FLAGS="-fsanitize=thread" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
JOBS=${JOBS:-$(nproc)}
cmake --build "$BUILD" -j "$JOBS" --target "${TARGETS[@]}"

export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
export TSAN_OPTIONS=second_deadlock_stack=1
cd "$BUILD"
ctest --output-on-failure -j "$JOBS" --timeout 600 -R "^($(IFS='|'; echo "${TARGETS[*]}"))\\."
