#!/usr/bin/env bash
# Wine for the Windows builds' tests, one recipe for both widths: 64-bit
# programs under wine64 on this machine, 32-bit ones under wine32 in the
# emulated machine (tests/windows32/machine.sh).
#
#   wine.sh start WIDTH PREFIX               the prefix made ready, its server up
#   wine.sh stop WIDTH PREFIX                the server and its services ended
#   wine.sh run WIDTH PREFIX PROGRAM [ARG...]  one program, as ctest's emulator
#
# WIDTH is 64 or 32. PREFIX is a wine prefix of the build's own (made at the
# first start), in which no debugger is named for an unhandled exception, so
# that wine starts none and the process ends with the exception's code.
#
# Whatever wine starts on its own is a child of the program that needed it
# and keeps that program's streams: the wine server, and the services that
# the server's first program starts (services.exe, explorer.exe, ...). A test
# reading a run's output would then wait for the server's end. So no test's
# program starts them: `start`, the setup of the test run (a ctest fixture),
# starts the server with its streams on /dev/null and a first program that
# starts the services, and `stop`, the run's cleanup, ends them. A run that
# finds no server up (a build's test discovery, a run by hand) starts one
# itself the same way. No server waits for anyone to end it for long: it
# ends by itself once no program has used it for a minute, should a test
# run be interrupted before its cleanup.
set -euo pipefail

# Seconds a server stays up after its last program has ended.
readonly idle_seconds=60

usage() {
  echo "usage: $0 start|stop WIDTH PREFIX | run WIDTH PREFIX PROGRAM [ARGUMENT...]" >&2
  exit 2
}

# Runs a command with its streams on /dev/null and without the lock's file
# open: a server or service it starts must hold neither.
quietly() {
  "$@" </dev/null >/dev/null 2>&1 9>&-
}

# Wine's loader with the address space laid out the same way at every start
# (setarch -R: no randomisation). With randomisation, about one start in
# several thousand failed: exit status 1 with nothing written, "failed to map
# the shared user data" on standard error, or the host's loader asserting as
# wine exited; without it, none did. A test run starts wine hundreds of times.
readonly same_layout=(setarch x86_64 -R)
wine() {
  "${same_layout[@]}" "$loader" "$@"
}

# Whether the prefix's registry names no debugger (an empty one), to be
# started without asking (Auto 1: wine would otherwise ask in a window when
# the program has loaded user32).
names_no_debugger() {
  local debugger
  debugger=$(wine reg query "$aedebug" /v Debugger </dev/null 2>/dev/null 9>&-) || return 1
  [[ $debugger =~ Debugger\ +REG_SZ\ *$'\r'?$'\n' ]]
}

# Starts the server unless one is up (then wineserver ends at once with
# status 2), and with it the services, by a first program; a new prefix is
# made by that program. Then the prefix names no debugger. Called with the
# prefix's lock held.
start_server() {
  local status=0
  mkdir -p "$prefix"
  quietly "$server" -p"$idle_seconds" || status=$?
  ((status == 2)) && return 0
  ((status == 0)) || return "$status"
  quietly wine cmd.exe /c exit
  names_no_debugger && return 0
  quietly wine reg add "$aedebug" /v Debugger /t REG_SZ /d '' /f
  quietly wine reg add "$aedebug" /v Auto /t REG_SZ /d 1 /f
  names_no_debugger && return 0
  echo "wine.sh: the prefix $prefix still names a debugger" >&2
  return 1
}

# Ends the server and waits for its end: the server writes the registry as it
# ends, so that a prefix made now is whole on disk.
stop_server() {
  [[ -d $prefix ]] || return 0
  quietly "$server" -k || true
  quietly "$server" -w || true
}

(($# >= 3)) || usage
command=$1 width=$2
prefix=$(realpath -m "$3") # wine wants an absolute path
shift 3
case $width in
  64) loader=/usr/lib/wine/wine64 server=/usr/lib/wine/wineserver64 ;;
  32) loader=/usr/lib/wine/wine server=/usr/lib/wine/wineserver32 ;;
  *) usage ;;
esac
[[ -x $loader ]] || loader=$(command -v "wine$width" || command -v wine)
[[ -x $server ]] || server=$(command -v wineserver)
readonly aedebug='HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug'
# The time zone is one that wine finds at once: at every start of a program
# wine looks the system's zone up among the registry's, one key after
# another, each a request to the server (seconds in the emulated machine for
# the default, UTC, near the end); the first key's zone (UTC+4:30, no summer
# time) is found at the first. The programs print no time.
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" TZ=AFT-4:30

# Start, stop and a run's look for a server take the prefix's lock in turn;
# the lock lies beside the prefix, whose folder a first start makes.
mkdir -p "${prefix%/*}"
exec 9>>"$prefix.lock"
flock -x 9
case $command in
  start) start_server ;;
  stop) stop_server ;;
  run)
    (($# >= 1)) || usage
    start_server
    exec 9>&-
    exec "${same_layout[@]}" "$loader" "$@"
    ;;
  *) usage ;;
esac
