# Sourced by run.sh and .ci/run from the project's folder: configures the release build in
# build/release (Ninja, Release, tests and benchmarks off), the build a player makes. With
# CLATTER_WERROR=ON in the environment, any compiler warning fails the build (the tree keeps the
# setting until CLATTER_WERROR is given again).
BUILD=build/release
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCLATTER_TESTS=OFF \
  -DCLATTER_BENCH=OFF ${CLATTER_WERROR:+-DCLATTER_WERROR=$CLATTER_WERROR} >/dev/null
