#!/bin/sh
# duello-cli-mpi sweep over three MPI ranks, and started alone, writes the same bytes as one
# duello-cli process: the summary in each format and the records as CSV and JSON lines, with a block
# boundary inside the sweep and noise.
# Usage: sweep_mpi_test.sh MPIEXEC DUELLO-CLI DUELLO-CLI-MPI DEFINITION-FILE
set -e
mpiexec=$1
cli=$2
cli_mpi=$3
def=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
select="tit for tat,random:50,always defect,grudger:150,win-stay lose-shift,gradual"
for format in text json csv; do
    for records in csv jsonl; do
        set -- sweep --def "$def" --select "$select" --length 50 --seeds -3..700 --noise 0,0.05,0.2 \
            --format "$format" --quiet
        "$cli" "$@" --jobs 3 --records "$work/one.$records" > "$work/one.out"
        "$mpiexec" --oversubscribe --allow-run-as-root -np 3 "$cli_mpi" "$@" --jobs 2 \
            --records "$work/three.$records" > "$work/three.out"
        "$cli_mpi" "$@" --jobs 2 --records "$work/alone.$records" > "$work/alone.out"
        cmp "$work/one.out" "$work/three.out"
        cmp "$work/one.$records" "$work/three.$records"
        cmp "$work/one.out" "$work/alone.out"
        cmp "$work/one.$records" "$work/alone.$records"
        test -s "$work/one.$records"
    done
done
# A refusal is reported once, by rank 0, with the exit code of one process.
status=0
"$mpiexec" --oversubscribe --allow-run-as-root -np 3 "$cli_mpi" sweep --def "$def" --select "nobody" \
    --seeds 1..3 --noise 0 > "$work/out" 2> "$work/err" || status=$?
test "$status" -eq 1
test "$(grep -c 'Strategie nobody not found!' "$work/err")" -eq 1
echo "three ranks wrote the bytes of one process"
