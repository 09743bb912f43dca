# Sourced by test.sh and fuzz/run.sh from the project's folder: configures the sanitizer build in
# build/asan (AddressSanitizer with leak checks, UndefinedBehaviorSanitizer) and exports the
# sanitizers' and SDL's run-time options. With clang on the machine the tree is built by clang and
# also holds the fuzz targets (FUZZ=ON); without it, by gcc and without them (FUZZ=OFF). With
# CLATTER_WERROR=ON in the environment, any compiler warning fails the build (the tree keeps the
# setting until CLATTER_WERROR is given again).
BUILD=build/asan
if command -v clang++ >/dev/null; then
  CC_PATH=$(command -v clang) CXX_PATH=$(command -v clang++) FUZZ=ON
else
  CC_PATH=$(command -v gcc) CXX_PATH=$(command -v g++) FUZZ=OFF
fi
# CMake cannot switch the compiler of a configured tree: a tree made by the other one starts afresh.
if [ -f "$BUILD/CMakeCache.txt" ] &&
    ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=$CXX_PATH\$" "$BUILD/CMakeCache.txt"; then
  rm -rf "$BUILD"
fi
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLATTER_SANITIZE=ON \
  -DCLATTER_FUZZ="$FUZZ" -DCMAKE_C_COMPILER="$CC_PATH" -DCMAKE_CXX_COMPILER="$CXX_PATH" \
  ${CLATTER_WERROR:+-DCLATTER_WERROR=$CLATTER_WERROR} >/dev/null

export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
# The GL driver's threaded dispatch leaves dynamic thread-local blocks that the leak checker
# cannot walk (its scan at exit crashes): the sanitizer build runs GL on the calling thread.
export mesa_glthread=false
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
