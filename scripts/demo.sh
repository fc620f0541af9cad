#!/usr/bin/env bash
# Builds tolmarin.exe and runs it on the demo package (demo/run_demo.py).
#
# With a display (DISPLAY set and answering) the program opens there and
# stays until you close it; without one, a short tour plays on a private
# display and leaves one screenshot a step in build/demo/tour. The build
# goes to build/win32 and its output to build/demo/build.log; the package,
# the demo simulator and the one Wine prefix (made on the first run, then
# reused) go to build/demo. Options are run_demo.py's (--tour plays the tour
# even with a display); TOLMARIN_DISPLAYS sets the private display range.
set -euo pipefail

root=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
mkdir -p build/demo
log=build/demo/build.log

echo "demo: installing what is missing and building tolmarin.exe (output in $log)"
# Each step's failure is returned by hand: "set -e" does not apply in an "if".
build() {
  if [ "$(id -u)" -eq 0 ]; then
    scripts/install-deps.sh || return 1
  elif command -v sudo >/dev/null 2>&1; then
    sudo scripts/install-deps.sh || return 1
  else
    echo "demo: installing the packages needs root; run as root or install sudo"
    return 1
  fi
  cmake --preset win32 || return 1
  # Only what the demo runs: a test that does not build yet must not stop it.
  cmake --build --preset win32 -j 2 --target tolmarin winhelper fltsim95
}
if ! build >"$log" 2>&1 </dev/null; then
  echo "demo: the build failed; the end of $log:" >&2
  tail -n 20 "$log" >&2
  exit 1
fi

exec python3 demo/run_demo.py --build-dir build/win32 --out build/demo "$@"
