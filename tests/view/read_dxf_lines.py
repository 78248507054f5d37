# Reads a DXF file with an independent reader (ezdxf), audits it and prints its model space's
# lines, solid fills and texts as numbers, one a line, for the export tests to compare.
import sys

import ezdxf


def main(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    print("errors %d" % len(auditor.errors))
    msp = doc.modelspace()
    for e in msp:
        kind = e.dxftype()
        if kind == "LINE":
            print("LINE %.4f %.4f %.4f %.4f %s" % (e.dxf.start[0], e.dxf.start[1], e.dxf.end[0],
                                                 e.dxf.end[1], e.dxf.linetype))
        elif kind == "SOLID":
            print("SOLID " + " ".join("%.4f %.4f" % (p[0], p[1]) for p in e.vertices()))
        elif kind == "HATCH":
            points = []
            for boundary in e.paths:
                for v in getattr(boundary, "vertices", []):
                    points.append("%.4f %.4f" % (v[0], v[1]))
            print("HATCH " + " ".join(points))
        elif kind == "TEXT":
            print("TEXT %r %.4f %.4f %.4f %.4f" % (e.dxf.text, e.dxf.insert[0], e.dxf.insert[1],
                                                  e.dxf.height, e.dxf.rotation))
        else:
            print(kind)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
