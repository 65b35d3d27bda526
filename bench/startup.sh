#!/usr/bin/env bash
# Times the editor's start to a mapped main window, or with an image named on
# the command line to the window whose title names it, over several runs;
# mtPaint runs in turn as the peer when it is installed.
#
#   bench/startup.sh [-n RUNS] [-b BINARY] [--stored] [FILE]
#
# Runs under $DISPLAY when set (any X server), else under an Xvfb of its own.
# The editor runs from a copy in a temporary folder, so its settings there
# start fresh each run (--stored keeps those the first run wrote) and the
# build's own settings stay untouched. Prints each run, then min and median.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=7 binary="$root/build/bin/ruvo2" stored=0 file=""
while [ $# -gt 0 ]; do
  case $1 in
  -n) runs=$2; shift 2 ;;
  -b) binary=$2; shift 2 ;;
  --stored) stored=1; shift ;;
  -h|--help) sed -n 2,12p "$0"; exit 0 ;;
  *) file=$1; shift ;;
  esac
done
for tool in xdotool bc; do
  command -v $tool >/dev/null || { echo "startup.sh: $tool is needed" >&2; exit 2; }
done
[ -x "$binary" ] || { echo "startup.sh: no program at $binary (build it first)" >&2; exit 2; }
[ -z "$file" ] || file=$(realpath "$file")

work=$(mktemp -d)
xvfb=""
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb >/dev/null || { echo "startup.sh: no DISPLAY and no Xvfb" >&2; exit 2; }
  display=:$((90 + RANDOM % 400))
  Xvfb "$display" -screen 0 1600x1000x24 >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=$display
  until xdotool getdisplaygeometry >/dev/null 2>&1; do sleep 0.05; done
fi
mkdir -p "$work/bin"
cp "$binary" "$work/bin/ruvo2"
peer=$(command -v mtpaint || true)

# Seconds from the start of the command to a visible window of its process
# (whose title holds the file's name when one is given).
time_start() {
  local pattern=${file:+$(basename "$file")} t0 t1 pid
  t0=$(date +%s.%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  while :; do
    if [ -n "$pattern" ]; then
      xdotool search --all --onlyvisible --pid $pid --name "$pattern" >/dev/null 2>&1 && break
    else
      xdotool search --onlyvisible --pid $pid >/dev/null 2>&1 && break
    fi
    kill -0 $pid 2>/dev/null || { echo "startup.sh: $1 ended before its window showed" >&2; return 1; }
    sleep 0.005
  done
  t1=$(date +%s.%N)
  kill $pid 2>/dev/null
  wait $pid 2>/dev/null || true
  echo "$t1 - $t0" | bc
}

# Min and median of the numbers on stdin.
summary() {
  sort -n | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
    printf "min %.3f s  median %.3f s\n", v[1], m }'
}

ours=() theirs=()
for i in $(seq "$runs"); do
  [ "$stored" = 1 ] && [ "$i" -gt 1 ] || rm -rf "$work/bin/IniFiles"
  runtime=$(mktemp -d "$work/run.XXXX")
  chmod 700 "$runtime"
  # Its own runtime folder: no running editor takes the start over.
  ours+=("$(XDG_RUNTIME_DIR=$runtime time_start "$work/bin/ruvo2" ${file:+"$file"})")
  line="run $i: ruvo2 ${ours[-1]} s"
  if [ -n "$peer" ]; then
    theirs+=("$(time_start "$peer" ${file:+"$file"})")
    line+="  mtpaint ${theirs[-1]} s"
  fi
  echo "$line"
done
echo "ruvo2:   $(printf '%s\n' "${ours[@]}" | summary)"
if [ -n "$peer" ]; then
  echo "mtpaint: $(printf '%s\n' "${theirs[@]}" | summary)"
else
  echo "mtpaint: not installed, no peer timed"
fi
