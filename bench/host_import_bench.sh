#!/usr/bin/env bash
# Times `qvdd import` of a generated DBC file as a user runs it: one process
# per import, wall time and peak memory from /usr/bin/time -v.
#
#   bench/host_import_bench.sh [build folder] [megabytes] [runs] [earlier imports]
#
# defaults: build 21 3 10. Each run imports the file into a new dictionary;
# then the same file is imported `earlier imports` times into one dictionary
# and timed `runs` times more into copies of that full dictionary, so that the
# two costs can be compared. Needs the targets qvdd, dbcimport and
# generate_dbc of the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
megabytes=${2:-21}
runs=${3:-3}
earlier=${4:-10}
qvdd="$build/bin/qvdd"
for program in "$qvdd" "$build/bin/generate_dbc" /usr/bin/time; do
  [[ -x $program ]] || { echo "missing $program (build qvdd dbcimport generate_dbc)" >&2; exit 2; }
done
work=$(mktemp -d /tmp/host_import_bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
dbc="$work/generated.dbc"
"$build/bin/generate_dbc" "$dbc" "$megabytes"
bytes=$(stat -c %s "$dbc")

# One timed import of the DBC into dictionary $1; prints "seconds kilobytes
# cpu-seconds" (wall time, peak memory, user and system time of all threads).
timed_import() {
  /usr/bin/time -v -o "$work/time.txt" "$qvdd" import -q --dd "$1" "$dbc" >/dev/null
  awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0;
                 for (i = 1; i <= n; ++i) s = s * 60 + t[i]; wall = s }
               /Maximum resident set size/ { rss = $2 }
               /User time|System time/ { cpu += $2 }
               END { print wall, rss, cpu }' "$work/time.txt"
}

# Prints one line of figures for the runs into dictionaries made by $2.
report() {
  local label=$1 prepare=$2 total=0 best=0 seconds kilobytes cpu cpu_total=0 peak=0
  for ((i = 1; i <= runs; ++i)); do
    $prepare "$work/run.qvdd"
    read -r seconds kilobytes cpu < <(timed_import "$work/run.qvdd")
    total=$(awk -v a="$total" -v b="$seconds" 'BEGIN { print a + b }')
    cpu_total=$(awk -v a="$cpu_total" -v b="$cpu" 'BEGIN { print a + b }')
    best=$(awk -v a="$best" -v b="$seconds" 'BEGIN { print (a == 0 || b < a) ? b : a }')
    ((kilobytes > peak)) && peak=$kilobytes
  done
  awk -v l="$label" -v n="$runs" -v t="$total" -v b="$best" -v p="$peak" -v size="$bytes" \
    -v c="$cpu_total" \
    'BEGIN { printf "%-24s %6.2f s mean %6.2f s best %6.1f MB/s (best)  CPU %6.2f s  peak %5.0f MB (%.1fx the file)\n",
             l, t / n, b, size / b / 1e6, c / n, p / 1024, p * 1024 / size }'
}

fresh() { rm -f "$1"; }
full() { cp "$work/full.qvdd" "$1"; }

echo "file: $(awk -v b="$bytes" 'BEGIN { printf "%.1f MB", b / 1e6 }') generated DBC, $runs runs each"
report "into a new dictionary" fresh
if ((earlier > 0)); then
  for ((i = 1; i <= earlier; ++i)); do "$qvdd" import -q --dd "$work/full.qvdd" "$dbc" >/dev/null; done
  report "after $earlier imports" full
fi
