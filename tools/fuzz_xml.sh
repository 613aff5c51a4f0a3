#!/usr/bin/env bash
# Builds the libFuzzer harness of the XML project file reader with clang-14
# in build-fuzz/ (as tools/fuzz.sh does), seeds it with a document the writer
# makes and runs it.
#   tools/fuzz_xml.sh [SECONDS]     run for SECONDS (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-fuzz
cmake -S . -B "$dir" -DQUOL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$dir" -j2 --target quol_xml_fuzz quol_model_seeds >/dev/null
mkdir -p "$dir/xml-corpus" "$dir/xml-seeds" "$dir/findings" "$dir/seeds"
"$dir/quol_model_seeds" "$dir/seeds"
cp "$dir/seeds/project.qpf" "$dir/xml-seeds/"
"$dir/quol_xml_fuzz" -max_total_time="${1:-60}" -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$dir/findings/xml-" "$dir/xml-corpus" "$dir/xml-seeds"
