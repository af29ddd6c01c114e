#!/usr/bin/env bash
# Usage: ctrl_c_once_caught.sh SECONDS COMMAND [ARG...]
# Runs COMMAND and presses Ctrl-C on it (SIGINT) SECONDS after it has started catching that
# signal, so that a slow start (a loaded machine, a sanitized build) never meets the signal's
# default action; exits with COMMAND's own status.
set -u
seconds=$1
shift
"$@" &
pid=$!
caught() {
  local mask
  mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$pid/status" 2>/dev/null) || return 1
  [ -n "$mask" ] && (( (16#$mask >> 1) & 1 ))
}
until caught; do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
sleep "$seconds"
kill -INT "$pid" 2>/dev/null
wait "$pid"
