#!/usr/bin/env bash
# check-deps against the install script before and after Qt OpenGL's development package was
# added: the old one must fail naming the package, the current one must pass.
set -u
top=$1
fixture=$2
out=$("$top/scripts/check-deps" --install-script "$fixture" 2>&1); rc=$?
if [ $rc -ne 1 ] || ! grep -q 'libqt6opengl6-dev' <<<"$out"; then
  echo "expected check-deps to fail on the old install script naming libqt6opengl6-dev (exit $rc):"
  echo "$out"
  exit 1
fi
out=$("$top/scripts/check-deps" 2>&1); rc=$?
if [ $rc -ne 0 ]; then
  echo "expected check-deps to pass on scripts/install-deps (exit $rc):"
  echo "$out"
  exit 1
fi
echo ok
