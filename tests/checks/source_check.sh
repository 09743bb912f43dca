# The common part of the source checks, sourced by each of them. A check sets HEADING, FOLDERS
# (the folders it scans), ALLOWED (what it lets through) and PATTERN, defines `matches FILE ROOT
# EXTRA` (prints "file:line: text" for every line of ROOT/FILE that matches PATTERN but none of the
# line patterns EXTRA) and `self_test` (builds a made-up tree and checks what `scan` finds in it
# with `expect_found`), then calls `run_check "$@"`.
#
# Each ALLOWED entry: a path (a folder ends in /), a pattern that the line must also match (empty:
# the whole file is let through), and why it is let through; fields split by " :: ".

# Sets ALLOW_SKIP (1 when the whole file is let through) and ALLOW_LINES (the patterns of the lines
# let through, joined by |) for the file FILE.
allowance() {
  local file=$1 entry path rest linepat
  ALLOW_SKIP=0
  ALLOW_LINES=""
  for entry in "${ALLOWED[@]}"; do
    path=${entry%% :: *}
    rest=${entry#* :: }
    linepat=${rest%% :: *}
    linepat=${linepat# }
    linepat=${linepat% }
    if [[ $file == "$path" || ($path == */ && $file == "$path"*) ]]; then
      if [[ -z $linepat ]]; then ALLOW_SKIP=1; else ALLOW_LINES+="${ALLOW_LINES:+|}$linepat"; fi
    fi
  done
}

# Prints "file:line: text" for every offending line of the C++ files of FOLDERS under ROOT.
scan() {
  local root=$1 folder file
  local existing=()
  for folder in "${FOLDERS[@]}"; do [[ -d $root/$folder ]] && existing+=("$folder"); done
  ((${#existing[@]})) || return 0
  (cd "$root" && find "${existing[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) |
    LC_ALL=C sort) |
    while IFS= read -r file; do
      allowance "$file"
      ((ALLOW_SKIP)) && continue
      matches "$file" "$root" "$ALLOW_LINES"
    done
}

# Compares what scan found in the made-up tree with what it should find; exits with the result.
expect_found() {
  local got=$1 want=$2
  if [[ $got != "$want" ]]; then
    echo "self-test failed; found:"
    echo "$got"
    echo "expected:"
    echo "$want"
    exit 1
  fi
  echo "self-test passed"
  exit 0
}

run_check() {
  if [[ ${1:-} == --self-test ]]; then
    SELF_TEST_TREE=$(mktemp -d)
    trap 'rm -rf "$SELF_TEST_TREE"' EXIT
    self_test "$SELF_TEST_TREE"
    return
  fi
  local root=${1:?usage: $(basename "$0") SOURCE_ROOT | --self-test}
  local found
  found=$(scan "$root")
  if [[ -n $found ]]; then
    echo "$HEADING"
    echo "$found"
    return 1
  fi
  return 0
}
