#!/usr/bin/env bash
# Builds everything and runs every test: the ordinary build, the core libraries
# again under AddressSanitizer/UndefinedBehaviorSanitizer and ThreadSanitizer,
# and each fuzz target briefly. Tests run inside a private network namespace.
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
  bash scripts/netns.sh ctest --test-dir "$root/$dir" --output-on-failure -j "$jobs" "$@"
}

status=0
echo "== build"
configure build
cmake --build build -j "$jobs"
run_ctest build || status=1

echo "== core libraries under AddressSanitizer and UndefinedBehaviorSanitizer"
configure build-asan -DRDQ4_CORE_ONLY=ON -DRDQ4_SANITIZE=ON -DRDQ4_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_ctest build-asan -LE 'fuzz|slow' || status=1

echo "== threaded layers under ThreadSanitizer"
configure build-tsan -DRDQ4_CORE_ONLY=ON -DRDQ4_TSAN=ON -DRDQ4_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
cmake --build build-tsan -j "$jobs"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 run_ctest build-tsan -L tsan || status=1

echo "== fuzz targets"
CC=clang CXX=clang++ configure build-fuzz -DRDQ4_FUZZ_SECONDS=${RDQ4_FUZZ_SECONDS:-10} -DRDQ4_CORE_ONLY=ON -DRDQ4_FUZZ=ON -DRDQ4_BENCH=OFF
cmake --build build-fuzz -j "$jobs"
run_ctest build-fuzz -L fuzz || status=1

if [ $status -ne 0 ]; then echo "SOME TESTS FAILED"; fi
exit $status
