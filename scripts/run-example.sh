#!/usr/bin/env bash
# Sets up, builds and runs the main job of the host program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
"${QV_BUILD_DIR:-build}/bin/qvdd" --version
