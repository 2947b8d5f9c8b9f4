#!/usr/bin/env bash
# Builds the Debian package in a folder of its own and has lintian check it:
# no error and no warning.
#   lintian_test.sh BUILD_DIR
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

(cd "$build" && cpack -G DEB -B "$root/out" >"$root/cpack.log" 2>&1) ||
  { cat "$root/cpack.log" >&2; echo "lintian_test: cpack failed" >&2; exit 1; }
deb=$(ls "$root"/out/*.deb)
# Root runs lintian with a note that it should not; the note is no finding.
# Its own temporary files go into the folder removed at the end.
findings=$(TMPDIR="$root" lintian --tag-display-limit 0 --display-level ">=warning" "$deb" 2>&1 |
           grep -v '^running with root privileges is not recommended!$' || true)
echo "lintian $(basename "$deb"):"
echo "${findings:-no findings}"
if grep -qE '^[EW]: ' <<<"$findings"; then
  echo "lintian_test: lintian found errors or warnings" >&2
  exit 1
fi
