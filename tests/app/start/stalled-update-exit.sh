#!/usr/bin/env bash
# stalled-update-exit.sh <build folder>: the program, its product configuration naming an update manifest on a
# loopback server that accepts the connection and never answers, ends within seconds of File > Exit chosen
# with the pointer while the update check waits on that server. The configuration is enciphered with the
# build's own tool and key and put beside a hard link of the program, in a folder laid out as the build's
# (the program reads the configuration beside itself); start-program.sh then starts it as a user would.
set -u
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../../.." && pwd)
key=$build/generated/product-config.key
skipped=77
# From the click to the end of the program's exit (its exit handlers run), and to the end of the process,
# the sanitizer's leak check at exit included. The check's own bounds are 10 s and more: an exit that waited
# for it would pass neither, while the sanitizer build's exit on two busy processors (1.1 s seen) passes.
exit_limit=4.0
end_limit=8.0
# The server's own end, whatever happens to the test.
server_seconds=300
if [ ! -x "$build/bin/vireon" ] || [ ! -f "$key" ]; then
    echo "no program or no product-configuration key in $build: skipped"
    exit $skipped
fi

root=$(mktemp -d "$build/stalled-update-XXXXXX")
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$root"' EXIT
mkdir "$root/bin"
ln "$build/bin/vireon" "$root/bin/vireon" 2>/dev/null || cp "$build/bin/vireon" "$root/bin/vireon"
for entry in "$build"/bin/*; do
    case $(basename "$entry") in
    vireon | *.exml) ;;
    *) ln -s "$entry" "$root/bin/" ;;
    esac
done
ln -s "$build/lingo" "$build/resources" "$root/"

# Accepts every connection and keeps it open without a byte; says when the first one came.
python3 - "$root" "$server_seconds" <<'PY' &
import os, socket, sys, time
root, seconds = sys.argv[1], float(sys.argv[2])
listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(8)
with open(os.path.join(root, "port.tmp"), "w") as f:
    f.write(str(listener.getsockname()[1]))
os.rename(os.path.join(root, "port.tmp"), os.path.join(root, "port"))
held = []
end = time.monotonic() + seconds
while time.monotonic() < end:
    listener.settimeout(max(0.1, end - time.monotonic()))
    try:
        held.append(listener.accept()[0])
    except socket.timeout:
        continue
    open(os.path.join(root, "accepted"), "w").close()
PY
server=$!
for _ in $(seq 100); do
    [ -f "$root/port" ] && break
    sleep 0.1
done
if [ ! -f "$root/port" ]; then
    echo "FAILED: the loopback server did not start"
    exit 1
fi
port=$(cat "$root/port")
sed "s|qvupdate=\"[^\"]*\"|qvupdate=\"https://127.0.0.1:$port/vireon/manifest.xml\"|" \
    "$source/resources/config/vireon.xml" >"$root/vireon.xml"
grep -q "qvupdate=\"https://127.0.0.1:$port/" "$root/vireon.xml" || { echo "FAILED: no manifest address set"; exit 1; }
"$build/bin/exml_encipher" "$key" "$root/vireon.xml" "$root/bin/vireon.exml" || exit 1

START_AGENT_SCENARIO=stalled-update START_AGENT_WAIT_FILE=$root/accepted \
    bash "$here/start-program.sh" "$root" "" >"$root/output" 2>&1
status=$?
cat "$root/output"
[ $status -eq 0 ] || exit $status
clicked=$(sed -n 's/^start agent: File > Exit clicked at //p' "$root/output")
exited=$(sed -n "s/^start agent: the program's exit ran at //p" "$root/output")
ended=$(sed -n 's/^start-program: the program ended at //p' "$root/output")
if [ -z "$clicked" ] || [ -z "$exited" ] || [ -z "$ended" ]; then
    echo "FAILED: no time of the click, of the program's exit or of its end"
    exit 1
fi
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
over() { awk -v t="$1" -v limit="$2" 'BEGIN { exit !(t > limit) }'; }
to_exit=$(seconds "$clicked" "$exited")
to_end=$(seconds "$clicked" "$ended")
echo "with the update check stalled, the program's exit ran ${to_exit} s and the process ended ${to_end} s after File > Exit was clicked"
failed=0
over "$to_exit" "$exit_limit" && { echo "FAILED: the program's exit took longer than $exit_limit s"; failed=1; }
over "$to_end" "$end_limit" && { echo "FAILED: the process took longer than $end_limit s to end"; failed=1; }
exit $failed
