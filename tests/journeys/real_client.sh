# What the journeys of the real client in a window share; a journey sources it after `set -euo pipefail`, with
# $build naming the build's folder. It gives the journey a folder of its own ($work) and the client's log ($log),
# starts a display server with a window manager when asked, the sandbox with the veteran and the client in a
# window of $DISPLAY, waits for what the journey asks until one of its processes has ended, and at the journey's
# end stops them all and, on a failure, shows the logs.

work=$(mktemp -d)
log=$work/client.log
touch "$log"
# The journey's processes, and the logs beside the client's that a failure shows.
processes=() logs=() client=
finish() {
  (($? == 0)) || tail -n 40 "${logs[@]}" "$log" >&2 || true
  kill "${processes[@]}" 2>/dev/null || true
  # What has not ended in five seconds is ended by force, so that a stuck process does not hold the test.
  for _ in {1..50}; do [[ $(jobs -pr) ]] || break; sleep 0.1; done
  kill -9 $(jobs -pr) 2>/dev/null || true
  wait
  rm -rf "$work"
}
trap finish EXIT

# started PROCESS: one the journey waits with and stops at its end
started() { processes+=("$1"); }
# Every process started so far still runs.
alive() {
  local process
  for process in "${processes[@]}"; do kill -0 "$process" 2>/dev/null || return 1; done
}
# await WHAT COMMAND... gives up when one of the processes has ended, or after two minutes
await() {
  local deadline=$((SECONDS + 120))
  until "${@:2}"; do
    if ((SECONDS > deadline)) || ! alive; then
      "${@:2}" && return
      echo "Gave up waiting for $1." >&2
      exit 1
    fi
    sleep 0.2
  done
}

# Starts the sandbox with the veteran and, once it has written where it listens, the client.
start_game() {
  "$build/velmora-sandbox" --content "$build/content" --profile veteran --port 0 \
    --write-config "$work/velmora.json" &
  started $!
  await "the sandbox" test -f "$work/velmora.json"
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    "$build/velmora" --config "$work/velmora.json" --data-dir "$work/player" --verbose 2>"$log" &
  client=$!
  started $client
}

# start_window_manager SIZE [DISPLAY_NUMBER]: a display server of that size, taking a free number when none is
# given, with Openbox on it.
start_window_manager() {
  # Without -noreset the server starts afresh as the probe below leaves it, and the window manager, connecting
  # meanwhile, finds no display.
  if [[ ${2:-} ]]; then
    Xvfb ":$2" -screen 0 "$1x24" -nolisten tcp -noreset 2>"$work/xvfb.log" &
    echo "$2" >"$work/display"
  else
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  fi
  started $!
  await "the display server" test -s "$work/display"
  export DISPLAY=:$(<"$work/display")
  await "the display server to take clients" eval 'xdpyinfo >/dev/null 2>&1'
  logs+=("$work/openbox.log")
  openbox >"$work/openbox.log" 2>&1 &
  started $!
  await "the window manager" eval 'wmctrl -m >/dev/null 2>&1'
}

# What the journeys that play with the mouse and the keyboard share, once $window is the game's window.
logged() { grep -q -- "$1" "$log"; }
# Whether every window that the log saw open has closed again.
no_window_open() {
  grep -o 'client\.window\.\(open\|close\), [^ ]*' "$log" |
    awk '{ count[$2] += ($1 ~ /open/) ? 1 : -1 } END { for (name in count) if (count[name] > 0) exit 1 }'
}
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
back() { xdotool key Escape; }
# A window takes input only once it has loaded, so the action is repeated until it has had its effect.
# repeat_until TEST ACTION...
repeat_until() { $1 || { "${@:2}" && sleep 1 && $1; }; }
# Gives consent and closes whatever greets the veteran.
reach_the_town() {
  await "the confirmation" repeat_until "logged window.open.*GDPRAcceptPopup" click 686 410
  await "the consent" repeat_until "logged window.close.*GDPRPopup" click 568 386
  # The game may greet the veteran with offers; a player closes them.
  sleep 3
  await "the greetings to close" repeat_until no_window_open back
}
