#!/usr/bin/env bash
# Builds QUOL and runs every test. ./test.sh --sanitize builds and tests with
# AddressSanitizer and UndefinedBehaviorSanitizer in a separate build folder,
# then runs the fuzzer of every reader of outside files for 60 s each
# (tools/fuzz.sh).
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
# The sanitized run also fuzzes the readers of project, workspace, XML, data
# and settings files for 60 s each.
if [ "${1:-}" = "--sanitize" ]; then
    tools/fuzz.sh 60
fi
