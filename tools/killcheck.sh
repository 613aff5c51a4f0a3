#!/usr/bin/env bash
# The long kill-and-check loops: TRIALS (default 100) kill -9 at random
# moments during quol-batch series that overwrite a complete earlier run, and
# as many during the desktop program's project saves; each kill is followed
# by a check that every output is whole and that no temporary file stays.
#   tools/killcheck.sh [TRIALS] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${2:-build}
cmake --build "$dir" -j2 --target quol_killcheck_tests >/dev/null
QUOL_KILL_TRIALS=${1:-100} xvfb-run -a "$dir/quol_killcheck_tests"
