#!/bin/sh
# forbid_includes.sh FOLDER PATTERN [GREP-OPTION...]
# Fails, naming the files, when a C++ source under FOLDER includes a header whose name starts
# with what the extended regular expression PATTERN matches. Fails too when it cannot look: a
# missing folder, a folder without sources, or grep failing (exit 2), so that a check that could
# not run never passes. GREP-OPTIONs (such as --exclude-dir=qt) narrow the search.
set -u
folder=$1
pattern=$2
shift 2

[ -d "$folder" ] || { echo "forbid_includes: no folder $folder" >&2; exit 2; }
first=$(find "$folder" -type f \( -name '*.h' -o -name '*.cpp' \) -print -quit) ||
  { echo "forbid_includes: cannot list $folder" >&2; exit 2; }
[ -n "$first" ] || { echo "forbid_includes: no C++ source under $folder" >&2; exit 2; }

grep -rlE --include='*.h' --include='*.cpp' "$@" \
  "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($pattern)" "$folder"
case $? in
  0) echo "forbid_includes: the files above include what they may not: $pattern" >&2; exit 1 ;;
  1) exit 0 ;;
  *) echo "forbid_includes: grep failed in $folder" >&2; exit 2 ;;
esac
