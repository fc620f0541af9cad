#!/usr/bin/env bash
# Every C++ file of the repository is laid out as .clang-format says.
# Prints each place that is not (file:line) and exits 1; with --fix,
# formats the files in place instead.
set -euo pipefail
cd "$(dirname "$0")/../.."
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${sources[@]}"
  exit 0
fi
clang-format --dry-run --Werror "${sources[@]}"
echo "check_format: ${#sources[@]} files laid out as .clang-format says"
