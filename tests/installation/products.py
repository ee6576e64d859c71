#!/usr/bin/env python3
"""Runs every macro the shipped Products menu offers, unattended on the
bundled sample, and checks that each one draws: it ends with status 0, its
log shows contours or wind symbols plotted, and it holds no "NOT FOUND" and
no contour specification error.

    products.py <kestovarn program> <data folder>
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

from folders import FOLDERS

REFUSED = ["NOT FOUND", "SPEC ERROR", "NOT DONE", "UNREADABLE"]


def product_codes(data):
    macros = os.path.join(data, "MACROS")
    with open(os.path.join(macros, "CMDMENU.LST")) as f:
        entries = [l.rstrip("\n") for l in f][:-1]  # the last line ends the list
    codes = []
    for k, text in enumerate(entries, start=1):
        if text.startswith("----"):
            continue
        with open(os.path.join(macros, "Cmdmenu.%03d" % k)) as f:
            for line in f.read().splitlines()[1:]:  # a heading first
                code = line[:4].strip()
                if code:
                    codes.append(code)
    return codes


def main():
    program, data = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    codes = product_codes(data)
    failures = []
    home = tempfile.mkdtemp(prefix="kest-products-")
    try:
        shutil.rmtree(home)
        shutil.copytree(data, home)
        for d in FOLDERS:
            os.makedirs(os.path.join(home, d), exist_ok=True)
        env = dict(os.environ, KESTOVARN_HOME=home, QT_QPA_PLATFORM="offscreen")
        for code in codes:
            p = subprocess.run([program, "SAMPLE.QAV", code + "."], cwd=home, env=env, timeout=120,
                               stdin=subprocess.DEVNULL, capture_output=True)
            with open(os.path.join(home, "KESTOVARN.LOG"), encoding="latin-1") as f:
                log = f.read()
            problems = []
            if p.returncode != 0:
                problems.append("exit status %d" % p.returncode)
            winds = re.search(r" (ARROWX: (BARBS|ARROWS)|STRMLN: LINES) +[1-9]", log)
            if " CTOUR PLOT" not in log and not winds:
                problems.append("nothing plotted")
            problems += ["log says %r" % r for r in REFUSED if r in log]
            if problems:
                failures.append("%s: %s" % (code, "; ".join(problems)))
    finally:
        shutil.rmtree(home, ignore_errors=True)
    for f in failures:
        print("FAILED", f)
    print("%d passed, %d failed" % (len(codes) - len(failures), len(failures)))
    return 1 if failures or not codes else 0


if __name__ == "__main__":
    sys.exit(main())
