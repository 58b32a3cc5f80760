#!/usr/bin/env bash
# The emulated x86-64 machine that runs the 32-bit Windows build under wine32.
#
#   machine.sh build DIR                 makes the machine in DIR, unless it is there
#   machine.sh run DIR TREE COMMAND...   boots it, runs COMMAND in TREE, powers off
#
# These machines run a kernel that refuses 32-bit x86 programs, so Debian's
# wine32 (a 32-bit loader) cannot start here; Debian's own kernel, booted in
# QEMU's software emulation, runs it. Everything in the machine is Debian's:
# a root file system made by mmdebstrap with both architectures (amd64 for
# the kernel, tmux, ctest and the end-to-end test program, i386 for wine32),
# the documentation left out, with the files of tests/windows32/root/ (the
# init it boots into, kvadrat-init, and the initrd's few modules), then an
# ext4 image of it (root.img) and the kernel and initrd beside it. A first
# boot makes the wine prefix in the image (/var/lib/kvadrat/wine-prefix):
# wine's first start in a new prefix is slow under emulation, so it is made
# once, with the machine. build makes the machine again when anything it is
# made from has changed.
#
# A run boots the image with its changes thrown away at power-off (-snapshot),
# mounts TREE at the same path as here (9p, read and write: the tests write
# into their build folders), runs COMMAND there, its output coming through to
# standard output as it is written, and powers off; run's exit status is
# COMMAND's.
# Inside, KVADRAT_EMULATED_MACHINE names the emulator, for the tests whose
# results depend on what it does differently from the processor.
#
# build takes a lock on DIR, so that a run waits for a build started in the
# background. Each step prints its time.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tree=$(cd "$here/../.." && pwd)
prefix=/var/lib/kvadrat/wine-prefix

# What the tests need in the machine, beyond Debian's minimal system: the
# kernel, wine32 (wine for 32-bit Windows programs), tmux for the console
# tests, cmake for ctest and the toolchain's nm, by which the escape
# locations' tests find the functions of the programs (util-linux, which is
# essential, brings setarch and flock).
packages=linux-image-amd64,wine32:i386,tmux,cmake,binutils-mingw-w64-i686
# Taken out of the root file system once everything is in: documentation,
# translations, and the kernel's drivers of hardware that QEMU does not show
# the machine. (Left out as they are unpacked, with dpkg's path-exclude, they
# make dpkg fail on the packages that put a folder of their own under one.)
removed=(usr/share/doc usr/share/man usr/share/info usr/share/locale
  'lib/modules/*/kernel/drivers/'{gpu,net,media,infiniband,staging} 'lib/modules/*/kernel/sound')

say() { echo "machine: $*" >&2; }

# Runs a step and prints its time.
timed() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  say "$name: $((SECONDS - start)) s"
}

make_root() {
  local root=$1
  # The files of root/ go in once the essential packages are there, before
  # the kernel's package makes the initrd.
  mmdebstrap --quiet --variant=minbase --architectures=amd64,i386 --include="$packages" \
    --essential-hook="sync-in $here/root /" \
    --customize-hook="cd \"\$1\" && rm -rf ${removed[*]}" \
    bookworm "$root" /etc/apt/sources.list.d/debian.sources
}

# An ext4 image of the tree with room for the prefix; no mount needed.
make_image() {
  local root=$1 image=$2 megabytes
  megabytes=$(du -sm "$root" | cut -f1)
  rm -f "$image"
  mke2fs -q -t ext4 -d "$root" -L root "$image" "$((megabytes + 1536))M"
}

