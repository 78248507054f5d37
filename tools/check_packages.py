#!/usr/bin/env python3
"""Fails when the build uses a Debian package that tools/setup.sh would not install.

After configure, the package configuration files and libraries CMake found (CMakeCache.txt) and
the libraries the build links (build.ninja) are mapped to their Debian packages with dpkg. Each
must be listed in tools/setup.sh or be pulled in by a listed package's dependencies, so that a
fresh machine gets it; a machine that happens to have it installed already cannot hide the gap.
"""
import re
import subprocess
import sys
from pathlib import Path


def listed_packages(setup: Path) -> set:
    text = setup.read_text(encoding="utf-8")
    m = re.search(r"^packages=\((.*?)^\)", text, re.S | re.M)
    if not m:
        raise SystemExit(f"{setup}: no packages=( ... ) list")
    body = "\n".join(line.split("#", 1)[0] for line in m.group(1).splitlines())
    return set(body.split())


def depends_closure(roots: set) -> set:
    """The listed packages and everything their installed Depends and Pre-Depends bring."""
    out = subprocess.run(["dpkg-query", "-W", "-f=${Package}\t${Depends}, ${Pre-Depends}, ${Provides}\n"],
                         capture_output=True, text=True, check=True)
    deps = {}
    for line in out.stdout.splitlines():
        name, _, rest = line.partition("\t")
        names = deps.setdefault(name, set())
        for clause in rest.split(","):
            # Any alternative of "a | b" will do; follow every one that is installed.
            for alt in clause.split("|"):
                dep = alt.strip().split(" ")[0].split(":")[0]
                if dep:
                    names.add(dep)
    seen = set()
    todo = list(roots)
    while todo:
        name = todo.pop()
        if name not in seen:
            seen.add(name)
            todo.extend(deps.get(name, ()))
    return seen


def used_files(build: Path) -> set:
    files = set()
    cache = (build / "CMakeCache.txt").read_text(encoding="utf-8", errors="replace")
    for line in cache.splitlines():
        m = re.match(r"^([A-Za-z0-9_.+-]+):(PATH|FILEPATH|STRING)=(/usr/.*)$", line)
        if not m:
            continue
        path = Path(m.group(3))
        if m.group(1).endswith("_DIR") and path.is_dir():
            configs = sorted(path.glob("*[Cc]onfig.cmake"))
            files.update(str(c) for c in configs[:1])
        elif path.is_file():
            files.add(str(path))
    ninja = build / "build.ninja"
    if ninja.exists():
        text = ninja.read_text(encoding="utf-8", errors="replace")
        files.update(re.findall(r"(/usr/[^\s:$]+\.(?:so(?:\.[0-9.]+)?|a))(?=[\s$])", text))
    return files


def owners(paths: list) -> dict:
    """Maps each path (or the file it links to) to the package that holds it, in one dpkg call."""
    candidates = {}
    for path in paths:
        candidates[path] = path
        resolved = str(Path(path).resolve())
        candidates.setdefault(resolved, path)
    out = subprocess.run(["dpkg", "-S", *candidates], capture_output=True, text=True)
    found = {}
    for line in out.stdout.splitlines():
        package, _, file = line.partition(": ")
        if file in candidates:
            found.setdefault(candidates[file], package.split(",")[0].split(":")[0].strip())
    return found


def main() -> int:
    top = Path(__file__).resolve().parent.parent
    build = Path(sys.argv[1]) if len(sys.argv) > 1 else top / "build"
    wanted = depends_closure(listed_packages(top / "tools" / "setup.sh"))
    missing = {}
    for path, package in sorted(owners(sorted(used_files(build))).items()):
        if package not in wanted:
            missing.setdefault(package, path)
    for package, path in sorted(missing.items()):
        print(f"{package}: provides {path}, but tools/setup.sh does not install it")
    if not missing:
        print("every package the build uses is installed by tools/setup.sh")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
