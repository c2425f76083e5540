#!/bin/sh
# Plays LEVELS levels with the built-in player on fresh data (to earn a wallet and pass the
# first-run tutorial), then plays the script on the same data; passes when both do.
# usage: after_autoplay.sh RUBBLE WORK_DIR LEVELS SCRIPT [SHOT_DIR]
# SCRIPT_SEED (environment, default 1) seeds the script's run.
rubble=$1 work=$2 levels=$3 script=$4 shots=$5 seed=${SCRIPT_SEED:-1}
rm -rf "$work" && mkdir -p "$work" || exit 1
"$rubble" --headless --autoplay "$levels" --seed 1 --data "$work/data" >"$work/autoplay.log" 2>&1 || {
    cat "$work/autoplay.log" >&2
    echo "after_autoplay: the autoplay run failed" >&2
    exit 1
}
if [ -n "$shots" ]; then
    exec "$rubble" --headless --script "$script" --data "$work/data" --seed "$seed" --screenshot "$shots"
fi
exec "$rubble" --headless --script "$script" --data "$work/data" --seed "$seed"
