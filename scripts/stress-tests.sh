#!/usr/bin/env bash
# Runs the tests of a CI pass again and again with every core kept busy, and
# lists each test that failed with how often: how a test that depends on
# timing is found before it lands. CI does not run it.
#
#   bash scripts/stress-tests.sh [-n RUNS] [-R PATTERN] [--tsan] [--no-build]
#
#   -n RUNS     passes in a row (default 5)
#   -R PATTERN  only the tests whose CTest name matches (as ctest -R), for
#               example -R '^Editor\.tst_SpeakerEqPopup$'
#   --tsan      the ThreadSanitizer pass's tests instead of the sanitizer
#               pass's (AddressSanitizer and UndefinedBehaviorSanitizer)
#   --no-build  run what build-asan (or build-tsan) already holds
#
# The builds are the test script's own (scripts/builds.sh), in the same
# folders. While the tests run, stress-ng keeps one CPU worker per core busy.
# Exits 1 when any run failed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/builds.sh

runs=5 pattern="" pass=asan build=1
while [ $# -gt 0 ]; do
  case "$1" in
    -n) runs=$2; shift 2 ;;
    -R) pattern=$2; shift 2 ;;
    --tsan) pass=tsan; shift ;;
    --no-build) build=0; shift ;;
    *) sed -n '2,18p' "$0"; exit 2 ;;
  esac
done

bash scripts/install-deps.sh
if [ $build = 1 ]; then "build_$pass"; fi
dir=build-$pass
select=()
[ -n "$pattern" ] && select=(-R "$pattern")

stress-ng --cpu "$jobs" --timeout 0 --quiet &
stress=$!
trap 'kill $stress 2>/dev/null; wait $stress 2>/dev/null || true' EXIT

declare -A failures=()
failed_runs=0
for run in $(seq 1 "$runs"); do
  echo "== run $run of $runs (at ${SECONDS}s)"
  rm -f "$root/$dir/Testing/Temporary/LastTestsFailed.log"
  if ! "run_$pass" "${select[@]}" > "$root/$dir/stress-run-$run.log" 2>&1; then
    failed_runs=$((failed_runs + 1))
    if [ -f "$root/$dir/Testing/Temporary/LastTestsFailed.log" ]; then
      while IFS=: read -r _ name; do
        failures[$name]=$(( ${failures[$name]:-0} + 1 ))
      done < "$root/$dir/Testing/Temporary/LastTestsFailed.log"
    fi
    echo "   failed; the output is in $dir/stress-run-$run.log"
  fi
  # A run that built nothing or matched no test has no summary line.
  grep -E 'tests passed|tests failed' "$root/$dir/stress-run-$run.log" | tail -n 1 | sed 's/^/   /' || true
done

echo
if [ $failed_runs = 0 ]; then
  echo "all $runs runs passed"
  exit 0
fi
echo "$failed_runs of $runs runs failed; failures per test:"
for name in "${!failures[@]}"; do
  printf '  %3d  %s\n' "${failures[$name]}" "$name"
done | sort -rn
exit 1
