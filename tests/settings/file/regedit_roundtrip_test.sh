#!/bin/bash
# The settings files the store writes, imported with a real registry editor
# (Wine's regedit /S) and exported again (regedit /E): every value reads back
# as the store wrote it. Cases: an export in UTF-16LE, REGEDIT4 files in
# Windows-1251 (one that must become a version-5 file), and a file of the
# program's own carried over as the README says. Skipped (77) without Wine.
# Usage: regedit_roundtrip_test.sh TOOL
set -u
tool=$1
. "$(dirname "$0")/../../support/checks.sh"

if ! command -v wine >/dev/null 2>&1 || ! command -v wineserver >/dev/null 2>&1; then
  echo "skipped: Wine is not installed (Debian packages wine and wine64)"
  exit 77
fi

work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The editor reads a REGEDIT4 file in the ANSI code page of this locale: 1251.
export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
  timeout 20 wineserver -k >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

# Wine's own name for a file of this system.
winpath() { printf 'Z:%s' "${1//\//\\}"; }

regedit() { timeout 60 wine regedit "$@" </dev/null >>"$work/wine.log" 2>&1; }

mkdir -p "$work/files"
"$tool" prepare "$work/files" || { fail "the store could not write the files"; finish; }

# The program's own file is UTF-8; carried to the editor as the README says.
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$work/files/own.reg"; } >"$work/files/own-utf16.reg"

for case in export regedit4 regedit4wide own; do
  written=$work/files/$case.reg
  import=$written
  [ "$case" = own ] && import=$work/files/own-utf16.reg
  exported=$work/files/$case.exported.reg
  if ! regedit /S "$(winpath "$import")"; then
    fail "$case: regedit /S did not import"
    continue
  fi
  if ! regedit /E "$(winpath "$exported")" "HKEY_CURRENT_USER\\Software\\Brisvale\\RoundTrip\\$case" ||
     [ ! -s "$exported" ]; then
    fail "$case: regedit /E did not export"
    continue
  fi
  "$tool" compare "$case" "$written" "$exported" || fail "$case: the values did not come back"
done
[ "$failures" -eq 0 ] || tail -20 "$work/wine.log" >&2
finish "regedit round trip: every value came back"
