#!/usr/bin/env python3
"""Checks that every #include "folder/..." in src/<folder> names a folder
that <folder> may use, as docs/layers.txt allows.

A line "outside/: <folders>" of the table names the folders that the
outside programs (every file below outside/) may use.

An include that reaches a header of tools/ or tests/ (found neither beside
the including file nor under src/, but there, as "qavwrite.h" or
"common/qav_decode.h") is a fault too: the program and its outside programs
use no tool's or test's code, except by an "exception <folder> ->
tools/<folder>" line of the table.

Usage: check_layers.py [source root]   (default: the repository holding this script)
Exit status 0 when every include is allowed, 1 otherwise (each offending
line is printed as file:line: text), 2 when the table itself is faulty.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([A-Za-z0-9_]+)/')
QUOTED = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_table(path):
    """Returns (order, allowed, exceptions) read from the layer table.

    order:      the folders, bottom first, as the "folder:" lines list them
    allowed:    folder -> set of folders it may use (its own folder included)
    exceptions: set of (folder, used folder) pairs still allowed though upward
    """
    order, allowed, exceptions = [], {}, set()
    for number, raw in enumerate(path.read_text().splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        if line.startswith("exception "):
            parts = line.split()
            if len(parts) != 4 or parts[2] != "->":
                raise ValueError(f"{path}:{number}: expected 'exception <folder> -> <folder>'")
            exceptions.add((parts[1], parts[3]))
            continue
        name, sep, uses = line.partition(":")
        name = name.strip()
        if not sep or not name:
            raise ValueError(f"{path}:{number}: expected '<folder>: <folders it may use>'")
        if name in allowed:
            raise ValueError(f"{path}:{number}: {name} is listed twice")
        used = set(uses.split())
        for u in used:
            if u not in allowed:
                raise ValueError(f"{path}:{number}: {name} may only use folders listed above it, not {u}")
        order.append(name)
        allowed[name] = used | {name}
    for folder, used in exceptions:
        outer = used.startswith("tools/") or used.startswith("tests/")
        if folder not in allowed or (used not in allowed and not outer):
            raise ValueError(f"exception {folder} -> {used}: unknown folder")
    return order, allowed, exceptions


def tool_or_test_folder(root, path, include):
    """The folder of tools/ or tests/ ("tools/qavwrite") whose header a quoted
    include of `path` reaches, or None when it finds the header beside the
    file or under src/ (or nowhere of ours)."""
    if (path.parent / include).is_file() or (root / "src" / include).is_file():
        return None
    for top in ("tools", "tests"):
        base = root / top
        if (base / include).is_file():
            return str((base / include).parent.relative_to(root))
        for found in sorted(base.rglob(pathlib.Path(include).name)):
            if found.as_posix().endswith("/" + include):
                return str(found.parent.relative_to(root))
    return None


def main(argv):
    root = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    try:
        order, allowed, exceptions = read_table(root / "docs" / "layers.txt")
    except ValueError as error:
        print(error, file=sys.stderr)
        return 2
    src = root / "src"
    faults = []
    used_exceptions = set()
    # The folders to check: each of src/, then the outside programs' tree.
    trees = [(folder, src / folder) for folder in sorted(p.name for p in src.iterdir() if p.is_dir())]
    for name in allowed:
        if name.endswith("/") and (root / name.rstrip("/")).is_dir():
            trees.append((name, root / name.rstrip("/")))
    for folder, tree in trees:
        if folder not in allowed:
            faults.append(f"src/{folder}: folder missing from docs/layers.txt")
            continue
        for path in sorted(tree.rglob("*")):
            if path.suffix not in (".h", ".hpp", ".cpp", ".cc"):
                continue
            for number, text in enumerate(path.read_text(errors="replace").splitlines(), 1):
                quoted = QUOTED.match(text)
                if quoted:
                    outer = tool_or_test_folder(root, path, quoted.group(1))
                    if outer:
                        if (folder, outer) in exceptions:
                            used_exceptions.add((folder, outer))
                        else:
                            faults.append(f"{path.relative_to(root)}:{number}: {folder} may not use {outer}: "
                                          f"{text.strip()}")
                        continue
                match = INCLUDE.match(text)
                if not match:
                    continue
                target = match.group(1)
                if target not in allowed:
                    continue  # not one of our folders (a generated or system header)
                if target in allowed[folder]:
                    continue
                if (folder, target) in exceptions:
                    used_exceptions.add((folder, target))
                    continue
                faults.append(f"{path.relative_to(root)}:{number}: {folder} may not use {target}: {text.strip()}")
    for folder, target in sorted(exceptions - used_exceptions):
        print(f"note: exception {folder} -> {target} is no longer needed; remove it from docs/layers.txt")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) break the layer order (docs/layers.md)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
