#!/usr/bin/env bash
# Formats every C++ file with the repository's .clang-format, or with --check
# fails when any file differs from it.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(-i)
[ "${1:-}" = "--check" ] && mode=(--dry-run --Werror)
git ls-files -z '*.cpp' '*.h' | xargs -0 -r clang-format "${mode[@]}"
