#!/usr/bin/env bash
# Runs every test program of a build folder whole, one process per suite, and the program's own
# command-line tests through ctest. The sanitizer passes use it: starting an instrumented test
# program once per test (as ctest does) costs more than the tests themselves.
# Ends with ctest's summary line ("N% tests passed, F tests failed out of T") for scripts/test.sh.
# Skipped tests count as passed, as ctest counts them, or as failed under ND_FAIL_ON_SKIP=1.
# Usage: scripts/run_suites.sh BUILD_DIR   (run it under scripts/with_jack.sh)
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
dir=$1
total=0
failed=0
# Suites of nested source folders sit in sub-folders (tests/bridge/plugin/bridge_plugin_tests).
for suite in $(find "$dir/tests" -name '*_tests' -type f -perm -u+x | sort); do
  log=$(mktemp)
  ND_TEST_DATA=$PWD/tests/data "$suite" --gtest_brief=1 >"$log" 2>&1
  status=$?
  ran=$(sed -nE 's/^\[==========\] ([0-9]+) tests? from .* ran\..*/\1/p' "$log" | tail -n 1)
  passed=$(sed -nE 's/^\[  PASSED  \] ([0-9]+) tests?\..*/\1/p' "$log" | tail -n 1)
  skipped=$(sed -nE 's/^\[  SKIPPED \] ([0-9]+) tests?\..*/\1/p' "$log" | tail -n 1)
  if [ -z "$ran" ]; then
    # The program died before its summary: count it as one failure and show why.
    ran=1
    passed=0
  fi
  bad=$((ran - ${passed:-0}))
  if [ "${ND_FAIL_ON_SKIP:-0}" != 1 ]; then
    bad=$((bad - ${skipped:-0}))
  elif [ "${skipped:-0}" -gt 0 ]; then
    echo "$(basename "$suite"): $skipped skipped, and a complete install skips none"
  fi
  if [ "$status" -ne 0 ] && [ "$bad" -eq 0 ]; then
    bad=1
  fi
  if [ "$bad" -ne 0 ]; then
    tail -n 80 "$log"
  fi
  echo "$(basename "$suite"): $((ran - bad)) of $ran passed"
  total=$((total + ran))
  failed=$((failed + bad))
  rm -f "$log"
done
if [ -n "$(find "$dir/app" -maxdepth 1 -name nimbulodovo -type f 2>/dev/null)" ]; then
  log=$(mktemp)
  ctest --test-dir "$dir" --output-on-failure -R '^app\.' | tee "$log"
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of' "$log")
  rm -f "$log"
  total=$((total + $(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")))
  failed=$((failed + $(sed -E 's/.* ([0-9]+) tests failed.*/\1/' <<<"$line")))
fi
echo "$(((total - failed) * 100 / (total > 0 ? total : 1)))% tests passed, $failed tests failed out of $total"
[ "$failed" -eq 0 ]
