#!/usr/bin/env bash
# Runs every fuzz target for a bounded time: run.sh <folder of the fuzz programs> <seconds each>.
# Each starts from its seeds in fuzz/corpus/<name> and keeps what it finds in a scratch corpus beside
# the programs. Every target runs even after one fails; the run fails when any did, with their reports.
set -euo pipefail

bin="$1"
seconds="${2:-30}"
here="$(cd "$(dirname "$0")" && pwd)"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

failed=()
for program in "$bin"/fuzz_*; do
    name="$(basename "$program")"
    name="${name#fuzz_}"
    seeds="$here/corpus/$name"
    work="$bin/../fuzz-corpus/$name"
    mkdir -p "$work"
    echo "== $name ($seconds s)"
    # A crashing input is kept beside its scratch corpus, not in the folder make ran in.
    if ! xvfb-run -a -s "-screen 0 1024x768x24" "$program" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$work-" "$work" "$seeds" > "$work.log" 2>&1; then
        tail -n 60 "$work.log"
        echo "fuzz target $name failed (report in $work.log)"
        failed+=("$name")
        continue
    fi
    tail -n 3 "$work.log"
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz targets that failed: ${failed[*]}"
    exit 1
fi
echo "all fuzz targets ran without a crash"
