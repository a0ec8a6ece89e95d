#!/usr/bin/env bash
# Builds everything and runs every test, all with clang: the ordinary Release
# build (the core's libraries, tests and benchmarks); everything again under AddressSanitizer and UndefinedBehaviorSanitizer
# (the editor and its widget tests offscreen, with leak detection), where each
# fuzz target also runs briefly; and the threaded layers under
# ThreadSanitizer. Tests run inside a private network namespace with only
# loopback up. The builds themselves are in scripts/builds.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/builds.sh

bash scripts/install-deps.sh

stage() { echo; echo "== $* (at ${SECONDS}s)"; }

status=0
stage "the core's ordinary build and tests"
build_release
run_ctest build || status=1

stage "everything under AddressSanitizer and UndefinedBehaviorSanitizer, fuzz targets"
build_asan
run_asan || status=1

stage "threaded layers under ThreadSanitizer, the editor's benchmarks compiled"
build_tsan
run_tsan || status=1

stage "done"
if [ $status -ne 0 ]; then echo "SOME TESTS FAILED"; fi
exit $status
