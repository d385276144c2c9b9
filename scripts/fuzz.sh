#!/usr/bin/env bash
# Builds the libFuzzer targets of the parsers with clang and runs each one for
# a short while on a scratch copy of its seed corpus.
#   QV_FUZZ_SECONDS  run time per target (default 30)
#   QV_FUZZ_DIR      build folder (default build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
QV_WITH_FUZZ=1 scripts/setup.sh
build_dir=${QV_FUZZ_DIR:-build-fuzz}
seconds=${QV_FUZZ_SECONDS:-30}
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQV_BUILD_FUZZ=ON -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF >/dev/null
targets=(asap2_fuzz:Platform/ASAP2Parser/fuzz/corpus dbc_fuzz:Platform/DBCParser/fuzz/corpus
         ifdata_fuzz:Platform/IFData/fuzz/corpus)
for entry in "${targets[@]}"; do
  cmake --build "$build_dir" --target "${entry%%:*}" -j "$(nproc)"
done
for entry in "${targets[@]}"; do
  target=${entry%%:*}
  scratch=$(mktemp -d)
  cp -r "${entry#*:}/." "$scratch/"
  echo "fuzz: $target for ${seconds}s"
  folder=$(dirname "${entry#*:}")
  dict=()
  for d in "$folder"/*.dict; do [[ -f "$d" ]] && dict=(-dict="$d"); done
  "$build_dir/bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=16384 "${dict[@]}" "$scratch" \
    >"$build_dir/$target.log" 2>&1 || { tail -n 60 "$build_dir/$target.log"; exit 1; }
  rm -rf "$scratch"
done
