#!/usr/bin/env bash
# Sets up, builds and runs the main job of the host program: imports the
# example A2L file into a fresh dictionary and prints the messages and the
# summary of the import.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
build_dir=${QV_BUILD_DIR:-build}
dictionary="$build_dir/example.qvdd"
rm -f "$dictionary"
"$build_dir/bin/qvdd" import examples/engine.a2l --dd "$dictionary"
