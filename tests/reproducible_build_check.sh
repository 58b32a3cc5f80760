#!/usr/bin/env bash
# Two builds of one commit give the same bytes: the commit is cloned twice,
# into folders of different paths and lengths (a path that leaks into a
# package shows up as a difference), and `make package dist` runs in each
# clone; the .deb, the Windows zip (where mingw-w64 is), the web zip (where
# emscripten is) and the source release must be byte for byte alike. Each
# file's SHA-256 is printed; where two differ, the first differing bytes and
# the listings are shown.
#
# Usage: tests/reproducible_build_check.sh [COMMIT]   (default: HEAD)
# Only committed work is compared: a clone holds nothing else.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
commit=$(git rev-parse --verify "${1:-HEAD}^{commit}") || exit 1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

clones=("$work/one/kvadrat" "$work/second-clone/with/a/longer/path/kvadrat")
for clone in "${clones[@]}"; do
  echo "building $commit in $clone"
  git clone --quiet --no-checkout . "$clone" && git -C "$clone" checkout --quiet "$commit" ||
    exit 1
  if ! make -C "$clone" package dist >"$clone.log" 2>&1; then
    echo "FAIL: make package dist in $clone:"
    tail -n 40 "$clone.log"
    exit 1
  fi
done

one=${clones[0]}/dist two=${clones[1]}/dist
files=$(cd "$one" && ls)
if [[ $files != "$(cd "$two" && ls)" ]]; then
  echo "FAIL: the two builds made different files:"
  diff <(ls "$one") <(ls "$two")
  exit 1
fi
status=0
for file in $files; do
  if cmp -s "$one/$file" "$two/$file"; then
    echo "same  $(cd "$one" && sha256sum "$file")"
  else
    status=1
    echo "FAIL  $file differs: $(cmp "$one/$file" "$two/$file" | head -n 1)"
    case $file in
      *.deb) diff <(dpkg-deb -c "$one/$file") <(dpkg-deb -c "$two/$file") ;;
      *.zip) diff <(unzip -Zl "$one/$file") <(unzip -Zl "$two/$file") ;;
      *.tar.gz) diff <(tar -tvzf "$one/$file") <(tar -tvzf "$two/$file") ;;
    esac
  fi
done
count=$(wc -w <<<"$files")
((status == 0)) && echo "reproducible: $count files, byte for byte alike from two clones of $commit"
exit "$status"
