#!/usr/bin/env bash
# Installs the Debian packages that are missing, for one purpose:
#   scripts/deps.sh build   what building and running the programs need
#   scripts/deps.sh test    that, and what the tests, benchmarks, fuzzer and
#                           the package need (the default)
set -euo pipefail

build=(cmake g++ make pkg-config libncurses-dev libcups2-dev libzip-dev libexpat1-dev)
# CBC is the tests' oracle of the integer programs; no program links it.
test=(coinor-libcbc-dev libgtest-dev libbenchmark-dev nlohmann-json3-dev tmux python3 clang libclang-rt-14-dev
      clang-format
      cups-daemon cups-client groff-base dpkg-dev file)
# The roster board's browser tests (Chromium, driven through node) and the
# reader of its PDFs, the calendars' parser and two calendar clients, and
# the package's checks.
test+=(chromium nodejs poppler-utils python3-icalendar khal calcurse lintian bash-completion)
# Workbooks written at test time, as the depots write them.
test+=(python3-openpyxl libreoffice-calc-nogui)

case "${1:-test}" in
  build) packages=("${build[@]}") ;;
  test) packages=("${build[@]}" "${test[@]}") ;;
  *) echo "usage: $0 [build|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq "${missing[@]}"
fi

# The browser tests' driver, at the version of tests/web/package-lock.json.
if [ "${1:-test}" = test ]; then
  cd "$(dirname "$0")/../tests/web"
  want=$(node -p "require('./package-lock.json').packages['node_modules/playwright-core'].version")
  have=$(node -p "require('./node_modules/playwright-core/package.json').version" 2>/dev/null || true)
  [ "$want" = "$have" ] || npm ci --no-audit --no-fund --ignore-scripts
fi
