#!/usr/bin/env bash
# hostile-inputs.sh [build folder]: runs the cases of the hostile inputs (report templates, broadcast peers,
# measurement files, composite presets, the UART and the simulated camera shared by threads) one process
# each from the optimised build, and prints each one's wall time (the making of its input included), peak
# memory and result, to hold them to 10 s and 1 GB. The measurement layers' cases need a display: run it
# under xvfb-run -a where there is none.
set -u
cd "$(dirname "$0")/../.." || exit 1
build=${1:-build-release}
bin=$build/bin
limit_seconds=10
limit_kb=$((1024 * 1024))
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# row name | program and arguments [| "workload": the program's own rounds set its time, so only its
# memory is held to the limit]
rows=(
  "Word template nested 40,000 deep|vireon_records_tests --gtest_filter=*DeeplyNestedWordTemplate*"
  "zip naming one largest part's data three times|vireon_records_tests --gtest_filter=*PastTheTotalSizeOrRatio*"
  "Word table of 50,000 rows read and doubled|vireon_records_tests --gtest_filter=*LargeWordTable*"
  "sheet of 50,000 rows searched and grown|vireon_records_tests --gtest_filter=*LargeSheet*"
  "placeholder 20,000 times in Word and Excel|vireon_records_tests --gtest_filter=*PlaceholderVeryOften*"
  "picture among 20,000 named parts|vireon_records_tests --gtest_filter=*VeryManyPartsAndRelationships*"
  "parts past the count limit|vireon_records_tests --gtest_filter=*PastThePartCount*"
  "parts past the XML mark limit|vireon_records_tests --gtest_filter=*PastTheXmlMarks*"
  "template that is a FIFO|vireon_records_tests --gtest_filter=*FifoTemplate*"
  "broadcast: stalled HTTP peer, UDP junk|platform_framehub_tests --gtest_filter=*ReaderOpeningEndsOnCancelAndAtItsDeadline*"
  "broadcast server: silent and slow peers|platform_framehub_tests --gtest_filter=*DropsSilentPeers*"
  ".msm of 200,000 boxes, 100,000 groups|vireon_layers_tests --gtest_filter=*ManyObjectsAndGroupsLoadInLinearTime*"
  "composite preset out of range|vireon_multi_tests --gtest_filter=*OutsideTheirRanges*"
  "UART 65,536 bytes and 64 MB (C API)|driver_api_c_io_lines"
  "simulator journal and UART bounds|sim_tests --gtest_filter=*JournalAndUartKeepTheirBounds*"
  "4 threads, 1,200 starts/stops on one handle|driver_api_c_hammer|workload"
)

printf '%-46s %8s %9s  %s\n' "input" "seconds" "peak MB" "result"
status=0
for row in "${rows[@]}"; do
  IFS='|' read -r name program_line kind <<<"$row"
  read -r -a command <<<"$program_line"
  # The C programs run as their tests are registered: arguments and settings from ctest.
  registered=$(ctest --test-dir "$build" --show-only=json-v1 -R "^${command[0]}\$" 2>/dev/null |
    python3 -c 'import json,sys
t=json.load(sys.stdin)["tests"]
if t:
    p=[x for x in t[0].get("properties",[]) if x["name"]=="ENVIRONMENT"]
    print("\n".join(["--"]+(p[0]["value"] if p else [])+t[0]["command"]))')
  if [ -n "$registered" ]; then
    mapfile -t words <<<"$registered"
  else
    words=(-- "$bin/${command[0]}" "${command[@]:1}")
  fi
  /usr/bin/time -f '%e %M' -o "$log.time" env "${words[@]}" >"$log" 2>&1
  code=$?
  # The last line: a failing program's status line comes before it.
  read -r seconds kb < <(tail -1 "$log.time")
  result=$(grep -E '^\[  (PASSED|FAILED)  \]' "$log" | head -1)
  [ -z "$result" ] && result="exit $code"
  verdict=ok
  late=0
  [ "$kind" != workload ] && awk "BEGIN{exit !($seconds > $limit_seconds)}" && late=1
  if [ $code -ne 0 ] || [ $late -eq 1 ] || [ "$kb" -gt $limit_kb ]; then
    verdict=OVER
    status=1
  fi
  printf '%-46s %8s %9d  %s %s\n' "$name" "$seconds" $((kb / 1024)) "$verdict" "$result"
done
rm -f "$log.time"
exit $status
