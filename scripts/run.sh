#!/usr/bin/env bash
# Installs what is needed, builds the editor and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# clang, the compiler every CI pass builds with (scripts/test.sh).
CC=clang CXX=clang++ cmake -S . -B build -G Ninja > build.configure.log 2>&1 || { cat build.configure.log; exit 1; }
cmake --build build -j "$(nproc)"
if [ -x build/Editor/RDQ4Editor ]; then
  exec build/Editor/RDQ4Editor "$@"
fi
echo "Built the core libraries; the editor window is not part of the build yet."
