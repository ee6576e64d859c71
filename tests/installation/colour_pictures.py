#!/usr/bin/env python3
"""Draws the colour displays of the plan view on the bundled sample,
unattended, and keeps a picture of each: the colour-filled 850 hPa
temperature of the Products menu (T8FC), the gradient fill, line and
gradient-line contours of the 500 hPa heights, the pattern fill of the 850 hPa
temperature, its fill in the three classes of the shipped scheme CFCX, the
highs and lows of the 500 hPa heights, the 850 hPa temperature values, and
the minimum and maximum line of "CINT". Each display must end with status 0,
leave no contour specification error, missing field or unreadable scheme in
the log, and save its picture.

    colour_pictures.py <kestovarn program> <data folder> [picture folder]

With a picture folder the pictures are copied there to be looked at.
"""
import os
import shutil
import subprocess
import sys
import tempfile

from folders import FOLDERS

REFUSED = ["NOT FOUND", "SPEC ERROR", "NOT DONE", "UNREADABLE"]
# Picture name and the command line that draws it (or the product macro whose
# lines draw it).
DISPLAYS = [
    ("T8FC", "MACROS/T8FC.CMD"),
    ("CTFG", "CTFG HGHT  500 F000"),
    ("CTLN", "CTLN HGHT  500 F000"),
    ("CTLG", "CTLG HGHT  500 F000"),
    ("CTFP", "CTFP TEMP  850 F000"),
    ("CFCX", "CTFC CFCX TEMP  850 F000"),
    ("HILO", "HILO HGHT  500 F000"),
    ("DATA", "DATA TEMP  850 F000"),
    ("CINT", "CINT HGHT  500"),
]


def main():
    program, data = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    keep = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else None
    failures = []
    home = tempfile.mkdtemp(prefix="kest-colour-")
    try:
        shutil.rmtree(home)
        shutil.copytree(data, home)
        for d in FOLDERS:
            os.makedirs(os.path.join(home, d), exist_ok=True)
        env = dict(os.environ, KESTOVARN_HOME=home, QT_QPA_PLATFORM="offscreen")
        for name, line in DISPLAYS:
            if line.endswith(".CMD"):
                with open(os.path.join(home, line)) as f:
                    line = "\n".join(l for l in f.read().splitlines() if l.strip() not in ("LOOP", "ENDL"))
            # One macro a display: the line, then the picture saved.
            with open(os.path.join(home, "MACROS", "KCOL.CMD"), "w") as f:
                f.write(line + "\nSAVS " + name + "\n")
            p = subprocess.run([program, "SAMPLE.QAV", "KCOL."], cwd=home, env=env, timeout=120,
                               stdin=subprocess.DEVNULL, capture_output=True)
            with open(os.path.join(home, "KESTOVARN.LOG"), encoding="latin-1") as f:
                log = f.read()
            problems = []
            if p.returncode != 0:
                problems.append("exit status %d" % p.returncode)
            problems += ["log says %r" % r for r in REFUSED if r in log]
            pictures = [f for f in os.listdir(os.path.join(home, "PRTFIL")) if f.upper().startswith(name + ".")]
            if not pictures:
                problems.append("no picture saved")
            elif keep:
                os.makedirs(keep, exist_ok=True)
                shutil.copy(os.path.join(home, "PRTFIL", pictures[0]), os.path.join(keep, pictures[0]))
            if problems:
                failures.append("%s (%s): %s" % (name, line, "; ".join(problems)))
    finally:
        shutil.rmtree(home, ignore_errors=True)
    for f in failures:
        print("FAILED", f)
    print("%d passed, %d failed" % (len(DISPLAYS) - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
