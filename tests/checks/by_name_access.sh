#!/usr/bin/env bash
# Fails, listing the offending lines, when code under src/ outside the scripting edge reaches
# objects by name through rt::getField, rt::setField or rt::callMethod. The engine and its models
# hold and call their own objects typed; access by name is for what scripts and data name.
#
#   by_name_access.sh SOURCE_ROOT   scan SOURCE_ROOT/src
#   by_name_access.sh --self-test   scan a made-up tree and expect exactly its offending lines
set -euo pipefail
source "$(dirname "$0")/source_check.sh"

HEADING="Access by name outside the scripting edge (hold and call these objects typed):"
FOLDERS=(src)
# The scripting edge.
ALLOWED=(
  "src/rt/ ::  :: the runtime that provides access by name"
  "src/scripts/ ::  :: the game's configuration and scripts"
  "src/behavior/Behavior.cpp :: setField :: a behaviour writes its attribute values into the script fields that the data names"
  "src/behavior/BehaviorManager.cpp ::  :: scripts are the game's classes, made by name from data: their attributes, messages and life-cycle members are reached by name"
  "src/engine/AssetLoader.h ::  :: the game's configuration class is made by name from data and its two operations are called by name"
  "src/kit/tween/Tweener.cpp ::  :: tweens animate named fields of any target"
  "src/utils/Utils.cpp ::  :: the geometry helpers for scripts take any object with x and y fields"
)
PATTERN='(^|[^A-Za-z0-9_:])rt::(getField|setField|callMethod)([^A-Za-z0-9_]|$)'

# Comments do not count: the text after // is dropped before matching.
matches() {
  awk -v file="$1" -v pat="$PATTERN" -v allowed="$3" '
    { code = $0; sub(/\/\/.*/, "", code) }
    code ~ pat && (allowed == "" || code !~ allowed) { printf "%s:%d: %s\n", file, FNR, $0 }
  ' "$2/$1"
}

self_test() {
  local tmp=$1
  mkdir -p "$tmp/src/engine" "$tmp/src/scripts" "$tmp/src/models" "$tmp/src/behavior"
  printf '%s\n' 'void f(rt::Object& a) {' '    rt::setField(a, "dead", true);' \
    '    // rt::getField(a, "x") in a comment is fine' '}' > "$tmp/src/engine/Stepper.cpp"
  printf '%s\n' 'rt::Value v = rt::callMethod(o, "update", args);' > "$tmp/src/models/Thing.h"
  printf '%s\n' 'rt::Value v = rt::getField(o, "speed");' > "$tmp/src/scripts/Level.cpp"
  printf '%s\n' 'rt::setField(*script, "speed", value);' \
    'rt::getField(*script, "speed");' > "$tmp/src/behavior/Behavior.cpp"
  expect_found "$(scan "$tmp")" "$(printf '%s\n' \
    'src/behavior/Behavior.cpp:2: rt::getField(*script, "speed");' \
    'src/engine/Stepper.cpp:2:     rt::setField(a, "dead", true);' \
    'src/models/Thing.h:1: rt::Value v = rt::callMethod(o, "update", args);')"
}

run_check "$@"
