#!/usr/bin/env bash
# Builds everything and runs every test: the native build (core and unit
# tests on the in-memory backend, with sanitizers, and the checks of the
# code), the cross build for 32-bit Windows (the same tests, the contract
# tests on the real platform and the end-to-end scenarios, all under Wine),
# and the fuzz target for a bounded time.
#
# Two lines of work share the cores. The program and what the scenarios
# drive are built first; the end-to-end scenarios, which take longest and
# mostly wait for Wine and the windows, then run in the background, one more
# at a time than there are cores (TOLMARIN_WINE_JOBS). Beside them, at a
# lower priority, the rest of the Windows build and its other tests under
# Wine, then the native and fuzz builds and their tests, so that the
# waiting of the one fills with the work of the other and the scenarios
# keep their pace. The output of the tests under Wine is kept in
# build/win32/scenarios.log and build/win32/test-command.log and shown when
# they end. Every phase's time is printed at the end; the exit code is not
# 0 when anything failed.
set -euo pipefail
cd "$(dirname "$0")/.."

started=$(date +%s)
times=()
# phase <name> <command...>: runs the command, notes how long it took, and
# returns its status.
phase() {
  local name=$1 from status=0
  shift
  from=$(date +%s)
  "$@" || status=$?
  times+=("$name: $(($(date +%s) - from)) s (from $((from - started)) s)")
  return "$status"
}

echo "== packages"
phase packages bash scripts/install-deps.sh

jobs=${TOLMARIN_JOBS:-2}
export TOLMARIN_JOBS=$jobs
wine_jobs=${TOLMARIN_WINE_JOBS:-$((jobs + 1))}
presets=(native win32)
if grep -q '"name": "fuzz"' CMakePresets.json; then
  presets+=(fuzz)
fi

echo "== configure: ${presets[*]}"
configure_all() {
  for preset in "${presets[@]}"; do
    cmake --preset "$preset"
  done
}
phase configure configure_all

# in_background <name> <log> <command...>: runs the command in the
# background, its output to the log and its time to the log's .time file.
in_background() {
  local name=$1 log=$2
  shift 2
  (
    from=$(date +%s)
    status=0
    "$@" >"$log" 2>&1 || status=$?
    echo "$name: $(($(date +%s) - from)) s (from $((from - started)) s)" >"$log.time"
    exit "$status"
  ) &
}

# The scenarios take longest and need only the program and what drives it:
# they start as soon as those are built, and the rest of the build follows.
failed=()
echo "== win32: build the program and what the scenarios drive"
phase "win32 build (program)" cmake --build --preset win32 --target tolmarin winhelper marker fltsim95 -j "$jobs"

echo "== win32: the scenarios, in the background (build/win32/scenarios.log)"
scenario_log=build/win32/scenarios.log
in_background "Wine scenarios" "$scenario_log" ctest --preset win32 -L e2e -j "$wine_jobs"
scenarios=$!

echo "== win32: build the rest"
wine_log=build/win32/test-command.log
wine_tests=
if phase "win32 build (rest)" nice -n 10 cmake --build --preset win32 -j "$jobs"; then
  echo "== win32: the other tests, in the background (build/win32/test-command.log)"
  in_background "Wine tests (not scenarios)" "$wine_log" nice -n 10 ctest --preset win32 -LE e2e -j "$jobs"
  wine_tests=$!
else
  failed+=("win32 build")
fi

# The native and fuzz lines, beside the tests under Wine, at a lower
# priority; a failure here still waits for the tests under Wine to end.
echo "== native: build"
native_built=
phase "native build" nice -n 10 cmake --build --preset native -j "$jobs" && native_built=1 ||
  failed+=("native build")
# The fuzz test tries a fixed number of inputs, whatever else runs: it runs
# beside the native tests and fills the cores their longest sweeps leave.
fuzz_tests=
fuzz_log=build/fuzz/test-command.log
if [[ " ${presets[*]} " == *" fuzz "* ]]; then
  echo "== fuzz: build"
  if phase "fuzz build" nice -n 10 cmake --build --preset fuzz -j "$jobs"; then
    echo "== fuzz: tests, in the background ($fuzz_log)"
    in_background "fuzz tests" "$fuzz_log" nice -n 10 ctest --preset fuzz -j "$jobs"
    fuzz_tests=$!
  else
    failed+=("fuzz build")
  fi
fi
if [ -n "$native_built" ]; then
  echo "== native: tests"
  phase "native tests" nice -n 10 ctest --preset native -j "$jobs" || failed+=("native tests")
fi
if [ -n "$fuzz_tests" ]; then
  wait "$fuzz_tests" || failed+=("fuzz tests")
  cat "$fuzz_log"
  times+=("$(cat "$fuzz_log.time")")
fi

echo "== win32: tests (waiting for them to end)"
if [ -n "$wine_tests" ]; then
  wait "$wine_tests" || failed+=("win32 tests")
  cat "$wine_log"
  times+=("$(cat "$wine_log.time")")
fi
wait "$scenarios" || failed+=("win32 scenarios")
cat "$scenario_log"
times+=("$(cat "$scenario_log.time")")

echo "== times"
for line in "${times[@]}"; do
  echo "  $line"
done
echo "  all: $(($(date +%s) - started)) s"
if [ "${#failed[@]}" -gt 0 ]; then
  printf -v list '%s, ' "${failed[@]}"
  echo "== failed: ${list%, }"
  exit 1
fi
echo "== all passed"
