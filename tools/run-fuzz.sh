#!/bin/sh
# Runs the libFuzzer targets of build-fuzz/ for FUZZ_SECONDS each (default 60), FUZZ_PARALLEL at a
# time (default 1), on the seeds kept in the repository; new inputs go to build-fuzz/corpus/<target>,
# findings (crash-*, timeout-*, oom-*) to build-fuzz/findings/<target>. Exits 1 when any target
# found something. Usage: tools/run-fuzz.sh [TARGET ...]
set -u
cd "$(dirname "$0")/.."
B=build-fuzz
SECONDS_EACH=${FUZZ_SECONDS:-60}
PARALLEL=${FUZZ_PARALLEL:-1}
targets=${*:-"fuzz_refdata fuzz_prefab fuzz_scene fuzz_atlas fuzz_balance fuzz_sdk_settings fuzz_stored_texts fuzz_script"}

seeds() {
  case $1 in
    fuzz_refdata) echo "-dict=fuzz/refdata.dict assets/refdata" ;;
    fuzz_prefab) echo "-dict=fuzz/json.dict assets/ui assets/Mold" ;;
    fuzz_scene) echo "-dict=fuzz/json.dict assets/scenes" ;;
    fuzz_atlas) echo "-dict=fuzz/json.dict -max_len=65536 $(ls assets/Atlas/*.json | xargs -n1 dirname | sort -u)" ;;
    fuzz_balance | fuzz_sdk_settings) echo "-dict=fuzz/json.dict assets/config" ;;
    fuzz_stored_texts) echo "fuzz/corpus/stored_texts" ;;
    fuzz_script) echo "-dict=fuzz/script.dict -max_len=4096 tests/scenarios tests/reliability" ;;
  esac
}

run_one() {
  t=$1
  mkdir -p "$B/corpus/$t" "$B/findings/$t"
  # shellcheck disable=SC2046
  # The first folder is the one libFuzzer writes new inputs to: the build's, never the repository's.
  "$B/fuzz/$t" -max_total_time="$SECONDS_EACH" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$B/findings/$t/" "$B/corpus/$t" $(seeds "$t") > "$B/findings/$t.log" 2>&1
  rc=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$B/findings/$t.log" | grep -o '[0-9]*$' | tail -1)
  echo "$t: exit $rc, ${runs:-?} executions in ${SECONDS_EACH}s (log $B/findings/$t.log)"
  return $rc
}

status=0
running=0
pids=""
for t in $targets; do
  run_one "$t" &
  pids="$pids $!"
  running=$((running + 1))
  if [ "$running" -ge "$PARALLEL" ]; then
    for p in $pids; do wait "$p" || status=1; done
    pids=""
    running=0
  fi
done
for p in $pids; do wait "$p" || status=1; done
exit $status
