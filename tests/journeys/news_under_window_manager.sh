#!/usr/bin/env bash
# Opens the news page of the real client under a window manager: the page, a window of its own, stands over the
# game window's view port and just over it. Minimised and restored, the game window comes back with the page in
# its place; another program's window over the game's hides the page too, and the game window raised again brings
# the page with it.
# Usage: news_under_window_manager.sh BUILD_DIR
set -euo pipefail
build=$1
for program in Xvfb xdpyinfo openbox wmctrl xdotool xwininfo xmessage; do
  command -v $program >/dev/null || { echo "Skipped: $program is not installed."; exit 77; }
done

source "$(dirname "$0")/real_client.sh"
start_window_manager 1600x900
start_game
await "the preloader to go" logged preloader_hide
window=$(xdotool search --name '^Velmora$')
xdotool windowactivate --sync "$window"
reach_the_town

# The screen's windows, the topmost first: the page is one of them, the game window is inside its frame.
screens_windows() { xwininfo -root -children | grep -o '^ *0x[0-9a-f]*.*'; }
# The game's program has two windows of its own there, both named after the web view: the page, and the toolkit's
# one of 10 × 10 that is never shown.
page() { screens_windows | grep '"Velmora web view": ' | grep -v ' 10x10+' | awk '{ print $1 }'; }
place_of() { xwininfo -id "$1" | sed -n 's/.*Absolute upper-left [XY]: *//p' | paste -sd ' '; }
frame_of() {
  local id=$1 parent
  while parent=$(xwininfo -id "$id" -tree | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p') &&
    ! xwininfo -id "$parent" | grep -q '(the root window)'; do
    id=$parent
  done
  echo "$id"
}
# over ABOVE BELOW: whether the first window is stacked over the second
over() {
  local order
  order=$(screens_windows | awk -v a="$1" -v b="$2" '$1 == a { print "a" } $1 == b { print "b" }' | paste -sd ' ')
  [[ $order == "a b" ]]
}
page_in_place() { [[ $(place_of "$(page)") == "$placed" ]] && over "$(page)" "$(frame_of "$window")"; }

await "the news" repeat_until "logged window.open.*newsFeed" click 277 586
await "the page to show" logged "The page showed"
# Only the game's window bears the game's name, so that a script finds the game by it.
games_windows=$(xdotool search --name '^Velmora$')
[[ $games_windows == "$window" ]] || { echo "Windows named Velmora: $games_windows; the game's: $window." >&2; exit 1; }
placed=$(place_of "$(page)")
await "the page over the game" over "$(page)" "$(frame_of "$window")"

# A window manager that draws the window growing out of its icon said that it was restored as the growing
# began, and the page stood where the window was then, below the screen. Whether the client heard of it before
# the growing ended is a race, which one restore in three or so won even so: three restores in a row.
for _ in 1 2 3; do
  xdotool windowminimize "$window"
  await "the page to step aside" eval '[[ $(place_of "$(page)") != "$placed" ]]'
  wmctrl -i -a "$window"
  await "the page back in its place" page_in_place
done

# The page stood over every window of the screen.
xmessage -geometry 600x300+100+100 "Another program" &
started $!
await "the other program's window" eval 'other=$(xdotool search --name "^xmessage$")'
await "the other program's window over the page" eval 'over "$(frame_of "$other")" "$(page)"'
xdotool windowactivate --sync "$window"
over_both() { page_in_place && over "$(page)" "$(frame_of "$other")"; }
await "the page over the other program's window with the game" over_both
kill -0 "$client"
