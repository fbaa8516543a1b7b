#!/usr/bin/env bash
# Gives the commands that a newcomer is told of (the client, the sandbox, ./run, ./test and the tools) wrong
# values, and ./run good ones: each wrong one must stop with a status that is not 0, saying what is wrong, and make
# nothing; ./run must pass the good ones on as its help says.
# Usage: commands.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(realpath "$1") source=$(realpath "$2")

work=$(mktemp -d)
sandbox=
finish() {
  kill $sandbox 2>/dev/null || true
  wait
  rm -rf "$work"
}
trap finish EXIT
# What the commands are given and may make lies here; what they say, beside it.
here=$work/here
mkdir "$here"
cd "$here"
failures=0

# refused SAYS COMMAND...: the command must fail, its error must say SAYS, and it must leave the folder as it was.
refused() {
  local before status=0
  before=$(find "$here" | sort)
  timeout 60 "${@:2}" >"$work/out" 2>&1 </dev/null || status=$?
  if ((status == 0)) || ! grep -qF -- "$1" "$work/out" || [[ $(find "$here" | sort) != "$before" ]]; then
    echo "'${*:2}' ended with $status and said:" >&2
    cat "$work/out" >&2
    local after
    after=$(find "$here" | sort)
    [[ $after == "$before" ]] || echo "and left: $(comm -13 <(echo "$before") <(echo "$after"))" >&2
    echo "where it should have failed saying: $1" >&2
    failures=$((failures + 1))
  fi
  rm "$work/out"
}

client=$build/velmora
refused "--config: needs a value, not an empty one" "$client" --config ""
refused "--data-dir: needs a value, not an empty one" "$client" --data-dir ""
refused "--data-dir: needs a value, not the option --verbose" "$client" --data-dir --verbose
refused "$here/new/config/velmora.json: there is no such configuration file" "$client" --data-dir "$here/new"

mkdir "$here/folder"
server=("$build/velmora-sandbox" --content "$build/content")
refused "--rpc-status: Value 99999 not in range" "${server[@]}" --rpc-status 99999 --port 0
refused "--database: needs a value" "${server[@]}" --database ""
refused "$here/folder is a folder; give --database a file" "${server[@]}" --database "$here/folder"
refused "give --database a file in a folder that can be written" "${server[@]}" --database /proc/accounts.sqlite
refused "there is no folder $here/none; --content names the packed content" \
  "$build/velmora-sandbox" --content "$here/none" --port 0
refused "$here/folder is a folder" "${server[@]}" --port 0 --write-config "$here/folder"

"${server[@]}" --port 0 --write-config "$here/first.json" 2>/dev/null &
sandbox=$!
for _ in $(seq 600); do
  [[ -f $here/first.json ]] && break
  sleep 0.1
done
port=$(grep -so '127.0.0.1:[0-9]*' "$here/first.json" | head -n 1 | cut -d: -f2) || true
[[ -n $port ]] || { echo "The sandbox that holds a port did not start." >&2; exit 1; }
refused "port $port is in use by another program; give --port another one" "${server[@]}" --port "$port"
kill $sandbox
wait $sandbox || true
sandbox=
rm "$here/first.json"

