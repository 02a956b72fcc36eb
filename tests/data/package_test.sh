#!/usr/bin/env bash
# Builds the Debian package from the build folder into a temporary folder
# and checks it without installing it: the files and where they go, the
# launcher's link, no uninstall script (dpkg removes the package), the
# dependencies found by dpkg-shlibdeps with the sound library and Qt's Wayland
# platform the program loads at run time, and the menu entry valid.
# Usage: package_test.sh <cpack> <build folder>
set -uo pipefail

cpack=$1
build=$2
for tool in dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is missing (packages dpkg, dpkg-dev): the Debian package is not built"
    exit 0
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/log" 2>&1; then
  cat "$work/log" >&2
  echo "FAIL: cpack failed" >&2
  exit 1
fi
deb=$(ls "$work"/out/zoryanka_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || { echo "FAIL: no package made" >&2; exit 1; }

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort >"$work/files"
cat >"$work/expected" <<'LIST'
./usr/bin/zoryanka
./usr/bin/zoryanka-list
./usr/lib/zoryanka/Bibl.txt
./usr/lib/zoryanka/Birthdays.txt
./usr/lib/zoryanka/Dates.txt
./usr/lib/zoryanka/LetchAnekds.txt
./usr/lib/zoryanka/ProgAfors.txt
./usr/lib/zoryanka/ProgAnekds.txt
./usr/lib/zoryanka/StudAnekds.txt
./usr/lib/zoryanka/zoryanka
./usr/share/applications/zoryanka.desktop
./usr/share/icons/hicolor/scalable/apps/zoryanka.svg
LIST
diff -u "$work/expected" "$work/files" >&2 || fail "the package's files differ"

dpkg-deb -x "$deb" "$work/root"
[ "$(readlink "$work/root/usr/bin/zoryanka")" = "../lib/zoryanka/zoryanka" ] || fail "the launcher does not lead to the program"
[ -x "$work/root/usr/lib/zoryanka/zoryanka" ] || fail "the program is not executable"
# The listing command runs without a display and links no Qt.
env -u DISPLAY -u WAYLAND_DISPLAY "$work/root/usr/bin/zoryanka-list" --version >/dev/null || fail "zoryanka-list does not run"
! ldd "$work/root/usr/bin/zoryanka-list" | grep -q libQt || fail "zoryanka-list links Qt"
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$work/root/usr/share/applications/zoryanka.desktop" ||
    fail "desktop-file-validate rejects the entry"
fi

# /usr/bin is on every PATH: the entry names the launcher by its name.
[ "$(sed -n 's/^Exec=//p' "$work/root/usr/share/applications/zoryanka.desktop")" = zoryanka ] ||
  fail "the package's entry does not run zoryanka: $(grep '^Exec=' "$work/root/usr/share/applications/zoryanka.desktop")"

depends=$(dpkg-deb -f "$deb" Depends)
for pkg in libcanberra0 qt6-wayland libqt6widgets6 libstdc++6; do
  [[ ", $depends," == *", $pkg"[\ ,]* ]] || fail "Depends lacks $pkg: $depends"
done
# The icon is rendered when the program is built: the SVG library is not needed.
[[ ", $depends," != *", libqt6svg6"[\ ,]* ]] || fail "Depends names libqt6svg6: $depends"
[ "$(dpkg-deb -f "$deb" Package)" = zoryanka ] || fail "the package is not named zoryanka"

finish "package checks passed: $(basename "$deb")"
