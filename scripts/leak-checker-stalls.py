#!/usr/bin/env python3
"""Lists the failed tests of a ctest JUnit file whose failure is the leak checker's own fatal error (it could
not stop the process's threads), as one regex alternation on the first line; a second line "others" says that
other tests failed for other reasons. Prints nothing when no test failed that way."""
import re
import sys
import xml.etree.ElementTree as ElementTree

STALL = "LeakSanitizer has encountered a fatal error"


def main(path):
    failed, stalled = [], []
    for case in ElementTree.parse(path).getroot().iter("testcase"):
        if case.get("status") not in ("fail", "failed") and case.find("failure") is None:
            continue
        failed.append(case.get("name"))
        if STALL in (case.findtext("system-out") or ""):
            stalled.append(case.get("name"))
    if stalled:
        print("|".join(re.escape(name) for name in stalled))
        if len(stalled) < len(failed):
            print("others")


if __name__ == "__main__":
    main(sys.argv[1])
