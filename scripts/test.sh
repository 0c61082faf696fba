#!/usr/bin/env bash
# Installs the Debian packages, builds everything in Release and runs every test; then the
# checking builds: AddressSanitizer (unit, concurrency and fuzz tests) in build-asan and
# ThreadSanitizer (concurrency tests) in build-tsan, each building only what it runs.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${JOBS:-$(nproc)}"
export CCACHE_BASEDIR="$root"

step() { echo; echo "== test: $*"; }

# Every ctest run gets a virtual X display of its own: JUCE's windows, menus and screens need one.
with_display() { xvfb-run -a -s "-screen 0 2560x2048x24" "$@"; }

# The checking builds compile at -O1: much quicker to build than JUCE's -O3 Release flags, still
# quick enough to run, with line tables for the sanitizers' reports.
checking_flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")

# The targets of a build tree whose names match a pattern (Makefile generator's help target).
targets_matching() {
    cmake --build "$1" --target help | sed -n 's/^\.\.\. \([^ ]*\).*/\1/p' | grep -E "$2" || true
}

"$root/scripts/install-deps.sh"

step "Release build in build/"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DJOSTREL_HOST=ON -DJOSTREL_TESTS=ON
cmake --build "$root/build" -j"$jobs"

step "every test of the Release build"
with_display ctest --test-dir "$root/build" --output-on-failure -j"$jobs"

step "AddressSanitizer build in build-asan/ (unit, concurrency and fuzz tests)"
cmake -S "$root" -B "$root/build-asan" "${checking_flags[@]}" \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DJOSTREL_SANITIZE=address -DJOSTREL_FUZZ=ON -DJOSTREL_HOST=OFF -DJOSTREL_TESTS=ON
mapfile -t asan_targets < <(targets_matching "$root/build-asan" '^jostrel(_[a-z0-9]+)*_tests$|fuzz')
if [ "${#asan_targets[@]}" -gt 0 ]; then
    echo "test: building ${asan_targets[*]}"
    # Test discovery runs the executables while building: the options apply there too.
    export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1}"
    export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
    cmake --build "$root/build-asan" -j"$jobs" --target "${asan_targets[@]}"
    with_display ctest --test-dir "$root/build-asan" --output-on-failure -j"$jobs" -L 'unit|concurrency|fuzz' --no-tests=ignore
fi

step "ThreadSanitizer build in build-tsan/ (concurrency tests)"
cmake -S "$root" -B "$root/build-tsan" "${checking_flags[@]}" \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DJOSTREL_SANITIZE=thread -DJOSTREL_FUZZ=OFF -DJOSTREL_HOST=OFF -DJOSTREL_TESTS=ON
if [ -n "$(targets_matching "$root/build-tsan" '^jostrel_concurrency_tests$')" ]; then
    export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1 second_deadlock_stack=1}"
    cmake --build "$root/build-tsan" -j"$jobs" --target jostrel_concurrency_tests
    with_display ctest --test-dir "$root/build-tsan" --output-on-failure -j"$jobs" -L concurrency --no-tests=ignore
fi

step "all passed"
