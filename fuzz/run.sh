#!/usr/bin/env bash
# Runs every fuzz target for a bounded time: run.sh <folder of the fuzz programs> <seconds each>.
# Each starts from its seeds in fuzz/corpus/<name> and keeps what it finds in a scratch corpus beside
# the programs; the first crash stops the run with the target's report.
set -euo pipefail

bin="$1"
seconds="${2:-30}"
here="$(cd "$(dirname "$0")" && pwd)"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

for program in "$bin"/fuzz_*; do
    name="$(basename "$program")"
    name="${name#fuzz_}"
    seeds="$here/corpus/$name"
    work="$bin/../fuzz-corpus/$name"
    mkdir -p "$work"
    echo "== $name ($seconds s)"
    if ! xvfb-run -a -s "-screen 0 1024x768x24" "$program" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=4096 -print_final_stats=1 "$work" "$seeds" > "$work.log" 2>&1; then
        tail -n 60 "$work.log"
        echo "fuzz target $name failed"
        exit 1
    fi
    tail -n 3 "$work.log"
done
echo "all fuzz targets ran without a crash"
