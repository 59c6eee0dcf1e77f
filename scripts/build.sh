#!/usr/bin/env bash
# Configures and builds into build/ (RelWithDebInfo), or with --asan an
# AddressSanitizer + UndefinedBehaviorSanitizer tree into build-asan/.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build
args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
for a in "$@"; do
  case "$a" in
    --asan) dir=build-asan
            args=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DOMB_SANITIZE=ON -DOMB_BUILD_BENCHMARKS=OFF) ;;
    *) echo "build.sh: unknown option $a" >&2; exit 2 ;;
  esac
done

if command -v ccache >/dev/null 2>&1; then
  args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # clones in other folders share the cache
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi

cmake -S . -B "$dir" -G Ninja "${args[@]}" >/dev/null
cmake --build "$dir"
