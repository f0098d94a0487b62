#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests (no display needed).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build build-test
(cd build-test && ctest --output-on-failure -j2)
