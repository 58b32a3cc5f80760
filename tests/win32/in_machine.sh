#!/usr/bin/env bash
# Runs a command inside the emulated machine (tests/win32/machine.sh run DIR
# TREE tests/win32/in_machine.sh COMMAND...), with wine made ready for every
# 32-bit program the command starts, so that each of them is one start of
# wine's loader and nothing more (the 32-bit build's launcher is
# /usr/lib/wine/wine itself):
#   - the prefix is the one made with the machine (a new one takes minutes
#     here), and wine's settings are in the environment;
#   - the wine server is started first, with its streams on /dev/null, and
#     kept up until the command ends; a first program starts wine's services
#     (a server's first program does), so that no test's run starts them with
#     its own streams;
#   - the time zone is one that wine finds at once: at every start of a
#     program wine looks the system's zone up among the registry's, one key
#     after another, each a request to the server (seconds under emulation
#     for the default, UTC, near the end); the first key's zone (UTC+4:30, no
#     summer time) is found at the first.
set -u
export WINEPREFIX=/var/lib/kvadrat/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export TZ=AFT-4:30
server=/usr/lib/wine/wineserver32
"$server" -p </dev/null >/dev/null 2>&1 || exit 1
/usr/lib/wine/wine hostname.exe </dev/null >/dev/null 2>&1
"$@"
status=$?
"$server" -k 2>/dev/null
exit $status
