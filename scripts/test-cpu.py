#!/usr/bin/env python3
"""test-cpu.py <build folder> <jobs> <out.tsv> [name regex]: runs the ctest tests (all, or those whose name
matches the regex) and records each one's processor time.

Runs the tests ctest lists (same commands, folders, environment, sanitizer settings, database servers,
display allotment and locks as scripts/run-tests.sh gives them) and writes one line per test: name, wall s,
user s, sys s, exit code.
The processor time is the test process's own and that of every process it waited for.
"""
import json
import os
import subprocess
import sys
import tempfile
import threading
import time

import re

# The tests run with the sanitizer settings and the database servers scripts/run-tests.sh gives them: this
# script runs again in a shell that sets the one and starts the other, and stops the servers at the end.
if "TEST_CPU_SHELL" not in os.environ:
    scripts = os.path.dirname(os.path.abspath(__file__))
    shell = (f'. "{scripts}/test-sanitizers.sh"; . "{scripts}/test-db-servers.sh"; work=$(mktemp -d);'
             ' trap \'stop_db_servers; rm -rf "$work"\' EXIT; start_db_servers "$work"; TEST_CPU_SHELL=1 python3 "$0" "$@"')
    sys.exit(subprocess.run(["bash", "-c", shell, os.path.abspath(__file__)] + sys.argv[1:]).returncode)

build, jobs, out_path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
selected = re.compile(sys.argv[4]) if len(sys.argv) > 4 else None
# A loaded machine stretches the slowest tests well past ctest's limit; they are measured to the end.
timeout = float(os.environ.get("TEST_CPU_TIMEOUT", "1200"))
build = os.path.abspath(build)
listing = json.loads(subprocess.run(["ctest", "--show-only=json-v1"], cwd=build, check=True,
                                    capture_output=True, text=True).stdout)


def start_display(work, tag):
    fifo = os.path.join(work, f"display{tag}")
    handle = open(fifo, "w")
    server = subprocess.Popen(["Xvfb", "-displayfd", str(handle.fileno()), "-screen", "0", "1600x1000x24",
                               "-nolisten", "tcp"], pass_fds=(handle.fileno(),), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    for _ in range(100):
        if os.path.getsize(fifo) > 0:
            break
        time.sleep(0.1)
    return server, open(fifo).read().strip()


work = tempfile.mkdtemp()
servers = []
server, shared = start_display(work, "shared")
servers.append(server)
free_displays = []
for i in range(jobs):
    server, number = start_display(work, i)
    servers.append(server)
    free_displays.append(number)

base_env = dict(os.environ)
base_env["DISPLAY"] = ":" + shared

tests = []
for test in listing["tests"]:
    if selected and not selected.search(test["name"]):
        continue
    props = {p["name"]: p["value"] for p in test.get("properties", [])}
    tests.append({
        "name": test["name"],
        "command": test["command"],
        "cwd": props.get("WORKING_DIRECTORY", build),
        "env": props.get("ENVIRONMENT", []),
        "display": bool(props.get("RESOURCE_GROUPS")),
        "locks": set(props.get("RESOURCE_LOCK", [])),
    })

# Longest first, by an earlier run's wall times where there is one.
previous = {}
if os.path.exists(out_path):
    for line in open(out_path):
        parts = line.rstrip("\n").split("\t")
        if len(parts) >= 5 and parts[0] != "name":
            previous[parts[0]] = float(parts[1])
tests.sort(key=lambda t: -previous.get(t["name"], 1e9))

lock = threading.Condition()
held_locks = set()
results = []
pending = list(tests)


def take():
    with lock:
        while True:
            if not pending:
                return None, None
            for test in pending:
                if test["locks"] & held_locks:
                    continue
                if test["display"] and not free_displays:
                    continue
                pending.remove(test)
                held_locks.update(test["locks"])
                return test, (free_displays.pop() if test["display"] else None)
            lock.wait()


def give_back(test, display):
    with lock:
        held_locks.difference_update(test["locks"])
        if display is not None:
            free_displays.append(display)
        lock.notify_all()


def worker():
    while True:
        test, display = take()
        if test is None:
            return
        env = dict(base_env)
        for entry in test["env"]:
            key, _, value = entry.partition("=")
            env[key] = value
        if display is not None:
            env["CTEST_RESOURCE_GROUP_COUNT"] = "1"
            env["CTEST_RESOURCE_GROUP_0"] = "displays"
            env["CTEST_RESOURCE_GROUP_0_DISPLAYS"] = f"id:{display},slots:1"
        log = os.path.join(work, test["name"].replace("/", "_") + ".log")
        began = time.monotonic()
        with open(log, "w") as output:
            process = subprocess.Popen(test["command"], cwd=test["cwd"], env=env, stdout=output,
                                       stderr=subprocess.STDOUT)
            timer = threading.Timer(timeout, process.kill)
            timer.start()
            _, status, usage = os.wait4(process.pid, 0)
            timer.cancel()
        wall = time.monotonic() - began
        code = os.waitstatus_to_exitcode(status)
        give_back(test, display)
        with lock:
            results.append((test["name"], wall, usage.ru_utime, usage.ru_stime, code))
            print(f"{len(results)}/{len(tests)} {test['name']} {wall:.1f}s cpu {usage.ru_utime + usage.ru_stime:.1f}s"
                  f" rc {code}", flush=True)
            if code != 0:
                print(open(log, errors="replace").read()[-3000:], flush=True)


began = time.monotonic()
threads = [threading.Thread(target=worker) for _ in range(jobs)]
for thread in threads:
    thread.start()
for thread in threads:
    thread.join()
for server in servers:
    server.kill()
with open(out_path, "w") as out:
    out.write("name\twall\tuser\tsys\trc\n")
    for name, wall, user, system, code in sorted(results, key=lambda r: -(r[2] + r[3])):
        out.write(f"{name}\t{wall:.2f}\t{user:.2f}\t{system:.2f}\t{code}\n")
total = sum(r[2] + r[3] for r in results)
print(f"tests {len(results)}, failed {sum(1 for r in results if r[4] != 0)}, wall {time.monotonic() - began:.0f} s,"
      f" cpu {total:.0f} s")
