#!/usr/bin/env bash
# Builds the libFuzzer harnesses of the project and workspace readers and of
# the data file reader with clang-14 (address and undefined-behaviour
# sanitizers) in build-fuzz/, seeds them (files the writer makes; the data
# files of tests/fuzz/datafile_corpus and tests/data) and runs each.
#   tools/fuzz.sh [SECONDS]        run each for SECONDS (default 60)
#   tools/fuzz.sh runs N           run N executions of each
# Findings are written to build-fuzz/findings/; the exit status is non-zero
# when the fuzzer found a fault.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-fuzz
cmake -S . -B "$dir" -DQUOL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$dir" -j2 --target quol_model_fuzz quol_model_seeds quol_datafile_fuzz >/dev/null
mkdir -p "$dir/corpus" "$dir/seeds" "$dir/findings" "$dir/data-corpus"
"$dir/quol_model_seeds" "$dir/seeds"
if [ "${1:-}" = runs ]; then
    limit=(-runs="$2")
else
    limit=(-max_total_time="${1:-60}")
fi
"$dir/quol_model_fuzz" "${limit[@]}" -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$dir/findings/" "$dir/corpus" "$dir/seeds"
"$dir/quol_datafile_fuzz" "${limit[@]}" -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$dir/findings/" "$dir/data-corpus" tests/fuzz/datafile_corpus \
    tests/data/integrated tests/data/sio2_glass
