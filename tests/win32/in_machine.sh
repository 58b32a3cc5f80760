#!/usr/bin/env bash
# Runs a command inside the emulated machine (tests/win32/machine.sh run ...
# bash tests/win32/in_machine.sh COMMAND...), from the top of the tree, with
# the wine prefix the machine was made with in place of the 32-bit build's own
# (build-windows32/wine-prefix): a new prefix would take minutes to make
# there. The wine server is started first and kept up for the whole command:
# its first start in a machine starts wine's services too, which takes longer
# under emulation than a test gives a run, and a test that ends a run's
# process group must not take the server with it. It is ended with the
# command.
set -u
prefix=$PWD/build-windows32/wine-prefix
mkdir -p "$prefix"
mount --bind /var/lib/kvadrat/wine-prefix "$prefix" || exit 1
KVADRAT_WINESERVER_SECONDS=86400 setsid cmake/wine_run.sh --32 "$prefix" cmd.exe /c exit </dev/null
"$@"
status=$?
WINEPREFIX=$prefix /usr/lib/wine/wineserver32 -k 2>/dev/null
umount "$prefix"
exit $status
