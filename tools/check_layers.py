#!/usr/bin/env python3
"""Fails when a source file includes a header of a higher layer.

The layers are read from the table under "## Layers" in docs/architecture.md: each row names its
layer number and, in back quotes, the folders that belong to it. A file may include headers of its
own layer and of the layers below it. Tests and benchmarks may include anything.
"""
import re
import sys
from pathlib import Path


def read_layers(doc: Path) -> dict:
    layers = {}
    in_section = False
    for line in doc.read_text(encoding="utf-8").splitlines():
        if line.startswith("## "):
            in_section = line.strip() == "## Layers"
            continue
        if not in_section or not line.startswith("|"):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if not cells or not cells[0].isdigit():
            continue
        for folder in re.findall(r"`([a-z_]+)/`", cells[1]):
            layers[folder] = int(cells[0])
    return layers


def check(top: Path) -> list:
    layers = read_layers(top / "docs" / "architecture.md")
    if not layers:
        return ["docs/architecture.md: no layer table found under '## Layers'"]
    problems = []
    include = re.compile(r'^\s*#\s*include\s*"([a-z_]+)/')
    for folder, level in sorted(layers.items()):
        root = top / folder
        if not root.is_dir():
            problems.append(f"{folder}/: listed in the layer table but missing")
            continue
        for path in sorted(root.rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            for number, text in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
                m = include.match(text)
                if not m:
                    continue
                target = m.group(1)
                if target not in layers:
                    problems.append(f"{path.relative_to(top)}:{number}: includes {target}/, "
                                    "which the layer table does not list")
                elif layers[target] > level:
                    problems.append(f"{path.relative_to(top)}:{number}: {folder}/ (layer {level}) "
                                    f"includes {target}/ (layer {layers[target]})")
    # Every folder that holds program sources must have a layer.
    for path in sorted(top.iterdir()):
        if path.is_dir() and path.name not in layers and path.name not in ("tests", "bench", "fuzz", "build", "tools") \
                and not path.name.startswith((".", "build")) \
                and any(p.suffix in (".h", ".cpp") for p in path.rglob("*")):
            problems.append(f"{path.name}/: holds sources but has no row in the layer table")
    return problems


def main() -> int:
    top = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
    problems = check(top)
    for p in problems:
        print(p)
    if not problems:
        print("every include keeps to the layer table")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
