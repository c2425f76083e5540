#!/bin/sh
# Runs rubble with command lines it must refuse or bound, and checks the exit code and one
# telling line of its output for each.
# usage: check_command_line.sh RUBBLE DATA_DIR SCRIPTS_DIR
rubble=$1 data=$2 scripts=$3
out=$(mktemp)
trap 'rm -f "$out"' EXIT
failed=0
# expect CODE TEXT ARGS...: rubble ARGS exits with CODE and prints TEXT (stdout or stderr).
expect() {
    code=$1 text=$2
    shift 2
    "$rubble" --headless --data "$data" "$@" >"$out" 2>&1
    rc=$?
    if [ "$rc" -ne "$code" ] || ! grep -q -F -- "$text" "$out"; then
        echo "check_command_line: rubble $* exited $rc (expected $code, with '$text'):" >&2
        cat "$out" >&2
        failed=1
    fi
}
expect 2 "unknown level 'Nowhere'" --level Nowhere --frames 5
expect 2 "invalid value '9000x9000' for --size" --size 9000x9000
expect 2 "--demo-levels needs --demo-flow" --demo-levels 2
expect 2 "is too large for a script" --script /dev/zero
expect 0 "bound reached after 120 frames" --script "$scripts/zero_time_passes.txt" --frames 120
expect 0 "done" --script "$scripts/byte_order_mark.txt"
expect 0 "without another mode is --autoplay 3" --help
exit $failed
