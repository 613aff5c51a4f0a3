#!/usr/bin/env bash
# Builds QUOL and runs every test. ./test.sh --sanitize builds and tests with
# AddressSanitizer and UndefinedBehaviorSanitizer in a separate build folder,
# then runs the file readers' fuzzer for 60 s (tools/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
quol_install_deps

dir=build
opts=()
if [ "${1:-}" = "--sanitize" ]; then
    dir=build-sanitize
    opts=(-DQUOL_SANITIZE=ON)
    export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
fi
quol_build "$dir" "${opts[@]}"
ctest --test-dir "$dir" --output-on-failure -j2
# The sanitized run also fuzzes the project and workspace readers for 60 s.
if [ "${1:-}" = "--sanitize" ]; then
    tools/fuzz.sh 60
fi
