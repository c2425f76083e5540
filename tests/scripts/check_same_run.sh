#!/bin/sh
# Runs the built-in player twice on fresh data with the same seed and passes only when both runs
# play every asked level and print the same level lines (throws, misses, seconds, coins).
# usage: check_same_run.sh RUBBLE WORK_DIR LEVELS SEED
rubble=$1 work=$2 levels=$3 seed=$4
rm -rf "$work" && mkdir -p "$work" || exit 1
for run in a b; do
    "$rubble" --headless --autoplay "$levels" --seed "$seed" --data "$work/data-$run" >"$work/out-$run" 2>&1 || {
        cat "$work/out-$run" >&2
        echo "check_same_run: run $run failed" >&2
        exit 1
    }
    grep '^level ' "$work/out-$run" >"$work/levels-$run"
done
n=$(wc -l <"$work/levels-a")
[ "$n" -eq "$levels" ] || { echo "check_same_run: $n level lines, expected $levels" >&2; exit 1; }
if ! diff "$work/levels-a" "$work/levels-b" >&2; then
    echo "check_same_run: the two runs differ" >&2
    exit 1
fi
cat "$work/levels-a"
echo "check_same_run: $levels levels, the same both times"
