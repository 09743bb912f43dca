#!/usr/bin/env bash
# Fails, listing the offending lines, when code outside the physics library reaches into the
# fields of a physics object. The library is changed from outside only through its own
# operations; its fields (the m_ names, which only the library uses) stay behind that fence. The
# check cannot tell a read from a write, so both count.
#
# Scanned: the C++ files under src/, tests/, bench/, fuzz/ and examples/. Not scanned: the
# library itself (src/physics2d/) and its own tests and benchmarks (tests/physics2d/,
# bench/physics2d/), which test and measure it from the inside.
#
#   physics_fence.sh SOURCE_ROOT   scan the tree at SOURCE_ROOT
#   physics_fence.sh --self-test   scan a made-up tree and expect exactly its offending lines
set -euo pipefail

FOLDERS=(src tests bench fuzz examples)
INSIDE=(src/physics2d/ tests/physics2d/ bench/physics2d/)

# Lines let through. Each entry: a file, a pattern that the line must also match, and why the
# field is read there; fields split by " :: ".
ALLOWED=(
  "tests/engine/actors/CollisionScenarioTest.cpp :: m_localXAxis1 :: the sliding joint offers no read of its axis, and the test checks that the engine hands it over normalised"
)

# An m_ name that is not part of a longer name; text in comments and string literals does not count.
PATTERN='(^|[^A-Za-z0-9_])m_[A-Za-z0-9_]'

# Prints "file:line: text" for every offending line under ROOT.
scan() {
  local root=$1 folder
  local existing=()
  for folder in "${FOLDERS[@]}"; do [[ -d $root/$folder ]] && existing+=("$folder"); done
  ((${#existing[@]})) || return 0
  (cd "$root" && find "${existing[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) |
    LC_ALL=C sort) |
  while IFS= read -r file; do
    local skip=0 extra="" prefix entry path rest linepat
    for prefix in "${INSIDE[@]}"; do [[ $file == "$prefix"* ]] && skip=1; done
    ((skip)) && continue
    for entry in "${ALLOWED[@]}"; do
      path=${entry%% :: *}
      rest=${entry#* :: }
      linepat=${rest%% :: *}
      [[ $file == "$path" ]] && extra+="${extra:+|}$linepat"
    done
    awk -v file="$file" -v pat="$PATTERN" -v allowed="$extra" '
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
    ' "$root/$file"
  done
}

report() {
  local found=$1
  if [[ -n $found ]]; then
    echo "Fields of physics objects reached outside the physics library (use its operations):"
    echo "$found"
    return 1
  fi
  return 0
}

if [[ ${1:-} == --self-test ]]; then
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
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
  got=$(scan "$tmp")
  want=$(printf '%s\n' \
    'bench/engine/Bench.cpp:1: benchmark::DoNotOptimize(m.m_pointCount);' \
    'examples/demo/Main.hpp:1: edge->m_hasVertex0 = true;' \
    'src/models/Thing.cpp:2:     c.m_radius *= 2;' \
    'src/models/Thing.cpp:8:     double y = c.m_p.y; /* m_p */' \
    'tests/engine/actors/CollisionScenarioTest.cpp:1: EXPECT_EQ(a->body->m_fixtureCount, 1);' \
    'tests/engine/actors/CollisionScenarioTest.cpp:3: EXPECT_NEAR(line->m_localAnchor1.x, 0, 1e-12);')
  if [[ $got != "$want" ]]; then
    echo "self-test failed; found:"
    echo "$got"
    echo "expected:"
    echo "$want"
    exit 1
  fi
  echo "self-test passed"
  exit 0
fi

root=${1:?usage: physics_fence.sh SOURCE_ROOT | --self-test}
report "$(scan "$root")"
