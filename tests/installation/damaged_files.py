#!/usr/bin/env python3
"""Runs the unattended program on the bundled sample once for each damaged
installation file: empty, cut in half, binary noise, NUL bytes, a line of
100,000 characters, numbers out of range. One damaged file per run.

Each run must end by itself (no hang), with one of the documented exit
statuses (0 done, 1 a settings file unreadable, 2 a grid file did not open,
3 the macro failed), without a sanitizer report, with its log written, and
without changing the damaged file or writing outside its installation
folder.

    damaged_files.py <kestovarn program> <data folder>
"""
import concurrent.futures
import hashlib
import os
import random
import shutil
import subprocess
import sys
import tempfile

from folders import FOLDERS

FILES = [
    "USER/KESTCFG.DAT", "USER/KESTCONTFILLDEF.DAT", "USER/INITGRID.SPC", "USER/KESTLBL.USR",
    "DATA/MESSAGES.FTN", "DATA/ALIAS.DAT", "DATA/MAPTYPE.DAT", "DATA/spclpatntbl.dat",
    "GRIB/GRIBLEVL.DAT", "GRIB/GRID.DAT", "DATA/WORLD.MAP", "MACROS/CMDMENU.LST",
    "MACROS/S500.CMD", "SAMPLE.QAV",
]
STATUSES = {0, 1, 2, 3}


def damaged(kind, content, rnd):
    if kind == "empty":
        return b""
    if kind == "half":
        return content[: len(content) // 2]
    if kind == "binary":
        return bytes(rnd.randrange(256) for _ in range(max(64, min(len(content), 4096))))
    if kind == "nul":
        out = bytearray(content)
        for _ in range(max(1, len(out) // 50)):
            out.insert(rnd.randrange(len(out) + 1), 0)
        return bytes(out)
    if kind == "long-line":
        return content[: len(content) // 3] + b"9" * 100000 + b"\n" + content[len(content) // 3:]
    if kind == "out-of-range":
        return bytes(0x39 if 0x30 <= c <= 0x39 else c for c in content) if content else b"9" * 80
    raise ValueError(kind)


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def run_case(program, data, name, kind):
    rnd = random.Random(hash((name, kind)) & 0xFFFFFFFF)
    outer = tempfile.mkdtemp(prefix="kest-damaged-")
    try:
        home = os.path.join(outer, "install")
        shutil.copytree(data, home)
        for d in FOLDERS:
            os.makedirs(os.path.join(home, d), exist_ok=True)
        target = os.path.join(home, name)
        with open(target, "rb") as f:
            content = f.read()
        with open(target, "wb") as f:
            f.write(damaged(kind, content, rnd))
        before = digest(target)
        env = dict(os.environ, KESTOVARN_HOME=home, QT_QPA_PLATFORM="offscreen")
        try:
            p = subprocess.run([program, "SAMPLE.QAV", "S500."], cwd=home, env=env, timeout=120,
                               stdin=subprocess.DEVNULL, capture_output=True)
        except subprocess.TimeoutExpired:
            return "%s %s: did not end within 120 s" % (name, kind)
        problems = []
        if p.returncode not in STATUSES:
            problems.append("exit status %d" % p.returncode)
        err = p.stderr.decode("latin-1")
        if "Sanitizer" in err or "runtime error:" in err:
            problems.append("sanitizer report:\n" + err[-3000:])
        log = os.path.join(home, "KESTOVARN.LOG")
        if not os.path.exists(log) or os.path.getsize(log) == 0:
            problems.append("no log written")
        if os.path.exists(target) and digest(target) != before:
            problems.append("the damaged file was changed")
        stray = sorted(set(os.listdir(outer)) - {"install"})
        if stray:
            problems.append("written outside the installation folder: %s" % stray)
        return "%s %s: %s" % (name, kind, "; ".join(problems)) if problems else None
    finally:
        shutil.rmtree(outer, ignore_errors=True)


def main():
    program, data = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    kinds = ["empty", "half", "binary", "nul", "long-line", "out-of-range"]
    cases = [(n, k) for n in FILES for k in kinds]
    jobs = max(1, min(4, os.cpu_count() or 1))
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        results = list(pool.map(lambda c: run_case(program, data, *c), cases))
    failures = [r for r in results if r]
    for f in failures:
        print("FAILED", f)
    print("%d passed, %d failed" % (len(cases) - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
