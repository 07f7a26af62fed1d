#!/usr/bin/env bash
# Builds everything and runs every test twice: a normal build with g++ in build/,
# then a clang++ build with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitize/, where any sanitizer report fails the run. Last, the C++ lines
# changed since the layout rules arrived must be laid out as .clang-format says.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/tools/install-deps.sh"
jobs=$(nproc)
# Every test runs in the C locale; the tests of UTF-8 text set their own.
unset LC_ALL LC_CTYPE
export LANG=C

run_build() { # directory, then cmake options
    local dir=$1
    shift
    cmake -S "$here" -B "$dir" -G Ninja -DMIRO_WERROR=ON "$@" > /dev/null
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

run_build "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_build "$here/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DMIRO_SANITIZE=ON -DMIRO_FUZZ_SECONDS=15
"$here/tools/check-format.sh"
