#!/usr/bin/env python3
"""Fails when a source file includes a header of a higher layer, or Qt where Qt does not belong.

The layers are read from the table under "## Layers" in docs/architecture.md: each row names its
layer number and, in back quotes, the folders that belong to it. A folder may be a sub-folder
(`structure/dialogs/`); a file belongs to the longest listed folder that holds it, and so does the
header an include names. A file may include headers of its own layer and of the layers below it.

The layers below the one of `widgets/` (the dialog kit) include no Qt header, except the files
and folders listed, each in back quotes at the start of a bullet, under the sub-heading
"### Qt below the dialog kit" of the same section. A listed file that no longer includes Qt is
reported too, so that the list stays true.

Tests and benchmarks may include anything.
"""
import re
import sys
from pathlib import Path

QT_HEADING = "### Qt below the dialog kit"
FOLDER = re.compile(r"`([a-z_]+(?:/[a-z_]+)*)/`")
PROJECT_INCLUDE = re.compile(r'^\s*#\s*include\s*"([a-z_]+(?:/[a-z_]+)*)/[^"/]+"')
QT_INCLUDE = re.compile(r"^\s*#\s*include\s*<(Q[A-Za-z0-9_]*|Qt[A-Za-z]*/[^>]+|q[a-z0-9_]+\.h)>")
SKIPPED_TOP = ("tests", "bench", "fuzz", "build", "tools")


def read_doc(doc: Path):
    """The layer of each listed folder, and the Qt exceptions (paths; a folder ends in '/')."""
    layers = {}
    exceptions = []
    in_section = in_qt = False
    for line in doc.read_text(encoding="utf-8").splitlines():
        if line.startswith("## "):
            in_section = line.strip() == "## Layers"
            in_qt = False
            continue
        if not in_section:
            continue
        if line.startswith("### "):
            in_qt = line.strip() == QT_HEADING
            continue
        if in_qt:
            m = re.match(r"^\s*[-*]\s+`([^`]+)`", line)
            if m:
                exceptions.append(m.group(1))
            continue
        if not line.startswith("|"):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < 2 or not cells[0].isdigit():
            continue
        for folder in FOLDER.findall(cells[1]):
            layers[folder] = int(cells[0])
    return layers, exceptions


def owner(path: str, layers: dict):
    """The longest listed folder that holds the path (a file or a folder), or None."""
    best = None
    for folder in layers:
        if (path + "/").startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def covered(relative: str, exceptions: list) -> bool:
    return any(relative == e or (e.endswith("/") and relative.startswith(e)) for e in exceptions)


def check(top: Path) -> list:
    layers, exceptions = read_doc(top / "docs" / "architecture.md")
    if not layers:
        return ["docs/architecture.md: no layer table found under '## Layers'"]
    qt_limit = layers.get("widgets")
    problems = []
    files = {}
    for folder in sorted(layers):
        root = top / folder
        if not root.is_dir():
            problems.append(f"{folder}/: listed in the layer table but missing")
            continue
        for path in sorted(root.rglob("*")):
            if path.suffix in (".h", ".cpp"):
                relative = path.relative_to(top).as_posix()
                files[relative] = owner(relative, layers)
    qt_seen = set()
    for relative, folder in sorted(files.items()):
        level = layers[folder]
        lines = (top / relative).read_text(encoding="utf-8", errors="replace").splitlines()
        for number, text in enumerate(lines, 1):
            m = PROJECT_INCLUDE.match(text)
            if m:
                target = owner(m.group(1), layers)
                if target is None:
                    problems.append(f"{relative}:{number}: includes {m.group(1)}/, "
                                    "which the layer table does not list")
                elif layers[target] > level:
                    problems.append(f"{relative}:{number}: {folder}/ (layer {level}) "
                                    f"includes {target}/ (layer {layers[target]})")
                continue
            if qt_limit is not None and level < qt_limit and QT_INCLUDE.match(text):
                if covered(relative, exceptions):
                    qt_seen.add(relative)
                else:
                    problems.append(f"{relative}:{number}: {folder}/ (layer {level}, below widgets/) "
                                    f"includes the Qt header {text.strip()[len('#include '):]}, "
                                    f"and '{QT_HEADING}' does not list it")
    for e in exceptions:
        if e.endswith("/"):
            if not (top / e).is_dir():
                problems.append(f"{e}: listed under '{QT_HEADING}' but missing")
        elif e not in files:
            problems.append(f"{e}: listed under '{QT_HEADING}' but missing")
        elif e not in qt_seen:
            problems.append(f"{e}: listed under '{QT_HEADING}' but includes no Qt header")
    # Every folder that holds program sources must have a layer.
    for path in sorted(top.iterdir()):
        if path.is_dir() and path.name not in layers and path.name not in SKIPPED_TOP \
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
