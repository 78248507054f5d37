#!/usr/bin/env python3
"""The layer check finds upward includes and stray Qt headers in a small tree, and accepts the
same tree without them."""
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
| 3 | `widgets/` | the dialog kit |
| 4 | `mid/dialogs/` | the middle's dialogs |
| 5 | `top/` | above |

### Qt below the dialog kit
- `low/Glyphs.cpp`: measures with Qt's fonts
- `side/`: the window widgets

## Next
"""

FOLDERS = ("low", "mid", "mid/dialogs", "side", "widgets", "top")

CASES = [
    # (file, include, problem expected)
    ("mid/A.cpp", '#include "low/B.h"', False),
    ("mid/A.cpp", '#include "side/B.h"', False),          # same layer
    ("mid/A.cpp", '#include "top/B.h"', True),            # upward
    ("low/A.h", '  #  include "mid/B.h"', True),          # spaced directive is still an include
    ("top/A.cpp", '#include "nowhere/B.h"', True),        # folder without a layer
    # A sub-folder has its own layer, for the files it holds and for the headers it names.
    ("mid/A.cpp", '#include "mid/dialogs/B.h"', True),    # the folder below its own dialogs
    ("mid/dialogs/A.cpp", '#include "widgets/B.h"', False),
    ("mid/dialogs/A.cpp", '#include "mid/B.h"', False),
    ("widgets/A.cpp", '#include "mid/dialogs/B.h"', True),
    ("mid/dialogs/A.cpp", '#include "top/B.h"', True),
    ("mid/dialogs/deeper/A.cpp", '#include "widgets/B.h"', False),  # longest listed folder
    # Qt only from the dialog kit up, and in the listed exceptions below it.
    ("top/A.cpp", '#include <QWidget>', False),
    ("widgets/A.cpp", '#include <QDialog>', False),
    ("mid/dialogs/A.cpp", '#include <QtWidgets/QLabel>', False),
    ("mid/A.cpp", '#include <QPainter>', True),
    ("mid/A.h", '#include <QtCore/QString>', True),
    ("low/A.cpp", '#include <qopengl.h>', True),
    ("low/Glyphs.cpp", '#include <QFont>', False),         # a listed file
    ("side/Window.cpp", '#include <QWidget>', False),       # in a listed folder
    ("mid/A.cpp", '#include <queue>', False),               # a standard header, not Qt
]

# A listed exception that includes no Qt header is reported, so the list stays true.
STALE = ("low/Glyphs.cpp", '#include <vector>')


def run(file, include):
    with tempfile.TemporaryDirectory() as tmp:
        top = Path(tmp)
        (top / "docs").mkdir()
        (top / "docs" / "architecture.md").write_text(DOC)
        for folder in FOLDERS:
            (top / folder).mkdir(parents=True, exist_ok=True)
        if file != "low/Glyphs.cpp":
            (top / "low" / "Glyphs.cpp").write_text("#include <QFontMetricsF>\n")
        (top / file).parent.mkdir(parents=True, exist_ok=True)
        (top / file).write_text(include + "\n")
        return check_layers.check(top)


failed = 0
for file, include, expected in CASES + [STALE + (True,)]:
    problems = run(file, include)
    if bool(problems) != expected:
        failed += 1
        print(f"FAILED: {file} with {include!r}: problem expected {expected}, found {problems}")
total = len(CASES) + 1
print(f"{total - failed} passed, {failed} failed")
sys.exit(1 if failed else 0)
