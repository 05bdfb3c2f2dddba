#!/usr/bin/env bash
# The file manager on a virtual display with a real drag: xdotool presses the mouse on a file in
# the file list, moves it onto the text window and releases it there; the screenshot of both
# windows with the loaded text goes to out/screenshots/filemanager-drop.png. Build the dev
# preset first.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe=$top/build/${PRESET:-dev}/bin/filemanager
[ -x "$exe" ] || { echo "filemanager-demo: build filemanager first (cmake --build --preset dev)" >&2; exit 1; }

n=90
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
files=$(mktemp -d /tmp/kestrow-filemanager-demo.XXXXXX)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$files"
}
trap cleanup EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
export DISPLAY=":$n" QT_QPA_PLATFORM=xcb

mkdir -p "$files/Letters" "$files/Projects"
printf 'Shopping list\n\n- bread\n- apples\n- coffee, the strong one\n- a new notebook\n' >"$files/Groceries.txt"
printf 'program Hello;\nbegin\n  WriteLn('"'"'Hello, world'"'"');\nend.\n' >"$files/Hello.pas"
printf 'Meeting moved to Thursday, 10:00.\n' >"$files/memo.txt"

(cd "$files" && exec "$exe") &
pid=$!
main=$(timeout 20 xdotool search --sync --onlyvisible --name "Kestrow Drag" | head -n 1)
text=$(timeout 20 xdotool search --sync --onlyvisible --name "Drag a Text" | head -n 1)
sleep 1

eval "$(xdotool getwindowgeometry --shell "$main")"
main_x=$X main_y=$Y
eval "$(xdotool getwindowgeometry --shell "$text")"
text_x=$X text_y=$Y

# The file list is the right-hand 289 pixels of the main window; its first entry is
# Groceries.txt. The text window's left part lies clear of the main window.
sx=$((main_x + 140)) sy=$((main_y + 10))
tx=$((text_x + 80)) ty=$((text_y + 100))
xdotool mousemove "$sx" "$sy" sleep 0.3 mousedown 1 sleep 0.3
for i in $(seq 1 12); do
  xdotool mousemove $((sx + (tx - sx) * i / 12)) $((sy + (ty - sy) * i / 12)) sleep 0.1
done
xdotool sleep 0.5 mouseup 1 sleep 1

mkdir -p "$top/out/screenshots"
shot=$top/out/screenshots/filemanager-drop.png
import -window root "$shot"
echo "filemanager-demo: screenshot saved to $shot"
