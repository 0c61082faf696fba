#!/usr/bin/env bash
# Configures one of the builds in CMakePresets.json: scripts/configure.sh release|asan|tsan.
# A build tree made earlier with another generator is configured afresh. CMake itself checks
# its version against the presets' and the project's minimum (3.22) and says so when it is older.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="$1"
case "$preset" in
    release) tree="$root/build" ;;
    asan) tree="$root/build-asan" ;;
    tsan) tree="$root/build-tsan" ;;
    *) echo "configure: unknown build $preset (release, asan or tsan)" >&2; exit 2 ;;
esac

# Afresh: the cache of another generator goes (what cmake --fresh does, which needs CMake 3.24).
if [ -f "$tree/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$tree/CMakeCache.txt"; then
    rm -rf "$tree/CMakeCache.txt" "$tree/CMakeFiles"
fi

cd "$root"
cmake --preset "$preset"
