#!/usr/bin/env bash
# run-tests.sh <build folder> <jobs> [ctest arguments]: runs the tests with one virtual display per parallel job.
# Tests that move the pointer or need keyboard focus each take a display of their own (ctest resource
# "displays"), so they run side by side instead of one after another; the rest share one more display.
set -u
build=$1
jobs=$2
shift 2
work=$(mktemp -d)
scripts=$(cd "$(dirname "$0")" && pwd)
. "$scripts/test-sanitizers.sh"
. "$scripts/test-db-servers.sh"
servers=()
stop_servers() {
    stop_db_servers
    [ ${#servers[@]} -gt 0 ] && kill "${servers[@]}" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
# Every way out, a failure or an interrupt included, stops the displays and the database servers.
trap stop_servers EXIT
trap 'exit 130' INT TERM

# Starts a virtual display and sets $number to its number once it accepts clients.
start_display() {
    local fifo=$work/display$1
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$fifo" >/dev/null 2>"$work/xvfb$1.log" &
    servers+=($!)
    for _ in $(seq 100); do
        [ -s "$fifo" ] && break
        sleep 0.1
    done
    if [ ! -s "$fifo" ]; then
        echo "Xvfb did not start:" >&2
        cat "$work/xvfb$1.log" >&2
        exit 1
    fi
    number=$(tr -d '\n' <"$fifo")
}

# Without these servers the database tests fail with that message; the other tests still run.
start_db_servers "$work"

start_display shared
export DISPLAY=:$number
displays=()
for ((i = 0; i < jobs; i++)); do
    start_display "$i"
    displays+=("{\"id\": \"$number\", \"slots\": 1}")
done
spec=$work/resources.json
list=$(IFS=,; echo "${displays[*]}")
# Live-camera tests stream simulated video and share the cores with everything else: a few at a time.
cameras=$(((jobs + 2) / 3))
echo "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"displays\": [$list], \"live_cameras\": [{\"id\": \"sim\", \"slots\": $cameras}]}]}" >"$spec"

cd "$build" || exit 1
# A part of a windowed program runs several cases that each wait for the toolkit; on a machine loaded
# three times over such a part took five minutes, so the limit that catches a hang leaves room for that.
timeout=600
ctest --output-on-failure --no-label-summary -j "$jobs" --timeout "$timeout" --resource-spec-file "$spec" \
    --output-junit "$work/results.xml" "$@"
status=$?
# A test that failed only because the leak checker could not stop its threads (it happens on a heavily
# loaded machine) runs once more; any other failure stands.
if [ $status -ne 0 ] && [ -s "$work/results.xml" ]; then
    verdict=$(python3 "$scripts/leak-checker-stalls.py" "$work/results.xml")
    rerun=$(echo "$verdict" | sed -n 1p)
    if [ -n "$rerun" ]; then
        echo "Running again, the leak checker could not stop their threads: $rerun"
        ctest --output-on-failure --no-label-summary -j "$jobs" --timeout "$timeout" --resource-spec-file "$spec" \
            -R "^($rerun)\$"
        again=$?
        if echo "$verdict" | grep -qx others; then status=1; else status=$again; fi
    fi
fi
exit $status
