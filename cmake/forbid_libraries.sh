#!/bin/sh
# forbid_libraries.sh BINARY PATTERN
# Fails, naming them, when the shared libraries that BINARY loads (those it needs and theirs in
# turn, as ldd lists them) include one whose line matches the extended regular expression
# PATTERN. Fails too when it cannot look: ldd or grep failing, or a list without the C library,
# so that a check that could not run never passes.
set -u
binary=$1
pattern=$2

libraries=$(ldd "$binary") || { echo "forbid_libraries: ldd failed on $binary" >&2; exit 2; }
printf '%s\n' "$libraries" | grep -q 'libc[.]so' ||
  { echo "forbid_libraries: ldd listed no C library for $binary" >&2; exit 2; }

printf '%s\n' "$libraries" | grep -E "$pattern"
case $? in
  0) echo "forbid_libraries: $binary loads the libraries above: $pattern" >&2; exit 1 ;;
  1) exit 0 ;;
  *) echo "forbid_libraries: grep failed" >&2; exit 2 ;;
esac
