#!/usr/bin/env bash
# A real drop from another program on droplister, on a virtual display: xdotool presses the
# mouse on tools/dragsource, moves it onto droplister's window and releases it, once with the
# check box clear and once with it ticked; the screenshot goes to
# out/screenshots/droplister-drop.png. Build the dev preset first.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=$top/build/dev/bin
for exe in droplister dragsource; do
  [ -x "$bin/$exe" ] || { echo "drop-demo: build $exe first (cmake --build --preset dev)" >&2; exit 1; }
done

n=90
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
files=$(mktemp -d /tmp/kestrow-drop-demo.XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$files"
}
trap cleanup EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
export DISPLAY=":$n" QT_QPA_PLATFORM=xcb

mkdir -p "$files/Photos"
touch "$files/Notes.txt" "$files/Budget 2026.ods"

window_of() { timeout 20 xdotool search --sync --onlyvisible --pid "$1" | head -n 1; }
"$bin/droplister" & pids+=($!)
lister=$(window_of "${pids[0]}")
"$bin/dragsource" "$files/Notes.txt" "$files/Budget 2026.ods" "$files/Photos" & pids+=($!)
source=$(window_of "${pids[1]}")
xdotool windowmove "$source" 960 160
sleep 1

eval "$(xdotool getwindowgeometry --shell "$lister")"
lister_x=$X lister_y=$Y

# Press on the drag source, move onto the lister in steps (each a drag position message),
# release over it.
drag_to() {
  local tx=$1 ty=$2 sx=1070 sy=220 i
  xdotool mousemove "$sx" "$sy" sleep 0.3 mousedown 1 sleep 0.3
  for i in $(seq 1 12); do
    xdotool mousemove $((sx + (tx - sx) * i / 12)) $((sy + (ty - sy) * i / 12)) sleep 0.1
  done
  xdotool sleep 0.5 mouseup 1 sleep 1
}

drag_to $((lister_x + 300)) $((lister_y + 150))                 # on the memo, box clear
xdotool mousemove $((lister_x + 14)) $((lister_y + 368)) click 1  # tick the box
sleep 0.5
drag_to $((lister_x + 450)) $((lister_y + 365))                 # on the panel, box ticked

mkdir -p "$top/out/screenshots"
shot=$top/out/screenshots/droplister-drop.png
import -window root "$shot"
echo "drop-demo: screenshot saved to $shot"
