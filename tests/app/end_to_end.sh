#!/usr/bin/env bash
# Starts the real program on a virtual X display, types 0 into the growth
# probability, presses "new Setup", waits for the run to end and checks the
# screenshot: nothing grew, so the lattice is black but for the grey seed, and
# the curves lie flat on the chart's bottom border. Then starts it again at
# twice the pixel density and checks that the chart is drawn at that density,
# not drawn at 1x and doubled.
set -euo pipefail

program="$1"
work="$(mktemp -d)"
export XDG_RUNTIME_DIR="$work"
xvfb_pid=""
app_pid=""
cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to the pipe.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 2048x1536x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 20 display <&3
export DISPLAY=":$display"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

"$program" >"$work/app.log" 2>&1 &
app_pid=$!
window="$(timeout 30 xdotool search --sync --onlyvisible --name '^Vellamir$' | head -n 1)" || true
if [[ -z "$window" ]]; then
  echo "end-to-end: the program's window did not appear" >&2
  cat "$work/app.log" >&2
  exit 1
fi

pixel() {  # x y -> "r,g,b" of the window's screenshot
  /usr/bin/convert "$work/shot.png" -format '%[fx:int(255*p{'"$1,$2"'}.r)],%[fx:int(255*p{'"$1,$2"'}.g)],%[fx:int(255*p{'"$1,$2"'}.b)]' info:
}
shoot() { import -silent -window "$window" "$work/shot.png"; }

# Controls by their position in the window (fixed layout).
xdotool mousemove --window "$window" 539 58 click --repeat 3 1  # E_probab: select its text
xdotool key --window "$window" ctrl+a BackSpace
xdotool type --window "$window" --delay 20 0
xdotool mousemove --window "$window" 563 20 click 1            # "new Setup"

# The run has ended when the last plotted segments (step 298) show: blue at
# the chart's column 347 on its bottom border.
for _ in $(seq 1 100); do
  shoot
  [[ "$(pixel $((416 + 347)) $((112 + 280)))" == "0,0,255" ]] && break
  sleep 0.2
done

fail() { echo "end-to-end: $*" >&2; cat "$work/app.log" >&2; exit 1; }
[[ "$(pixel $((416 + 347)) $((112 + 280)))" == "0,0,255" ]] || fail "the run did not reach its end"
# Lattice: raster pixel (x, y) is at window (10 + x, 11 + y).
[[ "$(pixel 212 213)" == "127,127,127" ]] || fail "centre seed is $(pixel 212 213), expected grey"
[[ "$(pixel 60 60)" == "0,0,0" ]] || fail "lattice at (50, 49) is $(pixel 60 60), expected black"
[[ "$(pixel 207 213)" == "0,0,0" ]] || fail "the seed's neighbour grew although the probability is 0"
# Chart: one occupied cell all along, so no curve leaves the bottom border.
[[ "$(pixel $((416 + 200)) $((112 + 279)))" == "255,255,255" ]] || fail "a curve left the bottom border"

# At QT_SCALE_FACTOR=2 a chart drawn at 1x and doubled is made of single-
# coloured 2 x 2 pixel blocks; one drawn at 2x has far fewer of them.
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
QT_SCALE_FACTOR=2 "$program" >"$work/app.log" 2>&1 &
app_pid=$!
window="$(timeout 30 xdotool search --sync --onlyvisible --name '^Vellamir$' | head -n 1)" || fail "no window at scale 2"
sleep 2  # some steps with curves
shoot
share="$(/usr/bin/convert "$work/shot.png" -crop $((2 * 369))x$((2 * 320))+$((2 * 416))+$((2 * 112)) +repage ppm:- |
  python3 "$(dirname "$0")/single_coloured_blocks.py")"
echo "end-to-end: at scale 2, $share of the chart's 2 x 2 blocks are single-coloured" >&2
python3 -c "import sys; sys.exit(0 if float('$share') < 0.6 else 1)" || fail "the chart is drawn at 1x and doubled"
echo "end-to-end: passed"
