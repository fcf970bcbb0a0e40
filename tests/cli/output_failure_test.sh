#!/bin/sh
# The duello-cli program itself, its standard output a full device or closed: exit 1 and the message
# naming standard output, for a command writing a few bytes and for one writing more than its buffer.
# Usage: output_failure_test.sh DUELLO-CLI DEFINITION-FILE
cli=$1
def=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
check() {
    expected=$1
    shift
    status=0
    "$@" 2> "$work/err" || status=$?
    test "$status" -eq 1 || { echo "exit $status from: $*"; exit 1; }
    grep -qx "duello-cli: standard output could not be written: $expected" "$work/err" ||
        { echo "no message from: $*"; cat "$work/err"; exit 1; }
}
check "No space left on device" sh -c '"$0" --version > /dev/full' "$cli"
check "No space left on device" sh -c '"$0" tournament --def "$1" --seed 1 --format json > /dev/full' "$cli" "$def"
check "No space left on device" sh -c '"$0" sweep --def "$1" --select "tit for tat,random" --seeds 1..2 --noise 0 \
    --format csv --quiet > /dev/full' "$cli" "$def"
check "Bad file descriptor" sh -c '"$0" confront --def "$1" --first random --second random --seed 1 >&-' "$cli" "$def"
# Written whole, it succeeds.
"$cli" --version > "$work/out"
grep -q '^duello-cli ' "$work/out"
echo "a failed standard output ends with exit 1"
