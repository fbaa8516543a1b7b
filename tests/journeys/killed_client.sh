#!/usr/bin/env bash
# Kills the real client at random moments of its start and of play, and starts it again each time: it must come
# back with its own account, and never register a second one.
# Usage: killed_client.sh BUILD_DIR [KILLS [SEED]]
# A failure says why, how to replay it, and keeps the logs of every start in BUILD_DIR/killed_client-SEED.
set -euo pipefail
build=$1 kills=${2:-8} seed=${3:-$$}
RANDOM=$seed
replay="$0 $build $kills $seed"
echo "killed_client: seed $seed (give it as the third argument to replay the same kills)"

work=$(mktemp -d)
sandbox= client= starts=0
finish() {
  kill $client $sandbox 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

# Says why, shows the end of the last start's log and the sandbox's, and keeps all of them for reading.
fail() {
  local kept=$build/killed_client-$seed
  if ((starts)); then
    echo "--- the end of the log of start $starts, the last one:"
    tail -n 30 "$work/client-$starts.log"
  fi
  echo "--- the sandbox's log, its end:"
  tail -n 10 "$work/sandbox.log"
  rm -rf "$kept" && mkdir -p "$kept" && cp "$work"/*.log "$kept"/
  echo "killed_client: FAILED: $1" >&2
  # A start that is merely slow is told from a stuck one by how busy the machine was.
  echo "killed_client: load average $(cut -d' ' -f1-3 /proc/loadavg)," \
    "$(awk '/MemAvailable/ {print int($2 / 1024)}' /proc/meminfo) MB of memory available" >&2
  echo "killed_client: the logs of each start are in $kept; replay with: $replay" >&2
  exit 1
}

"$build/velmora-sandbox" --content "$build/content" --database "$work/accounts.sqlite" --port 0 \
  --write-config "$work/velmora.json" >"$work/sandbox.log" 2>&1 &
sandbox=$!
for _ in $(seq 100); do [[ -f $work/velmora.json ]] && break; sleep 0.1; done
[[ -f $work/velmora.json ]] || fail "the sandbox wrote no configuration in 10 s"

start_client() {
  starts=$((starts + 1))
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$build/velmora" --config "$work/velmora.json" --data-dir "$work/player" --verbose \
    >"$work/client-$starts.log" 2>&1 &
  client=$!
}
# Milliseconds since a time in microseconds, as ${EPOCHREALTIME/./} gives it.
since() { echo $(((${EPOCHREALTIME/./} - $1) / 1000)); }
accounts() {
  python3 -c 'import sqlite3, sys
print(sqlite3.connect(sys.argv[1]).execute("select count(*) from documents where kind = ?", ("account",)).fetchone()[0])' \
    "$work/accounts.sqlite"
}

for kill in $(seq "$kills"); do
  start_client
  delay=$((RANDOM % 4000))
  sleep "$((delay / 1000)).$(printf %03d $((delay % 1000)))"
  if ! kill -KILL $client 2>/dev/null; then
    status=0 && wait $client || status=$?
    fail "start $starts ended by itself, with status $status, before its kill after $delay ms"
  fi
  wait $client 2>/dev/null || true
  echo "killed_client: kill $kill after $delay ms, $(grep -c . "$work/client-$starts.log") lines of log"
done

start_client
log=$work/client-$starts.log
started=${EPOCHREALTIME/./}
for _ in $(seq 600); do
  grep -q homeScreenShowed "$log" && break
  if ! kill -0 $client 2>/dev/null; then
    status=0 && wait $client || status=$?
    fail "the client ended before its home screen, with status $status"
  fi
  sleep 0.1
done
home=$(since $started)
grep -q homeScreenShowed "$log" || fail "the home screen never came in $home ms"
# Each start but the first comes after a kill, and none of them may report an error.
if grep -q errorKey "$work"/client-*.log; then
  grep -A3 errorKey "$work"/client-*.log
  fail "the client reported an error after a kill"
fi
count=$(accounts) || fail "the accounts on the server could not be counted"
((count == 1)) || fail "the kills left $count accounts on the server instead of one"
echo "killed_client: back with its one account after $kills kills; its home screen came in $home ms"
