#!/usr/bin/env python3
"""Fails when a file of src/ includes a header of a higher layer.

The layer order is read from docs/architecture.md, from the line that starts with "Layer order:"
(folders of src/ joined by "<", lowest first; folders joined by "," share a rank and include nothing
of each other). A folder of src/ that the order does not name fails too, so a new folder must be given
its place.
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[1])
architecture = (root / "docs" / "architecture.md").read_text(encoding="utf-8")
match = re.search(r"^Layer order:\s*(.+)$", architecture, re.MULTILINE)
if not match:
    sys.exit("docs/architecture.md has no 'Layer order:' line")
order = [[name.strip(" `") for name in level.split(",")] for level in match.group(1).split("<")]
rank = {name: index for index, level in enumerate(order) for name in level}

include = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
src = root / "src"
problems = []
for path in sorted(src.rglob("*")):
    if path.suffix not in (".h", ".cpp") or not path.is_file():
        continue
    folder = path.relative_to(src).parts[0]
    if folder not in rank:
        if len(path.relative_to(src).parts) > 1:
            problems.append(f"{path.relative_to(root)}: folder '{folder}' has no place in the layer order")
        continue
    for target in include.findall(path.read_text(encoding="utf-8")):
        target_folder = target.split("/")[0]
        if "/" in target and target_folder in rank and rank[target_folder] > rank[folder]:
            problems.append(f"{path.relative_to(root)}: includes {target} from the higher layer '{target_folder}'")
        elif "/" in target and target_folder != folder and rank.get(target_folder) == rank[folder]:
            problems.append(f"{path.relative_to(root)}: includes {target} from '{target_folder}', a layer beside it")
        elif "/" in target and target_folder not in rank:
            problems.append(f"{path.relative_to(root)}: includes {target} from '{target_folder}', which has no layer")

for problem in problems:
    print(problem)
print(f"Layer order: {' < '.join(', '.join(level) for level in order)}; {len(problems)} violation(s)")
sys.exit(1 if problems else 0)
