#!/usr/bin/env bash
# The bash completion of rotaplan, called as bash calls it: the options (the
# same as --help lists), the formats after --format (also as --format=),
# the numbers of the options that take them, and file names elsewhere.
#   completion_test.sh COMPLETION_FILE ROTAPLAN
set -uo pipefail
completion=$1
rotaplan=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" && touch weeks.txt "my weeks.txt" west.csv
failures=0
checks=0

# The completions of the command line, the last word the one being typed,
# one per line, sorted. bash breaks a word at '=' as readline does.
complete_line() {
  bash --norc --noprofile -c '
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _rotaplan rotaplan "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}"' complete "$completion" "$@" | sort
}

expect() {
  local want=$1; shift
  checks=$((checks + 1))
  local got
  got=$(complete_line "$@" | paste -sd '|')
  if [ "$got" != "$want" ]; then
    echo "FAIL: rotaplan ${*:2}: got '$got', want '$want'"
    failures=$((failures + 1))
  fi
}

expect "--five|--format|--four" rotaplan --f
expect "--explain|--explain-distance" rotaplan --four --exp
expect "csv|dates|html|ics|json|lines|lines-json|report" rotaplan --four --format ""
expect "html" rotaplan --four --format h
expect "lines|lines-json" rotaplan --four --format = li
expect "csv|dates|html|ics|json|lines|lines-json|report" rotaplan --four --format = ""
expect "1|10|11|12|13" rotaplan --five --rotation --max-work-days 1
mkdir -p calendars
expect "calendars" rotaplan --five --rotation --format ics --output-dir ca
expect "" rotaplan --five --format html --title ""
expect "0|1|2|3|4|5|6|7|8|9" rotaplan --five --explain-distance ""
expect "weeks.txt|west.csv" rotaplan --four we
expect "my weeks.txt" rotaplan --four my
touch -- "--four-notes.txt"
expect "--four-notes.txt" rotaplan --four -- --f
checks=$((checks + 2))
start=$(complete_line rotaplan --five --rotation --format ics --start "")
[[ $start =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] && [ "$(date -d "$start" +%u)" = 1 ] ||
  { echo "FAIL: --start completes '$start', not a Monday"; failures=$((failures + 1)); }

# Every option of --help is completed, and no other.
listed=$("$rotaplan" --help | sed -n 's/^  \(-[a-zA-Z], \)\{0,1\}\(--[a-z-]*\)\(, \(--[a-z-]*\)\)\{0,1\}.*/\2 \4/p' |
         tr ' ' '\n' | grep . | sort -u | paste -sd '|')
completed=$(complete_line rotaplan - | paste -sd '|')
if [ "$listed" != "$completed" ]; then
  echo "FAIL: --help lists '$listed', the completion gives '$completed'"
  failures=$((failures + 1))
fi

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
