#!/usr/bin/env python3
"""The layer check finds an upward include in a small tree and accepts the same tree without it."""
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_layers  # noqa: E402

DOC = """# Architecture
## Layers
| Layer | Folders | What |
|---|---|---|
| 1 | `low/` | below |
| 2 | `mid/`, `side/` | middle |
| 3 | `top/` | above |
## Next
"""

CASES = [
    # (file, include, problem expected)
    ("mid/A.cpp", '#include "low/B.h"', False),
    ("mid/A.cpp", '#include "side/B.h"', False),   # same layer
    ("mid/A.cpp", '#include "top/B.h"', True),     # upward
    ("low/A.h", '  #  include "mid/B.h"', True),   # spaced directive is still an include
    ("top/A.cpp", '#include "nowhere/B.h"', True),  # folder without a layer
    ("top/A.cpp", '#include <QWidget>', False),
]

failed = 0
for file, include, expected in CASES:
    with tempfile.TemporaryDirectory() as tmp:
        top = Path(tmp)
        (top / "docs").mkdir()
        (top / "docs" / "architecture.md").write_text(DOC)
        for folder in ("low", "mid", "side", "top"):
            (top / folder).mkdir()
        (top / file).write_text(include + "\n")
        found = bool(check_layers.check(top))
        if found != expected:
            failed += 1
            print(f"FAILED: {file} with {include!r}: problem expected {expected}, found {found}")
print(f"{len(CASES) - failed} passed, {failed} failed")
sys.exit(1 if failed else 0)
