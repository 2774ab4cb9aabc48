#!/usr/bin/env bash
# Builds everything and runs every test: the plain build, the same tests under AddressSanitizer
# and UBSan, the engine tests under ThreadSanitizer, then each fuzz target for a short fixed time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc)
# Lets ccache reuse objects built with the test suites' precompiled header.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
fuzz_seconds=${ND_FUZZ_SECONDS:-20}
# Suites whose code runs on the audio, disk or writer threads; these also run under ThreadSanitizer.
engine_suites="engine devices nodes soundfiles granular bridge/device bridge platform/ipc"
summary=$(mktemp)
phase_start=$SECONDS
# Prints how long the previous phase took, so the CI time budget can be watched.
phase() {
  echo "== $1 (previous phase took $((SECONDS - phase_start)) s)"
  phase_start=$SECONDS
}
trap 'rm -f "$summary"' EXIT

# configure_and_build DIR [TARGET] -- CMAKE_OPTIONS...
configure_and_build() {
  local dir=$1 target=all
  shift
  if [ "$1" != "--" ]; then
    target=$1
    shift
  fi
  shift
  cmake -S . -B "$dir" -G Ninja -Wno-dev -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" --target "$target"
}

# The plug-ins' editor windows open on a virtual display.
display=()
command -v xvfb-run >/dev/null && display=(xvfb-run -a)

# The device tests play through a dummy JACK server (and ALSA routed to it).
run_ctest() {
  local dir=$1 log
  log=$(mktemp)
  "${display[@]}" scripts/with_jack.sh ctest --test-dir "$dir" --output-on-failure -j "$jobs" | tee "$log"
  grep -E 'tests passed, [0-9]+ tests failed out of' "$log" >>"$summary" || true
  rm -f "$log"
}

# The sanitizer builds run each test program whole: far fewer instrumented process starts.
run_suites() {
  local dir=$1 log
  log=$(mktemp)
  "${display[@]}" scripts/with_jack.sh scripts/run_suites.sh "$dir" | tee "$log"
  grep -E 'tests passed, [0-9]+ tests failed out of' "$log" | tail -n 1 >>"$summary" || true
  rm -f "$log"
}

phase "plain build"
configure_and_build build --
run_ctest build

phase "AddressSanitizer + UBSan"
# Line tables (-g1) are all a sanitizer report needs, and build faster than full debug data.
configure_and_build build-asan -- -DND_SANITIZE=address -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DND_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 run_suites build-asan

phase "ThreadSanitizer (engine suites)"
configure_and_build build-tsan -- -DND_SANITIZE=thread -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DND_BUILD_APP=OFF -DND_BUILD_BENCH=OFF \
  -DND_TEST_SUITES="${engine_suites// /;}"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 run_suites build-tsan

phase "fuzz targets (${fuzz_seconds}s each)"
configure_and_build build-fuzz nd_fuzz_targets -- -DND_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DND_BUILD_TESTS=OFF -DND_BUILD_APP=OFF -DND_BUILD_BENCH=OFF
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

phase "summary"
passed=0
failed=0
while read -r line; do
  total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
  bad=$(sed -E 's/.* ([0-9]+) tests failed.*/\1/' <<<"$line")
  passed=$((passed + total - bad))
  failed=$((failed + bad))
done <"$summary"
echo "tests: $((passed + fuzz_passed)) passed, $((failed + fuzz_failed)) failed"
[ "$failed" -eq 0 ] && [ "$fuzz_failed" -eq 0 ]
