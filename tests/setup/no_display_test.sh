#!/usr/bin/env bash
# Without a window system: the program says how to run it instead of aborting, and a review
# program that only draws into a file still works.
set -u
program=$1
review=$2
demo=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
out=$(cd "$demo" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1); rc=$?
if [ $rc -ne 1 ] || ! grep -q 'xvfb-run' <<<"$out"; then
  echo "expected exit 1 with advice to use xvfb-run, got exit $rc:"
  echo "$out"
  exit 1
fi
out=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:97 "$program" 2>&1); rc=$?
if [ $rc -ne 1 ] || ! grep -q ':97' <<<"$out"; then
  echo "expected exit 1 naming the display that does not answer, got exit $rc:"
  echo "$out"
  exit 1
fi
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$review" "$demo" "$scratch/sheet.png" 2>&1); rc=$?
if [ $rc -ne 0 ] || [ ! -s "$scratch/sheet.png" ]; then
  echo "expected the review program to draw offscreen without a display, got exit $rc:"
  echo "$out"
  exit 1
fi
echo ok
