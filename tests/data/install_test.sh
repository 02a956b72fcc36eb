#!/usr/bin/env bash
# Installs the shipped files into a fresh folder twice: the first install
# puts every file in place; before the second the user has edited Dates.txt,
# made Birthdays.txt a link to a list kept elsewhere and an old copy of a
# collection is there; the second install keeps the user's two files as they
# are and brings the collection back up to date.
# Usage: install_test.sh <cmake> <build folder> <source data folder> <program folder below the prefix>
set -uo pipefail

cmake=$1
build=$2
data=$3
program=$4
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

install() {
  "$cmake" --install "$build" --component zor_data --prefix "$prefix/root" >"$prefix/log" 2>&1 ||
    { cat "$prefix/log" >&2; fail "cmake --install failed"; }
}

app=$prefix/root/$program
files="Bibl.txt ProgAfors.txt ProgAnekds.txt StudAnekds.txt LetchAnekds.txt Dates.txt Birthdays.txt"

install
for f in $files; do
  cmp -s "$data/$f" "$app/$f" || fail "first install: $f missing or different"
done

printf '  01.01 my own\r\n' >"$app/Dates.txt"
printf '01.01 elsewhere\r\n' >"$prefix/mine.txt"
rm "$app/Birthdays.txt"
ln -s "$prefix/mine.txt" "$app/Birthdays.txt"
printf 'old\r\n' >"$app/Bibl.txt"

install
[ "$(cat "$app/Dates.txt")" = $'  01.01 my own\r' ] || fail "second install replaced the user's Dates.txt"
[ -L "$app/Birthdays.txt" ] || fail "second install replaced the user's Birthdays.txt link"
[ "$(cat "$prefix/mine.txt")" = $'01.01 elsewhere\r' ] || fail "second install wrote through the Birthdays.txt link"
cmp -s "$data/Bibl.txt" "$app/Bibl.txt" || fail "second install left the old Bibl.txt"

# A broken link is the user's too.
rm "$prefix/mine.txt"
install
[ -L "$app/Birthdays.txt" ] && [ ! -e "$prefix/mine.txt" ] ||
  fail "install replaced or followed a broken Birthdays.txt link"

finish "all install cases passed"
