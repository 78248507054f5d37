# The reference for bench_dxf_export: the same drawing (100k lines, every tenth dashed, in
# seven colours, and 10k texts at 30 degrees) written with ezdxf's streaming R12 writer.
# Prints the time per file and the throughput, best of a few runs.
import os
import random
import sys
import tempfile
import time

from ezdxf.addons import r12writer

LINES = 100000
TEXTS = 10000
WORDS = ["Kolon S12", "Kiriş K101", "Döşeme", "Duvar 25", "Aks A"]


def write(path, lines, texts):
    # Code page 1254 and CR LF line ends, as the program writes.
    with open(path, "wt", encoding="cp1254", newline="\r\n") as stream, \
            r12writer(stream, fixed_tables=True) as dxf:
        for i, (x1, y1, x2, y2) in enumerate(lines):
            dxf.add_line((x1, y1), (x2, y2), layer="Cizgi", color=1 + i % 7,
                         linetype="DASHED" if i % 10 == 0 else "CONTINUOUS")
        for i, (x, y) in enumerate(texts):
            dxf.add_text(WORDS[i % 5], (x, y), height=0.2, rotation=30.0, layer="Yazi",
                         color=7, style="TXT")


def main():
    rng = random.Random(7)
    lines = [(rng.uniform(0, 100), rng.uniform(0, 100), rng.uniform(0, 100),
              rng.uniform(0, 100)) for _ in range(LINES)]
    texts = [(rng.uniform(0, 100), rng.uniform(0, 100)) for _ in range(TEXTS)]
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "stream.dxf")
        best = None
        for _ in range(int(sys.argv[1]) if len(sys.argv) > 1 else 3):
            start = time.perf_counter()
            write(path, lines, texts)
            elapsed = time.perf_counter() - start
            best = elapsed if best is None else min(best, elapsed)
        size = os.path.getsize(path)
    print("ezdxf r12writer: %.1f ms per file, %.1f MB, %.1f MB/s, %.0f k entities/s"
          % (best * 1e3, size / 1e6, size / best / 1e6, (LINES + TEXTS) / best / 1e3))


if __name__ == "__main__":
    main()
