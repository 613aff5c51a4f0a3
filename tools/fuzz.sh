#!/usr/bin/env bash
# Builds the libFuzzer harnesses of every reader of outside files with
# clang-14 (address and undefined-behaviour sanitizers) in build-fuzz/: the
# project and workspace files, the XML project file, the data files and
# quol-batch's settings files. Seeds them (files the writers make; the data
# files of tests/fuzz/datafile_corpus and tests/data; the example's settings)
# and runs each.
#   tools/fuzz.sh [SECONDS]        run each for SECONDS (default 60)
#   tools/fuzz.sh runs N           run N executions of each
# Findings are written to build-fuzz/findings/; the exit status is non-zero
# when the fuzzer found a fault.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-fuzz
cmake -S . -B "$dir" -DQUOL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$dir" -j2 --target quol_model_fuzz quol_model_seeds quol_xml_fuzz \
      quol_datafile_fuzz quol_settings_fuzz >/dev/null
mkdir -p "$dir/corpus" "$dir/seeds" "$dir/findings" "$dir/data-corpus" "$dir/xml-corpus" \
         "$dir/settings-corpus" "$dir/settings-seeds"
"$dir/quol_model_seeds" "$dir/seeds"
cp examples/sio2/settings "$dir/settings-seeds/"
if [ "${1:-}" = runs ]; then
    limit=(-runs="$2")
else
    limit=(-max_total_time="${1:-60}")
fi
"$dir/quol_model_fuzz" "${limit[@]}" -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$dir/findings/" "$dir/corpus" "$dir/seeds"
"$dir/quol_xml_fuzz" "${limit[@]}" -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$dir/findings/" "$dir/xml-corpus" "$dir/seeds"
"$dir/quol_datafile_fuzz" "${limit[@]}" -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$dir/findings/" "$dir/data-corpus" tests/fuzz/datafile_corpus \
    tests/data/integrated tests/data/sio2_glass
"$dir/quol_settings_fuzz" "${limit[@]}" -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$dir/findings/" "$dir/settings-corpus" "$dir/settings-seeds"
