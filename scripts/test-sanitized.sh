#!/usr/bin/env bash
# Builds the native unit tests with AddressSanitizer and UndefinedBehaviorSanitizer in their own folder
# (the release build stays plain) and runs them; skipped when the compiler cannot. The window tests and
# the script tests run in the plain build only: under the sanitizers they cost minutes and reach no code
# of ours that the unit tests and the fuzzers leave out.
#   scripts/test-sanitized.sh [build-dir, default build-sanitize] [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-sanitize}
shift || true

probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'int main() { return 0; }' >"$probe/probe.cpp"
if ! ${CXX:-c++} -fsanitize=address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null || ! "$probe/probe"; then
  echo "sanitized tests: skipped, ${CXX:-c++} cannot build with -fsanitize=address,undefined"
  exit 0
fi

scripts/local-certificate.sh
[[ -f frontend/dist/index.html ]] || npm run build -w frontend --silent
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMARO_TEST_BUILD=ON -DLUMARO_SANITIZE=ON >/dev/null
unit_tests=(lumaro_lib_tests lumaro_shell_tests lumaro_printing_tests)
cmake --build "$build_dir" -j"$(nproc)" --target "${unit_tests[@]}"

# Leaks of the system libraries are suppressed (tests/sanitizers/lsan.supp); ours are not.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$(pwd)/tests/sanitizers/lsan.supp:print_suppressions=0"
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)" --timeout 600 -LE 'window|script' -E '_NOT_BUILT$' "$@"
