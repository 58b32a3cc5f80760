#!/usr/bin/env bash
# The manual page: groff renders it without a single warning for paper and for
# terminals, man reads it and finds its name line, it has every section a
# reader looks for, its footer carries the version, and each example of a
# command shows what the program really writes.
# A page is English or Czech, as its first section heading tells (NAME or
# JMÉNO); a Czech page is UTF-8, read through preconv (groff -k) as man does.
#
# Usage: manual_page_check.sh PAGE VERSION [KVADRAT]
# Without KVADRAT the examples are not run. KVADRAT_TEST_LAUNCHER, when set,
# is the command that runs a program of a cross build. groff and man are
# needed; only the emulated machine of the 32-bit Windows tests
# (KVADRAT_EMULATED_MACHINE), which carries what its program's tests need and
# no more, has no groff, and there the check is skipped (exit status 77,
# ctest's skipped): the pages are the same bytes as the host's, checked there.
set -uo pipefail
page=$1 version=$2 kvadrat=${3:-}

if ! command -v groff >/dev/null; then
  if [[ -n ${KVADRAT_EMULATED_MACHINE:-} ]]; then
    echo "the emulated machine has no groff: the manual page is checked on the host"
    exit 77
  fi
  echo "FAIL: groff is missing (Debian: groff-base)" >&2
  exit 1
fi
for tool in man lexgrog; do
  if ! command -v "$tool" >/dev/null; then
    echo "FAIL: $tool is missing (Debian: man-db)" >&2
    exit 1
  fi
done

status=0
fail() {
  printf 'FAIL: %s\n' "$*" >&2
  status=1
}

# The page's language: its sections' names, the devices that render it
# (groff's PostScript fonts have no letters with a caron, so a Czech page is
# for terminals; one without UTF-8 gets its letters without their accents),
# and lines that man writes in ASCII without a locale: each sign the page
# uses, and its Czech letters.
case $(sed -n 's/^\.SH "\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$page" | head -n 1) in
  NAME)
    sections=(NAME SYNOPSIS DESCRIPTION INPUT OUTPUT "EXIT STATUS" ENVIRONMENT FILES EXAMPLES
      NOTES BUGS HISTORY COPYRIGHT)
    devices=(ps utf8 latin1 ascii)
    in_ascii=('KVADRAT(1) User Commands KVADRAT(1)' 'a*x^2 + b*x + c = 0' 'a = 0, b != 0'
      '(-b +- sqrt(D))/2a' '1.16*10^41' '"Zadejte a,b,c:"' "printf '1e-17 1 1\n\n'")
    ;;
  JMÉNO)
    sections=(JMÉNO POUŽITÍ POPIS VSTUP VÝSTUP "NÁVRATOVÁ HODNOTA" PROSTŘEDÍ SOUBORY PŘÍKLADY
      POZNÁMKY CHYBY HISTORIE "AUTORSKÁ PRÁVA")
    devices=(utf8 latin1 ascii)
    in_ascii=('KVADRAT(1) Uzivatelske prikazy KVADRAT(1)' 'a*x^2 + b*x + c = 0' 'a = 0, b != 0'
      '(-b +- sqrt(D))/2a' 'x znamena ,,zadne x"' 'JMENO' 'NAVRATOVA HODNOTA' 'PROSTREDI')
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
shown=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[[ -z $shown ]] || fail "man -l warns:"$'\n'"$shown"
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q '^KVADRAT(1)' || fail "man -l shows no KVADRAT(1) header"
# man without a locale (env -i), as on a minimal system: it formats for the
# device ascii. groff says nothing, every byte is ASCII, and the lines above
# are there, their blanks squeezed.
shown=$(env -i PATH="$PATH" MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[[ -z $shown ]] || fail "man -l without a locale warns:"$'\n'"$shown"
text=$(env -i PATH="$PATH" MANWIDTH=80 man -l "$page" 2>/dev/null | tr -s ' \t' '  ')
if LC_ALL=C grep -n '[^[:print:][:space:]]' <<<"$text"; then
  fail "man -l without a locale writes bytes that are not ASCII"
fi
for line in "${in_ascii[@]}"; do
  grep -qF -- "$line" <<<"$text" || fail "man -l without a locale does not show: $line"
done
name_line=$(lexgrog "$page" 2>&1)
[[ $name_line == *'"kvadrat - '* ]] || fail "lexgrog finds no name line: $name_line"

# The examples of commands and what they write (examples_check.sh).
if [[ -n $kvadrat ]]; then
  "$(dirname "$0")/examples_check.sh" "$kvadrat" "$page" || status=1
fi

((status == 0)) && echo "manual page $page: no warnings, every section, version $version"
exit "$status"
