#!/usr/bin/env bash
# scripts/build.sh against stand-ins of npm and cmake: the web build runs when its sources, the lock
# file, the build settings in use or its output changed, and is skipped when nothing did.
#   build_script_test.sh
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL ($case_name): $*" >&2; failures=$((failures + 1)); }

repo="$work/repo"
mkdir -p "$repo/scripts" "$repo/frontend/src" "$repo/frontend/node_modules" "$work/bin"
cp "$here/../../scripts/build.sh" "$repo/scripts/build.sh"
printf '#!/usr/bin/env bash\ntrue\n' >"$repo/scripts/local-certificate.sh"
echo '{}' >"$repo/build-settings.json"
echo '{}' >"$repo/package-lock.json"
echo 'export {}' >"$repo/frontend/src/main.ts"
# npm run build -w frontend: writes the output as Vite would.
cat >"$work/bin/npm" <<'NPM'
#!/usr/bin/env bash
echo web >>"$BUILD_TEST_WORK/builds"
mkdir -p frontend/dist && date +%s%N >frontend/dist/index.html
NPM
printf '#!/usr/bin/env bash\ntrue\n' >"$work/bin/cmake"
chmod +x "$repo/scripts/"*.sh "$work/bin/"*

# Runs the build; answers how many web builds it made.
build() {
  rm -f "$work/builds"
  (cd "$repo" && env PATH="$work/bin:$PATH" BUILD_TEST_WORK="$work" "$@" bash scripts/build.sh build >/dev/null 2>&1) ||
    fail "build.sh failed"
  [[ -f "$work/builds" ]] && wc -l <"$work/builds" || echo 0
}
expect_builds() {
  local made
  made=$(build "${@:2}")
  [[ $made == "$1" ]] || fail "web builds: $made, expected $1"
}

case_name="first build"
expect_builds 1
case_name="nothing changed"
expect_builds 0
case_name="a source changed"
sleep 0.01 && echo 'export const a = 1' >"$repo/frontend/src/main.ts"
expect_builds 1
case_name="a new source file"
echo 'x' >"$repo/frontend/src/other.ts"
expect_builds 1
case_name="other build settings"
echo '{"a":1}' >"$work/other-settings.json"
expect_builds 1 LUMARO_BUILD_SETTINGS="$work/other-settings.json"
case_name="back to the usual settings"
expect_builds 1
case_name="the lock file changed"
echo '{"x":1}' >"$repo/package-lock.json"
expect_builds 1
case_name="the output was replaced by another build"
echo other >"$repo/frontend/dist/index.html"
expect_builds 1
case_name="the output is gone"
rm -rf "$repo/frontend/dist"
expect_builds 1
case_name="still nothing changed"
expect_builds 0

((failures == 0)) && echo "build.sh: all cases passed"
exit $((failures > 0))
