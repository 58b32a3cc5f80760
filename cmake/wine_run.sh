#!/usr/bin/env bash
# Runs a Windows program under wine64: wine_run.sh PREFIX PROGRAM [ARGUMENT...]
#
# PREFIX is a wine prefix of the build folder's own, made at the first run
# (wineboot -i). In it no debugger is named for an unhandled exception, so
# wine starts none: the process ends with the exception's code.
#
# Whatever wine starts on its own is a child of the program that needed it
# and keeps that program's streams: the wine server, and the services that
# the server's first program starts (services.exe, explorer.exe, ...). A test
# reading a run's output would then wait for the server's end. So no run
# starts them: the server is started here with its streams on /dev/null,
# together with a first program that starts the services, under a lock that
# runs starting meanwhile wait for. It has no time limit of its own; each
# run holds PREFIX.runs shared while its program lives, and a watcher ends
# the server once no run has started or ended for KVADRAT_WINESERVER_SECONDS
# (default 30), holding that lock alone, so that no run starts while the
# server ends (`wineserver -k` with the prefix ends it at once).
set -euo pipefail

# Runs a command with its streams on /dev/null and without the locks' files
# open: a server or service it starts must hold neither.
quietly() {
  "$@" </dev/null >/dev/null 2>&1 8>&- 9>&-
}

# The prefix's registry names no debugger (an empty one), to be started
# without asking (Auto 1: wine would otherwise ask in a window when the
# program has loaded user32). wineboot's own server is awaited, so that the
# registry is on disk before the prefix is marked ready.
prepare_prefix() {
  local aedebug='HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug'
  mkdir -p "$prefix"
  quietly "$wine" wineboot -i
  quietly "$wine" reg add "$aedebug" /v Debugger /t REG_SZ /d '' /f
  quietly "$wine" reg add "$aedebug" /v Auto /t REG_SZ /d 1 /f
  local debugger
  debugger=$("$wine" reg query "$aedebug" /v Debugger </dev/null 2>/dev/null 8>&- 9>&-)
  if [[ ! $debugger =~ Debugger\ +REG_SZ\ *$'\r'?$'\n' ]]; then
    echo "wine_run.sh: the prefix $prefix still names a debugger" >&2
    return 1
  fi
  quietly "$server" -w
  touch "$prefix/.kvadrat-ready"
}

# Ends the server once no run has started or ended for idle_seconds, or
# returns when it has ended otherwise.
watch_server() {
  local status
  exec 8>>"$runs"
  for (( ; ; )); do
    status=0
    timeout "$idle_seconds" "$server" -w || status=$?
    ((status == 124)) || return 0
    if flock -x -n 8; then
      if (($(date +%s) - $(stat -L -c %Y /dev/fd/8) >= idle_seconds)); then
        quietly "$server" -k || true
        quietly "$server" -w || true
        return 0
      fi
      flock -u 8
    fi
  done
}

# Starts the server, its services and its watcher unless the server is up
# (then wineserver ends at once with status 2).
start_server() {
  local status=0
  quietly "$server" -p || status=$?
  ((status == 2)) && return 0
  ((status == 0)) || return "$status"
  quietly "$wine" cmd.exe /c exit
  setsid "$0" --watch "$prefix" </dev/null >/dev/null 2>&1 8>&- 9>&- &
}

if [[ ${1:-} == --watch ]]; then
  watching=1
  shift
fi
prefix=$(realpath -m "$1")  # wine wants an absolute path
shift
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
[[ -x $wine ]] || wine=$(command -v wine64 || command -v wine)
server=/usr/lib/wine/wineserver64
[[ -x $server ]] || server=wineserver
runs=$prefix.runs
idle_seconds=${KVADRAT_WINESERVER_SECONDS:-30}

if [[ ${watching:-0} == 1 ]]; then
  watch_server
  exit 0
fi

exec 8>>"$runs"
flock -s 8
touch "$runs"
exec 9>"$prefix.lock"
flock -x 9
if [[ ! -f $prefix/.kvadrat-ready ]]; then
  prepare_prefix
fi
start_server
exec 9>&-

status=0
"$wine" "$@" 8>&- || status=$?
touch "$runs"
exit "$status"
