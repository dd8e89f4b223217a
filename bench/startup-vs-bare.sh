#!/usr/bin/env bash
# Start-up of the program as the user meets it, against a bare Qt window, side by side under Xvfb:
# for every screen size one virtual display, on which the bare window (build/bench/
# znannia-bare-window: one full-screen widget) and the program take turns, RUNS times each. Each
# start is timed from launch to its first frame on the screen, and its peak memory is read a
# second later, by build/bench/znannia-first-frame-probe. Prints the medians, the start-up ratio
# program / bare window and the peak memory of both.
#
#   bench/startup-vs-bare.sh [-b BUILD] [-n RUNS] [-c CPUS] [-p PROGRAM]... [WxH]...
#
#   -b BUILD    the build folder (default: build beside this script's folder)
#   -n RUNS     starts of each program per screen size (default 9)
#   -c CPUS     pins every start to these CPUs, as taskset takes them (default 0,1: two cores)
#   -p PROGRAM  the program to time (default BUILD/app/znannia); give -p more than once to compare
#               builds, which then take turns too
#   WxH         screen sizes (default 800x600 1920x1080 3840x2160)
#
# The program runs in a scratch program folder holding the demo test base and its sounds, without
# an appearance file: it starts with its defaults, in full screen.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="$here/../build"
runs=9
cpus=0,1
programs=()
while getopts "b:n:c:p:" option; do
  case "$option" in
    b) build="$OPTARG" ;;
    n) runs="$OPTARG" ;;
    c) cpus="$OPTARG" ;;
    p) programs+=("$(realpath "$OPTARG")") ;;
    *) sed -n '2,20p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
build="$(realpath "$build")"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(800x600 1920x1080 3840x2160)
[ ${#programs[@]} -gt 0 ] || programs=("$build/app/znannia")

probe="$build/bench/znannia-first-frame-probe"
bare="$build/bench/znannia-bare-window"
for f in "$probe" "$bare" "${programs[@]}"; do
  [ -x "$f" ] || { echo "missing $f: build the project first (cmake --build $build)" >&2; exit 1; }
done
[ -d "$build/demo-base/Base_M" ] || { echo "missing $build/demo-base: build the demo_base target" >&2; exit 1; }

folder="${ZNANNIA_PROBE_FOLDER:-}"
if [ -z "${ZNANNIA_PROBE_ROUNDS:-}" ]; then
  folder="$(mktemp -d)"
  trap 'rm -rf "$folder"' EXIT
  cp -r "$build/demo-base/Base_M" "$folder/"
  [ -d "$build/demo-base/Sound" ] && cp -r "$build/demo-base/Sound" "$folder/"
fi

# The rounds on one display, run by this script itself under xvfb-run: every contender once per
# round, in turn; prints "<index> <ms> <kB>" per start.
if [ "${ZNANNIA_PROBE_ROUNDS:-}" ]; then
  for r in $(seq "$ZNANNIA_PROBE_ROUNDS"); do
    i=0
    for command in "$bare" "${programs[@]}"; do
      line="$(cd "$folder" && taskset -c "$cpus" "$probe" -- "$command" 2>/dev/null)" || line=""
      ms="${line#first_frame_ms=}"; ms="${ms%% *}"
      kb="${line#*peak_rss_kb=}"; kb="${kb%% *}"
      [ -n "$line" ] && echo "$i $ms $kb"
      i=$((i + 1))
    done
  done
  exit 0
fi

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '%-10s %-28s %10s %10s %14s\n' screen program first-frame ratio peak-memory
for size in "${sizes[@]}"; do
  args=(-b "$build" -c "$cpus")
  for p in "${programs[@]}"; do args+=(-p "$p"); done
  results="$(ZNANNIA_PROBE_ROUNDS="$runs" ZNANNIA_PROBE_FOLDER="$folder" \
    xvfb-run -a -s "-screen 0 ${size}x24 -br" "$0" "${args[@]}" 2>/dev/null)" || true
  bare_ms="$(awk '$1 == 0 { print $2 }' <<<"$results" | median)"
  bare_kb="$(awk '$1 == 0 { print $3 }' <<<"$results" | median)"
  printf '%-10s %-28s %8s ms %10s %11s MB\n' "$size" "bare Qt window" "$bare_ms" "1.00" \
    "$(awk -v k="$bare_kb" 'BEGIN { printf "%.1f", k / 1024 }')"
  for i in "${!programs[@]}"; do
    ms="$(awk -v i=$((i + 1)) '$1 == i { print $2 }' <<<"$results" | median)"
    kb="$(awk -v i=$((i + 1)) '$1 == i { print $3 }' <<<"$results" | median)"
    name="${programs[$i]}"
    [ ${#name} -le 28 ] || name="…${name: -27}"
    printf '%-10s %-28s %8s ms %10s %11s MB\n' "$size" "$name" "$ms" \
      "$(awk -v a="$ms" -v b="$bare_ms" 'BEGIN { printf "%.2f", a / b }')" \
      "$(awk -v k="$kb" 'BEGIN { printf "%.1f", k / 1024 }')"
  done
done
