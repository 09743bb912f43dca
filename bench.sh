#!/usr/bin/env bash
# Builds the release build with the benchmarks and runs every benchmark program.
# Arguments are passed to each program (e.g. --benchmark_filter=Walk).
# When ../shared/peers is there, the physics benchmark compares against a release build of its peer
# library made from that folder's source (built once into build/bench/peer), since the system's
# build of the peer has its debug checks on; otherwise it uses the system's.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/install-deps.sh

BUILD=build/bench
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCLATTER_TESTS=OFF \
  -DCLATTER_BENCH=ON >/dev/null
cmake --build "$BUILD" -j "$(nproc)"

# The release peer: its folder, or empty when the system's peer is used.
PEER_DIR=
PEER_SOURCE=../shared/peers
if [ -d "$PEER_SOURCE" ]; then
  PEER_OUT=$BUILD/peer
  if [ ! -f "$PEER_OUT/.built" ]; then
    builder=$(find "$PEER_SOURCE" -maxdepth 1 -name 'build-*-release.sh' | head -n 1)
    if [ -n "$builder" ] && bash "$builder" "$(pwd)/$PEER_OUT" >"$BUILD/peer-build.log" 2>&1; then
      touch "$PEER_OUT/.built"
    else
      echo "bench.sh: the release peer did not build (see $BUILD/peer-build.log)" >&2
    fi
  fi
  [ -f "$PEER_OUT/.built" ] && PEER_DIR=$(pwd)/$PEER_OUT
fi

export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
status=0
for b in $(find "$BUILD/bench" -type f -name 'bench_*' -perm -u+x | sort); do
  name=$(basename "$b")
  if [ "$name" = bench_physics2d_world ]; then
    if [ -n "$PEER_DIR" ]; then
      echo "== $name (peer: the release build in $PEER_DIR)"
      LD_LIBRARY_PATH="$PEER_DIR${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" "$b" "$@" || status=1
    else
      echo "== $name (peer: the system's build)"
      "$b" "$@" || status=1
    fi
    continue
  fi
  echo "== $name"
  "$b" "$@" || status=1
done
exit $status
