#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test suite headless.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/setup.sh
scripts/build.sh build-test -DLUMARO_TEST_BUILD=ON

status=0
run_suite() {
  local name=$1
  shift
  echo
  echo "=== $name ==="
  if ! "$@"; then
    echo "=== $name FAILED ==="
    status=1
  fi
}

run_suite "lint and format" npm run lint --silent
# A test that fails gets one more run, as the browser tests do in CI; ctest still prints the failed run.
run_suite "native tests" ctest --test-dir build-test --output-on-failure -j"$(nproc)" --timeout 300 --repeat until-pass:2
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
exit $status
