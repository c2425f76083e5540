#!/bin/sh
# The size of what ships: the stripped game program, the project's own shared libraries it
# loads and the content folder compressed (tar + gzip -9). Goal: at most 8 MB in all.
#   sh bench/package_size.sh [BUILD_DIR]     (default build/release)
# Exit code 1 when over the goal.
set -eu
build=${1:-build/release}
program="$build/app/rubble"
root=$(cd "$(dirname "$0")/.." && pwd)
[ -x "$program" ] || { echo "package_size: no program at $program (build it first)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/rubble"
# The project's libraries are the ones the program loads from the build folder.
build_abs=$(cd "$build" && pwd)
ldd "$program" | awk '{ print $3 }' | grep "^$build_abs/" | while read -r lib; do
    cp "$lib" "$work/"
done
for f in "$work"/*; do strip --strip-unneeded "$f" 2>/dev/null || strip "$f"; done
binaries=$(cat "$work"/* | wc -c)
tar -C "$root/content" -cf - data | gzip -9 > "$work/content.tar.gz"
content=$(wc -c < "$work/content.tar.gz")
total=$((binaries + content))
goal=$((8 * 1024 * 1024))
mb() { awk -v b="$1" 'BEGIN { printf "%.2f MB", b / 1048576 }'; }
echo "program and libraries, stripped: $(mb "$binaries") ($(ls "$work" | grep -vc content.tar.gz) files)"
echo "content, compressed:             $(mb "$content")"
echo "total:                           $(mb "$total") (goal at most $(mb "$goal"))"
[ "$total" -le "$goal" ]
