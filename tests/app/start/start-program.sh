#!/usr/bin/env bash
# start-program.sh <build folder> <image> [build]: starts that build's `vireon` the way `make run` does (its product
# configuration, the driver bound by name, the simulated cameras) with the start agent preloaded to act as
# the user, and fails on any sanitizer report, abort or exit status other than 0. With a build folder
# that holds no program (no optimised build made yet) the test is skipped. With "build", that folder's program and agent are brought up to date first.
# An empty image starts the program without one; START_PROGRAM_CONFIG names a settings folder to start with
# (a copy is used) in place of an empty one. START_PROGRAM=astryn starts the astronomy product, as
# `make run MODE=astronomy` does, with the agent's "astronomy" scenario.
set -u
build=$1
image=$2
name=${START_PROGRAM:-vireon}
program=$build/bin/$name
agent=$build/bin/libvireon_start_agent.so
skipped=77
if [ ! -x "$program" ]; then
    echo "no program in $build: skipped"
    exit $skipped
fi
# The optimised build is made by `make run` and `make release`, maybe from older sources.
if [ "${3:-}" = build ]; then
    cmake --build "$build" --target vireon_start_agent >"$build/start-program-build.log" 2>&1 || {
        cat "$build/start-program-build.log"
        exit 1
    }
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 0700 "$work/home" "$work/runtime"
[ -n "${START_PROGRAM_CONFIG:-}" ] && cp -r "$START_PROGRAM_CONFIG" "$work/home/.config"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
# Nothing the program hands to the desktop starts a real desktop program.
export VIREON_FOLDER_OPENER=true
export XDG_RUNTIME_DIR=$work/runtime ZENVOYCAM_MACHINE_REGISTRY=$work/machine.reg
# What `make run` sets: the driver's simulated cameras, the capture engine's own simulated devices and the
# network-camera library's simulated camera.
export ZENVOYCAM_SIM=1 FRAMEHUB_SIM_ENGINE_DEVICES=1 ORIELNAM_SIM=1
arguments=()
if [ -n "$image" ]; then
    cp "$image" "$work/"
    arguments=("$work/$(basename "$image")")
fi
export START_AGENT_IMAGE=${arguments[0]:-} START_AGENT_SHOT=$build/start-program${START_AGENT_SCENARIO:+-$START_AGENT_SCENARIO}.png
# The sanitizer settings `make test` and `make run` give, for a run outside them.
source=$(cd "$(dirname "$0")/../../.." && pwd)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$source/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The astronomy menu bar's titles; without a help document the last one reads as its About item (the
# program has none beside it), so it is left out.
astronomy_menus=$(sed -n 's/^popup //p' "$source/resources/menus/129.txt" | tr -d '&' | head -n -1 | paste -sd'|')
# A sanitized program needs its runtime first among the libraries it starts with.
runtime=$(ldd "$program" | awk '/libclang_rt\.asan/ {print $3}')
export LD_PRELOAD=${runtime:+$runtime:}$agent

"$program" "${arguments[@]}" >"$work/output" 2>&1
status=$?
# When the program ended, in seconds of the system clock, for tests that time its exit.
echo "start-program: the program ended at $EPOCHREALTIME" >>"$work/output"
# The tools below are no programs of ours to preload into.
unset LD_PRELOAD
cat "$work/output"
failed=0
if [ $status -ne 0 ]; then
    echo "FAILED: the program exited with status $status"
    failed=1
fi
if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:|Sanitizer CHECK failed' "$work/output"; then
    echo "FAILED: a sanitizer report"
    failed=1
fi
if ! grep -q 'start agent: choosing File > Exit' "$work/output"; then
    echo "FAILED: the agent did not reach File > Exit"
    failed=1
fi
# The toolkit's critical messages and warnings of the run, the criticals counted by their function, so that
# a change that brings more of them shows in every log.
echo "toolkit messages: $(grep -c -- '-CRITICAL \*\*' "$work/output") critical, $(grep -c -- '-WARNING \*\*' "$work/output") warnings"
grep -o -- '-CRITICAL \*\*: [0-9:.]*: [a-z_]*' "$work/output" | sed 's/.*: //' | sort | uniq -c | sort -rn | head -5
# A window drawn before the toolkit gave it its size draws parts of negative size.
if grep -q -- 'Drawing a gadget with negative dimensions' "$work/output"; then
    echo "FAILED: the toolkit drew a window before giving it its size"
    failed=1
fi
# The astronomy product shows its own menu bar, its target list, SER and FITS first among the types it saves
# and, on the preferences' first page, recording limited by frames and by time.
expect() {
    if ! grep -qF -- "start agent: $1" "$work/output"; then
        echo "FAILED: $2"
        failed=1
    fi
}
if [ "${START_AGENT_SCENARIO:-}" = astronomy ]; then
    expect "menu bar: $astronomy_menus|" "the menu bar is not the astronomy menu ($astronomy_menus)"
    expect "target list: Sun|Moon|Mercury|Venus|Mars|Jupiter|Saturn|Uranus|Neptune|Pluto" "no target list"
    expect "save formats: ser|fits|fit|" "the save formats do not begin with SER and FITS"
    expect "file types: " "File > Save As... opened no save dialog"
    expect "sheet page: Record|" "the preferences do not open at the recording page"
    for limit in "Time Limit (Second(s)):" "Frame Limit:"; do
        grep -E "^start agent: sheet page: Record\|" "$work/output" | grep -qF "|$limit" ||
            { echo "FAILED: the recording page has no \"$limit\""; failed=1; }
    done
fi
# The plain start also opens the database wizard and the report list with the pointer.
if [ -z "${START_AGENT_SCENARIO:-}" ]; then
    if ! grep -q 'start agent: database wizard opened' "$work/output"; then
        echo "FAILED: View > Database > Setup > New... did not open the database wizard"
        failed=1
    fi
    if ! grep -q 'start agent: report template: ' "$work/output"; then
        echo "FAILED: File > Report listed nothing"
        failed=1
    fi
fi
exit $failed
