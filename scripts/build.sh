#!/usr/bin/env bash
# Configures and builds the project.
#   QV_BUILD_DIR  build folder (default: build)
#   QV_SANITIZE   ON for an AddressSanitizer + UndefinedBehaviorSanitizer build
#   QV_BUILD_TYPE CMake build type (default: RelWithDebInfo)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${QV_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja \
  -DCMAKE_BUILD_TYPE="${QV_BUILD_TYPE:-RelWithDebInfo}" \
  -DQV_SANITIZE="${QV_SANITIZE:-OFF}" \
  -DQV_BUILD_FUZZ="${QV_BUILD_FUZZ:-OFF}" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
