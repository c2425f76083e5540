#!/usr/bin/env bash
# Plays the same headless autoplay run on x86-64 and on arm64 (under qemu) and prints the two
# level reports side by side, then whether they agree. Needs an x86-64 build (release, else
# asan) and the arm64 one (bash scripts/cross-arm64.sh).
# usage: bash scripts/compare-arch.sh [LEVELS] [SEED]
set -uo pipefail
cd "$(dirname "$0")/.."
levels=${1:-3} seed=${2:-1}

x86=""
for dir in build/release build/asan; do
  if [ -x "$dir/app/rubble" ]; then x86=$dir/app/rubble; break; fi
done
arm=build/arm64/app/rubble
[ -n "$x86" ] || { echo "compare-arch: no x86-64 build (cmake --preset release)" >&2; exit 2; }
[ -x "$arm" ] || { echo "compare-arch: no arm64 build (bash scripts/cross-arm64.sh)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {  # run NAME COMMAND...: the level lines of one fresh run, and its time in seconds
  local name=$1 start end
  shift
  start=$(date +%s%N)
  ASAN_OPTIONS=detect_leaks=0 "$@" --headless --autoplay "$levels" --seed "$seed" \
    --data "$work/data-$name" >"$work/out-$name" 2>&1 || { cat "$work/out-$name" >&2; exit 1; }
  end=$(date +%s%N)
  grep '^level ' "$work/out-$name" >"$work/$name"
  local ms=$(( (end - start) / 1000000 ))
  printf '%s: %d.%01d s\n' "$name" $((ms / 1000)) $((ms % 1000 / 100)) >>"$work/times"
}
run x86-64 "$x86"
run arm64 qemu-aarch64 "$arm"

echo "--autoplay $levels --seed $seed: $x86 | $arm (qemu)"
paste -d '|' <(awk '{printf "%-46s\n", $0}' "$work/x86-64") "$work/arm64" | sed 's/|/ | /'
cat "$work/times"
if cmp -s "$work/x86-64" "$work/arm64"; then
  echo "compare-arch: the same run on both"
else
  echo "compare-arch: the runs differ (docs/platforms.md says why)"
fi
