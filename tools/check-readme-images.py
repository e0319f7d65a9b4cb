#!/usr/bin/env python3
"""Fails when a picture that README.md shows is missing or is no PNG file (tools/screenshots.sh makes them)."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[1])
images = re.findall(r"!\[[^\]]*\]\(([^)]+)\)", (root / "README.md").read_text(encoding="utf-8"))
problems = []
for image in images:
    path = root / image
    if not path.is_file():
        problems.append(f"{image}: missing")
    elif not path.read_bytes().startswith(b"\x89PNG\r\n\x1a\n"):
        problems.append(f"{image}: not a PNG file")
for problem in problems:
    print(problem)
print(f"{len(images)} picture(s) in README.md; {len(problems)} problem(s)")
sys.exit(1 if problems or not images else 0)
