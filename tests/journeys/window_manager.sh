#!/usr/bin/env bash
# Plays the real client in a window under a window manager, on a screen smaller than the window is made for: the
# window, its title bar and its edges are all on the screen; Ctrl+F fills the screen, and after the manager's own
# key has left it, the window is on the screen as before and Ctrl+F fills the screen again.
# Usage: window_manager.sh BUILD_DIR [DISPLAY_NUMBER], the display server taking a free number when none is given
set -euo pipefail
build=$1 number=${2:-}
for program in Xvfb xdpyinfo openbox wmctrl xdotool xprop xwininfo; do
  command -v $program >/dev/null || { echo "Skipped: $program is not installed."; exit 77; }
done

source "$(dirname "$0")/real_client.sh"
start_window_manager 1024x600 "$number"
start_game
framed() { xprop -id "$window" _NET_FRAME_EXTENTS | grep -q =; }
await "the window" eval 'window=$(xdotool search --name "^Velmora$")'
await "the window manager's frame" framed

# left top width height of the window with its frame, as the screen shows it
outline() {
  local left right top bottom x y width height
  IFS=', ' read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | cut -d= -f2)
  x=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')
  width=$(xwininfo -id "$window" | sed -n 's/.*Width: *//p')
  height=$(xwininfo -id "$window" | sed -n 's/.*Height: *//p')
  echo $((x - left)) $((y - top)) $((width + left + right)) $((height + top + bottom))
}
on_screen() {
  local x y width height
  read -r x y width height < <(outline)
  ((x >= 0 && y >= 0 && x + width <= 1024 && y + height <= 600))
}
full_screen() { xprop -id "$window" _NET_WM_STATE | grep -q FULLSCREEN; }
not_full_screen() { ! full_screen; }
# The game takes its keys once it has started; a key is pressed again until it has had its effect.
fill_screen() { full_screen || { xdotool windowactivate --sync "$window" key ctrl+f && sleep 1 && full_screen; }; }
await "the framed window to fit on the screen" on_screen

await "the preloader to go" grep -q preloader_hide "$log"
await "the full screen" fill_screen
wmctrl -i -r "$window" -b remove,fullscreen
await "the window manager to leave the full screen" not_full_screen
await "the window to fit on the screen again" on_screen
await "the full screen asked for again" fill_screen
kill -0 "$client"
