#!/usr/bin/env bash
# Instructions per sample of the engine benchmark's cases under callgrind, counted only inside
# measuredBlock (the processor's block, or the reverb's): these do not depend on the machine's
# load or speed state (the warm-up runs outside measuredBlock). Needs valgrind. A sample is one
# stereo sample (both channels).
#   tools/bench/instructions.sh [case ...]     (default: every case; BENCH= another binary)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
bench="${BENCH:-$root/build/tools/bench/jostrel_bench_engine}"
cases=("$@")
[ "${#cases[@]}" -gt 0 ] || cases=(heavy voices live idle reverbpath reverb)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for c in "${cases[@]}"; do
    valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*measuredBlock*' \
        --callgrind-out-file="$work/$c.out" "$bench" --callgrind "$c" > "$work/$c.log" 2> "$work/$c.err"
    samples="$(sed -n 's/.*samples: \([0-9]*\).*/\1/p' "$work/$c.log")"
    instructions="$(sed -n 's/^summary: \([0-9]*\).*/\1/p' "$work/$c.out")"
    awk -v c="$c" -v s="$samples" -v i="$instructions" \
        'BEGIN { printf "%-12s %7.0f instructions per sample (%d samples)\n", c, i / s, s }'
done
