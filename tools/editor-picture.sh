#!/usr/bin/env bash
# Writes docs/editor.png again: the product editor at window scale 1 as the host tool shows it,
# over a sample the plug-in made itself ("Live Stutter Gate" gating a sine) with a note held and
# jumps on every step. Needs the Release build (the host tool and the bundle in build/) and an X
# display (xvfb-run). Look at the picture before committing it.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
host="$root/build/tools/host/jostrel_host_artefacts/Release/jostrel-host"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$host" render --program "Live Stutter Gate" --tempo 120 --seconds 4 --input sine:110:-3 --out "$work/gated.wav" > /dev/null
mkdir -p "$root/docs"
xvfb-run -a -s "-screen 0 1280x1024x24" "$host" editor --sample "$work/gated.wav" --settle 1 --param l1depth=60 \
    --param reverse=30 --note 60:100:0:30 --note 67:90:0:30 --process --seconds 2 --out "$root/docs/editor.png" | grep '^editor\.\(image\|width\|height\)'
