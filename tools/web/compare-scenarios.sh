#!/bin/sh
# Runs every scenario script with the native runner and with the browser build's runner under node,
# each in the same fresh save folder with the options ctest uses, and compares what they print
# (the script's output and the game's log lines) line by line, and their exit codes. Prints the
# first differences of a script that differs.
#   tools/web/compare-scenarios.sh NATIVE_RUNNER WEB_RUNNER.js WORK_DIR
set -u
NATIVE=${1:?usage: compare-scenarios.sh NATIVE_RUNNER WEB_RUNNER.js WORK_DIR}
WEB=${2:?usage: compare-scenarios.sh NATIVE_RUNNER WEB_RUNNER.js WORK_DIR}
WORK=${3:?usage: compare-scenarios.sh NATIVE_RUNNER WEB_RUNNER.js WORK_DIR}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
export NODE_OPTIONS=--no-experimental-fetch
passed=0 failed=0 lines=0
mkdir -p "$WORK"
for script in "$ROOT"/tests/scenarios/*.fgs; do
  name=$(basename "$script" .fgs)
  # "#!" lines add runner options, as tests/scenarios/run_scenario.cmake reads them.
  extra=$(sed -n 's/^#![ \t]*//p' "$script" | tr '\n' ' ')
  save="$WORK/save/$name"
  rm -rf "$save" && mkdir -p "$save"
  # shellcheck disable=SC2086
  "$NATIVE" --headless --script "$script" --save-dir "$save" --seed 7 --now 1798070400 $extra \
    >"$WORK/$name.native.out" 2>"$WORK/$name.native.log"
  native_rc=$?
  rm -rf "$save" && mkdir -p "$save"
  # shellcheck disable=SC2086
  node "$WEB" --headless --script "$script" --save-dir "$save" --seed 7 --now 1798070400 $extra \
    >"$WORK/$name.web.out" 2>"$WORK/$name.web.log"
  web_rc=$?
  n=$(cat "$WORK/$name.native.out" "$WORK/$name.native.log" | wc -l)
  if [ "$native_rc" = "$web_rc" ] && [ "$n" -gt 0 ] && cmp -s "$WORK/$name.native.out" "$WORK/$name.web.out" &&
    cmp -s "$WORK/$name.native.log" "$WORK/$name.web.log"; then
    passed=$((passed + 1))
    lines=$((lines + n))
    echo "same     $name ($n lines, exit $native_rc)"
  else
    failed=$((failed + 1))
    echo "DIFFERS  $name (native exit $native_rc, $n lines; browser build exit $web_rc)"
    for part in out log; do
      diff -u "$WORK/$name.native.$part" "$WORK/$name.web.$part" | head -n 20
    done
  fi
done
echo "scenarios: $lines lines compared"
echo "scenarios: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
