#!/usr/bin/env bash
# The link of the link-time check (tests/CMakeLists.txt): given the link
# command of a program, runs it as a relocatable link whose output is the
# merged intermediate code (-r -flinker-output=rel). The compiler still reads
# every object's intermediate code and merges its names and types, where two
# different definitions of one name are an error (-Werror=odr,
# -Werror=lto-type-mismatch), but makes no machine code of the whole program,
# which the check does not need: the program itself is linked, and run, by the
# build. The shared libraries stay out of a relocatable link.
set -euo pipefail
compiler=$1; shift
args=(-r -flinker-output=rel)
for a in "$@"; do
  case $a in
    *.so | *.so.*) ;;
    -l* | -Wl,* | -rdynamic | -pthread) ;;
    *) args+=("$a") ;;
  esac
done
exec "$compiler" "${args[@]}"
