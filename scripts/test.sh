#!/usr/bin/env bash
# Builds everything and runs every test, all with clang: the ordinary build
# (the one scripts/run.sh makes) with the tests of the core and the benchmarks
# built; everything again under AddressSanitizer and UndefinedBehaviorSanitizer
# (the editor and its widget tests offscreen, with leak detection), where each
# fuzz target also runs briefly; and the threaded layers under
# ThreadSanitizer. Tests run inside a private network namespace with only
# loopback up.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)

bash scripts/install-deps.sh

configure() { # dir, extra cmake args...
  local dir=$1; shift
  cmake -S "$root" -B "$root/$dir" -G Ninja "$@" > "$root/$dir.configure.log" 2>&1 || { cat "$root/$dir.configure.log"; exit 1; }
}
run_ctest() { # dir, extra ctest args...
  local dir=$1; shift
  # Twice as many tests as cores: many of them spend much of their time
  # waiting on timers and sockets.
  bash scripts/netns.sh ctest --test-dir "$root/$dir" --output-on-failure -j "$((jobs * 2))" "$@"
}
stage() { echo; echo "== $* (at ${SECONDS}s)"; }

status=0
stage "build everything, run the core's tests"
# The widget tests run once, in the sanitizer pass below: building them a
# second time here would cost a 2-core CI machine a third of its time.
# clang, as in the passes below and in scripts/run.sh: one compiler everywhere,
# and with its precompiled headers this build takes half the time of gcc's.
CC=clang CXX=clang++ configure build -DCMAKE_BUILD_TYPE=Release -DRDQ4_WIDGET_TESTS=OFF
cmake --build build -j "$jobs"
run_ctest build || status=1

stage "everything under AddressSanitizer and UndefinedBehaviorSanitizer, fuzz targets"
# Leaks that belong to Qt and its plugins are listed in tests/support/lsan.supp,
# which the widget tests pick up themselves (cmake/RDQ4.cmake).
CC=clang CXX=clang++ configure build-asan -DRDQ4_CORE_ONLY=OFF -DRDQ4_FUZZ=ON -DRDQ4_BENCH=OFF \
  -DRDQ4_FUZZ_SECONDS="${RDQ4_FUZZ_SECONDS:-10}" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS_RELEASE="-O1 -g1" -DCMAKE_CXX_FLAGS_RELEASE="-O1 -g1"
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_ctest build-asan -LE slow || status=1

stage "threaded layers under ThreadSanitizer"
# Only the executables of the tsan-labelled tests are built (target tsan_tests),
# among them the threaded widget tests over the editor library.
CC=clang CXX=clang++ configure build-tsan -DRDQ4_CORE_ONLY=OFF -DRDQ4_TSAN=ON -DRDQ4_BENCH=OFF -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS_RELEASE="-O1 -g1" -DCMAKE_CXX_FLAGS_RELEASE="-O1 -g1"
cmake --build build-tsan -j "$jobs" --target tsan_tests
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 run_ctest build-tsan -L tsan || status=1

stage "done"
if [ $status -ne 0 ]; then echo "SOME TESTS FAILED"; fi
exit $status
