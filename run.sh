#!/usr/bin/env bash
# Builds QUOL and runs the bundled example through the whole analysis chain.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
quol_install_deps
quol_build build
exec examples/run-example.sh build
