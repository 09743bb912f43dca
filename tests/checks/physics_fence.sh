#!/usr/bin/env bash
# Fails, listing the offending lines, when code outside the physics library reaches into the
# fields of a physics object. The library is changed from outside only through its own
# operations; its fields (the m_ names, which only the library uses) stay behind that fence. The
# check cannot tell a read from a write, so both count.
#
# Scanned: the C++ files under src/, tests/, bench/, fuzz/ and examples/, except the library
# itself and its own tests and benchmarks, which test and measure it from the inside.
#
#   physics_fence.sh SOURCE_ROOT   scan the tree at SOURCE_ROOT
#   physics_fence.sh --self-test   scan a made-up tree and expect exactly its offending lines
set -euo pipefail
source "$(dirname "$0")/source_check.sh"

HEADING="Fields of physics objects reached outside the physics library (use its operations):"
FOLDERS=(src tests bench fuzz examples)
ALLOWED=(
  "src/physics2d/ ::  :: the library itself"
  "tests/physics2d/ ::  :: the library's own tests"
  "bench/physics2d/ ::  :: the library's own benchmarks"
  "tests/engine/actors/CollisionScenarioTest.cpp :: m_localXAxis1 :: the sliding joint offers no read of its axis, and the test checks that the engine hands it over normalised"
)
# An m_ name that is not part of a longer name; text in comments and string literals does not count.
PATTERN='(^|[^A-Za-z0-9_])m_[A-Za-z0-9_]'

matches() {
  awk -v file="$1" -v pat="$PATTERN" -v allowed="$3" '
    {
      code = $0
      # Block comments (also across lines), string and character literals, line comments.
      if (inblock) {
        if (index(code, "*/") == 0) next
        code = substr(code, index(code, "*/") + 2)
        inblock = 0
      }
      gsub(/\/\*([^*]|\*+[^*\/])*\*+\//, " ", code)
      gsub(/"([^"\\]|\\.)*"/, "\"\"", code)
      gsub(/'"'"'([^'"'"'\\]|\\.)*'"'"'/, "0", code)
      sub(/\/\/.*/, "", code)
      if (index(code, "/*") > 0) {
        code = substr(code, 1, index(code, "/*") - 1)
        inblock = 1
      }
    }
    code ~ pat && (allowed == "" || code !~ allowed) { printf "%s:%d: %s\n", file, FNR, $0 }
  ' "$2/$1"
}

self_test() {
  local tmp=$1
  mkdir -p "$tmp/src/models" "$tmp/src/physics2d/collision" "$tmp/tests/physics2d" \
    "$tmp/tests/engine/actors" "$tmp/bench/engine" "$tmp/examples/demo"
  printf '%s\n' 'void grow(P2CircleShape& c) {' '    c.m_radius *= 2;' \
    '    c.setRadius(c.getRadius()); // c.m_radius in a comment is fine' \
    '    trace("m_p in a text is fine");' '    /* m_p in a block' '       comment */' \
    '    int mm_x = 0;' '    double y = c.m_p.y; /* m_p */' '}' > "$tmp/src/models/Thing.cpp"
  printf '%s\n' 'struct P2Shape { double m_radius; };' > "$tmp/src/physics2d/collision/P2Shape.h"
  printf '%s\n' 'EXPECT_EQ(shape.m_radius, 1);' > "$tmp/tests/physics2d/ShapeTest.cpp"
  printf '%s\n' 'EXPECT_EQ(a->body->m_fixtureCount, 1);' \
    'EXPECT_NEAR(line->m_localXAxis1.x, 0, 1e-12);' \
    'EXPECT_NEAR(line->m_localAnchor1.x, 0, 1e-12);' \
    > "$tmp/tests/engine/actors/CollisionScenarioTest.cpp"
  printf '%s\n' 'benchmark::DoNotOptimize(m.m_pointCount);' > "$tmp/bench/engine/Bench.cpp"
  printf '%s\n' 'edge->m_hasVertex0 = true;' > "$tmp/examples/demo/Main.hpp"
  expect_found "$(scan "$tmp")" "$(printf '%s\n' \
    'bench/engine/Bench.cpp:1: benchmark::DoNotOptimize(m.m_pointCount);' \
    'examples/demo/Main.hpp:1: edge->m_hasVertex0 = true;' \
    'src/models/Thing.cpp:2:     c.m_radius *= 2;' \
    'src/models/Thing.cpp:8:     double y = c.m_p.y; /* m_p */' \
    'tests/engine/actors/CollisionScenarioTest.cpp:1: EXPECT_EQ(a->body->m_fixtureCount, 1);' \
    'tests/engine/actors/CollisionScenarioTest.cpp:3: EXPECT_NEAR(line->m_localAnchor1.x, 0, 1e-12);')"
}

run_check "$@"
