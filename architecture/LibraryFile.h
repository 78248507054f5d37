#pragma once
// LIBRARY_FILE: a ready-made 3D item (furniture, fittings) read from a ".zlb" library file:
// faces with hidden-edge masks, 3D lines, circles and arcs in the item's own frame (plan
// footprint from (0, 0) to (width, depth)), its extents and an optional plan outline used
// while dragging. Placed library objects keep a private copy, moved, scaled and rotated.
//
// Reading is all or nothing: a file that cannot be opened, a wrong magic text, a negative
// count or name length, a name over 131 bytes, more or fewer records of a kind than announced,
// a number that is not finite or lies beyond the model limit, or an end before the records do
// sets the error flag and keeps nothing.

#include "geometry/Records.h"
#include "model/OutputDevice.h"

#include <cstdint>
#include <string>
#include <vector>

struct LIBRARY_CIRCLE {
    POINT3D centre;
    double radius = 0.0;
};

// Runs counter-clockwise from startAngle to endAngle (degrees).
struct LIBRARY_ARC {
    POINT3D centre;
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
};

struct LIBRARY_FILE {
    static constexpr const char kMagic[] = "Tessarian Library File V2.00";
    static constexpr size_t kMagicSize = 28;
    static constexpr size_t kMaxDisplayName = 131;
    static constexpr size_t kNameField = 128;

    uint8_t error = 0;
    std::vector<FACE3D> faces;
    std::vector<SEGMENT3D> lines;
    std::vector<LIBRARY_CIRCLE> circles;
    std::vector<LIBRARY_ARC> arcs;
    int32_t recordCount = 0;
    int32_t arcCount = 0;
    int32_t faceCount = 0;
    int32_t lineCount = 0;
    int32_t circleCount = 0;
    double width = 0.0;
    double depth = 0.0;
    double extra1 = 0.0; // stored and copied, read by nothing
    double extra2 = 0.0;
    double height = 0.0;
    double base = 0.0;
    uint8_t noOutline = 1;
    std::vector<POINT2D> outline;
    std::string fileName;    // as requested: the cache key
    std::string catalogueName;
    std::string displayName; // the name stored inside the file

    // Fills this record from the file at the path; the result is in the error flag.
    void Read(const std::string& path);
    // The same from bytes already in memory.
    void ReadBytes(const std::vector<uint8_t>& bytes);
    void Free();
    // Replaces the target's contents by a copy of this mesh.
    void CopyTo(LIBRARY_FILE& target) const;

    POINT2D GetReferencePoint(int mode, double angle) const;
    void MoveReferenceToOrigin(int mode, double angle);
    void Translate(double dx, double dy);
    void Scale(double sx, double sy, double sz);
    void Rotate(double angle);
    // The plan numbers a turn changes (every plan point, the arcs' angles), read out and
    // put back bit for bit (for the undo of a turn).
    void SavePlan(std::vector<double>& numbers) const;
    void RestorePlan(const std::vector<double>& numbers, size_t& at);
    // Calls f(x, y) on every plan point of the mesh.
    template <class F>
    void ForEachPlanPoint(F&& f)
    {
        for (FACE3D& face : faces)
            for (POINT3D& q : face.corners)
                f(q.x, q.y);
        for (SEGMENT3D& l : lines) {
            f(l.start.x, l.start.y);
            f(l.end.x, l.end.y);
        }
        for (LIBRARY_CIRCLE& q : circles)
            f(q.centre.x, q.centre.y);
        for (LIBRARY_ARC& q : arcs)
            f(q.centre.x, q.centre.y);
        for (POINT2D& p : outline)
            f(p.x, p.y);
    }
    // The mirror image about the plan line through the origin in the direction of the angle;
    // the target may be this mesh.
    void Mirror(LIBRARY_FILE& target, double angle) const;
};

// The bytes of a library file holding the mesh (the generator of the shipped files and the
// tests write through this).
std::vector<uint8_t> EncodeLibraryFile(const LIBRARY_FILE& mesh);

// The "KTP" folder of the program folder.
std::string GetLibraryFolder();
// A bare file name that fits its field: no separator, not "." or "..", no NUL, not empty.
bool IsValidLibraryFileName(const std::string& name);

// Reads the named file of the library folder (found case-insensitively) outside the cache;
// the caller owns the result. Null when the name is not a bare file name or the file cannot
// be read.
LIBRARY_FILE* LoadLibraryFile(const std::string& name, const std::string& catalogue);
// The cached mesh of that file name (case-sensitive key), read on the first request; the
// cache keeps ownership. A failed name is not remembered.
const LIBRARY_FILE* GetLibraryFile(const std::string& name, const std::string& catalogue);
// Empties the cache (at program close).
void ClearLibraryCache();
size_t GetLibraryCacheSize();
