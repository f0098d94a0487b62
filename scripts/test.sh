#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests (no display needed), then
# builds and runs the same tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then cross-builds the core and the console program for Windows and runs their tests under
# wine64.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build build-test
(cd build-test && ctest --output-on-failure -j2)
# The checks of .clang-tidy on the program's own sources; every finding fails the run.
run-clang-tidy -p build-test -quiet -j2 "$PWD/src/.*\.cpp$"

# Sanitizer run (preset dev-asan, build-asan/). Any report fails the run: UBSan halts on its
# first finding, LeakSanitizer reports leaks except those of the third-party libraries listed
# in tests/sanitizer/lsan.supp. The options are set before building as well, because the test
# discovery runs the test programs during the build.
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
cmake --preset dev-asan
cmake --build build-asan -j2
(cd build-asan && ctest --output-on-failure -j2)

# Windows leg (preset windows-cli, build-windows/): core_tests.exe, the Windows file store's
# tests and the console program kovan-tavi-cli.exe, cross-built with mingw-w64 and run under
# wine64. The wine prefix is made inside the build folder on the first run.
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
cmake --preset windows-cli
cmake --build build-windows -j2
(cd build-windows && ctest --output-on-failure -j2)
