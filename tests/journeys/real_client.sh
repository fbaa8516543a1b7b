# What the journeys of the real client in a window share; a journey sources it after `set -euo pipefail`, with
# $build naming the build's folder. It gives the journey a folder of its own ($work) and the client's log ($log),
# starts the sandbox with the veteran and the client in a window of $DISPLAY, waits for what the journey asks
# until one of its processes has ended, and at the journey's end stops them all and, on a failure, shows the logs.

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
