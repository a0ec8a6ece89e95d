#!/usr/bin/env bash
# Installs what is needed, builds the editor and starts it. Only the editor is
# built (Release, no tests, no benchmarks), in a folder of its own so it never
# fights the test script's builds; once built, a second run starts it at once.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
dir=build-editor
if [ ! -f "$dir/build.ninja" ]; then
  # clang, the compiler every CI pass builds with (scripts/test.sh).
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DRDQ4_TESTS=OFF -DRDQ4_BENCH=OFF > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
fi
cmake --build "$dir" -j "$(nproc)" --target RDQ4Editor
exec "$dir/Editor/RDQ4Editor" "$@"
