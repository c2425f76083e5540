#!/bin/sh
# Runs a rubble script headless and passes only when rubble exits with the expected code and
# its standard error has exactly one "SCRIPT:LINE: " line for each expected line (and no
# other such line). Exit code 2 must also mean the game never started; exit code 1 that the
# script did not run to its end.
# usage: check_exit.sh RUBBLE DATA_DIR SCRIPT CODE LINE...
rubble=$1 data=$2 script=$3 code=$4
shift 4
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
"$rubble" --headless --data "$data" --script "$script" >"$out" 2>"$err"
rc=$?
cat "$err" >&2
fail() {
    echo "check_exit: $*" >&2
    exit 1
}
[ "$rc" -eq "$code" ] || fail "exit code $rc, expected $code"
for line in "$@"; do
    n=$(grep -c -F -- "$script:$line: " "$err")
    [ "$n" -eq 1 ] || fail "expected one fault line for line $line, found $n"
done
total=$(grep -c -F -- "$script:" "$err")
[ "$total" -eq "$#" ] || fail "expected $# fault lines, found $total"
if [ "$code" -eq 2 ] && grep -q '^rubble: \(headless\|window\)' "$out"; then
    fail "the game started"
fi
if [ "$code" -eq 1 ] && grep -q '\] done ' "$out"; then
    fail "the script ran to its end"
fi
echo "check_exit: exit code $rc with the expected fault lines ($*)"
