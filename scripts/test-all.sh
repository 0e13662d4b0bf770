#!/usr/bin/env bash
# The whole test run: the normal build and its tests, the same tests once more
# under AddressSanitizer and UndefinedBehaviorSanitizer, and a short smoke run
# of every fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

echo "== Formatting =="
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

echo "== Build and test =="
# The benchmarks are built with the rest, so that they keep compiling; they are not run.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONDREL_BENCH=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== Build and test under AddressSanitizer and UndefinedBehaviorSanitizer =="
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSONDREL_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"

if command -v clang++ >/dev/null 2>&1; then
    echo "== Fuzz smoke run =="
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DSONDREL_GUI=OFF -DSONDREL_TESTS=OFF -DSONDREL_FUZZ=ON >/dev/null
    cmake --build build-fuzz -j "$jobs"
    for fuzzer in build-fuzz/fuzz/fuzz_*; do
        [ -x "$fuzzer" ] || continue
        corpus="build-fuzz/corpus/$(basename "$fuzzer")"
        mkdir -p "$corpus"
        # A fuzzer without seeds of its own reads every format, so it starts from all of them.
        seeds="fuzz/seeds/$(basename "$fuzzer")"
        [ -d "$seeds" ] || seeds=$(find fuzz/seeds -mindepth 1 -maxdepth 1 -type d | sort)
        echo "-- $(basename "$fuzzer")"
        "$fuzzer" -max_total_time=15 -max_len=70000 -rss_limit_mb=1024 "$corpus" $seeds 2>&1 | tail -n 2
    done
fi
