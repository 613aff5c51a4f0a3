#!/usr/bin/env bash
# Runs quol-batch on the bundled SiO2 glass example.
# Usage: examples/run-example.sh BUILD_DIR [OUT_DIR]   (OUT_DIR default: out/example)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
[ $# -ge 1 ] || { echo "Usage: $0 BUILD_DIR [OUT_DIR]" >&2; exit 2; }
batch="$(cd "$1" && pwd)/quol-batch"
out=${2:-$root/out/example}
mkdir -p "$out"
out=$(cd "$out" && pwd)

# The settings file holds one option (and its value) per line; '#' starts a comment.
set -f
opts=($(sed -e 's/#.*//' "$here/sio2/settings"))
set +f

cd "$here/sio2"
echo "Running: quol-batch ${opts[*]} -o $out"
report=$("$batch" "${opts[@]}" -o "$out")
echo "$report"
echo
echo "The results of the SiO2 glass example are in $out:"
echo "  corrected.dat  corrected intensity on the Q grid"
echo "  qsq.dat, sq.dat  Q[S(Q)-1] and S(Q)"
echo "  qsq_bent.dat   Q[S(Q)-1] after the bending correction"
echo "  Gr.dat, gr.dat   G(r) and g(r)"
echo "$report" | sed -n -e 's/^normalisation constant: /Normalisation constant: /p' \
    -e 's/^slope density: \(.*\)$/Slope density: \1 (the model behind the data: 0.0662 atoms\/Å^3)/p'
