#!/bin/sh
# Runs a test that needs packages the suite can do without, or skips it: when
# one is missing it exits 77, which the test's SKIP_RETURN_CODE makes CTest
# count as skipped, after a line that names each package missing.
# scripts/deps.sh test installs them all.
#   needs.sh PACKAGE:THING... -- COMMAND [ARGUMENT...]
# THING is a program looked up on PATH, or a file (a path with a slash) that
# must exist.
missing=""
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  package=${1%%:*}
  thing=${1#*:}
  case $thing in
    */*) [ -e "$thing" ] ;;
    *) command -v "$thing" >/dev/null 2>&1 ;;
  esac || missing="$missing, $package ($thing)"
  shift
done
if [ "${1:-}" != -- ] || [ $# -lt 2 ]; then
  echo "usage: needs.sh PACKAGE:THING... -- COMMAND [ARGUMENT...]" >&2
  exit 2
fi
shift
if [ -n "$missing" ]; then
  echo "skipped: not installed: ${missing#, }; scripts/deps.sh test installs it"
  exit 77
fi
exec "$@"
