#!/usr/bin/env bash
# The product editor's message-thread CPU through the host tool under Xvfb (100 Hz): "Init" with
# nothing moving (no sample, no audio), and the busy case (a sample from tests/data named by
# --sample, eight notes, jump 100 %, gate "1/16", both LFO depths 100 %, LFO 1 "S&H", audio in
# real time), at window scales 1 and 2. Pin it to a free core:
#   taskset -c 6 tools/bench/editor-cpu.sh [--runs N] [--seconds S]
# (HOST= another jostrel-host, PLUGIN= another .vst3 bundle: the host's own by default)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
host="${HOST:-$root/build/tools/host/jostrel_host_artefacts/Release/jostrel-host}"
runs=3
seconds=8
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) runs="$2"; shift 2 ;;
        --seconds) seconds="$2"; shift 2 ;;
        *) echo "editor-cpu: unknown option $1" >&2; exit 2 ;;
    esac
done

notes=()
for n in 48 50 52 55 57 60 62 64; do notes+=(--note "$n:100:0:30"); done
busy=(--sample "$root/tests/data/tone-stereo.mp3" --settle 1 --param jump=100 --param rate=1/16 --param l1depth=100 --param l2depth=100
      --param "l1shape=S&H" "${notes[@]}" --process --input sine:220)

plugin=()
if [ -n "${PLUGIN:-}" ]; then plugin=(--plugin "$PLUGIN"); fi

cpu() {
    xvfb-run -a -s "-screen 0 2560x2048x24" "$host" editor "${plugin[@]}" --seconds "$seconds" "$@" 2>/dev/null \
        | sed -n 's/^editor.message_cpu_percent: \(.*\)/\1/p'
}

for scale in 1 2; do
    idle=() loaded=()
    for ((r = 0; r < runs; ++r)); do
        idle+=("$(cpu --scale "$scale")")
        loaded+=("$(cpu --scale "$scale" "${busy[@]}")")
    done
    printf 'scale %s  nothing moving: %s %%  busy: %s %%\n' "$scale" "$(printf '%.1f ' "${idle[@]}")" "$(printf '%.1f ' "${loaded[@]}")"
done
