#!/usr/bin/env bash
# Runs each fuzz target for a fixed number of inputs, from its seeds and the corpus it has
# grown so far, and reports how many inputs ran and what they found.
# Usage: scripts/run-fuzz.sh BUILD_DIR RUNS
set -uo pipefail
build_dir=$1
runs=$2
status=0
for target in project_file data_source serial_list zpl_text; do
  corpus="$build_dir/fuzz/corpus_$target"
  log="$build_dir/fuzz/fuzz_$target.log"
  mkdir -p "$corpus"
  "$build_dir/fuzz/fuzz_$target" -runs="$runs" -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$build_dir/fuzz/crash_${target}_" "$corpus" "fuzz/seeds/$target" \
    >"$log" 2>&1
  result=$?
  executed=$(grep -m1 '^stat::number_of_executed_units' "$log" | awk '{print $2}')
  if [ "$result" -eq 0 ]; then
    echo "fuzz_$target: ${executed:-?} inputs, nothing found (corpus: $(ls "$corpus" | wc -l) files)"
  else
    echo "fuzz_$target: FOUND a failure after ${executed:-?} inputs (log: $log)"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|.*deadly signal|.*uncaught exception)' "$log" | head -5
    status=1
  fi
done
exit $status
