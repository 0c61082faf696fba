#!/usr/bin/env bash
# Installs the Debian packages, builds the plug-in in Release, installs the bundle into
# ~/.vst3 and renders a factory program at 120 bpm through the host tool.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${JOBS:-$(nproc)}"
export CCACHE_BASEDIR="$root"

if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ]; then
    echo "install: running under sudo, so the bundle goes into $HOME/.vst3, owned by root;" \
        "run ./scripts/install.sh without sudo to install it for $SUDO_USER" >&2
fi

"$root/scripts/install-deps.sh"

echo "install: building the bundle and the host tool in $root/build (Release, -j$jobs)"
"$root/scripts/configure.sh" release
cmake --build "$root/build" -j"$jobs" --target jostrel_VST3 jostrel_host

name="Quillmore Jostrel.vst3"
bundle="$root/build/plugin/jostrel_artefacts/Release/VST3/$name"
destination="$HOME/.vst3"
mkdir -p "$destination"
rm -rf "${destination:?}/$name"
cp -R "$bundle" "$destination/"
echo "install: installed $destination/$name"

host="$root/build/tools/host/jostrel_host_artefacts/Release/jostrel-host"
wav="$root/build/live-stutter-gate-120bpm.wav"
echo "install: rendering the factory program \"Live Stutter Gate\" at 120 bpm over a 220 Hz sine"
"$host" render --plugin "$destination/$name" --program "Live Stutter Gate" --tempo 120 \
    --seconds 8 --input sine:220:-12 --out "$wav"
echo "install: wrote $wav"
