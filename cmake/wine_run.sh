#!/usr/bin/env bash
# Runs a Windows program under wine64: wine_run.sh PREFIX PROGRAM [ARGUMENT...]
#
# PREFIX is a wine prefix of the build folder's own, made at the first run
# (wineboot -i, under a lock, since tests start in parallel). In it the
# debugger that wine starts for an unhandled exception is switched off, so
# that a program's own failure filter is asked and answers at once. A wine
# server is kept up for a while after the last run, so that each run does not
# start one of its own; it ends by itself (`wineserver -k` ends it at once).
set -euo pipefail
prefix=$(realpath -m "$1")  # wine wants an absolute path
shift
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
[[ -x $wine ]] || wine=$(command -v wine64 || command -v wine)
server_seconds=${KVADRAT_WINESERVER_SECONDS:-30}

prepare_prefix() {
  mkdir -p "$prefix"
  exec 9>"$prefix.lock"
  flock 9
  if [[ ! -f $prefix/.kvadrat-ready ]]; then
    wineboot -i >/dev/null 2>&1
    "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
      /v Debugger /t REG_SZ /d '' /f >/dev/null 2>&1
    "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
      /v Auto /t REG_SZ /d 0 /f >/dev/null 2>&1
    wineserver -w
    touch "$prefix/.kvadrat-ready"
  fi
  exec 9>&-
}

[[ -f $prefix/.kvadrat-ready ]] || prepare_prefix
# A server that is already up makes this one end at once. Its own streams go
# nowhere: one that kept a run's pipes would hold them open after the run.
wineserver -p"$server_seconds" </dev/null >/dev/null 2>&1 || true
exec "$wine" "$@"
