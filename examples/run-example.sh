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

results="corrected.dat qsq.dat sq.dat qsq_bent.dat Gr.dat gr.dat"
for f in $results; do rm -f "$out/$f"; done
# The settings file names the example's files relative to its own folder.
report=$("$batch" --settings "$here/sio2/settings" -o "$out")

describe() {
    case $1 in
        corrected.dat) echo "corrected intensity on the Q grid" ;;
        qsq.dat) echo "Q[S(Q)-1]" ;;
        sq.dat) echo "S(Q)" ;;
        qsq_bent.dat) echo "Q[S(Q)-1] after the bending correction" ;;
        Gr.dat) echo "G(r)" ;;
        gr.dat) echo "g(r)" ;;
    esac
}
echo "The results of the SiO2 glass example are in $out:"
for f in $results; do
    [ -f "$out/$f" ] && printf '  %-14s %s\n' "$f" "$(describe "$f")"
done
echo "$report" | sed -n \
    -e 's/^normalisation constant: \(.*\)$/Normalisation constant: \1 (the data were made with 0.025)/p' \
    -e 's/^slope density: \(.*\)$/Slope density: \1 (the structure model: 0.0662 atoms\/Å^3)/p'
