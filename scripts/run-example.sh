#!/usr/bin/env bash
# Sets up, builds and runs the main job of the host program: imports the
# example A2L file into the default dictionary file (datadict.qvdd in the
# current folder, created when missing) and prints the messages and the
# summary of the import. An existing dictionary keeps what it holds; a
# repeated run adds the example again under a numbered name.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
build_dir=${QV_BUILD_DIR:-build}
"$build_dir/bin/qvdd" import examples/engine.a2l
