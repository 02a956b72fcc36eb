#!/usr/bin/env bash
# The dependency check of the start and test commands, against stand-ins for
# dpkg-query, apt-get, id and sudo on a PATH that holds nothing else: what it
# reports missing, what it installs as root, what it tells an ordinary user.
# Usage: deps_test.sh <path of scripts/deps.sh>
set -uo pipefail

deps=$(realpath "$1")
bash=$(command -v bash)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL [$case_name]: $*" >&2
  failures=$((failures + 1))
}

# bin/ is the whole PATH of the code under test, so the stand-ins use only
# what bash has built in.
#   installed     names dpkg-query reports installed; of the rest, names in
#                 removed report "deinstall ok config-files", others are unknown
#   apt.log       every apt-get call, one a line
mkdir "$work/bin"
cat >"$work/bin/dpkg-query" <<STUB
#!$bash
# dpkg-query -W -f=FORMAT PKG
pkg=\${!#}
while read -r name; do
  [ "\$name" = "\$pkg" ] && { echo 'install ok installed'; exit 0; }
done <"$work/installed"
while read -r name; do
  [ "\$name" = "\$pkg" ] && { echo 'deinstall ok config-files'; exit 0; }
done <"$work/removed"
echo "dpkg-query: no packages found matching \$pkg" >&2
exit 1
STUB
cat >"$work/bin/apt-get" <<STUB
#!$bash
echo "\$*" >>"$work/apt.log"
STUB
cat >"$work/sudo" <<STUB
#!$bash
exit 99
STUB
chmod +x "$work/bin/"* "$work/sudo"

# run_check UID SUDO(yes|no) FUNCTION ARGS...: runs one function of deps.sh
# the way the commands do; leaves out, err, rc and apt.log in $work.
run_check() {
  printf '#!%s\n[ "$1" = -u ] && echo %s\n' "$bash" "$1" >"$work/bin/id"
  chmod +x "$work/bin/id"
  rm -f "$work/bin/sudo" "$work/apt.log"
  touch "$work/apt.log"
  [ "$2" = yes ] && cp "$work/sudo" "$work/bin/sudo"
  shift 2
  PATH="$work/bin" "$bash" -c 'set -euo pipefail; source "$0"; "$@"' "$deps" "$@" \
    >"$work/out" 2>"$work/err"
  echo $? >"$work/rc"
}

expect_file() { # expect_file FILE EXPECTED-TEXT
  local got
  got=$(cat "$work/$1")
  [ "$got" = "$2" ] || fail "$1 was [$got], expected [$2]"
}

expect_empty() { # expect_empty FILE
  [ ! -s "$work/$1" ] || fail "$1 should be empty, was [$(cat "$work/$1")]"
}

expect_has() { # expect_has FILE TEXT
  grep -qxF -- "$2" "$work/$1" || fail "$1 has no line [$2]: [$(cat "$work/$1")]"
}

expect_lacks() { # expect_lacks FILE TEXT
  ! grep -qF -- "$2" "$work/$1" || fail "$1 should not mention [$2]: [$(cat "$work/$1")]"
}

all=(cmake g++ qt6-base-dev libgtest-dev libbenchmark-dev)
printf '%s\n' "${all[@]}" >"$work/installed"
: >"$work/removed"

# Nothing missing: silent, no installer, for root and for a user alike.
for uid in 0 1000; do
  case_name="nothing missing, uid $uid: list"
  run_check "$uid" yes zor_missing_packages "${all[@]}"
  expect_file rc 0; expect_empty out; expect_empty err

  case_name="nothing missing, uid $uid: ensure"
  run_check "$uid" yes zor_ensure_packages "${all[@]}"
  expect_file rc 0; expect_empty out; expect_empty err; expect_empty apt.log
done

# Three missing, of all kinds dpkg knows: never installed, never heard of,
# removed with its configuration left.
printf '%s\n' cmake qt6-base-dev >"$work/installed"
echo libbenchmark-dev >"$work/removed"
missing=(g++ libgtest-dev libbenchmark-dev)

case_name="three missing: list"
run_check 1000 no zor_missing_packages "${all[@]}"
expect_file rc 0; expect_file out "$(printf '%s\n' "${missing[@]}")"

case_name="three missing, root"
run_check 0 no zor_ensure_packages "${all[@]}"
expect_file rc 0
expect_file apt.log "$(printf '%s\n' 'update -q' "install -y -q --no-install-recommends ${missing[*]}")"

for sudo in no yes; do
  case_name="three missing, user, sudo $sudo"
  run_check 1000 "$sudo" zor_ensure_packages "${all[@]}"
  [ "$(cat "$work/rc")" -ne 0 ] || fail "exit status was 0"
  expect_empty apt.log
  expect_has err "Missing Debian packages: ${missing[*]}"
  expect_has err "  apt-get install -y ${missing[*]}"
  expect_lacks err cmake
  expect_lacks err qt6-base-dev
  if [ "$sudo" = yes ]; then
    expect_has err "  sudo apt-get install -y ${missing[*]}"
  else
    expect_lacks err sudo
  fi
done

# A package installed for one architecture and removed for another counts as
# installed.
cat >"$work/bin/dpkg-query" <<STUB
#!$bash
printf 'deinstall ok config-files\ninstall ok installed\n'
STUB
case_name="installed for one of two architectures"
run_check 1000 no zor_missing_packages libgl-dev
expect_file rc 0; expect_empty out

# No display: the hint names xvfb-run; its packages are installed as root, or
# named for a user, only when they are missing.
printf '%s\n' xvfb xauth >"$work/installed"
: >"$work/removed"
cat >"$work/bin/dpkg-query" <<STUB
#!$bash
pkg=\${!#}
while read -r name; do
  [ "\$name" = "\$pkg" ] && { echo 'install ok installed'; exit 0; }
done <"$work/installed"
exit 1
STUB
for uid in 0 1000; do
  case_name="no display, xvfb present, uid $uid"
  run_check "$uid" no zor_no_display scripts/start
  [ "$(cat "$work/rc")" -ne 0 ] || fail "exit status was 0"
  expect_has err "  xvfb-run -a scripts/start"
  expect_lacks err apt-get
  expect_empty apt.log
done

echo xvfb >"$work/installed"
case_name="no display, xauth missing, root"
run_check 0 no zor_no_display scripts/start
[ "$(cat "$work/rc")" -ne 0 ] || fail "exit status was 0"
expect_has err "  xvfb-run -a scripts/start"
expect_file apt.log "$(printf '%s\n' 'update -q' 'install -y -q --no-install-recommends xauth')"

case_name="no display, xauth missing, user"
run_check 1000 no zor_no_display scripts/start
[ "$(cat "$work/rc")" -ne 0 ] || fail "exit status was 0"
expect_has err "  xvfb-run -a scripts/start"
expect_has err "  apt-get install -y xauth"
expect_empty apt.log

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "all dependency checks passed"
