#!/usr/bin/env bash
# Writes the reference pictures the tests compare with: builds the programs that compare them in
# the Release build (build/) and runs each with JOSTREL_WRITE_REFERENCES=1 under a virtual X
# display. References that match already stay as they are. Arguments go to every program, e.g.
# scripts/make-references.sh --gtest_filter='KitReferences*'. Look at every picture written
# before committing it.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${JOBS:-2}"
export CCACHE_BASEDIR="$root"

if [ ! -f "$root/build/CMakeCache.txt" ]; then
    "$root/scripts/configure.sh" release
fi
cmake --build "$root/build" -j"$jobs" --target jostrel_reference_tests

status=0
while IFS= read -r program; do
    [ -n "$program" ] || continue
    echo "== references: $(basename "$program")"
    JOSTREL_WRITE_REFERENCES=1 xvfb-run -a -s "-screen 0 2560x2048x24" "$program" "$@" || status=1
done < "$root/build/reference-tests.txt"
exit $status
