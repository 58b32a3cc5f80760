#!/usr/bin/env bash
# Runs a Windows program under wine64: wine_run.sh PREFIX PROGRAM [ARGUMENT...]
#
# PREFIX is a wine prefix of the build folder's own, made at the first run
# (wineboot -i, under a lock, since tests start in parallel). In it the
# debugger that wine starts for an unhandled exception is switched off.
#
# The wine server is started here, before the program, and kept up for a
# while after the last run (KVADRAT_WINESERVER_SECONDS), so that each run does
# not start one of its own; then it ends by itself (`wineserver -k` with the
# prefix ends it at once). Its streams go to /dev/null: a server that wine
# starts itself keeps the streams of the run that started it, and a test
# reading that run's output would wait for the server's end. A server that is
# already up makes this one end at once (status 2). A new one is not ready at
# once: a first program with its streams on /dev/null waits for it, so that
# wine never starts a server of its own with a run's streams.
set -euo pipefail
prefix=$(realpath -m "$1")  # wine wants an absolute path
shift
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
[[ -x $wine ]] || wine=$(command -v wine64 || command -v wine)
server=/usr/lib/wine/wineserver64
[[ -x $server ]] || server=wineserver

prepare_prefix() {
  mkdir -p "$prefix"
  exec 9>"$prefix.lock"
  flock 9
  if [[ ! -f $prefix/.kvadrat-ready ]]; then
    "$wine" wineboot -i >/dev/null 2>&1
    "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
      /v Debugger /t REG_SZ /d '' /f >/dev/null 2>&1
    "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
      /v Auto /t REG_SZ /d 0 /f >/dev/null 2>&1
    "$server" -w >/dev/null 2>&1
    touch "$prefix/.kvadrat-ready"
  fi
  exec 9>&-
}

[[ -f $prefix/.kvadrat-ready ]] || prepare_prefix
if "$server" -p"${KVADRAT_WINESERVER_SECONDS:-30}" </dev/null >/dev/null 2>&1; then
  "$wine" cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
fi
exec "$wine" "$@"
