#!/usr/bin/env bash
# Installs the Debian packages, builds everything in Release and runs every test; then the
# checking builds: AddressSanitizer (unit, concurrency and fuzz tests) in build-asan and
# ThreadSanitizer (concurrency tests) in build-tsan, each building only what it runs. The builds
# are the presets of CMakePresets.json.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${JOBS:-$(nproc)}"
export CCACHE_BASEDIR="$root"

step() { echo; echo "== test: $* ($(date +%T))"; }

# Every ctest run gets a virtual X display of its own: JUCE's windows, menus and screens need one.
with_display() { xvfb-run -a -s "-screen 0 2560x2048x24" "$@"; }

run_tests() {
    local tree="$1"
    shift
    with_display ctest --test-dir "$tree" --output-on-failure -j"$jobs" "$@"
}

"$root/scripts/install-deps.sh"

step "Release build in build/"
"$root/scripts/configure.sh" release
cmake --build "$root/build" -j"$jobs"

step "every test of the Release build"
run_tests "$root/build"

step "AddressSanitizer build in build-asan/ (unit, concurrency and fuzz tests)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
"$root/scripts/configure.sh" asan
cmake --build "$root/build-asan" -j"$jobs" --target jostrel_check_unit jostrel_check_concurrency jostrel_check_fuzz
run_tests "$root/build-asan" -L 'unit|concurrency|fuzz'

step "ThreadSanitizer build in build-tsan/ (concurrency tests)"
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1 second_deadlock_stack=1}"
"$root/scripts/configure.sh" tsan
cmake --build "$root/build-tsan" -j"$jobs" --target jostrel_check_concurrency
run_tests "$root/build-tsan" -L concurrency

step "all passed"
