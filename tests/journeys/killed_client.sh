#!/usr/bin/env bash
# Kills the real client at random moments of its start and of play, and starts it again each time: it must come
# back with its own account, and never register a second one.
# Usage: killed_client.sh BUILD_DIR [KILLS [SEED]]
set -euo pipefail
build=$1 kills=${2:-8} seed=${3:-$$}
RANDOM=$seed
echo "killed_client: seed $seed (give it as the third argument to replay the same kills)"

work=$(mktemp -d)
sandbox= client=
finish() {
  kill $client $sandbox 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

"$build/velmora-sandbox" --content "$build/content" --database "$work/accounts.sqlite" --port 0 \
  --write-config "$work/velmora.json" >"$work/sandbox.log" 2>&1 &
sandbox=$!
for _ in $(seq 100); do [[ -f $work/velmora.json ]] && break; sleep 0.1; done

start_client() {
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$build/velmora" --config "$work/velmora.json" --data-dir "$work/player" --verbose >"$work/client.log" 2>&1 &
  client=$!
}
accounts() {
  python3 -c 'import sqlite3, sys
print(sqlite3.connect(sys.argv[1]).execute("select count(*) from documents where kind = ?", ("account",)).fetchone()[0])' \
    "$work/accounts.sqlite"
}

for kill in $(seq "$kills"); do
  start_client
  delay=$((RANDOM % 4000))
  sleep "$((delay / 1000)).$(printf %03d $((delay % 1000)))"
  kill -KILL $client
  wait $client 2>/dev/null || true
  echo "killed_client: kill $kill after $delay ms, $(grep -c . "$work/client.log") lines of log"
done

start_client
for _ in $(seq 600); do
  grep -q homeScreenShowed "$work/client.log" && break
  kill -0 $client 2>/dev/null || { tail -n 30 "$work/client.log"; echo "The client ended before its home screen." >&2; exit 1; }
  sleep 0.1
done
grep -q homeScreenShowed "$work/client.log" || { tail -n 30 "$work/client.log"; echo "The home screen never came." >&2; exit 1; }
if grep -q errorKey "$work/client.log"; then
  grep -A3 errorKey "$work/client.log" >&2
  echo "The client reported an error after its kills." >&2
  exit 1
fi
count=$(accounts)
((count == 1)) || { echo "The kills left $count accounts on the server instead of one." >&2; exit 1; }
echo "killed_client: back with its one account after $kills kills"
