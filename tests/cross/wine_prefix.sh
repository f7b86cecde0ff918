#!/usr/bin/env bash
# Sets up or removes the wine prefix that the Windows runs share: a
# throw-away folder, never the user's own ~/.wine.
#
# Usage: wine_prefix.sh setup|cleanup WINE64 WINESERVER PREFIX
set -euo pipefail

action=$1
wine64=$2
wineserver=$3
prefix=$4

export WINEPREFIX=$prefix WINEDEBUG=-all
# Console programs only: no browser or .NET runtime is offered.
export WINEDLLOVERRIDES="mscoree,mshtml="

stop_server() {
  if [[ -d $prefix ]]; then
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
  fi
}

case $action in
  setup)
    stop_server
    rm -rf "$prefix"
    mkdir -p "$prefix"
    # One server for all the runs that follow, gone 30 s after the last. It
    # and the services that wineboot starts hold on to the streams they
    # inherit: given ours, the test runner would wait for them to end.
    "$wineserver" -p30 </dev/null >/dev/null 2>&1
    # Headless: without a display wine complains about windows it cannot
    # open, which console programs do not need.
    "$wine64" wineboot --init </dev/null >/dev/null 2>&1
    # Confirm the prefix runs a Windows program at all.
    "$wine64" cmd /c exit 0 </dev/null >/dev/null 2>&1
    echo "wine prefix ready: $("$wine64" --version 2>/dev/null)"
    ;;
  cleanup)
    stop_server
    rm -rf "$prefix"
    ;;
  *)
    echo "usage: $0 setup|cleanup WINE64 WINESERVER PREFIX" >&2
    exit 2
    ;;
esac
