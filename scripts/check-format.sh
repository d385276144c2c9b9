#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "check-format: clang-format missing"; exit 1; }
git ls-files -z '*.cc' '*.h' | xargs -0 clang-format --dry-run --Werror
