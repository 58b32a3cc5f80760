#!/usr/bin/env bash
# The manual page: groff renders it without a single warning for paper and for
# terminals, man reads it and finds its name line, it has every section a
# reader looks for, its footer carries the version, and each example of the
# form `$ printf '...' | kvadrat` shows what the program really writes.
# A page is English or Czech, as its first section heading tells (NAME or
# JMÉNO); a Czech page is UTF-8, read through preconv (groff -k) as man does.
#
# Usage: manual_page_check.sh PAGE VERSION [KVADRAT]
# Without KVADRAT the examples are not run. KVADRAT_TEST_LAUNCHER, when set,
# is the command that runs a program of a cross build. Exit status 77 (ctest's
# skipped) when groff is missing, except in CI, where that is a failure.
set -uo pipefail
page=$1 version=$2 kvadrat=${3:-}

if ! command -v groff >/dev/null; then
  if [[ ${CI:-} == true ]]; then
    echo "FAIL: groff is missing (Debian: groff-base)" >&2
    exit 1
  fi
  echo "groff not found (Debian: groff-base): the manual page is not checked"
  exit 77
fi

status=0
fail() {
  printf 'FAIL: %s\n' "$*" >&2
  status=1
}

# The page's language: its sections' names, and the devices that have its
# letters (groff's PostScript fonts, Latin-1 and ASCII have no letters with a
# caron, so a Czech page is for UTF-8 terminals).
case $(sed -n 's/^\.SH "\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$page" | head -n 1) in
  NAME)
    sections=(NAME SYNOPSIS DESCRIPTION INPUT OUTPUT "EXIT STATUS" ENVIRONMENT FILES EXAMPLES
      NOTES BUGS HISTORY COPYRIGHT)
    devices=(ps utf8 latin1 ascii)
    ;;
  JMÉNO)
    sections=(JMÉNO POUŽITÍ POPIS VSTUP VÝSTUP "NÁVRATOVÁ HODNOTA" PROSTŘEDÍ SOUBORY PŘÍKLADY
      POZNÁMKY CHYBY HISTORIE "AUTORSKÁ PRÁVA")
    devices=(utf8)
    ;;
  *)
    echo "FAIL: $page starts with neither NAME nor JMÉNO" >&2
    exit 1
    ;;
esac

# Every warning groff has (-ww), for each device; the glyphs a device lacks
# are only found when its output is written.
for device in "${devices[@]}"; do
  warnings=$(groff -k -man -ww -T"$device" "$page" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "groff -T$device warns:"$'\n'"$warnings"
done
warnings=$(groff -k -man -ww -z -T"${devices[0]}" "$page" 2>&1)
[[ -z $warnings ]] || fail "groff -man -ww -z warns:"$'\n'"$warnings"

if grep -n '@[A-Za-z_]*@' "$page"; then
  fail "a placeholder of the template is left in the page"
fi

# The page as a terminal shows it, without bold and underline.
text=$(groff -k -man -Tutf8 -P-c -P-b -P-u "$page" 2>/dev/null)
for section in "${sections[@]}"; do
  grep -qx "$section" <<<"$text" || fail "no section $section"
done
footer=$(grep -v '^[[:space:]]*$' <<<"$text" | tail -n 1)
[[ $footer =~ ^kvadrat\ ${version//./\\.}[[:space:]] ]] ||
  fail "the footer does not start with \"kvadrat $version\": $footer"

# man itself, the way `man -l` shows the page, and the name line that
# whatis and apropos read.
if command -v man >/dev/null; then
  shown=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [[ -z $shown ]] || fail "man -l warns:"$'\n'"$shown"
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q '^KVADRAT(1)' || fail "man -l shows no KVADRAT(1) header"
fi
if command -v lexgrog >/dev/null; then
  name_line=$(lexgrog "$page" 2>&1)
  [[ $name_line == *'"kvadrat - '* ]] || fail "lexgrog finds no name line: $name_line"
fi

# The examples: a line `$ printf 'INPUT' | kvadrat` and the lines under it up
# to an empty one, at the same indentation, are what the program writes with
# its CR LF line ends removed.
if [[ -n $kvadrat ]]; then
  read -r -a launcher <<<"${KVADRAT_TEST_LAUNCHER:-}"
  examples=0
  mapfile -t lines <<<"$text"
  for ((i = 0; i < ${#lines[@]}; i++)); do
    [[ ${lines[i]} =~ ^([[:space:]]*)\$\ printf\ \'([^\']*)\'\ \|\ kvadrat$ ]] || continue
    indent=${#BASH_REMATCH[1]} input=${BASH_REMATCH[2]}
    expected=()
    for ((j = i + 1; j < ${#lines[@]} && ${#lines[j]} > 0; j++)); do
      expected+=("${lines[j]:indent}")
    done
    # shellcheck disable=SC2059 # the format is the example's input
    actual=$(printf "$input" | "${launcher[@]}" "$kvadrat" | tr -d '\r')
    wanted=$(printf '%s\n' "${expected[@]}")
    [[ $actual == "$wanted" ]] ||
      fail "example printf '$input' | kvadrat: the page shows"$'\n'"$wanted"$'\n'"the program writes"$'\n'"$actual"
    examples=$((examples + 1))
  done
  ((examples >= 2)) || fail "found $examples examples of the form \$ printf '...' | kvadrat, expected 2 or more"
  echo "$examples examples checked against $kvadrat"
fi

((status == 0)) && echo "manual page $page: no warnings, every section, version $version"
exit "$status"