# Boots the image in DIR and runs the command in the tree; the console's
# messages go to DIR's console.log, the command's output to standard output
# as it comes. KEEP=1 keeps the changes in the image.
boot() {
  local dir=$1 share=$2 job status
  shift 2
  job=$(mktemp -d)
  printf '%q ' "$@" >"$job/script"
  : >"$job/output"
  local snapshot=(-snapshot)
  [[ ${KEEP:-0} == 1 ]] && snapshot=()
  qemu-system-x86_64 -machine q35 -accel tcg,thread=multi -smp "${MACHINE_CPUS:-2}" -m 3072 \
    -nodefaults -display none -monitor none -no-reboot -nic none "${snapshot[@]}" \
    -serial "file:$dir/console.log" \
    -kernel "$dir/vmlinuz" -initrd "$dir/initrd.img" \
    -drive "file=$dir/root.img,format=raw,if=virtio" \
    -virtfs "local,path=$job,mount_tag=job,security_model=none,multidevs=remap" \
    -virtfs "local,path=$share,mount_tag=tree,security_model=none,multidevs=remap" \
    -append "root=/dev/vda rw console=ttyS0 quiet panic=-1 init=/usr/local/sbin/kvadrat-init kvadrat_tree=$share" &
  local machine=$!
  tail -f --pid="$machine" "$job/output" &
  local reader=$!
  wait "$machine" || true
  wait "$reader" || true
  status=$(cat "$job/status" 2>/dev/null || echo "")
  rm -rf "$job"
  if [[ -z $status ]]; then
    say "the machine stopped before the script ended; its console:"
    tail -n 30 "$dir/console.log" >&2
    return 1
  fi
  return "$status"
}

# The wine prefix, made in the machine by the recipe of the tests' runs
# (cmake/wine.sh) and kept in its image. The server is ended before the
# machine powers off: it writes the registry as it ends.
make_prefix() {
  KEEP=1 boot "$1" "$tree" bash -c "cmake/wine.sh start 32 $prefix && cmake/wine.sh stop 32 $prefix &&
    test -f $prefix/user.reg"
}

# What the machine is made from, as one digest: this script, the files of
# root/ and the prefix's recipe. The init is left out: a run writes the
# tree's own into the image (refresh_init), no new machine needed for it.
inputs_digest() {
  (cd "$tree" && find tests/windows32/machine.sh tests/windows32/root cmake/wine.sh -type f \
    ! -path '*/usr/local/sbin/kvadrat-init' -print0 | sort -z | xargs -0 sha256sum) | sha256sum
}

build() {
  local dir=$1
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  exec 8>"$dir.lock"
  flock 8
  # The machine is made again whenever anything it is made from has changed;
  # ready holds the digest of what it was made from.
  local digest
  digest=$(inputs_digest)
  [[ -f $dir/ready && $(cat "$dir/ready") == "$digest" ]] && return
  local start=$SECONDS
  rm -rf "$dir/root" "$dir/ready"
  timed "root file system (mmdebstrap)" make_root "$dir/root"
  cp "$dir"/root/boot/vmlinuz-* "$dir/vmlinuz"
  cp "$dir"/root/boot/initrd.img-* "$dir/initrd.img"
  timed "image (mke2fs)" make_image "$dir/root" "$dir/root.img"
  rm -rf "$dir/root"
  timed "wine prefix (first boot)" make_prefix "$dir"
  echo "$digest" >"$dir/ready"
  say "made in $((SECONDS - start)) s: $dir"
}

# The machine boots into the tree's own init: when it differs from the one in
# the image, it is written there (no new machine is needed for it).
refresh_init() {
  local image=$1 init=/usr/local/sbin/kvadrat-init
  cmp -s <(debugfs -R "cat $init" "$image" 2>/dev/null) "$here/root$init" && return
  debugfs -w -R "rm $init" "$image" >/dev/null 2>&1
  debugfs -w -R "write $here/root$init $init" "$image" >/dev/null 2>&1
  debugfs -w -R "sif $init mode 0100755" "$image" >/dev/null 2>&1
  say "the image's init is the tree's again"
}

run() {
  local dir share
  dir=$(cd "$1" && pwd)
  share=$(cd "$2" && pwd)
  shift 2
  [[ -f $dir/ready ]] || { say "no machine in $dir: run machine.sh build $dir first"; exit 1; }
  (flock 8 && refresh_init "$dir/root.img") 8>"$dir.lock"
  boot "$dir" "$share" "$@"
}

case ${1:-} in
  build) build "$2" ;;
  run) shift && run "$@" ;;
  *) echo "usage: $0 build DIR | run DIR TREE COMMAND..." >&2; exit 2 ;;
esac
