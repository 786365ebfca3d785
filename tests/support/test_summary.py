"""One summary of the builds `make test` ran, from ctest's JUnit files.

usage: python3 test_summary.py "BUILD_DIR (NOTE)=RESULTS.xml"...   (a missing
file: that build stopped before its tests)

Prints, per build, how many tests passed, failed and were skipped, then every
skipped test with its reason (the line "skipped: ..." it printed) and every
failed test. Exits 1 when a test failed or a build did not get to its tests.
"""

import sys
import xml.etree.ElementTree as ElementTree


def skip_reason(case):
    output = case.findtext("system-out") or ""
    lines = [line.strip() for line in output.splitlines() if line.strip()]
    for line in lines:
        if line.startswith("skipped:"):
            return line[len("skipped:"):].strip()
    skipped = case.find("skipped")
    given = skipped.get("message") if skipped is not None else ""
    return lines[-1] if lines else given or "no reason given"


def main(args):
    ok = True
    rows, skips, failures = [], [], []
    for arg in args:
        name, _, path = arg.partition("=")
        build = name.split(" ")[0]
        try:
            cases = ElementTree.parse(path).getroot().iter("testcase")
        except (OSError, ElementTree.ParseError):
            rows.append("%s: did not get to its tests (see the build's output above)" % name)
            ok = False
            continue
        passed = failed = skipped = 0
        for case in cases:
            status = case.get("status")
            if status == "run":
                passed += 1
            elif status == "fail":
                failed += 1
                failures.append("  %s  %s" % (build, case.get("name")))
            else:
                skipped += 1
                skips.append("  %s  %s: %s" % (build, case.get("name"), skip_reason(case)))
        ok = ok and failed == 0
        rows.append("%s: %d passed, %d failed, %d skipped" % (name, passed, failed, skipped))

    print("\n==== make test: summary ====")
    print("\n".join(rows))
    if skips:
        print("Skipped:")
        print("\n".join(skips))
    if failures:
        print("Failed (their output is above, in their build's part):")
        print("\n".join(failures))
    print("ALL PASSED" if ok else "FAILED")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
