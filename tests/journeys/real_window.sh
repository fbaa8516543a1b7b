#!/usr/bin/env bash
# Plays the real client against the real sandbox in a window under Xvfb, with the mouse and the keyboard:
# gives consent, closes whatever greets the player, reaches the home screen, takes its picture, resizes the window
# and back, opens the heroes with a double click (which must leave them open), opens the settings and leaves
# through the exit window.
# Usage: real_window.sh BUILD_DIR SCREENS_DIR, on a display (tests/support/under_display.sh gives one)
set -euo pipefail
build=$1 screens=$2
: "${DISPLAY:?real_window.sh needs a display}"

source "$(dirname "$0")/real_client.sh"

has_ended() { ! kill -0 "$client" 2>/dev/null; }
double_click() { xdotool mousemove --window "$window" "$1" "$2" click --repeat 2 --delay 75 1; }

start_game
await "the preloader to go" logged preloader_hide
window=$(xdotool search --name '^Velmora$')
xdotool windowfocus "$window"
reach_the_town

# A loaded machine may take a while to draw the town once its last window has closed.
mkdir -p "$screens"
town_drawn() {
  import -window "$window" "$screens/real_window.png" && (($(identify -format %k "$screens/real_window.png") > 1000))
}
await "the home screen to be drawn, not blank" town_drawn

# A software renderer draws into the window in place; a window resized, larger or smaller, is drawn whole anew
# and the game goes on.
for size in "1200 700" "1000 600" "1136 640"; do
  xdotool windowsize "$window" $size
  sleep 1
  kill -0 "$client" 2>/dev/null || { echo "The client ended when its window was resized to $size." >&2; exit 1; }
done
await "the home screen to be drawn again after the resizing" town_drawn

# A town that is drawn may still be settling and miss the first double click, so it is tried again; but only once
# the heroes have had ten seconds to open, since a second double click could come after they had opened and close
# them as a click beside a window does.
open_heroes() {
  double_click 1077 590
  local deadline=$((SECONDS + 10))
  until logged "window.open.*heroes"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}
await "the heroes" open_heroes
sleep 1
if logged "window.close.*heroes"; then
  echo "The second click of a double click closed the heroes that the first had opened." >&2
  exit 1
fi
await "the heroes to close" repeat_until "logged window.close.*heroes" back
await "the settings" repeat_until "logged window.open.*ettings" click 50 590
await "the exit window" repeat_until "logged window.open.*exitWindow" back
await "the client to end" repeat_until has_ended click 668 390
wait "$client"
! logged errorKey
