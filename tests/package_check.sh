#!/usr/bin/env bash
# Checks what `make install` and `make package` made, the way a user meets it:
#   - an install under a DESTDIR holds the program, the manual pages (English
#     and Czech) and the texts, and the program installed there runs a
#     dialogue; make uninstall removes it, leaving nothing where the install
#     made the folders, and keeping a file that is not ours and a folder that
#     was there before; with another PREFIX it removes nothing;
#   - dist/kvadrat_<version>_<arch>.deb has sound control fields, exactly the
#     files it should, owned by root with the usual modes, whose checksums
#     match; unpacked, its program is static and runs real dialogues, its
#     manual pages are compressed as Debian does and render (with their
#     examples run against the unpacked program), man finds the Czech one by
#     its language, its README is the tree's, its changelog is doc/changelog
#     with this version on top, its copyright file is LICENSE in Debian's
#     format, and its lintian overrides are doc/lintian-overrides; with
#     KVADRAT_INSTALL_DEB=1 (CI, as root) the package is installed for real,
#     `man kvadrat` and `man -L cs kvadrat` are read from it, and it is purged;
#   - dist/kvadrat-<version>-win64.zip and -win32.zip, each of which must be
#     there once its build's kvadrat.exe (build-windows/, build-windows32/)
#     is, hold the folder named as the zip with kvadrat.exe, README.txt and
#     LICENSE.txt, with Windows line ends, and no DLL of the compiler's;
#     kvadrat.exe is a console program of the zip's width and carries a
#     version resource of this version and the icon drawn from web/icon.svg;
#     README.txt says which zip to choose; the 64-bit program runs a
#     dialogue under wine where the Windows build's runner (cmake/wine.sh)
#     and wine are there;
#   - dist/kvadrat-<version>-web.zip, which must be there once build-web/
#     is, holds the folder kvadrat-<version>-web with the page, the program's
#     script and module, the terminal's files, README.txt and LICENSE; its
#     script runs a dialogue under Node.js.
# The version is read from project() in CMakeLists.txt.
#
# Usage: tests/package_check.sh, after `make package`.
# shellcheck disable=SC2016 # the `bash -c` scripts take their values as arguments
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

