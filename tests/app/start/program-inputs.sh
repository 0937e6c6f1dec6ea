#!/usr/bin/env bash
# program-inputs.sh <ninja> <build folder>: building the `vireon` target alone, as `make run` does, makes
# everything the program reads beside its own files: the report templates and the FITS decoder.
set -eu
inputs=$("$1" -C "$2" -t inputs vireon)
status=0
for wanted in report-templates/docx/ report-templates/xlsx/ bin/vireon-fitsdecode; do
    if ! grep -qF "$wanted" <<<"$inputs"; then
        echo "building vireon does not make $wanted"
        status=1
    fi
done
exit $status
