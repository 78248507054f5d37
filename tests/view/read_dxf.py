# Reads a DXF file with an independent reader (ezdxf), audits it and prints what it holds,
# one fact a line, for the export tests to compare.
import sys
from collections import Counter

import ezdxf


def kinds(entities):
    counts = Counter(e.dxftype() for e in entities)
    return " ".join("%s=%d" % (k, counts[k]) for k in sorted(counts))


def main(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    print("errors %d" % len(auditor.errors))
    for error in auditor.errors:
        print("error %s %s" % (error.code, error.message))
    for layer in doc.layers:
        print("layer %s %s" % (layer.dxf.name, "on" if layer.is_on() else "off"))
    # The reader adds BYBLOCK and BYLAYER of its own.
    print("ltypes %d" % sum(1 for lt in doc.linetypes if not lt.dxf.name.upper().startswith("BY")))
    msp = doc.modelspace()
    print("entities %s" % kinds(msp))
    for block in doc.blocks:
        if not block.name.startswith("*"):
            print("block %s %s" % (block.name, kinds(block)))
    for text in msp.query("TEXT"):
        xdata = text.get_xdata("TESSARO")
        print("text %r TESSARO %s" % (text.dxf.text, xdata[0].value))
        print("text %r at %.4f %.4f height %.4f angle %.4f" % (
            text.dxf.text, text.dxf.insert[0], text.dxf.insert[1], text.dxf.height,
            text.dxf.rotation))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
