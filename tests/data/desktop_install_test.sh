#!/usr/bin/env bash
# Installs the whole program into an empty prefix as a user would into
# ~/.local: the program's folder, the launcher, the menu entry and the icon
# are in place, the menu entry passes desktop-file-validate (when it is
# installed) and names the installed icon, and the launcher starts the
# program. Then the user's files are added and the uninstall script run: every
# installed file is gone (the install manifest is checked against it) and
# every file of the user's is still there as it was.
# Usage: desktop_install_test.sh <cmake> <build folder> <source folder> <program folder below the prefix>
set -uo pipefail

cmake=$1
build=$2
source=$3
program=$4
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
prefix=$work/prefix
app=$prefix/$program
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

if ! "$cmake" --install "$build" --prefix "$prefix" >"$work/log" 2>&1; then
  cat "$work/log" >&2
  echo "FAIL: cmake --install failed" >&2
  exit 1
fi
# What the install says it put in place: its manifest, and what it logged
# (the samples are copied by a script of their own and logged only).
{ cat "$build/install_manifest.txt"; echo; sed -n 's/^-- Installing: //p' "$work/log"; } | grep -v '^$' | sort -u >"$work/installed"

# The layout.
[ -x "$app/zoryanka" ] || fail "no executable in $program"
[ -x "$app/zoryanka-uninstall" ] || fail "no uninstall script in $program"
[ -L "$prefix/bin/zoryanka" ] || fail "the launcher is not a link"
[ "$(readlink -f "$prefix/bin/zoryanka")" = "$(readlink -f "$app/zoryanka")" ] ||
  fail "the launcher does not lead to the executable"
entry=$prefix/share/applications/zoryanka.desktop
icon=$prefix/share/icons/hicolor/scalable/apps/zoryanka.svg
cmp -s "$source/data/icons/zoryanka.svg" "$icon" || fail "the icon is not the program's SVG"
for f in Bibl.txt ProgAfors.txt ProgAnekds.txt StudAnekds.txt LetchAnekds.txt Dates.txt Birthdays.txt; do
  [ -f "$app/$f" ] || fail "no $f beside the program"
done

# The menu entry: valid, Russian, in the categories asked for, naming the
# launcher and the icon that the install put in the theme.
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$entry" >"$work/validate" 2>&1 || { cat "$work/validate" >&2; fail "desktop-file-validate rejects the entry"; }
else
  echo "desktop-file-validate is missing (package desktop-file-utils): the entry is not validated"
fi
value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Name)" = "Зорянка" ] || fail "Name is '$(value Name)'"
[ -n "$(value Comment)" ] || fail "no Comment"
[ "$(value Categories)" = "Utility;Calendar;" ] || fail "Categories is '$(value Categories)'"
# By its full path: a per-user bin folder is on PATH only from the next login.
[ "$(value Exec)" = "$prefix/bin/zoryanka" ] && [ -L "$(value Exec)" ] || fail "Exec does not name the launcher: '$(value Exec)'"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$(value Icon).svg" ] || fail "Icon does not name the installed icon"

# The menu entry's command starts the program with a PATH that lacks the
# prefix's bin, kept away from the user's session: its own home, runtime
# folder and no session bus; it is still running after a while. At this first
# start it puts the user's files in the data folder and lists the samples.
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
  XDG_RUNTIME_DIR=$work/runtime ZORYANKA_RUNTIME_DIR=$work/runtime \
  DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus QT_QPA_PLATFORM=offscreen \
  PATH=/usr/bin:/bin "$(value Exec)" >"$work/run.log" 2>&1 &
pid=$!
data=$work/home/.local/share/zoryanka
settings=$work/home/.config/zoryanka/settings.reg
# Waits, up to 30 s on a loaded machine, until it claimed its socket and
# listed both samples.
first_start_done() {
  [ -S "$work/runtime/zoryanka.sock" ] || return 1
  for f in Dates.txt Birthdays.txt; do
    grep -qF "\"item1\"=\"$data/$f\"" "$settings" 2>/dev/null || return 1
  done
}
for _ in $(seq 300); do
  first_start_done && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  [ -S "$work/runtime/zoryanka.sock" ] || fail "the program started through the launcher did not claim its socket"
  kill "$pid"
  wait "$pid" 2>/dev/null
else
  cat "$work/run.log" >&2
  fail "the program started through the launcher ended at once"
fi
pid=
for f in Dates.txt Birthdays.txt; do
  cmp -s "$app/$f" "$data/$f" || fail "no copy of the sample $f in the data folder"
  grep -qF "\"item1\"=\"$data/$f\"" "$settings" ||
    fail "the first start did not list $data/$f"
done
rm -rf "$work/home/.local" "$work/home/.config"

# The user's files: alarms, the note, an edited event file, a file of
# their own, the settings and the autostart entry.
printf '%936s' x >"$app/Bud.dat"
printf 'note\r\n' >"$app/Zam"
printf '  01.01 my own\r\n' >"$app/Dates.txt"
printf '01.02 mine\r\n' >"$app/Friends.txt"
mkdir -p "$work/home/.config/zoryanka" "$work/home/.config/autostart"
printf 'REGEDIT4\r\n' >"$work/home/.config/zoryanka/settings.reg"
printf '[Desktop Entry]\n' >"$work/home/.config/autostart/zoryanka.desktop"
(cd "$work/home" && find . -type f -print | sort) >"$work/user-before"
(cd "$app" && sha256sum Bud.dat Zam Dates.txt Birthdays.txt Friends.txt) >"$work/sums"

if ! "$app/zoryanka-uninstall" >"$work/uninstall.log" 2>&1; then
  cat "$work/uninstall.log" >&2
  fail "the uninstall script failed"
fi
while read -r f; do
  [ -e "$f" ] || [ -L "$f" ] || continue
  case "$f" in
    */Dates.txt | */Birthdays.txt) ;; # the samples are the user's once installed
    *) fail "uninstall left $f" ;;
  esac
done <"$work/installed"
[ -s "$work/installed" ] || fail "the install named no files"
(cd "$app" && sha256sum --quiet -c "$work/sums") || fail "uninstall changed the user's files"
[ "$(cd "$app" && ls -A | sort | tr '\n' ' ')" = "Birthdays.txt Bud.dat Dates.txt Friends.txt Zam " ] ||
  fail "the program's folder holds: $(ls -A "$app")"
(cd "$work/home" && find . -type f -print | sort) | cmp -s - "$work/user-before" ||
  fail "uninstall touched the user's home"

# A prefix with a blank and a dollar: the full path is quoted and escaped as
# the entry's rules ask (a backslash before the dollar, doubled in the value).
spaced="$work/my \$x"
"$cmake" --install "$build" --component zor_program --prefix "$spaced" >"$work/log" 2>&1 ||
  { cat "$work/log" >&2; fail "cmake --install into a prefix with a blank failed"; }
[ "$(sed -n 's/^Exec=//p' "$spaced/share/applications/zoryanka.desktop")" = "\"$work/my \\\\\$x/bin/zoryanka\"" ] ||
  fail "Exec for a prefix with a blank: $(grep '^Exec=' "$spaced/share/applications/zoryanka.desktop")"
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$spaced/share/applications/zoryanka.desktop" || fail "desktop-file-validate rejects the quoted entry"
fi

finish "install, start and uninstall passed"
