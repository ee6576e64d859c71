#!/usr/bin/env python3
"""Writes data/DATA/MESSAGES.FTN from tools/messages/messages.txt.

Message N becomes line N, blank-padded to 77 characters; numbers without an
entry become blank lines, up to the highest number listed.
"""
import pathlib
import sys

WIDTH = 77
here = pathlib.Path(__file__).resolve().parent
source = here / "messages.txt"
target = here.parent.parent / "data" / "DATA" / "MESSAGES.FTN"

messages = {}
for lineno, raw in enumerate(source.read_text(encoding="ascii").splitlines(), 1):
    if not raw.strip() or raw.startswith("#"):
        continue
    number, _, text = raw.partition(" ")
    if not number.isdigit() or int(number) < 1 or int(number) >= 999:
        sys.exit(f"{source}:{lineno}: message number 1..998 expected")
    n = int(number)
    if n in messages:
        sys.exit(f"{source}:{lineno}: message {n} given twice")
    if len(text) > WIDTH:
        sys.exit(f"{source}:{lineno}: message {n} is longer than {WIDTH} characters")
    messages[n] = text

lines = [messages.get(n, "").ljust(WIDTH) for n in range(1, max(messages) + 1)]
target.write_text("".join(line + "\n" for line in lines), encoding="ascii")
print(f"{target}: {len(lines)} messages")
