#!/usr/bin/env python3
"""Checks that every file compiles on its own, outside the unity batches.

    tools/check_files_alone.py <build dir> [jobs]

The build dir is a tree configured with -DKEST_UNITY=OFF and
-DCMAKE_EXPORT_COMPILE_COMMANDS=ON (scripts/test.sh configures one; nothing
in it is built). Each file of its compile_commands.json is compiled again
with -fsyntax-only: the same flags, warnings as errors where the tree says
so, but no object is made, so that the whole pass costs a parse of each file.
A file that uses a name only another file of its batch declares, or that
misses an include a neighbour brings in, fails here although the batched
build passes. Prints each failure with the compiler's words; exits 1 if any.
"""

import json
import os
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor


def syntax_command(entry):
    args = entry.get("arguments") or shlex.split(entry["command"])
    # A compiler launcher (ccache) has nothing to keep from a syntax pass.
    while args and os.path.basename(args[0]) in ("ccache", "sccache"):
        args = args[1:]
    out = []
    skip = False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD") or a.startswith("-o"):
            continue
        out.append(a)
    return out + ["-fsyntax-only"]


def check(entry):
    proc = subprocess.run(syntax_command(entry), cwd=entry["directory"],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return entry["file"], proc.returncode, proc.stdout


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip())
        return 2
    build = sys.argv[1]
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else os.cpu_count() or 1
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    # A file that two targets compile with the same flags is parsed once; the
    # build's own generated files (Qt's resources) are not ours to check.
    generated = os.path.abspath(build) + os.sep
    seen = set()
    unique = []
    for e in entries:
        key = (e["file"], " ".join(syntax_command(e)[1:]))
        if (e["file"].endswith((".c", ".cc", ".cpp", ".cxx")) and key not in seen
                and not os.path.abspath(e["file"]).startswith(generated)):
            seen.add(key)
            unique.append(e)
    failed = []
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        for name, status, words in pool.map(check, unique):
            if status != 0:
                failed.append(name)
                print(f"-- {os.path.relpath(name)} does not compile on its own:\n{words}")
    print(f"{len(unique)} files parsed on their own, {len(failed)} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
