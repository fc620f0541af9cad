#!/usr/bin/env bash
# flake8 (Debian's) over the Python of the tests, the Wine driver, the
# demo, the benchmark and the tools, with the settings in .flake8. Prints
# every finding (file:line) and exits 1 if there is any.
set -euo pipefail
cd "$(dirname "$0")/../.."
flake8 e2e winedriver demo bench tools tests
echo "check_python: no findings"
