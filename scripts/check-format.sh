#!/usr/bin/env bash
# Fails when a C++ file of the project differs from what the checked-in .clang-format makes
# of it. Run from anywhere; prints the files to reformat with clang-format -i.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${files[@]}"
echo "Format: ${#files[@]} files as .clang-format has them"
