#!/usr/bin/env bash
# pch-launcher.sh <source root> <build root> <compile command>...: compiler launcher of the hosts of the
# shared precompiled headers.
#
# A precompiled header holds the absolute paths of the clone it was made in, so its bytes differ from
# clone to clone, and the compiler cache, which hashes the header of every unit that uses it, would
# miss in a second clone. Beside each precompiled header "<header>.pch" this writes "<header>.pch.sum",
# a checksum of what the header was made from (the compile flags and every file it read, each named
# relative to the clone), which the cache hashes instead (pch_external_checksum). The header itself is
# always compiled in its own clone, as its compile line names the clone.
set -euo pipefail
source_root=$1
build_root=$2
shift 2

output=
depfile=
args=("$@")
for ((i = 0; i + 1 < ${#args[@]}; i++)); do
    case ${args[i]} in
    -o) output=${args[i + 1]} ;;
    -MF) depfile=${args[i + 1]} ;;
    esac
done
if [[ $output != *.pch || -z $depfile ]]; then
    exec "$@"
fi

rm -f "$output.sum"
"$@"

# Names the clone's folders alike in every clone (the build root first: it may lie inside the source).
clone_relative() {
    sed -e "s|$build_root|<build>|g" -e "s|$source_root|<source>|g"
}
# The dependency file lists the inputs after "<output>:", with line continuations.
mapfile -t inputs < <(sed -e 's/\\$//' "$depfile" | tr -s ' \t' '\n\n' | awk 'NF && seen { print } /:$/ { seen = 1 }')
{
    printf '%s\n' "${args[@]}"
    sha256sum -- "${inputs[@]}"
} | clone_relative | sha256sum >"$output.sum.tmp"
mv "$output.sum.tmp" "$output.sum"
