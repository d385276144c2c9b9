#!/usr/bin/env bash
# Times `qvdd import` of a generated file as a user runs it: one process per
# import, wall time, CPU time and peak memory.
#
#   bench/host_import_bench.sh [--a2l] [build folder] [megabytes] [runs] [earlier imports]
#
# Without --a2l the file is a generated DBC (bench/dbc_generator.h, defaults:
# build 21 3 10); with --a2l a generated A2L with every object kind
# (bench/a2l_generator.h, defaults: build 50 3 0). Each run imports the file
# into a new dictionary; then the same file is imported `earlier imports`
# times into one dictionary and timed `runs` times more into copies of that
# full dictionary, so that the two costs can be compared. Needs the targets
# qvdd, the importer (dbcimport or a2limport and asap2prs) and the generator
# (generate_dbc or generate_a2l) of the build folder. The figures come from
# /usr/bin/time -v, or from getrusage (through python3) where it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
format=dbc
if [[ ${1:-} == --a2l ]]; then
  format=a2l
  shift
fi
build=${1:-build}
if [[ $format == a2l ]]; then
  megabytes=${2:-50}
  runs=${3:-3}
  earlier=${4:-0}
else
  megabytes=${2:-21}
  runs=${3:-3}
  earlier=${4:-10}
fi
qvdd="$build/bin/qvdd"
generator="$build/bin/generate_$format"
for program in "$qvdd" "$generator"; do
  [[ -x $program ]] || { echo "missing $program (build qvdd and generate_$format)" >&2; exit 2; }
done
work=$(mktemp -d /tmp/host_import_bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
file="$work/generated.$format"
"$generator" "$file" "$megabytes"
bytes=$(stat -c %s "$file")

# Runs "$@" and prints "seconds kilobytes cpu-seconds" (wall time, peak
# memory, user and system time of all threads).
measure() {
  if [[ -x /usr/bin/time ]]; then
    /usr/bin/time -v -o "$work/time.txt" "$@" >/dev/null
    awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0;
                   for (i = 1; i <= n; ++i) s = s * 60 + t[i]; wall = s }
                 /Maximum resident set size/ { rss = $2 }
                 /User time|System time/ { cpu += $2 }
                 END { print wall, rss, cpu }' "$work/time.txt"
  else
    python3 -c '
import resource, subprocess, sys, time
start = time.monotonic()
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)
wall = time.monotonic() - start
u = resource.getrusage(resource.RUSAGE_CHILDREN)
print(wall, u.ru_maxrss, u.ru_utime + u.ru_stime)' "$@"
  fi
}

timed_import() { measure "$qvdd" import -q --dd "$1" "$file"; }

# Prints one line of figures for the runs into dictionaries made by $2: the
# median and best wall time, MB/s of the median, mean CPU time and the peak
# memory of all runs.
report() {
  local label=$1 prepare=$2 seconds kilobytes cpu cpu_total=0 peak=0 times=()
  for ((i = 1; i <= runs; ++i)); do
    $prepare "$work/run.qvdd"
    read -r seconds kilobytes cpu < <(timed_import "$work/run.qvdd")
    times+=("$seconds")
    cpu_total=$(awk -v a="$cpu_total" -v b="$cpu" 'BEGIN { print a + b }')
    ((kilobytes > peak)) && peak=$kilobytes
  done
  printf '%s\n' "${times[@]}" | sort -g | awk -v l="$label" -v n="$runs" -v p="$peak" \
    -v size="$bytes" -v c="$cpu_total" '
    { t[NR] = $1 }
    END { m = (n % 2) ? t[(n + 1) / 2] : (t[n / 2] + t[n / 2 + 1]) / 2;
          printf "%-24s %6.2f s median %6.2f s best %6.1f MB/s (median)  CPU %6.2f s  peak %5.0f MB (%.1fx the file)\n",
                 l, m, t[1], size / m / 1e6, c / n, p / 1024, p * 1024 / size }'
}

fresh() { rm -f "$1"; }
full() { cp "$work/full.qvdd" "$1"; }

echo "file: $(awk -v b="$bytes" 'BEGIN { printf "%.1f MB", b / 1e6 }') generated ${format^^}, $runs runs each"
report "into a new dictionary" fresh
if ((earlier > 0)); then
  for ((i = 1; i <= earlier; ++i)); do "$qvdd" import -q --dd "$work/full.qvdd" "$file" >/dev/null; done
  report "after $earlier imports" full
fi
