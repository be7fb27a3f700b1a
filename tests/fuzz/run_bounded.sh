#!/bin/sh
# run_bounded.sh FUZZER SEEDS WORK RUNS: one short, repeatable run of a fuzz target. New inputs
# go to WORK (emptied first), never to the seed corpus in the repository; a failing input is
# kept in WORK as crash-*, leak-*, timeout-* and the run fails.
set -eu
fuzzer=$1 seeds=$2 work=$3 runs=$4
rm -rf "$work"
mkdir -p "$work/new"
exec "$fuzzer" -seed=1 -runs="$runs" -max_total_time=20 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$work/" "$work/new" "$seeds"
