#!/usr/bin/env bash
# check-style.sh [jobs]: every tracked C and C++ file is as clang-format writes it and opens with a comment
# line that says what it holds. Prints what differs and exits 1; `make format` rewrites the formatting.
set -u
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
status=0
if ! git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 -P "$jobs" -n 40 clang-format --dry-run --Werror; then
    echo "clang-format differs (make format rewrites the files)"
    status=1
fi
missing=$(git ls-files '*.cpp' '*.h' '*.c' | while read -r file; do
    case "$(head -n 1 "$file")" in //* | /\**) ;; *) echo "$file" ;; esac
done)
if [ -n "$missing" ]; then
    echo "These files do not open with a comment line that says what they hold:"
    echo "$missing"
    status=1
fi
exit $status
