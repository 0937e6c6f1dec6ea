#!/bin/sh
# Runs a test program that moves the pointer on the display ctest allotted it (resource "displays").
# Run outside such a schedule, programs sharing one display take turns through a lock instead.
if [ -n "${CTEST_RESOURCE_GROUP_0_DISPLAYS:-}" ]; then
    id=${CTEST_RESOURCE_GROUP_0_DISPLAYS#id:}
    DISPLAY=:${id%%,*}
    export DISPLAY
    exec "$@"
fi
exec flock "${TMPDIR:-/tmp}/vireon-display${DISPLAY:-}.lock" "$@"
