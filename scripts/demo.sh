#!/usr/bin/env bash
# Plays the whole game, title to credits, on the release build in a private X server, with the
# input of tests/game/playthrough.timeline typed by xdotool at its times (the play-through test
# replays the same file headless). Saves a screenshot per scene and what the sound device played
# as a WAV file, in demo-out/ (or the folder given as the first argument).
# Fails when the game exits before the end of the timeline, exits with an error, or traces
# anything but its start-up lines and the scene switches.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
OUT=${1:-$ROOT/demo-out}
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)

bash scripts/install-deps.sh --demo

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target clattermoor
GAME=$ROOT/build/release/clattermoor

# A free display number and the server on it.
DISPLAY_NUM=77
while [ -e "/tmp/.X11-unix/X$DISPLAY_NUM" ] || [ -e "/tmp/.X$DISPLAY_NUM-lock" ]; do
  DISPLAY_NUM=$((DISPLAY_NUM + 1))
done
Xvfb ":$DISPLAY_NUM" -screen 0 1280x720x24 -nolisten tcp >"$OUT/xvfb.log" 2>&1 &
XVFB=$!
GAME_PID=
cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null || true
  kill "$XVFB" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=":$DISPLAY_NUM"
for _ in $(seq 100); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.05
done

RAW=$OUT/capture.raw
rm -f "$RAW" "$OUT"/*.png
# The game's saved data goes to a folder of its own, so the demo leaves the player's alone.
export CLATTER_STORE_DIR=$OUT/store
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$RAW \
  "$GAME" >"$OUT/game.log" 2>&1 &
GAME_PID=$!

WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name "Clattermoor" | head -n 1) || {
  echo "demo: the game's window did not appear" >&2
  cat "$OUT/game.log" >&2
  exit 1
}
START=$(date +%s%N)

# Waits until `ms` milliseconds after the window appeared; fails if the game has gone.
wait_until() {
  local due=$(($1 * 1000000 + START)) now
  now=$(date +%s%N)
  if [ "$due" -gt "$now" ]; then
    sleep "$(awk -v ns=$((due - now)) 'BEGIN { printf "%.3f", ns / 1e9 }')"
  fi
  if ! kill -0 "$GAME_PID" 2>/dev/null; then
    echo "demo: the game exited before ${1} ms" >&2
    cat "$OUT/game.log" >&2
    exit 1
  fi
}

QUIT_AT=
while read -r ms what a b; do
  case "$ms" in '' | \#*) continue ;; esac
  wait_until "$ms"
  case "$what" in
    press) xdotool keydown --window "$WINDOW" "$a"; sleep 0.1; xdotool keyup --window "$WINDOW" "$a" ;;
    down) xdotool keydown --window "$WINDOW" "$a" ;;
    up) xdotool keyup --window "$WINDOW" "$a" ;;
    click) xdotool mousemove --window "$WINDOW" "$a" "$b" click 1 ;;
    shot) import -display "$DISPLAY" -window root "$OUT/$a.png" ;;
    quit) QUIT_AT=$ms; break ;;
  esac
done <tests/game/playthrough.timeline

# Closing the window: the game stops on the signal the desktop would send and exits normally.
kill -TERM "$GAME_PID"
STATUS=0
wait "$GAME_PID" || STATUS=$?
GAME_PID=
if [ "$STATUS" -ne 0 ]; then
  echo "demo: the game exited with $STATUS" >&2
  cat "$OUT/game.log" >&2
  exit 1
fi

# Every trace line reads "<unit>:<line>: <message>". Expected are start-up's report of the screen
# (unit Universal, before the first switch), the scene switches, "Load Atlas: 0" and the stop.
UNEXPECTED=$(awk '
  /^[A-Za-z_.]+:[0-9]+: / {
    if ($0 ~ /: Switching to scene [0-9]+$/) { started = 1; next }
    if ($0 ~ /: (Load Atlas: 0|Stopping on signal 15)$/) next
    if (!started && $0 ~ /^Universal:/) next
    print
  }' "$OUT/game.log")
if [ -n "$UNEXPECTED" ]; then
  echo "demo: the game traced:" >&2
  echo "$UNEXPECTED" >&2
  exit 1
fi

# The disk driver writes the device's raw samples: 32-bit float stereo at 44100 Hz. WAV holds
# them as 16-bit.
python3 - "$RAW" "$OUT/capture.wav" <<'EOF'
import array, sys, wave
raw = array.array("f")
with open(sys.argv[1], "rb") as f:
    raw.frombytes(f.read())
pcm = array.array("h", (max(-32768, min(32767, int(s * 32767))) for s in raw))
with wave.open(sys.argv[2], "wb") as w:
    w.setnchannels(2)
    w.setsampwidth(2)
    w.setframerate(44100)
    w.writeframes(pcm.tobytes())
EOF
rm -f "$RAW"
echo "demo: played to the credits (quit at ${QUIT_AT} ms); screenshots and capture.wav in $OUT"
