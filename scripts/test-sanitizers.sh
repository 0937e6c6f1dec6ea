# test-sanitizers.sh - sourced by run-tests.sh and test-cpu.py: the sanitizers' settings for the tests, unless
# the caller chose others. Leaks are reported (system libraries that keep their allocations for the life of
# the process are passed over), undefined behaviour stops the test, and reports name file and line through
# the symbolizer of the compiler's own release.
sanitizer_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# With strict string checks, every strspn call first measures the whole rest of its string: the toolkit's
# theme parser calls it once per token, which made each windowed test process spend about a second and a
# half parsing the theme. Our own code calls neither strspn nor strcspn, so their checks are left out.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_strspn=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$sanitizer_root/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
symbolizer=/usr/lib/llvm-16/bin/llvm-symbolizer
[ -z "${ASAN_SYMBOLIZER_PATH:-}" ] && [ -x $symbolizer ] && export ASAN_SYMBOLIZER_PATH=$symbolizer
