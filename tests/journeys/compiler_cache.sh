#!/usr/bin/env bash
# Rewrites a header while a file compiles through the build's compiler cache, as a checkout or a merge does
# beside a running build: the next compile, which reads the new header, must not get the object of the old one
# (every checkout would link it, with its classes of the old size). A file left alone is still taken from the
# cache.
# Usage: compiler_cache.sh LAUNCHER... COMPILER, as the build calls the compiler.
set -euo pipefail
if (($# < 2)); then
  echo "The build has no compiler cache."
  exit 77
fi
launcher=("${@:1:$#-1}") compiler=${!#}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export CCACHE_DIR=$work/cache
unset CCACHE_DISABLE CCACHE_RECACHE CCACHE_READONLY
mkdir "$work/bin" "$work/src"
# Named as the compiler, so that the cache knows its kind. It rewrites the header once it has compiled, when told
# to.
wrapper=$work/bin/$(basename "$compiler")
cat >"$wrapper" <<EOF
#!/usr/bin/env bash
"$compiler" "\$@" || exit
if [[ -f "$work/rewrite" ]]; then
  rm "$work/rewrite"
  printf 'struct S { long a, b; };\n' >"$work/src/header.h"
fi
EOF
chmod +x "$wrapper"
printf 'struct S { int a; };\n' >"$work/src/header.h"
printf '#include "header.h"\nint main() { return sizeof(S); }\n' >"$work/src/main.cpp"

# The size of S in the program built from the object that the cache gives; it links without the cache.
size() {
  local status=0
  (cd "$work/src" && "${launcher[@]}" "$wrapper" -MD -MF main.o.d -c main.cpp -o main.o && "$compiler" main.o -o main)
  "$work/src/main" || status=$?
  echo "$status"
}

failures=0
touch "$work/rewrite"
[[ $(size) == 4 ]] || { echo "The first compile did not read the header as it stood." >&2; exit 1; }
for compile in second third; do
  if [[ $(size) != 16 ]]; then
    echo "The $compile compile got the object of the header as it stood before it was rewritten." >&2
    failures=$((failures + 1))
  fi
done
if ! "${launcher[@]}" --print-stats | grep -qx $'direct_cache_hit\t[1-9][0-9]*'; then
  echo "The third compile was not taken from the cache:" >&2
  "${launcher[@]}" --show-stats >&2
  failures=$((failures + 1))
fi
((failures == 0))
