#!/bin/sh
# Instruction counts of superbomb_chain_bench's timed parts, all in one callgrind run, and the
# two ratios they give:
#   heaviest frame / raw 3000-box step     (HeaviestFrame against RawBoxStep; goal at most 0.25)
#   chain frames / raw physics of the same bodies (PlayChain against StepRaw; goal at most 1.05)
# (The patterns carry the "::" and "(" around the names: a toggle pattern that also matched
# BM_HeaviestFrame would turn collection off inside the part to count.)
# Usage: sh bench/chain_instructions.sh [BUILD_DIR]  (default build/release). Takes minutes:
# everything runs under valgrind, the probe and the start-ups included (they are not counted).
set -eu
build=${1:-build/release}
bench="$build/bench/superbomb_chain_bench"
[ -x "$bench" ] || { echo "no $bench (build the release preset first)" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/cg.out" \
    --toggle-collect='*::HeaviestFrame(*' --toggle-collect='*::RawBoxStep(*' \
    --toggle-collect='*::PlayChain(*' --toggle-collect='*::StepRaw(*' \
    "$bench" --iterations=1 > "$out/bench.log" 2> "$out/valgrind.log" || {
    cat "$out/bench.log" "$out/valgrind.log" >&2
    exit 1
}
grep -E '^(level|chain|heaviest|costliest)' "$out/bench.log" || true
callgrind_annotate --inclusive=yes --threshold=100 "$out/cg.out" > "$out/annotate.txt"
# The inclusive instruction count of one timed function.
count() {
    awk -v f="$1" 'index($0, "::" f "(") && $1 ~ /^[0-9,]+$/ { gsub(",", "", $1); print $1; exit }' \
        "$out/annotate.txt"
}
frame=$(count HeaviestFrame)
boxes=$(count RawBoxStep)
chain=$(count PlayChain)
raw=$(count StepRaw)
for v in "$frame" "$boxes" "$chain" "$raw"; do
    [ -n "$v" ] || {
        echo "a timed function is missing from the profile:" >&2
        grep -E 'HeaviestFrame|RawBoxStep|PlayChain|StepRaw' "$out/annotate.txt" >&2
        exit 1
    }
done
awk -v f="$frame" -v b="$boxes" -v c="$chain" -v r="$raw" 'BEGIN {
    printf "heaviest frame %.0f M / raw 3000-box step %.0f M instructions: ratio %.2f (goal <= 0.25)\n", f / 1e6, b / 1e6, f / b
    printf "chain frames %.0f M / raw physics %.0f M instructions: ratio %.2f (goal <= 1.05)\n", c / 1e6, r / 1e6, c / r
}'
