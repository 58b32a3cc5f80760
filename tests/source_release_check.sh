#!/usr/bin/env bash
# The source release as a user meets it: dist/kvadrat-<version>.tar.gz holds
# exactly the files of the last commit under kvadrat-<version>/, and unpacked
# in a folder of its own, away from the repository, `make install` and
# `make test` work there.
#
# Usage: tests/source_release_check.sh, after `make dist`.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
version=$(sed -n 's/^project(kvadrat VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
tarball=dist/kvadrat-$version.tar.gz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
fail() {
  printf 'FAIL  %s\n' "$1"
  [[ -z ${2:-} ]] || printf '%s\n' "$2" | sed 's/^/      /'
  status=1
}
[[ -f $tarball ]] || { fail "$tarball exists (make dist makes it)"; exit 1; }

listed=$(tar -tzf "$tarball" | grep -v '/$' | LC_ALL=C sort)
tracked=$(git ls-tree -r --name-only HEAD | sed "s|^|kvadrat-$version/|" | LC_ALL=C sort)
if [[ $listed == "$tracked" ]]; then
  echo "ok    $tarball holds the $(wc -l <<<"$tracked") files of the last commit under kvadrat-$version/"
else
  fail "$tarball holds the files of the last commit" "$(diff <(echo "$tracked") <(echo "$listed"))"
fi

tar -xzf "$tarball" -C "$work"
tree=$work/kvadrat-$version
if make -C "$tree" install DESTDIR="$work/stage" PREFIX=/usr >"$work/install.log" 2>&1 &&
  [[ -x $work/stage/usr/bin/kvadrat ]]; then
  echo "ok    make install from the unpacked release"
else
  fail "make install from the unpacked release" "$(tail -n 30 "$work/install.log")"
fi
if make -C "$tree" test >"$work/test.log" 2>&1; then
  echo "ok    make test from the unpacked release: $(grep -E 'tests passed' "$work/test.log")"
else
  fail "make test from the unpacked release" "$(tail -n 40 "$work/test.log")"
fi
((status == 0)) && echo "source release $tarball: its files, make install and make test"
exit "$status"
