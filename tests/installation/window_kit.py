#!/usr/bin/env python3
"""The window kit, as the program itself loads it from its own folder.

- An unattended run without a display draws and saves its picture without
  loading the widget or printing libraries.
- The same run that prints loads the kit and writes the page to a PDF file
  (this machine has no printer).
- Without the kit's library beside the program: the unattended picture is
  still drawn; printing fails with the reason in the log; a window asked for
  without a display ends at once with the reason, not a crash.
- Where xvfb-run is found: with a display the run builds its window through
  the kit, draws and saves its picture.

    window_kit.py <kestovarn program> <data folder>
"""
import os
import shutil
import subprocess
import sys
import tempfile

from folders import FOLDERS

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def installation(data, parent):
    home = tempfile.mkdtemp(dir=parent)
    shutil.copytree(data, home, dirs_exist_ok=True)
    for d in FOLDERS:
        os.makedirs(os.path.join(home, d), exist_ok=True)
    with open(os.path.join(home, "MACROS", "PRN1.CMD"), "w") as f:
        f.write("HGHT 500\nPRNT\n")
    return home


def run(program, home, args, display=None, loader_log=False):
    env = dict(os.environ, KESTOVARN_HOME=home)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    if display is None:
        env["QT_QPA_PLATFORM"] = "offscreen"
    else:
        env.pop("QT_QPA_PLATFORM", None)
        env["DISPLAY"] = display
    if loader_log:
        env["LD_DEBUG"] = "files"
    p = subprocess.run([program] + args, cwd=home, env=env, timeout=120, stdin=subprocess.DEVNULL,
                       capture_output=True, text=True, errors="replace")
    log = ""
    try:
        with open(os.path.join(home, "KESTOVARN.LOG"), errors="replace") as f:
            log = f.read()
    except OSError:
        pass
    return p, log


def loaded(stderr, name):
    return any(name in line and "calling init" in line for line in stderr.splitlines())


def main():
    program, data = os.path.abspath(sys.argv[1]), sys.argv[2]
    library = os.path.join(os.path.dirname(program), "kestovarn-window.so")
    with tempfile.TemporaryDirectory() as scratch:
        home = installation(data, scratch)
        p, log = run(program, home, ["SAMPLE.QAV", "S500."], loader_log=True)
        check(p.returncode == 0, "unattended picture: status 0")
        check(os.path.isfile(os.path.join(home, "PRTFIL", "H500.PNG")), "unattended picture: H500.PNG saved")
        check(not loaded(p.stderr, "libQt6Widgets"), "unattended picture: no widget library loaded")
        check(not loaded(p.stderr, "kestovarn-window.so"), "unattended picture: no window kit loaded")

        home = installation(data, scratch)
        p, log = run(program, home, ["SAMPLE.QAV", "PRN1."], loader_log=True)
        check(p.returncode == 0, "unattended print: status 0")
        check(loaded(p.stderr, "kestovarn-window.so"), "unattended print: window kit loaded")
        pdf = os.path.join(home, "Screen.pdf")
        check(os.path.isfile(pdf) and open(pdf, "rb").read(5) == b"%PDF-",
              "unattended print: the page is a PDF file")
        check("CANNOT BE LOADED" not in log, "unattended print: nothing missing in the log")

        # The program alone in a folder of its own: no kit beside it.
        alone = os.path.join(scratch, "alone")
        os.makedirs(alone)
        bare = os.path.join(alone, "kestovarn")
        shutil.copy2(program, bare)
        home = installation(data, scratch)
        p, log = run(bare, home, ["SAMPLE.QAV", "S500."])
        check(p.returncode == 0 and os.path.isfile(os.path.join(home, "PRTFIL", "H500.PNG")),
              "without the kit: the unattended picture is still drawn")
        home = installation(data, scratch)
        p, log = run(bare, home, ["SAMPLE.QAV", "PRN1."])
        check("THE WINDOW LIBRARY CANNOT BE LOADED" in log, "without the kit: printing says why in the log")
        check(not os.path.isfile(os.path.join(home, "Screen.pdf")), "without the kit: no page written")
        check(p.returncode in (0, 3), "without the kit: printing ends with a documented status")
        home = installation(data, scratch)
        p, log = run(bare, home, ["--open", "SAMPLE.QAV"])
        check(p.returncode == 1 and "the windows cannot be shown" in p.stderr and "kestovarn-window.so" in p.stderr,
              "without the kit: a window asked for ends at once, saying why")

        if shutil.which("xvfb-run"):
            home = installation(data, scratch)
            env = {k: v for k, v in os.environ.items() if k != "QT_QPA_PLATFORM"}
            env["KESTOVARN_HOME"] = home
            p = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", program, "SAMPLE.QAV", "S500."],
                               cwd=home, env=env, timeout=180, stdin=subprocess.DEVNULL, capture_output=True,
                               text=True, errors="replace")
            check(p.returncode == 0, "in a window: status 0")
            check(os.path.isfile(os.path.join(home, "PRTFIL", "H500.PNG")), "in a window: H500.PNG saved")
        else:
            print("skip in a window: xvfb-run is not installed")
    if not os.path.isfile(library):
        failures.append("no " + library)
    print(f"{len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
