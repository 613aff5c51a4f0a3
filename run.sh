#!/usr/bin/env bash
# Builds QUOL and starts the desktop program. Without a display it says so and
# runs the bundled example through the whole analysis chain instead, when the
# example is there.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
quol_install_deps
quol_build build
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec build/quol "$@"
fi
echo "run.sh: no display (DISPLAY is not set): the desktop program cannot start." >&2
if [ -x examples/run-example.sh ]; then
    echo "run.sh: running the bundled example instead." >&2
    exec examples/run-example.sh build
fi
echo "run.sh: start it on a display with build/quol, or under xvfb-run." >&2
exit 1
