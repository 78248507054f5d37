# Reads a DXF file with an independent reader (ezdxf) and prints the geometry of the model
# space, one entity a line, for the export tests to compare with the objects exported:
#     LINE layer linetype x1 y1 x2 y2 | CIRCLE layer linetype cx cy r | ARC ... cx cy r start end
import sys

import ezdxf


def number(v):
    text = "%.4f" % v
    return "0.0000" if text == "-0.0000" else text


def main(path):
    doc = ezdxf.readfile(path)
    if doc.audit().errors:
        print("audit errors")
    for e in doc.modelspace():
        kind = e.dxftype()
        head = [kind, e.dxf.layer, e.dxf.get("linetype", "BYLAYER")]
        if kind == "LINE":
            values = [e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y]
        elif kind == "CIRCLE":
            values = [e.dxf.center.x, e.dxf.center.y, e.dxf.radius]
        elif kind == "ARC":
            values = [e.dxf.center.x, e.dxf.center.y, e.dxf.radius, e.dxf.start_angle, e.dxf.end_angle]
        else:
            values = []
        print(" ".join(head + [number(v) for v in values]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
