#!/usr/bin/env bash
# A series on a real one-node Slurm cluster, started here: the munge and
# Slurm daemons run from a scratch folder with their own key, ports and
# configuration, an `sbatch --array=0-3` job runs quol-batch --shard slurm,
# and quol-batch --merge must give files byte-identical to a one-machine run.
# Needs root (the daemons) and Debian's slurm-wlm and munge. A cluster that
# cannot start fails the test with the reason; it never skips.
# Usage: slurm_test.sh QUOL_BATCH SOURCE_DIR
set -uo pipefail
batch=$(readlink -f "$1")
source_dir=$(readlink -f "$2")

fail() { echo "FAIL: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || fail "the test cluster needs root to start its daemons"
for tool in munged mungekey slurmctld slurmd sbatch sinfo scontrol; do
    command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] ||
        fail "$tool is missing: install slurm-wlm and munge (tools/deps.sh)"
done
export PATH="$PATH:/usr/sbin"

work=$(mktemp -d /tmp/quol_slurm.XXXXXX)
chmod 755 "$work"
pids=()
stop() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap stop EXIT
# A test stopped from outside (ctest's timeout) stops the daemons too.
trap 'exit 1' TERM INT

# The logs of the daemons, when something went wrong.
logs() {
    for f in "$work"/*.log; do [ -f "$f" ] && { echo "--- $f"; tail -n 20 "$f"; }; done >&2
}

# Waits up to $1 tenths of a second for the command that follows to succeed.
wait_for() {
    local tenths=$1; shift
    for _ in $(seq "$tenths"); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
    return 1
}

# Munge, with a key of its own and its socket in the scratch folder.
mkdir -p "$work/munge"
chmod 700 "$work/munge"
mungekey --create --keyfile="$work/munge/munge.key" >/dev/null 2>&1 ||
    dd if=/dev/urandom of="$work/munge/munge.key" bs=1024 count=1 status=none ||
    fail "cannot create a munge key"
chmod 600 "$work/munge/munge.key"
munged --force --key-file="$work/munge/munge.key" --socket="$work/munge/socket" \
    --pid-file="$work/munge/munged.pid" --log-file="$work/munge.log" \
    --seed-file="$work/munge/seed" ||
    { logs; fail "munged does not start"; }
wait_for 50 test -s "$work/munge/munged.pid" || { logs; fail "munged wrote no pid file"; }
pids+=("$(cat "$work/munge/munged.pid")")

# A one-node cluster on this host, on ports of its own so that it meets no
# other Slurm on the machine.
host=$(hostname -s)
port=$((20000 + $$ % 20000))
mkdir -p "$work/state" "$work/spool"
export SLURM_CONF="$work/slurm.conf"
cat > "$SLURM_CONF" <<CONF
ClusterName=quoltest
SlurmctldHost=$host
SlurmctldPort=$port
SlurmdPort=$((port + 1))
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$work/munge/socket
SlurmUser=root
SlurmdUser=root
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SwitchType=switch/none
MpiDefault=none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
JobCompType=jobcomp/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SlurmctldTimeout=30
SlurmdTimeout=30
InactiveLimit=0
MinJobAge=300
NodeName=$host CPUs=2 RealMemory=200 State=UNKNOWN
PartitionName=quoltest Nodes=$host Default=YES MaxTime=10 State=UP
CONF
slurmctld -i -f "$SLURM_CONF" || { logs; fail "slurmctld does not start"; }
wait_for 100 test -s "$work/slurmctld.pid" || { logs; fail "slurmctld wrote no pid file"; }
pids+=("$(cat "$work/slurmctld.pid")")
slurmd -f "$SLURM_CONF" || { logs; fail "slurmd does not start"; }
wait_for 100 test -s "$work/slurmd.pid" || { logs; fail "slurmd wrote no pid file"; }
pids+=("$(cat "$work/slurmd.pid")")
idle() { sinfo -h -N -o %t | grep -q '^idle'; }
wait_for 300 idle || { sinfo -N >&2; logs; fail "the node does not become idle"; }

# Eight patterns made from the example's, each with counts moved in a
# pattern of its own.
mkdir -p "$work/data"
cp "$source_dir/examples/sio2/background.dat" "$work/data/"
for i in 1 2 3 4 5 6 7 8; do
    awk -v s="$i" '/^[#!]/ {print; next} NF >= 2 {printf "%s %.10g\n", $1, $2 * (1 + 0.01 * sin(1.7 * NR * s)); next} {print}' \
        "$source_dir/examples/sio2/raw.dat" > "$work/data/p$i.dat"
done
inputs=("$work"/data/p?.dat)
settings=(--settings "$source_dir/examples/sio2/settings" --background "$work/data/background.dat" --jobs 1)

"$batch" "${settings[@]}" -o "$work/one" "${inputs[@]}" >/dev/null 2>"$work/one.err" ||
    { cat "$work/one.err" >&2; fail "the one-machine run failed"; }

# The array: four tasks, each a quarter of the series, into one folder.
cat > "$work/job.sh" <<JOB
#!/bin/sh
exec "$batch" ${settings[*]} --shard slurm -o "$work/sharded" ${inputs[*]}
JOB
chmod +x "$work/job.sh"
mkdir -p "$work/sharded"
timeout 80 sbatch --wait --array=0-3 --output="$work/task-%a.out" --chdir="$work" "$work/job.sh" \
    > "$work/sbatch.out" 2>&1 ||
    { cat "$work/sbatch.out" "$work"/task-*.out >&2; squeue >&2; logs
      fail "the array job failed or did not end within 80 s"; }
for k in 0 1 2 3; do
    [ -f "$work/sharded/summary.$k-of-4.tsv" ] ||
        { cat "$work"/task-*.out >&2; fail "task $k wrote no summary.$k-of-4.tsv"; }
done

"$batch" --merge "$work/sharded" > "$work/merge.out" 2>&1 ||
    { cat "$work/merge.out" >&2; fail "the merge failed"; }
rm "$work"/sharded/summary.?-of-4.tsv
diff -r "$work/one" "$work/sharded" >&2 || fail "the merged files differ from the one-machine run"
echo "ok: 4 array tasks and the merge equal the one-machine run ($(ls "$work/one" | wc -l) entries)"
