#!/usr/bin/env bash
# Runs a command inside the emulated machine (tests/win32/machine.sh run ...
# bash tests/win32/in_machine.sh COMMAND...), from the top of the tree, with
# the wine prefix the machine was made with in place of the 32-bit build's own
# (build-windows32/wine-prefix): a new prefix would take minutes to make
# there. The wine server is ended with the command.
set -u
prefix=$PWD/build-windows32/wine-prefix
mkdir -p "$prefix"
mount --bind /var/lib/kvadrat/wine-prefix "$prefix" || exit 1
"$@"
status=$?
WINEPREFIX=$prefix /usr/lib/wine/wineserver32 -k 2>/dev/null
umount "$prefix"
exit $status
