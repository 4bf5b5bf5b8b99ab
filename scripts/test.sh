#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test suite headless.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/setup.sh
scripts/build.sh build-test -DLUMARO_TEST_BUILD=ON

status=0
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
failed=()
suites=0
run_suite() {
  local name=$1 started=$SECONDS log
  shift
  suites=$((suites + 1))
  log="$logs/$suites.log"
  echo
  echo "=== $name ==="
  if ! "$@" 2>&1 | tee "$log"; then
    echo "=== $name FAILED ==="
    failed+=("$name|$log")
    status=1
  fi
  echo "=== $name: $((SECONDS - started)) s ==="
}

run_suite "lint and format" npm run lint --silent
# A test that fails gets one more run, as the browser tests do in CI; ctest still prints the failed run.
# The window and script tests each start a web view and the stand-in services, so a few run at a time
# whatever the number of cores: many at once starve each other past their waits.
native=(ctest --test-dir build-test --output-on-failure --timeout 300 --repeat until-pass:2)
run_suite "native unit tests" "${native[@]}" -j"$(nproc)" -LE 'window|script'
run_suite "native window and script tests" "${native[@]}" -j"${LUMARO_WINDOW_JOBS:-4}" -L 'window|script'
run_suite "native tests under the sanitizers" scripts/test-sanitized.sh build-sanitize
for ws in frontend local-services; do
  if compgen -G "$ws/src/**/*.test.ts" >/dev/null || find "$ws/src" -name '*.test.ts*' -print -quit 2>/dev/null | grep -q .; then
    run_suite "$ws unit tests" npm test -w "$ws" --silent
  fi
done
if find e2e -name '*.spec.ts' -print -quit 2>/dev/null | grep -q .; then
  run_suite "end-to-end tests" env LUMARO_E2E_SKIP_BUILD=1 npm test -w e2e --silent
  run_suite "window end-to-end tests" npm run test:window -w e2e --silent
fi
if [[ -x scripts/fuzz.sh ]]; then
  run_suite "fuzzing" scripts/fuzz.sh "${LUMARO_FUZZ_SECONDS:-30}"
fi

cd "$root"
# A failed suite's end again last, so that whoever reads only the end of the output sees what failed.
for entry in "${failed[@]}"; do
  echo
  echo "=== $(cut -d'|' -f1 <<<"$entry") FAILED; its last lines: ==="
  tail -n 40 "$(cut -d'|' -f2 <<<"$entry")"
done
(( status == 0 )) && echo "=== every suite passed ===" || echo "=== failed: $(printf '%s; ' "${failed[@]%%|*}") ==="
exit $status
