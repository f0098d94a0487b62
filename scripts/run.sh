#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it on the bundled sample model.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKT_BUILD_TESTS=OFF
cmake --build build
exec ./build/kovan-tavi "$PWD/examples/Models/Falke/Falke.xml" "$@"
