#!/bin/sh
# run_long.sh SECONDS [NAME...]: a longer run of the fuzz targets (all of them unless named),
# four at a time, each for SECONDS. New inputs go to build-fuzz/work/NAME/, a failing input to
# build-fuzz/work/NAME-crash-* (or leak-, timeout-), the log to build-fuzz/work/NAME.log. Run
# from the top of the source tree after ./kvt test has built build-fuzz/.
set -eu
seconds=$1
shift
[ $# -gt 0 ] || set -- common_block key_script transfer_file print_using mbf layouts kvfile_csv \
  record_manager_open file_readers
mkdir -p build-fuzz/work
for t in "$@"; do echo "$t"; done | xargs -P 4 -I NAME sh -c '
  mkdir -p build-fuzz/work/NAME
  build-fuzz/bin/kvfuzz_NAME -max_total_time='"$seconds"' -timeout=10 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/work/NAME- build-fuzz/work/NAME tests/fuzz/corpus/NAME \
    >build-fuzz/work/NAME.log 2>&1 && r=ok || r="FAILED (see build-fuzz/work/NAME.log)"
  echo "NAME: $(grep -h "^Done" build-fuzz/work/NAME.log || true) $r"'
