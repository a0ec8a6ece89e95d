# The three builds of the test script, shared with scripts/stress-tests.sh so
# both build and run exactly the same thing. Sourced, not run; expects $root.

jobs=$(nproc)

configure() { # dir, extra cmake args...
  local dir=$1; shift
  cmake -S "$root" -B "$root/$dir" -G Ninja "$@" > "$root/$dir.configure.log" 2>&1 || { cat "$root/$dir.configure.log"; exit 1; }
}

run_ctest() { # dir, extra ctest args...
  local dir=$1; shift
  # Twice as many tests as cores: many of them spend much of their time
  # waiting on timers and sockets.
  bash "$root/scripts/netns.sh" ctest --test-dir "$root/$dir" --output-on-failure -j "$((jobs * 2))" "$@"
}

# The ordinary build: the core's libraries, tests and benchmarks, optimised as
# a user's build is. The editor itself is compiled in the passes below (its
# widget tests under AddressSanitizer, its benchmarks beside the threaded
# tests), so a 2-core CI machine does not compile it a third time. clang, as
# in the passes below and in scripts/run.sh: one compiler everywhere, and with
# its precompiled headers this build takes half the time of gcc's.
build_release() {
  CC=clang CXX=clang++ configure build -DCMAKE_BUILD_TYPE=Release -DRDQ4_CORE_ONLY=ON
  cmake --build "$root/build" -j "$jobs"
}

# Everything under AddressSanitizer and UndefinedBehaviorSanitizer, fuzz
# targets included. Leaks that belong to Qt and its plugins are listed in
# tests/support/lsan.supp, which the widget tests pick up themselves
# (cmake/RDQ4.cmake).
build_asan() {
  CC=clang CXX=clang++ configure build-asan -DRDQ4_CORE_ONLY=OFF -DRDQ4_FUZZ=ON -DRDQ4_BENCH=OFF \
    -DRDQ4_FUZZ_SECONDS="${RDQ4_FUZZ_SECONDS:-10}" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="-O1 -g1" -DCMAKE_CXX_FLAGS_RELEASE="-O1 -g1"
  cmake --build "$root/build-asan" -j "$jobs"
}
run_asan() { # extra ctest args...
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_ctest build-asan -LE slow "$@"
}

# Only the executables of the tsan-labelled tests are built (target
# tsan_tests), among them the threaded widget tests over the editor library;
# the editor's benchmarks are compiled here too (target editor_benches), over
# the editor library this pass builds anyway, so that they keep building.
build_tsan() {
  CC=clang CXX=clang++ configure build-tsan -DRDQ4_CORE_ONLY=OFF -DRDQ4_TSAN=ON -DRDQ4_BENCH=ON -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="-O1 -g1" -DCMAKE_CXX_FLAGS_RELEASE="-O1 -g1"
  cmake --build "$root/build-tsan" -j "$jobs" --target tsan_tests editor_benches
}
run_tsan() { # extra ctest args...
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 run_ctest build-tsan -L tsan "$@"
}
