#!/usr/bin/env bash
# Builds everything and runs every test: the native build (core and unit
# tests on the in-memory backend, with sanitizers, and the checks of the
# code), the cross build for 32-bit Windows (the same tests, the contract
# tests on the real platform and the end-to-end scenarios, all under Wine),
# and the fuzz target for a bounded time.
#
# Two lines of work share the cores. The Windows build comes first; its
# tests, which mostly wait for Wine and the windows, then run in the
# background, one more at a time than there are cores (TOLMARIN_WINE_JOBS),
# while the native and fuzz builds and their tests run beside them at a
# lower priority, so that the waiting of the one fills with the work of the
# other and the scenarios keep their pace. The output of the tests under
# Wine is kept in build/win32/test-command.log and shown when they end.
# Every phase's time is printed at the end; the exit code is not 0 when
# anything failed.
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

echo "== win32: build"
phase "win32 build" cmake --build --preset win32 -j "$jobs"

echo "== win32: tests, in the background (build/win32/test-command.log)"
wine_log=build/win32/test-command.log
wine_times=build/win32/test-command.time
(
  from=$(date +%s)
  status=0
  ctest --preset win32 -j "$wine_jobs" >"$wine_log" 2>&1 || status=$?
  echo "Wine tests: $(($(date +%s) - from)) s (from $((from - started)) s)" >"$wine_times"
  exit "$status"
) &
wine_tests=$!

# The native and fuzz lines, beside the tests under Wine, at a lower
# priority; a failure here still waits for the tests under Wine to end.
failed=()
echo "== native: build"
if phase "native build" nice -n 10 cmake --build --preset native -j "$jobs"; then
  echo "== native: tests"
  phase "native tests" nice -n 10 ctest --preset native -j "$jobs" || failed+=("native tests")
else
  failed+=("native build")
fi
if [[ " ${presets[*]} " == *" fuzz "* ]]; then
  echo "== fuzz: build"
  if phase "fuzz build" nice -n 10 cmake --build --preset fuzz -j "$jobs"; then
    # At the normal priority: the fuzzer runs for a fixed time, and should
    # get as many runs into it as when it ran alone.
    echo "== fuzz: tests"
    phase "fuzz tests" ctest --preset fuzz -j "$jobs" || failed+=("fuzz tests")
  else
    failed+=("fuzz build")
  fi
fi

echo "== win32: tests (waiting for them to end)"
wait "$wine_tests" || failed+=("win32 tests")
cat "$wine_log"
times+=("$(cat "$wine_times")")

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
