#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need.
# Only missing packages are installed; `apt-get update` runs at most once, and only
# when something must be installed. Safe to run any number of times.
# With --tools it also installs what the content generators in tools/ need (the generated files
# are committed, so building, running and testing never need these); with --demo, what the demo
# script needs.
set -euo pipefail

PACKAGES=(
  cmake g++ pkg-config ninja-build clang libclang-rt-14-dev
  libsdl2-dev libgles-dev libegl-dev libgl-dev
  libpugixml-dev libpng-dev libvorbis-dev libogg-dev
  libcurl4-openssl-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libchipmunk-dev
  libgl1-mesa-dri libegl-mesa0 xvfb libx11-dev
  python3
  # The format check (tests/format) runs this major version, the one the tree is formatted with.
  clang-format-14
)

TOOL_PACKAGES=(python3-numpy python3-pil vorbis-tools)
if [ "${1:-}" = "--tools" ]; then
  PACKAGES+=("${TOOL_PACKAGES[@]}")
fi
# With --demo, what scripts/demo.sh needs to type into the window and take screenshots.
DEMO_PACKAGES=(xdotool imagemagick)
if [ "${1:-}" = "--demo" ]; then
  PACKAGES+=("${DEMO_PACKAGES[@]}")
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q </dev/null
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
