#!/usr/bin/env bash
# Runs a test program under a virtual X display of its own. xvfb-run -a can lose the race for a
# display number to another Xvfb starting at the same moment (other tests, other users of the
# machine); then it tries again with another one. -noreset keeps the server from resetting when its
# last client disconnects, which would refuse a connection opened at that moment.
set -u
for attempt in 1 2 3 4 5; do
  out=$(xvfb-run -a -n $((90 + RANDOM % 400)) -s "-screen 0 1366x768x24 -noreset" "$@" 2>&1); rc=$?
  if grep -q "Xvfb failed to start" <<<"$out"; then
    sleep 1
    continue
  fi
  printf '%s\n' "$out"
  exit $rc
done
printf '%s\n' "$out"
exit 1
