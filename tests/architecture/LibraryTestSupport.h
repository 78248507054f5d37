#pragma once
// Library items the library tests write into a temporary library folder.

#include "architecture/LibraryFile.h"

#include <fstream>
#include <string>
#include <vector>

// A width x depth item of one face, rising from its front edge to the height at its back,
// with its rectangular footprint as the plan outline.
inline LIBRARY_FILE RectangularItem(double width, double depth, double height)
{
    LIBRARY_FILE m;
    m.displayName = "Item";
    m.width = width;
    m.depth = depth;
    m.height = height;
    FACE3D f;
    f.corners[0].Set(0, 0, 0);
    f.corners[1].Set(width, 0, 0);
    f.corners[2].Set(width, depth, height);
    f.corners[3].Set(0, depth, height);
    m.faces = {f};
    m.outline = {POINT2D{0, 0}, POINT2D{width, 0}, POINT2D{width, depth}, POINT2D{0, depth}};
    m.noOutline = 0;
    m.recordCount = 1;
    return m;
}

inline void WriteLibraryItem(const std::string& path, const LIBRARY_FILE& mesh)
{
    const std::vector<uint8_t> bytes = EncodeLibraryFile(mesh);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
