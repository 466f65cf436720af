#!/usr/bin/env bash
# Starts the real program on a virtual X display, types 0 into the growth
# probability, presses "new Setup", waits for the run to end and checks the
# screenshot: nothing grew, so the lattice is black but for the grey seed, and
# the curves lie flat on the chart's bottom border. Then exports the counts
# and saves the lattice picture through the File menu and its dialogs. Then starts it again at
# twice the pixel density and checks that the chart is drawn at that density,
# not drawn at 1x and doubled.
set -euo pipefail

program="$1"
work="$(mktemp -d)"
export XDG_RUNTIME_DIR="$work"
export XDG_CONFIG_HOME="$work/config"  # the remembered speed and folders stay private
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
read -r -t 300 display <&3
export DISPLAY=":$display"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

"$program" >"$work/app.log" 2>&1 &
app_pid=$!
window="$(timeout 300 xdotool search --sync --onlyvisible --name '^Vellamir$' | head -n 1)" || true
if [[ -z "$window" ]]; then
  echo "end-to-end: the program's window did not appear" >&2
  cat "$work/app.log" >&2
  exit 1
fi

pixel() {  # x y -> "r,g,b" of the window's screenshot, y from the form's top
  local y=$(($2 + top))
  /usr/bin/convert "$work/shot.png" -format '%[fx:int(255*p{'"$1,$y"'}.r)],%[fx:int(255*p{'"$1,$y"'}.g)],%[fx:int(255*p{'"$1,$y"'}.b)]' info:
}
shoot() { import -silent -window "$window" "$work/shot.png"; }

# The form stands below the menu bar. Find where: in column 765 the first
# black pixel is the top of the chart area's right border, at form row 132.
form_top() {
  /usr/bin/convert "$work/shot.png" -crop "1x400+$1+0" +repage txt:- |
    awk -F'[ ,:]+' '/^0,/ { if ($0 ~ /#000000/ && first == "") first = $2 } END { print first - '"$2"' }'
}
top=0
shoot
top="$(form_top 765 132)"

# Controls by their position in the window (fixed layout).
xdotool mousemove --window "$window" 539 $((58 + top)) click --repeat 3 1  # E_probab: select its text
xdotool key --window "$window" ctrl+a BackSpace
xdotool type --window "$window" --delay 20 0
xdotool mousemove --window "$window" 563 $((20 + top)) click 1  # "new Setup"

# The run has ended when the last plotted segments (step 298) show: blue at
# the chart's column 347 on its bottom border.
for _ in $(seq 1 1500); do  # at most 5 minutes, for a loaded machine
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

# The File menu through the keyboard: export the counts (Ctrl+E, typed in
# the growth probability's field, whose own key bindings must not take it),
# and save the lattice picture by opening the menu (Alt+F) and its item (L).
# Each opens a file dialog, which takes the typed path.
save_through_dialog() {  # title keys... -- path
  local title="$1" path="${*: -1}"
  shift
  local keys=()
  while [[ "$1" != "--" ]]; do keys+=("$1"); shift; done
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  for key in "${keys[@]}"; do xdotool key "$key"; sleep 0.3; done
  local dialog
  dialog="$(timeout 300 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)" || fail "no '$title' dialog"
  sleep 0.5
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  xdotool key ctrl+a BackSpace
  xdotool type --delay 10 "$path"
  xdotool key Return
  for _ in $(seq 1 3000); do [[ -s "$path" ]] && return 0; sleep 0.1; done
  fail "'$title' wrote nothing to $path"
}
xdotool mousemove --window "$window" 539 $((58 + top)) click 1  # focus in E_probab
save_through_dialog "Export Counts" ctrl+e -- "$work/counts.csv"
[[ "$(head -n 1 "$work/counts.csv")" == "step,total,state2,state1" ]] || fail "the counts have no header"
[[ "$(wc -l <"$work/counts.csv")" == 301 ]] || fail "the counts do not hold the 300 steps of the run"
[[ "$(tail -n 1 "$work/counts.csv")" == "300,1,0,1" ]] || fail "step 300 is $(tail -n 1 "$work/counts.csv")"
save_through_dialog "Save Lattice Picture" alt+f l -- "$work/lattice.png"
[[ "$(head -c 4 "$work/lattice.png" | tail -c 3)" == "PNG" ]] || fail "the lattice picture is not a PNG"

# At QT_SCALE_FACTOR=2 a chart drawn at 1x and doubled is made of single-
# coloured 2 x 2 pixel blocks; one drawn at 2x has far fewer of them.
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
QT_SCALE_FACTOR=2 "$program" >"$work/app.log" 2>&1 &
app_pid=$!
window="$(timeout 300 xdotool search --sync --onlyvisible --name '^Vellamir$' | head -n 1)" || fail "no window at scale 2"
sleep 2  # some steps with curves
shoot
top="$(form_top $((2 * 765)) $((2 * 132)))"
share="$(/usr/bin/convert "$work/shot.png" -crop $((2 * 369))x$((2 * 320))+$((2 * 416))+$((2 * 112 + top)) +repage ppm:- |
  python3 "$(dirname "$0")/single_coloured_blocks.py")"
echo "end-to-end: at scale 2, $share of the chart's 2 x 2 blocks are single-coloured" >&2
python3 -c "import sys; sys.exit(0 if float('$share') < 0.6 else 1)" || fail "the chart is drawn at 1x and doubled"
echo "end-to-end: passed"
