#!/usr/bin/env bash
# The examples of a text that show commands and what they write: each is run,
# and must write the very bytes shown. An example is a block whose first line
# is a command, "$ COMMAND"; the lines after a command, up to the next one,
# are what it writes to the terminal (standard output and standard error),
# where each CR LF shows as a line end. A here-document's lines, up to its
# end word, belong to its command. The commands of a block run one after
# another, by bash, in a folder of the block's own, where `kvadrat` and
# `build/kvadrat` are the program under test.
#
# A Markdown text's blocks are its fenced code blocks; a manual page's are its
# .EX displays, as groff renders the page for a UTF-8 terminal (Debian:
# groff-base). Other blocks (a list of commands alone, output alone) are not
# examples of this kind and are left alone; a text without a single example
# fails.
#
# Usage: examples_check.sh KVADRAT FILE
# FILE is Markdown when its name ends in .md, a manual page otherwise.
# KVADRAT_TEST_LAUNCHER, when set, is the command that runs a program of a
# cross build.
set -uo pipefail
kvadrat=$(cd "$(dirname "$1")" && pwd)/$(basename "$1") file=$2

work=$(mktemp -d /tmp/kvadrat-examples-XXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
{
  echo '#!/usr/bin/env bash'
  printf 'exec %s %q "$@"\n' "${KVADRAT_TEST_LAUNCHER:-}" "$kvadrat"
} >"$work/bin/kvadrat"
chmod +x "$work/bin/kvadrat"

# The text's blocks, each line of a block as it is shown, and a line
# "$block_end" after each block.
block_end=$'\x1e'
blocks() {
  if [[ $file == *.md ]]; then
    awk -v end="$block_end" '/^```/ { if (inside) print end; inside = !inside; next } inside' "$file"
  else
    # Each display between two lines of a mark, rendered at its indentation.
    local mark=KVADRATEXAMPLEMARK
    sed -e "/^\.EX/a $mark" -e "/^\.EE/i $mark" "$file" |
      groff -k -man -Tutf8 -P-c -P-b -P-u 2>/dev/null |
      awk -v mark="$mark" -v end="$block_end" '
        index($0, mark) { if (!inside) indent = index($0, mark) - 1; else print end
                          inside = !inside; next }
        inside { print substr($0, indent + 1) }'
  fi
}

status=0
examples=0
block_number=0

# Runs the commands of the block in lines, each compared with what it shows.
run_block() {
  local -a lines=("$@")
  [[ ${lines[0]:-} == '$ '* ]] || return 0
  block_number=$((block_number + 1))
  local folder=$work/$block_number
  mkdir "$folder" && ln -s ../bin "$folder/build"
  local i=0 count=${#lines[@]}
  while ((i < count)); do
    local command=${lines[i]:2}
    i=$((i + 1))
    if [[ $command =~ \<\<-?[\'\"]?([A-Za-z_]+) ]]; then
      local word=${BASH_REMATCH[1]}
      while ((i < count)); do
        command+=$'\n'${lines[i]}
        i=$((i + 1))
        [[ ${lines[i - 1]} == "$word" ]] && break
      done
    fi
    local -a shown=()
    while ((i < count)) && [[ ${lines[i]} != '$ '* ]]; do
      shown+=("${lines[i]}")
      i=$((i + 1))
    done
    ((${#shown[@]} == 0)) || printf '%s\n' "${shown[@]}" >"$work/shown"
    ((${#shown[@]} > 0)) || : >"$work/shown"
    (cd "$folder" && PATH="$work/bin:$PATH" bash -c "$command" </dev/null 2>&1) | sed 's/\r$//' >"$work/written"
    if ! cmp -s "$work/shown" "$work/written"; then
      printf 'FAIL: %s, example "$ %s": the text shows, then the command writes\n' "$file" "$command" >&2
      diff -u --label shown --label written "$work/shown" "$work/written" >&2
      status=1
    fi
    examples=$((examples + 1))
  done
}

block=()
while IFS= read -r line; do
  if [[ $line == "$block_end" ]]; then
    run_block "${block[@]}"
    block=()
  else
    block+=("$line")
  fi
done < <(blocks)

if ((examples == 0)); then
  echo "FAIL: $file holds no example of a command and what it writes" >&2
  exit 1
fi
((status == 0)) && echo "$file: every example's command writes what it shows (commands run: $examples)"
exit "$status"
