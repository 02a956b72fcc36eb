#!/usr/bin/env bash
# The layout check of changed lines, in a scratch repository: what it lets
# through on main and on a branch, what it fails and shows.
# Usage: check_format_test.sh <repository root>
set -uo pipefail

root=$(realpath "$1")
git clang-format -h >/dev/null 2>&1 || { echo "SKIP: git clang-format is missing (clang-format)"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work GIT_CONFIG_NOSYSTEM=1
export GIT_AUTHOR_NAME=t GIT_AUTHOR_EMAIL=t@example.org GIT_COMMITTER_NAME=t GIT_COMMITTER_EMAIL=t@example.org
failures=0

fail() {
  echo "FAIL [$case_name]: $*" >&2
  failures=$((failures + 1))
}

# expect RC [TEXT]: runs the check; its exit status must be RC (0 or not 0)
# and its output must hold TEXT.
expect() {
  local want=$1 text=${2:-} out rc
  out=$(cd "$work/repo" && scripts/check-format "${args[@]}" 2>&1)
  rc=$?
  if [ "$want" = 0 ] && [ "$rc" -ne 0 ]; then fail "failed ($rc): $out"; fi
  if [ "$want" != 0 ] && [ "$rc" -eq 0 ]; then fail "passed: $out"; fi
  if [ -n "$text" ] && [[ $out != *"$text"* ]]; then fail "no '$text' in: $out"; fi
}

commit() { git -C "$work/repo" commit -q -am "$1"; }

mkdir -p "$work/repo/scripts" "$work/repo/src"
cp "$root/scripts/check-format" "$work/repo/scripts/"
cp "$root/.clang-format" "$work/repo/"
# main holds a line the layout would change: untouched, it never counts.
printf 'int  oldLine( ){return 0;}\n\nint kept()\n{\n    return 1;\n}\n' >"$work/repo/src/a.cpp"
git -C "$work/repo" init -q -b main
git -C "$work/repo" add -A
commit "start"

case_name="main itself"
args=()
expect 0 "nothing to check"

git -C "$work/repo" checkout -q -b topic

case_name="a badly laid out line on a branch"
printf 'int  added( int x ){return x;}\n' >>"$work/repo/src/a.cpp"
commit "bad"
expect 1 "+int added(int x)"

case_name="the same line not yet committed"
git -C "$work/repo" reset -q --hard main
printf 'int  added( int x ){return x;}\n' >>"$work/repo/src/a.cpp"
expect 1 "src/a.cpp"

case_name="well laid out lines beside an old bad one"
git -C "$work/repo" checkout -q -- .
printf 'int added(int x)\n{\n    return x;\n}\n' >>"$work/repo/src/a.cpp"
commit "good"
expect 0

case_name="a bad line that BASE holds already"
printf 'int  later( ){return 2;}\n' >>"$work/repo/src/a.cpp"
commit "bad later"
args=(HEAD)
expect 0
args=(HEAD~1)
expect 1 "+int later()"

case_name="a BASE that is no commit"
args=(no-such-commit)
expect 1 "no commit"

[ "$failures" -eq 0 ] && echo "check-format: all cases pass"
exit $((failures > 0))
