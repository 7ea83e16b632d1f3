#!/bin/sh
# make web-test: the browser build checked three ways.
#  1. every scenario script under node against the native runner, line by line;
#  2. the unit test programs under node, less the two that need what the browser build has not
#     (listed below with the reason);
#  3. the page in headless Chromium (tests/web, playwright-core driving Debian's chromium).
# Ends with one line "web-test: N passed, N failed" counting the scenarios, the unit tests and the
# browser tests; it exits non-zero when any failed or a part could not run at all.
set -u
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
cd "$ROOT"
BUILD=${BUILD:-build}
WEB_BUILD=${WEB_BUILD:-build-web}
export NODE_OPTIONS=--no-experimental-fetch
passed=0 failed=0 broken=0
LOGS="$WEB_BUILD/web-test"
mkdir -p "$LOGS"

# part NAME COMMAND...: runs one part, shows its output and adds up its counts.
part() {
  name=$1
  shift
  rm -f "$LOGS/$name.rc"
  "$@" 2>&1 | tee "$LOGS/$name.log"
  # The part's own exit code, not tee's.
  rc=$(cat "$LOGS/$name.rc" 2>/dev/null || echo 1)
  p=0 f=0
  case $name in
    scenarios) p=$(sed -n 's/^scenarios: \([0-9]*\) passed, \([0-9]*\) failed$/\1/p' "$LOGS/$name.log")
               f=$(sed -n 's/^scenarios: \([0-9]*\) passed, \([0-9]*\) failed$/\2/p' "$LOGS/$name.log") ;;
    # gtest's brief output: one "[  FAILED  ] Suite.Name (N ms)" line for each failed test, with
    # ", where GetParam() = ..." before the time for a parameterised one.
    unit) p=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests*\..*/\1/p' "$LOGS/$name.log" | awk '{ s += $1 } END { print s + 0 }')
          f=$(grep -cE '^\[  FAILED  \] [^ ,]+(, where .*)? \([0-9]+ ms\)$' "$LOGS/$name.log") ;;
    browser) p=$(sed -n 's/^# pass \([0-9]*\)$/\1/p' "$LOGS/$name.log")
             f=$(sed -n 's/^# fail \([0-9]*\)$/\1/p' "$LOGS/$name.log") ;;
  esac
  passed=$((passed + ${p:-0}))
  failed=$((failed + ${f:-0}))
  if [ "$rc" != 0 ] && [ "${f:-0}" = 0 ]; then
    broken=$((broken + 1))
    echo "web-test: the $name part failed before its tests could report"
  fi
}

# Runs a part's command and keeps its exit code for part() (it runs in a pipeline).
run() {
  name=$1
  shift
  "$@"
  echo $? >"$LOGS/$name.rc"
}

echo "== scenarios: native runner and the browser build's runner under node"
part scenarios run scenarios tools/web/compare-scenarios.sh "$BUILD/app/floorguard" "$WEB_BUILD/app/floorguard.js" \
  "$WEB_BUILD/scenario-compare"

# Not for the browser build: each needs what a page does not have, or assumes what only the desktop does.
SKIP="PrefsSqliteTest.KilledWriterLosesNoCompletedWrite"                       # fork() and kill()
SKIP="$SKIP:PrefsSqliteTest.OneProcessPerStore"                                 # fork(): a second process
SKIP="$SKIP:ExitTest.CachedTemplatesWithRegisteredComponentsSurviveExit"       # fork(): a process that exits
SKIP="$SKIP:PrefsBackupTest.ACopyOfALiveStoreHoldsWritesStillInTheJournal"      # WAL: the page's store has none
SKIP="$SKIP:RenderWindowTest.WindowOpensDrawsTakesScreenshotsAndDeliversInput"  # a window: the page test has it
SKIP="$SKIP:RenderWindowAudioTest.*"                                            # SDL's sound drivers

unit() {
  status=0
  for t in "$WEB_BUILD"/tests/fg_test_*.js; do
    echo "-- $(basename "$t" .js)"
    # From the source folder, as ctest runs them; gtest's own summary says what ran.
    if ! FG_ASSET_DIR="$ROOT/assets" node "$t" --gtest_filter="-$SKIP" --gtest_brief=1; then
      status=1
    fi
  done
  return $status
}
echo "== unit tests under node"
part unit run unit unit

browser() {
  if [ ! -d tests/web/node_modules/playwright-core ]; then
    (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund) || return 1
  fi
  # Playwright needs node's fetch, which the emscripten programs above must not see.
  env -u NODE_OPTIONS FG_WEB_DIR="$WEB_BUILD/web" FG_WEB_SHOTS="$WEB_BUILD/browser-test" \
    node --test tests/web/browser.test.mjs
}
echo "== the page in headless Chromium"
part browser run browser browser

echo "web-test: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$broken" -eq 0 ]