version=$(sed -n 's/^project(kvadrat VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
deb=dist/kvadrat_${version}_${arch}.deb
zip=dist/kvadrat-${version}-win64.zip
zip32=dist/kvadrat-${version}-win32.zip
web_zip=dist/kvadrat-${version}-web.zip
work=$(mktemp -d)
# The installs below overwrite the build's record of the last install, which
# make uninstall reads: the one that was there is put back at the end.
install_records=(build/install_manifest.txt build/install_folders.txt)
mkdir "$work/records"
for record in "${install_records[@]}"; do
  [[ ! -f $record ]] || cp -p "$record" "$work/records/"
done
put_back_install_records() {
  for record in "${install_records[@]}"; do
    if [[ -f $work/records/${record##*/} ]]; then cp -p "$work/records/${record##*/}" "$record"; else rm -f "$record"; fi
  done
}
trap 'put_back_install_records; rm -rf "$work"' EXIT

passed=0 failed=0
pass() { passed=$((passed + 1)); printf 'ok    %s\n' "$1"; }
fail() { failed=$((failed + 1)); printf 'FAIL  %s\n' "$1"; [[ -z ${2:-} ]] || printf '%s\n' "$2" | sed 's/^/      /'; }
# check NAME COMMAND...: passes when COMMAND succeeds; its output is shown on failure.
check() {
  local name=$1 output
  shift
  if output=$("$@" 2>&1); then pass "$name"; else fail "$name" "$output"; fi
}
same_lines() { # EXPECTED ACTUAL: two texts, equal line for line
  diff <(printf '%s\n' "$1") <(printf '%s\n' "$2")
}
in_folder() { # FOLDER NAME...: each name under FOLDER, one a line
  local folder=$1
  shift
  printf '%s\n' "${@/#/$folder/}"
}
# dialogue PROGRAM INPUT EXPECTED_STATUS EXPECTED_OUTPUT: the exact bytes on
# standard output (printf escapes in EXPECTED_OUTPUT) and the exit status.
dialogue() {
  local program=$1 input=$2 status=$3 expected=$4 actual_status
  printf '%b' "$input" | "$program" >"$work/out" 2>"$work/err"
  actual_status=$?
  printf '%b' "$expected" >"$work/expected"
  cmp "$work/expected" "$work/out" >/dev/null || {
    echo "expected:"; od -c "$work/expected"; echo "got:"; od -c "$work/out"; cat "$work/err"
    return 1
  }
  [[ $actual_status == "$status" ]] || { echo "exit status $actual_status, expected $status"; return 1; }
}
gzip_without_name_and_time() { # FILE: gzip -9n's header: no name, no time, best compression
  gzip -t "$1" || return 1
  local header
  header=$(od -An -tu1 -N10 "$1" | tr -s ' ' ' ')
  read -r id1 id2 method flags t0 t1 t2 t3 extra _ <<<"$header"
  [[ "$id1 $id2 $method" == "31 139 8" ]] || { echo "not a deflate gzip stream: $header"; return 1; }
  ((!(flags & 8))) || { echo "the header holds a file name: $header"; return 1; }
  [[ "$t0$t1$t2$t3" == 0000 ]] || { echo "the header holds a time stamp: $header"; return 1; }
  [[ $extra == 2 ]] || { echo "not compressed with the best level (-9): $header"; return 1; }
}
crlf_text() { # FILE SOURCE: FILE is SOURCE with CR LF line ends, or with SOURCE empty just CR LF ends
  local file=$1 source=${2:-}
  if grep -q $'[^\r]$' "$file" || grep -q '^$' "$file"; then echo "a line of $file does not end with CR LF"; return 1; fi
  [[ -z $source ]] || cmp <(tr -d '\r' <"$file") "$source"
}

echo "kvadrat $version: install tree, $deb, $zip, $zip32, $web_zip"

# --- make install -----------------------------------------------------------
install_root=$work/install
if make -s install DESTDIR="$install_root" PREFIX=/usr >"$work/install.log" 2>&1; then
  pass "make install DESTDIR=... PREFIX=/usr"
  check "install: the files" same_lines "$(printf '%s\n' usr/bin/kvadrat usr/share/doc/kvadrat/LICENSE \
    usr/share/doc/kvadrat/README.md usr/share/man/cs/man1/kvadrat.1 usr/share/man/man1/kvadrat.1)" \
    "$(cd "$install_root" && find . -type f -printf '%P\n' | LC_ALL=C sort)"
  check "install: README.md and LICENSE are the tree's" \
    bash -c "cmp README.md '$install_root/usr/share/doc/kvadrat/README.md' && cmp LICENSE '$install_root/usr/share/doc/kvadrat/LICENSE'"
  check "install: the manual pages carry version $version" bash -c '
    for page in "$@"; do grep -q "^\.TH KVADRAT 1 [^ ]* \"kvadrat $0\"" "$page" || exit 1; done' \
    "$version" "$install_root"/usr/share/man/{,cs/}man1/kvadrat.1
  check "install: the program runs a dialogue" \
    dialogue "$install_root/usr/bin/kvadrat" '1 -3 2\n\n' 0 'Zadejte a,b,c:x1 =    2.000\r\nx2 =    1.000\r\n'
else
  fail "make install DESTDIR=... PREFIX=/usr" "$(cat "$work/install.log")"
fi

# --- make uninstall ---------------------------------------------------------
# everything_under FOLDER: each file and folder under it, one a line, sorted.
everything_under() { (cd "$1" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort); }
# An install into folders of its own, made twice: uninstalled, nothing is left,
# the folder of DESTDIR included, which the install made too; the folder
# that holds it stays.
mkdir "$work/uninstall-fresh"
fresh=$work/uninstall-fresh/stage/root
if make -s install DESTDIR="$fresh" PREFIX=/usr >"$work/uninstall.log" 2>&1 &&
  make -s install DESTDIR="$fresh" PREFIX=/usr >>"$work/uninstall.log" 2>&1 &&
  make -s uninstall DESTDIR="$fresh" PREFIX=/usr >>"$work/uninstall.log" 2>&1; then
  check "uninstall: nothing is left of an install into new folders" bash -c '
    test -d "$1" && test -z "$(ls -A "$1")" || { ls -AR "$1"; exit 1; }' _ "$work/uninstall-fresh"
else
  fail "make install, make install, make uninstall DESTDIR=... PREFIX=/usr" "$(cat "$work/uninstall.log")"
fi
# Beside what is not ours: a file in the shared bin/, a folder of the manual
# pages that was there, empty, before the install. Both stay, and the
# folders that hold them.
shared=$work/uninstall-shared
mkdir -p "$shared/usr/bin" "$shared/usr/share/man/man1"
echo other >"$shared/usr/bin/other"
if make -s install DESTDIR="$shared" PREFIX=/usr >"$work/uninstall.log" 2>&1; then
  make -s uninstall DESTDIR="$shared" PREFIX=/opt/other >"$work/uninstall-other.log" 2>&1
  check "uninstall with another PREFIX fails and removes nothing" bash -c '
    (($1 != 0)) && grep -q "Nothing was removed" "$2" && test -x "$3/usr/bin/kvadrat"' \
    _ "$?" "$work/uninstall-other.log" "$shared"
  if make -s uninstall DESTDIR="$shared" PREFIX=/usr >>"$work/uninstall.log" 2>&1; then
    check "uninstall: a foreign file and a folder that was there are kept, nothing else" \
      same_lines "$(printf '%s\n' usr usr/bin usr/bin/other usr/share usr/share/man usr/share/man/man1)" \
      "$(everything_under "$shared")"
    check "uninstall: the foreign file is untouched" test "$(cat "$shared/usr/bin/other")" = other
  else
    fail "make uninstall DESTDIR=... PREFIX=/usr" "$(cat "$work/uninstall.log")"
  fi
else
  fail "make install beside a foreign file" "$(cat "$work/uninstall.log")"
fi
check "uninstall: a second time removes nothing and succeeds" \
  make -s uninstall DESTDIR="$shared" PREFIX=/usr

# --- the Debian package ------------------------------------------------------
if [[ ! -f $deb ]]; then
  fail "$deb exists" "$(ls -l dist 2>&1)"
else
  pass "$deb exists"
  field() { dpkg-deb -f "$deb" "$1"; }
  check "deb: Package kvadrat" test "$(field Package)" = kvadrat
  check "deb: Version $version" test "$(field Version)" = "$version"
  check "deb: Architecture $arch" test "$(field Architecture)" = "$arch"
  check "deb: Section math" test "$(field Section)" = math
  check "deb: Priority optional" test "$(field Priority)" = optional
  check "deb: Maintainer is a name and an address" \
    grep -Eqx '[^<>]*[^<> ] <[^<>@ ]+@[^<>@ ]+\.[^<>@ ]+>' <<<"$(field Maintainer)"
  description=$(field Description)
  summary=$(head -n 1 <<<"$description")
  check "deb: Description has a summary of at most 80 characters and a long text" \
    bash -c '[[ -n $1 && ${#1} -le 80 && $1 != kvadrat* ]] && (($2 >= 2))' _ "$summary" "$(wc -l <<<"$description")"
  check "deb: no dependencies (the program is static)" \
    test -z "$(field Depends)$(field Pre-Depends)$(field Recommends)"
  check "deb: Installed-Size in KiB" grep -Eqx '[1-9][0-9]*' <<<"$(field Installed-Size)"

  listing=$(dpkg-deb -c "$deb" | awk '$6 != "./" { print $1, $2, $6 }' | LC_ALL=C sort -k3)
  expected_listing=$(cat <<'EOF'
drwxr-xr-x root/root ./usr/
drwxr-xr-x root/root ./usr/bin/
-rwxr-xr-x root/root ./usr/bin/kvadrat
drwxr-xr-x root/root ./usr/share/
drwxr-xr-x root/root ./usr/share/doc/
drwxr-xr-x root/root ./usr/share/doc/kvadrat/
-rw-r--r-- root/root ./usr/share/doc/kvadrat/README.md.gz
-rw-r--r-- root/root ./usr/share/doc/kvadrat/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/kvadrat/copyright
drwxr-xr-x root/root ./usr/share/lintian/
drwxr-xr-x root/root ./usr/share/lintian/overrides/
-rw-r--r-- root/root ./usr/share/lintian/overrides/kvadrat
drwxr-xr-x root/root ./usr/share/man/
drwxr-xr-x root/root ./usr/share/man/cs/
drwxr-xr-x root/root ./usr/share/man/cs/man1/
-rw-r--r-- root/root ./usr/share/man/cs/man1/kvadrat.1.gz
drwxr-xr-x root/root ./usr/share/man/man1/
-rw-r--r-- root/root ./usr/share/man/man1/kvadrat.1.gz
EOF
  )
  check "deb: the files, their modes and owners" same_lines "$expected_listing" "$listing"

  root=$work/deb
  dpkg-deb -x "$deb" "$root" && dpkg-deb -e "$deb" "$work/control"
  check "deb: md5sums cover every file and match" bash -c "
    cd '$root' && md5sum --quiet -c '$work/control/md5sums' &&
    diff <(find . -type f -printf '%P\n' | sort) <(awk '{ print \$2 }' '$work/control/md5sums' | sort)"

  program=$root/usr/bin/kvadrat
  check "deb: the program is a static, stripped executable" \
    bash -c 'description=$(file -b "$1"); echo "$description";
      [[ $description == ELF* && $description == *"statically linked"* && $description == *", stripped"* ]] &&
      ! ldd "$1" 2>/dev/null' _ "$program"
  check "deb: printf '1 -3 2\\n\\n' | usr/bin/kvadrat" \
    dialogue "$program" '1 -3 2\n\n' 0 'Zadejte a,b,c:x1 =    2.000\r\nx2 =    1.000\r\n'
  check "deb: complex roots" \
    dialogue "$program" '1 2 5\n\n' 0 'Zadejte a,b,c:x1 =   -1.000 + i   2.000\r\nx2 =   -1.000 - i   2.000\r\n'
  check "deb: an invalid number is reported" \
    dialogue "$program" '1 x 2\n\n' 0 'Zadejte a,b,c:EInOutError: Invalid numeric input\r\n'
  check "deb: a failure that cannot be reported names the module kvadrat, status 1" bash -c '
    "$1" <<<"1 -3 2" >&- 2>"$2/escape"; status=$?
    ((status == 1)) && tr -d "\r" <"$2/escape" | grep -Eq "^Exception EInOutError in module kvadrat at [0-9A-F]{8}\.$" ||
      { echo "status $status"; cat "$2/escape"; exit 1; }' _ "$program" "$work"

  for page in "$root"/usr/share/man/{,cs/}man1/kvadrat.1.gz; do
    name=${page#"$root"/usr/share/man/}
    check "deb: $name is compressed with gzip -9n" gzip_without_name_and_time "$page"
    gzip -dc "$page" >"$work/page"
    check "deb: $name renders without warnings, its examples match the program" \
      tests/manual_page_check.sh "$work/page" "$version" "$program"
  done
  if command -v man >/dev/null; then
    # man as a user runs it, the package's pages in its search path.
    shown_by_man() { # LANGUAGE: the first lines of man's kvadrat in that language
      LC_ALL=C.UTF-8 MANWIDTH=80 MANPATH=$root/usr/share/man man -L "$1" kvadrat 2>&1 | head -n 4
    }
    check "deb: man -L en kvadrat shows the English page" grep -qx NAME <<<"$(shown_by_man en)"
    check "deb: man -L cs kvadrat shows the Czech page" grep -qx JMÉNO <<<"$(shown_by_man cs)"
    # Without a locale (env -i): in ASCII, the Czech letters without their
    # accents, and nothing on standard error.
    without_locale() { # LANGUAGE: man's kvadrat in that language, standard error after it
      env -i PATH="$PATH" MANWIDTH=80 MANPATH="$root/usr/share/man" man -L "$1" kvadrat 2>&1 | tr -s ' '
    }
    check "deb: without a locale, man -L en kvadrat writes b != 0 in ASCII" bash -c '
      grep -q "b != 0" <<<"$1" && ! LC_ALL=C grep -n "[^[:print:][:space:]]" <<<"$1"' _ "$(without_locale en)"
    check "deb: without a locale, man -L cs kvadrat writes its letters without accents" bash -c '
      grep -qx "KVADRAT(1) Uzivatelske prikazy KVADRAT(1)" <<<"$1" && grep -qx JMENO <<<"$1" &&
      ! LC_ALL=C grep -n "[^[:print:][:space:]]\|warning" <<<"$1"' _ "$(without_locale cs)"
  fi

  check "deb: changelog.gz is doc/changelog, compressed with gzip -9n" bash -c "
    gzip -dc '$root/usr/share/doc/kvadrat/changelog.gz' | cmp - doc/changelog"
  check "deb: changelog.gz has no name or time in its header" \
    gzip_without_name_and_time "$root/usr/share/doc/kvadrat/changelog.gz"
  check "deb: the changelog's latest entry is version $version" \
    grep -q "^kvadrat ($version) " <<<"$(head -n 1 doc/changelog)"
  check "deb: the lintian overrides are doc/lintian-overrides" \
    cmp "$root/usr/share/lintian/overrides/kvadrat" doc/lintian-overrides

  check "deb: README.md.gz is the tree's README, compressed with gzip -9n" bash -c "
    gzip -dc '$root/usr/share/doc/kvadrat/README.md.gz' | cmp - README.md"
  check "deb: README.md.gz has no name or time in its header" \
    gzip_without_name_and_time "$root/usr/share/doc/kvadrat/README.md.gz"

  copyright=$root/usr/share/doc/kvadrat/copyright
  holders=$(sed -n 's/^Copyright (c) //p' LICENSE)
  licence_text=$(sed '1,/^Copyright (c) /d' LICENSE | sed '1{/^$/d}')
  check "deb: copyright is in Debian's machine-readable format" same_lines "$(cat <<EOF
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: kvadrat

Files: *
Copyright: $holders
License: Expat
EOF
  )" "$(head -n 6 "$copyright")"
  check "deb: copyright holds LICENSE's text, indented" \
    same_lines "$licence_text" "$(sed '1,6d; s/^ //; s/^\.$//' "$copyright")"
fi

# --- the .deb installed for real ----------------------------------------------
if [[ ${KVADRAT_INSTALL_DEB:-} == 1 && -f $deb ]]; then
  if dpkg -s kvadrat >/dev/null 2>&1; then
    fail "deb: installed for real" "a package kvadrat is installed already; it is left alone"
  elif dpkg -i "$deb" >"$work/dpkg.log" 2>&1; then
    pass "deb: dpkg -i"
    # man as a user runs it: as root, man-db keeps each page it formats in
    # /var/cache/man and shows that copy in any locale afterwards, so one
    # run would decide what the next ones show.
    as_user() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
    check "deb, installed: kvadrat on PATH runs a dialogue" \
      dialogue "$(command -v kvadrat)" '1 -3 2\n\n' 0 'Zadejte a,b,c:x1 =    2.000\r\nx2 =    1.000\r\n'
    check "deb, installed: man kvadrat shows the English page" \
      as_user bash -c 'LC_ALL=C.UTF-8 MANWIDTH=80 man kvadrat | grep -qx NAME'
    check "deb, installed: man -L cs kvadrat shows the Czech page" \
      as_user bash -c 'LC_ALL=C.UTF-8 MANWIDTH=80 man -L cs kvadrat | grep -qx JMÉNO'
    check "deb, installed: without a locale, man -L cs kvadrat writes its letters without accents" \
      as_user bash -c 'env -i PATH="$PATH" MANWIDTH=80 man -L cs kvadrat 2>&1 | grep -qx JMENO'
    check "deb: dpkg --purge kvadrat" dpkg --purge kvadrat
  else
    fail "deb: dpkg -i" "$(cat "$work/dpkg.log")"
  fi
fi

# --- the Windows zips ---------------------------------------------------------
# check_windows_zip ZIP BUILD BITS FILE_DESCRIPTION TOOL_PREFIX: the zip of one
# width, unpacked into $work/zipBITS.
check_windows_zip() {
  local zip=$1 build=$2 bits=$3 description=$4 tools=$5 folder unpacked
  if [[ ! -f $zip && ! -f $build/kvadrat.exe ]]; then
    echo "skip  $zip: there is no $bits-bit Windows build (make package makes it where its mingw-w64 is)"
    return
  elif [[ ! -f $zip ]]; then
    fail "$zip exists, since $build/kvadrat.exe does" "$(ls -l dist 2>&1)"
    return
  fi
  pass "$zip exists"
  # Unpacked, the zip is one folder named as the zip.
  folder=$(basename "$zip" .zip)
  check "zip $bits: the files, in the folder $folder" \
    same_lines "$(in_folder "$folder" LICENSE.txt README.txt kvadrat.exe)" \
    "$(unzip -Z1 "$zip" | LC_ALL=C sort)"
  unzip -q "$zip" -d "$work/zip$bits"
  unpacked=$work/zip$bits/$folder
  check "zip $bits: kvadrat.exe is a $bits-bit Windows console program ($description)" \
    bash -c 'found=$(file -b "$1"); echo "$found"; [[ $found == "$2"* ]]' \
    _ "$unpacked/kvadrat.exe" "$description"
  if command -v "$tools-objdump" >/dev/null; then
    check "zip $bits: kvadrat.exe needs no DLL of the compiler's (libstdc++, libgcc, libwinpthread)" bash -c '
      dlls=$("$2" -p "$1" | sed -n "s/^[[:space:]]*DLL Name: //p"); echo "$dlls"
      [[ -n $dlls ]] && ! grep -qi "^lib" <<<"$dlls"' _ "$unpacked/kvadrat.exe" "$tools-objdump"
  fi
  # The version resource's texts are UTF-16: the field names, each followed by its value.
  check "zip $bits: kvadrat.exe has a version resource of version $version" bash -c '
    texts=$(strings -el "$1"); for field in FileVersion ProductVersion; do
      grep -A1 -x "$field" <<<"$texts" | grep -qx "$2" || { echo "no $field $2"; exit 1; }; done
    grep -A1 -x LegalCopyright <<<"$texts" | grep -q "MIT License"' _ "$unpacked/kvadrat.exe" "$version"
  # wrestool writes an icon group out as an .ico file, its images' bytes
  # followed by padding: the build's drawing of web/icon.svg comes first.
  check "zip $bits: kvadrat.exe carries the icon drawn from web/icon.svg" bash -c '
    wrestool -l --type=group_icon "$1" | grep -q "type=group_icon" || { echo "no icon group"; exit 1; }
    wrestool -x --type=group_icon "$1" | cmp -n "$(stat -c %s "$2")" - "$2"' \
    _ "$unpacked/kvadrat.exe" "$build/src/kvadrat.ico"
  check "zip $bits: LICENSE.txt is LICENSE with CR LF line ends" crlf_text "$unpacked/LICENSE.txt" LICENSE
  check "zip $bits: README.txt has CR LF line ends, names version $version and $bits-bit Windows" bash -c "
    $(declare -f crlf_text); crlf_text '$unpacked/README.txt' &&
    grep -q 'kvadrat $version for $bits-bit Windows' '$unpacked/README.txt' &&
    grep -q 'Choose win64 on a 64-bit Windows, win32 on a 32-bit one' '$unpacked/README.txt'"
}

check_windows_zip "$zip" build-windows 64 "PE32+ executable (console) x86-64" x86_64-w64-mingw32
# The unpacked 64-bit program on a dialogue, under wine as the Windows build's
# tests run it (cmake/wine.sh, the build's prefix, its server started first
# and ended after) when both are there. The 32-bit one runs only in the
# emulated machine (make test-windows32), which this check does not boot.
unpacked64=$work/zip64/$(basename "$zip" .zip)
if [[ -f $unpacked64/kvadrat.exe ]] && [[ -x cmake/wine.sh ]] && { command -v wine64 || command -v wine; } >/dev/null; then
  wine_prefix=$PWD/build-windows/wine-prefix
  printf '#!/bin/sh\nexec "%s" run 64 "%s" "%s"\n' "$PWD/cmake/wine.sh" "$wine_prefix" \
    "$unpacked64/kvadrat.exe" >"$work/kvadrat-exe"
  chmod +x "$work/kvadrat-exe"
  cmake/wine.sh start 64 "$wine_prefix"
  check "zip 64: printf '1 -3 2\\n\\n' | kvadrat.exe (under wine)" \
    dialogue "$work/kvadrat-exe" '1 -3 2\n\n' 0 'Zadejte a,b,c:x1 =    2.000\r\nx2 =    1.000\r\n'
  cmake/wine.sh stop 64 "$wine_prefix"
else
  echo "skip  zip 64: kvadrat.exe not run (it needs the zip, cmake/wine.sh and wine)"
fi
check_windows_zip "$zip32" build-windows32 32 "PE32 executable (console) Intel 80386" i686-w64-mingw32

# --- the web zip ---------------------------------------------------------------
if [[ ! -f $web_zip && ! -f build-web/kvadrat.js ]]; then
  echo "skip  $web_zip: there is no web build (make package makes it with make web)"
elif [[ ! -f $web_zip ]]; then
  fail "$web_zip exists, since build-web/kvadrat.js does" "$(ls -l dist 2>&1)"
else
  pass "$web_zip exists"
  folder=$(basename "$web_zip" .zip)
  check "web zip: the files, in the folder $folder" same_lines \
    "$(in_folder "$folder" LICENSE README.txt addon-fit-LICENSE addon-fit.mjs console.js \
       end_words.js get-east-asian-width/ get-east-asian-width/index.js \
       get-east-asian-width/license get-east-asian-width/lookup-data.js \
       get-east-asian-width/lookup.js get-east-asian-width/utilities.js icon.svg index.html \
       key_policy.js kvadrat.js kvadrat.wasm line_discipline.js link.js manifest.webmanifest \
       page.css picture.js picture_texts.js service_worker.js transcript.js xterm-LICENSE \
       xterm.css xterm.mjs)" "$(unzip -Z1 "$web_zip" | LC_ALL=C sort)"
  unzip -q "$web_zip" -d "$work/web"
  unpacked=$work/web/$folder
  printf '#!/bin/sh\nexec node "%s"\n' "$unpacked/kvadrat.js" >"$work/kvadrat-node"
  chmod +x "$work/kvadrat-node"
  check "web zip: printf '1 -3 2\\n\\n' | node kvadrat.js" \
    dialogue "$work/kvadrat-node" '1 -3 2\n\n' 0 'Zadejte a,b,c:x1 =    2.000\r\nx2 =    1.000\r\n'
  check "web zip: README.txt names version $version" grep -q "kvadrat $version " "$unpacked/README.txt"
fi

echo "packages: $passed passed, $failed failed"
((failed == 0))
