#!/usr/bin/env bash
# Builds everything and runs every test: the plain build, the same tests under AddressSanitizer
# and UBSan, the engine tests under ThreadSanitizer, then each fuzz target for a short fixed time.
# Every phase runs even when an earlier one fails; the summary names each failing phase.
# ND_FAIL_ON_SKIP=1 (CI sets it) counts a skipped test as failed: on a machine set up by
# scripts/setup.sh nothing skips, so a skip there means a backend is missing from the install.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
fail_on_skip=${ND_FAIL_ON_SKIP:-0}
export ND_FAIL_ON_SKIP=$fail_on_skip

jobs=$(nproc)
# Lets ccache reuse objects built with the test suites' precompiled header.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
fuzz_seconds=${ND_FUZZ_SECONDS:-20}
# Suites whose code runs on the audio, disk or writer threads; these also run under ThreadSanitizer.
engine_suites="engine devices nodes soundfiles granular bridge/device bridge platform/ipc midi visual"
# One line per phase: "NAME|PASSED|FAILED|WHY".
results=$(mktemp)
current_phase=""
phase_start=$SECONDS
# Prints how long the previous phase took, so the CI time budget can be watched.
phase() {
  echo "== $1 (previous phase took $((SECONDS - phase_start)) s)"
  phase_start=$SECONDS
  current_phase=$1
}
# record PASSED FAILED [WHY]: the current phase's count.
record() {
  echo "$current_phase|$1|$2|${3:-}" >>"$results"
}
trap 'rm -f "$results"' EXIT

# configure_and_build DIR [TARGET] -- CMAKE_OPTIONS...
configure_and_build() {
  local dir=$1 target=all
  shift
  if [ "$1" != "--" ]; then
    target=$1
    shift
  fi
  shift
  cmake -S . -B "$dir" -G Ninja -Wno-dev -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@" >/dev/null &&
    cmake --build "$dir" -j "$jobs" --target "$target"
}

# The plug-ins' editor windows open on a virtual display.
display=()
command -v xvfb-run >/dev/null && display=(xvfb-run -a)

# record_counts LOG: takes ctest's summary line ("N% tests passed, F tests failed out of T") from
# LOG; a run that ended without one counts as one failure. Skipped tests count as passed, or as
# failed under ND_FAIL_ON_SKIP=1.
record_counts() {
  local line total bad skipped
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of' "$1" | tail -n 1)
  if [ -z "$line" ]; then
    record 0 1 "no test summary"
    return
  fi
  total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
  bad=$(sed -E 's/.* ([0-9]+) tests failed.*/\1/' <<<"$line")
  skipped=$(grep -cE '\*\*\*Skipped' "$1")
  if [ "$fail_on_skip" = 1 ] && [ "$skipped" -gt 0 ]; then
    record $((total - bad - skipped)) $((bad + skipped)) "$skipped skipped"
  else
    record $((total - bad)) "$bad"
  fi
}

# The device tests play through a dummy JACK server (and ALSA routed to it).
run_ctest() {
  local dir=$1 log
  log=$(mktemp)
  "${display[@]}" scripts/with_jack.sh ctest --test-dir "$dir" --output-on-failure -j "$jobs" | tee "$log"
  record_counts "$log"
  rm -f "$log"
}

# The sanitizer builds run each test program whole: far fewer instrumented process starts.
# run_suites.sh counts skips itself (it sees ND_FAIL_ON_SKIP).
run_suites() {
  local dir=$1 log
  log=$(mktemp)
  "${display[@]}" scripts/with_jack.sh scripts/run_suites.sh "$dir" | tee "$log"
  record_counts "$log"
  rm -f "$log"
}

phase "setup"
scripts/setup.sh || record 0 1 "scripts/setup.sh failed"

phase "plain build"
if configure_and_build build --; then
  run_ctest build
else
  record 0 1 "build failed"
fi

phase "AddressSanitizer + UBSan"
# Line tables (-g1) are all a sanitizer report needs, and build faster than full debug data.
if configure_and_build build-asan -- -DND_SANITIZE=address -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DND_BUILD_BENCH=OFF; then
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS=suppressions="$PWD/scripts/lsan.supp" run_suites build-asan
else
  record 0 1 "build failed"
fi

phase "ThreadSanitizer (engine suites)"
if configure_and_build build-tsan -- -DND_SANITIZE=thread -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DND_BUILD_APP=OFF -DND_BUILD_BENCH=OFF \
  -DND_TEST_SUITES="${engine_suites// /;}"; then
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 run_suites build-tsan
else
  record 0 1 "build failed"
fi

phase "fuzz targets (${fuzz_seconds}s each)"
if configure_and_build build-fuzz nd_fuzz_targets -- -DND_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DND_BUILD_TESTS=OFF -DND_BUILD_APP=OFF -DND_BUILD_BENCH=OFF; then
  fuzz_passed=0
  fuzz_failed=0
  for target in build-fuzz/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus=$(mktemp -d)
    log=$(mktemp)
    seeds=fuzz/seeds/${name#fuzz_}
    [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
    echo "-- $name"
    if "$target" -max_total_time="$fuzz_seconds" -timeout=5 -rss_limit_mb=2048 \
      -print_final_stats=0 "$corpus" >"$log" 2>&1; then
      grep -E "^Done" "$log" || true
      fuzz_passed=$((fuzz_passed + 1))
    else
      tail -n 60 "$log"
      echo "$name found a fault"
      fuzz_failed=$((fuzz_failed + 1))
    fi
    rm -rf "$corpus" "$log"
  done
  record "$fuzz_passed" "$fuzz_failed"
else
  record 0 1 "build failed"
fi

phase "summary"
passed=0
failed=0
while IFS='|' read -r name phase_passed phase_failed why; do
  passed=$((passed + phase_passed))
  failed=$((failed + phase_failed))
  if [ "$phase_failed" -gt 0 ]; then
    echo "failing phase: $name: $phase_failed failed${why:+ ($why)}"
  fi
done <"$results"
echo "tests: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
