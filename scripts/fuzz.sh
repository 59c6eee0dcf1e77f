#!/usr/bin/env bash
# Builds the libFuzzer target with clang (ASan + UBSan) into build-fuzz/ and
# runs it for the given number of seconds (default 60) on the seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
args=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1"
      -DCMAKE_CXX_COMPILER=clang++ -DOMB_SANITIZE=ON -DOMB_FUZZ=ON
      -DOMB_BUILD_BENCHMARKS=OFF)
if command -v ccache >/dev/null 2>&1; then
  args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi
cmake -S . -B build-fuzz -G Ninja "${args[@]}" >/dev/null
cmake --build build-fuzz --target fuzz_object_text
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp tests/fuzz/corpus/* "$work/"
export ASAN_OPTIONS="detect_leaks=1" LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp:print_suppressions=0"
build-fuzz/bin/fuzz_object_text -max_total_time="$seconds" -max_len=65536 -timeout=10 \
  -artifact_prefix="$work/" "$work" 2>&1 | tail -n 5
