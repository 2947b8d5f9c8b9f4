#!/usr/bin/env bash
# Builds the Debian package in the build folder, unpacks it into a temporary
# root and checks what it holds: the programs run, the manual pages
# (compressed), the documents, the copyright file, the changelog and the bash
# completion are there, and Depends names the run-time libraries.
#   deb_test.sh BUILD_DIR
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "deb_test: $*" >&2; exit 1; }

# A configuration of its own, so that tests running beside it are not disturbed.
(cd "$build" && cpack -G DEB -B "$root/out" >"$root/cpack.log" 2>&1) ||
  { cat "$root/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$root"/out/*.deb)
[ "$(echo "$deb" | wc -l)" -eq 1 ] || fail "not one package: $deb"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=$(echo "$depends" | tr ',' '\n' | sed 's/(.*//; s/ //g')
for library in libncursesw6 libcups2 libzip4 libexpat1 libc6; do
  grep -qxF "$library" <<<"$names" || fail "Depends lacks $library"
done
# CBC is the tests' oracle only.
! grep -q '^coinor' <<<"$names" || fail "Depends names CBC, which no program links"

dpkg -x "$deb" "$root/root"
for program in rotaplan rotaplan4 rotaplan5; do
  [ -x "$root/root/usr/bin/$program" ] || fail "no /usr/bin/$program"
  page="$root/root/usr/share/man/man1/$program.1.gz"
  [ -f "$page" ] || fail "no manual page $program.1.gz"
  warnings=$(gzip -dc "$page" | groff -man -ww -z 2>&1) || fail "$program.1 does not render"
  [ -z "$warnings" ] || fail "$program.1: $warnings"
done
for doc in README.md LICENSE copyright changelog.Debian.gz; do
  [ -f "$root/root/usr/share/doc/restwise/$doc" ] || fail "no /usr/share/doc/restwise/$doc"
done
gzip -dc "$root/root/usr/share/doc/restwise/changelog.Debian.gz" |
  head -1 | grep -q "^restwise ($DEB_TEST_VERSION-1) " || fail "the changelog is not of $DEB_TEST_VERSION-1"
[ -f "$root/root/usr/share/bash-completion/completions/rotaplan" ] || fail "no bash completion"
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ $maintainer =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer without an address: $maintainer"

# The unpacked programs start and give their version.
for program in rotaplan rotaplan4 rotaplan5; do
  version=$("$root/root/usr/bin/$program" --version) || fail "$program --version failed"
  [ "$version" = "$program $DEB_TEST_VERSION" ] || fail "$program --version says '$version'"
done
echo "ok: $(basename "$deb")"