# ./run itself, in a copy whose build and setup only tell what they were given.
tree=$here/tree
mkdir -p "$tree/tools" "$tree/build/play" "$tree/path" "$here/home"
cp "$source/run" "$tree/run"
printf '#!/bin/sh\n' >"$tree/tools/setup"
printf '#!/bin/sh\n' >"$tree/path/cmake"
printf '#!/bin/sh\necho "$@" >"%s/client"\n' "$work" >"$tree/build/play/velmora"
cat >"$tree/build/play/velmora-sandbox" <<TEXT
#!/bin/bash
echo "\$@" >"$work/sandbox"
while ((\$#)); do [[ \$1 == --write-config ]] && echo '{}' >"\$2"; shift; done
exec sleep 60
TEXT
chmod +x "$tree/tools/setup" "$tree/path/cmake" "$tree/build/play/velmora" "$tree/build/play/velmora-sandbox"
# Its temporary folder too lies where a stop must leave nothing.
mkdir "$here/tmp"
export PATH="$tree/path:$PATH" HOME="$here/home" TMPDIR="$here/tmp"

refused "./run: --profile needs a name." "$tree/run" --profile
refused "./run: --data-dir needs a folder." "$tree/run" --data-dir --verbose
refused "./run: --data-dir needs a folder." "$tree/run" --data-dir ""
refused "./run: --data-dir is given twice." "$tree/run" --data-dir a --data-dir b
refused "./run: --profile chooses for the sandbox, and with --config no sandbox is started" \
  "$tree/run" --config "$here/other.json" --profile veteran
refused "./run: there is no store 'shop'" "$tree/run" --store=shop
refused "./run: give the game a folder that can be made, with --data-dir." "$tree/run" --data-dir "$tree/run/d"
refused "./run: CMAKE_BUILD_PARALLEL_LEVEL is a number of jobs, such as 4, not 'four'." \
  env CMAKE_BUILD_PARALLEL_LEVEL=four "$tree/run"

# passes WHO SAYS COMMAND...: the command must succeed, and the client or the sandbox must have been given SAYS.
passes() {
  rm -f "$work/client" "$work/sandbox"
  if ! timeout 60 "${@:3}" >"$work/out" 2>&1 </dev/null || ! grep -qF -- "$2" "$work/$1"; then
    echo "'${*:3}' should have given the $1 '$2'; it said:" >&2
    cat "$work/out" "$work/$1" >&2
    failures=$((failures + 1))
  fi
  rm -f "$work/out"
}
home_data=$here/home/.local/share/velmora
passes client "--verbose notification {} --data-dir $here/d/veteran --config" \
  "$tree/run" --profile veteran --data-dir "$here/d" --verbose notification '{}'
passes sandbox "--database $here/d/veteran/sandbox/accounts.sqlite --profile veteran --store none" \
  "$tree/run" --profile=veteran --data-dir "$here/d" --store=none
# A relative XDG_DATA_HOME is one that the client ignores, and so must ./run, or the sandbox's players would be
# kept apart from the client's account.
passes sandbox "--database $home_data/sandbox/accounts.sqlite" env XDG_DATA_HOME=relative "$tree/run"
passes client "--data-dir $home_data/returning" env XDG_DATA_HOME=relative "$tree/run" --profile returning
passes sandbox "--database $here/xdg/velmora/sandbox/accounts.sqlite" env XDG_DATA_HOME="$here/xdg" "$tree/run"
passes client "--config $here/other.json" "$tree/run" --config "$here/other.json"
# A folder named through a link to one not made yet, or with a space in its name, is made and given as named.
ln -s "$here/later/data" "$here/link"
passes sandbox "--database $here/link/velmora/sandbox/accounts.sqlite" env XDG_DATA_HOME="$here/link" "$tree/run"
passes sandbox "--database $here/my games/sandbox/accounts.sqlite" "$tree/run" --data-dir "$here/my games"

# The tools that the README names, in the same copy.
mkdir -p "$tree/tools/fuzz"
cp "$source/tools/fuzz-all" "$source/tools/bench" "$tree/tools/"
touch "$tree/tools/fuzz/json.cpp"
refused "There is no fuzzer 'jsn' in tools/fuzz/." "$tree/tools/fuzz-all" 1 json jsn
refused "SECONDS must be a whole number, not 'json'." "$tree/tools/fuzz-all" json
"$tree/tools/bench" --help | grep -qF "tools/bench [NAME], where NAME is a figure" ||
  { echo "tools/bench --help did not print its usage." >&2; failures=$((failures + 1)); }
refused "where PRESET is one of CMakePresets.json: dev check" "$source/tools/setup"
mkdir -p "$tree/tests/base" "$tree/tests/features/chat"
cp "$source/test" "$tree/test"
refused "No tests have the label 'bsae'. The labels are: base chat" "$tree/test" bsae
refused "under the sanitizers only: leave out PRESET=dev." env PRESET=dev "$tree/test" fuzz

((failures == 0)) || { echo "$failures of the commands above did not do as they should." >&2; exit 1; }
