/*
 * Reads library files into meshes, writes them back to bytes, changes meshes in place and caches
 * those read by name. GetLibraryFile tries the cache, then LoadLibraryFile checks the name, finds
 * the file and passes its bytes through Read to ReadBytes. ReadBytes and EncodeLibraryFile share
 * one layout and must change together. Turning, scaling and mirroring work about the mesh origin,
 * so a point meant as pivot must be moved there first. Cached meshes are handed out const; a
 * caller that wants to alter one works on a copy.
 */
#include "architecture/LibraryFile.h"

#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"
#include "model/PlaceNumbers.h"
#include "platform/LittleEndian.h"
#include "utilities/FileRoutines.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/stat.h>

namespace {

// Bounds-checked little-endian reads; any short read latches the failure.
class CByteCursor {
public:
    // Keeps a reference, so the byte vector must outlive the cursor.
    explicit CByteCursor(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    bool Failed() const { return m_failed; }
    bool AtEnd() const { return m_pos >= m_bytes.size(); }
    size_t Left() const { return m_bytes.size() - m_pos; }
    const uint8_t* Take(size_t n)
    {
        // m_pos never passes the end, so the subtraction cannot wrap. With 5 bytes left, Take(8)
        // fails without moving, and a later Take(1) fails too, so callers may read several values
        // and test Failed once.
        if (m_failed || m_bytes.size() - m_pos < n) {
            m_failed = true;
            return nullptr;
        }
        const uint8_t* p = m_bytes.data() + m_pos;
        m_pos += n;
        return p;
    }
    int16_t Int16()
    {
        const uint8_t* p = Take(2);
        // The cast restores the sign: FF FF gives -1, which the count checks then reject.
        return p ? static_cast<int16_t>(p[0] | (p[1] << 8)) : 0;
    }
    uint8_t Byte()
    {
        const uint8_t* p = Take(1);
        return p ? p[0] : 0;
    }
    // Every number of an item is a size, coordinate or angle: one that is not finite or lies
    // beyond the model limit is damage, as it is to the project reader the item is saved for.
    double Double()
    {
        const uint8_t* p = Take(8);
        const double v = p ? GetDoubleLE(p) : 0.0;
        // Written as a negated comparison so that NaN, which compares false with everything, fails
        // as well.
        if (!(std::fabs(v) <= kModelCoordinateLimit)) {
            m_failed = true;
            return 0.0;
        }
        return v;
    }
    POINT3D Point3D()
    {
        POINT3D q;
        q.x = Double();
        q.y = Double();
        q.z = Double();
        return q;
    }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_pos = 0;
    bool m_failed = false;
};

class CByteSink {
public:
    // Low byte first, as the cursor reads it: -1 becomes FF FF.
    void Int16(int32_t v)
    {
        bytes.push_back(static_cast<uint8_t>(v & 0xff));
        bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
    }
    void Byte(uint8_t v) { bytes.push_back(v); }
    void Double(double v)
    {
        uint8_t b[8];
        PutDoubleLE(b, v);
        bytes.insert(bytes.end(), b, b + 8);
    }
    void Point3D(const POINT3D& p)
    {
        Double(p.x);
        Double(p.y);
        Double(p.z);
    }
    std::vector<uint8_t> bytes;
};

// The direction (c, s) must have length 1. For the vertical line (0, 1) and the point (3, 2), t is
// 2 and the result is (-3, 2).
POINT2D Reflect(double x, double y, double c, double s)
{
    // Foot on the line through the origin with direction (c, s); 2 × foot − p.
    const double t = x * c + y * s;
    POINT2D r;
    r.x = 2.0 * t * c - x;
    r.y = 2.0 * t * s - y;
    return r;
}

// The vector holds pointers so that a mesh stays at its address when the cache grows; callers keep
// those addresses.
std::vector<std::unique_ptr<LIBRARY_FILE>>& Cache()
{
    static std::vector<std::unique_ptr<LIBRARY_FILE>> cache;
    return cache;
}

} // namespace

void LIBRARY_FILE::Read(const std::string& path)
{
    // Cleared before opening, so a file that cannot be opened leaves no geometry from an earlier
    // read.
    Free();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = 1;
        return;
    }
    // The extra parentheses make this a variable; without them the line would declare a function.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ReadBytes(bytes);
}

void LIBRARY_FILE::ReadBytes(const std::vector<uint8_t>& bytes)
{
    Free();
    // Failure is assumed from the start, and only the last line of a complete parse clears the
    // flag, so a plain return reports an error.
    error = 1;
    CByteCursor in(bytes);
    const uint8_t* magic = in.Take(kMagicSize);
    if (!magic || std::memcmp(magic, kMagic, kMagicSize) != 0)
        return;
    const int nameLength = in.Int16();
    if (nameLength < 0 || static_cast<size_t>(nameLength) > kMaxDisplayName)
        return;
    // A terminating byte follows the name and is not in its length: a length of 5 takes 6 bytes.
    const uint8_t* name = in.Take(static_cast<size_t>(nameLength) + 1);
    if (!name)
        return;
    std::string display(reinterpret_cast<const char*>(name), static_cast<size_t>(nameLength));
    // Cuts the name at the first NUL, should one come before the stated length.
    display.resize(std::strlen(display.c_str()));
    width = in.Double();
    depth = in.Double();
    extra1 = in.Double();
    extra2 = in.Double();
    height = in.Double();
    base = in.Double();
    // The counts stand in the file as records, arcs, faces, lines, circles, while the records
    // themselves may come in any order.
    recordCount = in.Int16();
    arcCount = in.Int16();
    faceCount = in.Int16();
    lineCount = in.Int16();
    circleCount = in.Int16();
    if (in.Failed() || recordCount < 0 || arcCount < 0 || faceCount < 0 || lineCount < 0 || circleCount < 0)
        return Free(), void(error = 1);
    // The counts must fit the bytes left (a record is its tag and its numbers) before
    // anything is sized from them.
    constexpr size_t kFaceBytes = 1 + 12 * 8 + 2, kLineBytes = 1 + 6 * 8, kCircleBytes = 1 + 4 * 8,
                     kArcBytes = 1 + 6 * 8;
    // A face takes 99 bytes, a line or an arc 49, a circle 33, so 2 faces and 1 arc need 247. The
    // counts are at most 32767, so the sum cannot overflow.
    if (size_t(faceCount) * kFaceBytes + size_t(lineCount) * kLineBytes + size_t(circleCount) * kCircleBytes +
            size_t(arcCount) * kArcBytes > in.Left())
        return Free(), void(error = 1);
    faces.assign(static_cast<size_t>(faceCount), FACE3D{});
    lines.assign(static_cast<size_t>(lineCount), SEGMENT3D{});
    circles.assign(static_cast<size_t>(circleCount), LIBRARY_CIRCLE{});
    arcs.assign(static_cast<size_t>(arcCount), LIBRARY_ARC{});
    size_t nFace = 0, nLine = 0, nCircle = 0, nArc = 0;
    // A break inside the switch leaves only the switch, so this flag is what ends the loop when a
    // kind has more records than announced.
    bool surplus = false;
    for (int32_t i = 0; i < recordCount && !in.Failed() && !surplus; ++i) {
        const int8_t tag = static_cast<int8_t>(in.Byte());
        switch (tag) {
        case 0: {
            FACE3D face;
            for (POINT3D& c : face.corners)
                c = in.Point3D();
            face.edgeMask = in.Int16();
            // The tables already have their announced size; nFace is the next free slot and, after
            // the loop, the number of faces read.
            if (nFace < faces.size())
                faces[nFace++] = face;
            else
                surplus = true;
            break;
        }
        case 1: {
            SEGMENT3D line;
            const POINT3D a = in.Point3D();
            const POINT3D b = in.Point3D();
            line.Set(a.x, a.y, a.z, b.x, b.y, b.z);
            if (nLine < lines.size())
                lines[nLine++] = line;
            else
                surplus = true;
            break;
        }
        case 2: {
            LIBRARY_CIRCLE circle;
            circle.centre = in.Point3D();
            circle.radius = in.Double();
            if (nCircle < circles.size())
                circles[nCircle++] = circle;
            else
                surplus = true;
            break;
        }
        case 3: {
            LIBRARY_ARC arc;
            arc.centre = in.Point3D();
            arc.radius = in.Double();
            arc.startAngle = in.Double();
            arc.endAngle = in.Double();
            if (nArc < arcs.size())
                arcs[nArc++] = arc;
            else
                surplus = true;
            break;
        }
        default:
            break; // the tag alone is the record
        }
    }
    // Fewer records than a count announces would leave zero entries drawn as if read.
    if (in.Failed() || surplus || nFace != faces.size() || nLine != lines.size() || nCircle != circles.size() ||
        nArc != arcs.size())
        return Free(), void(error = 1);
    // The outline is optional. At the end of the bytes, or at a tag other than 4, the mesh is
    // accepted without one.
    if (!in.AtEnd() && in.Byte() == 4) {
        const int count = in.Int16();
        if (in.Failed() || count < 0)
            return Free(), void(error = 1);
        // A point takes 16 bytes and the division rounds down: 40 bytes left allow 2 points.
        // Checking first keeps a damaged count from sizing the vector.
        if (size_t(count) > in.Left() / 16)
            return Free(), void(error = 1);
        // An announced outline of 0 points counts as none, and noOutline stays 1.
        if (count != 0) {
            outline.resize(static_cast<size_t>(count));
            for (POINT2D& p : outline) {
                p.x = in.Double();
                p.y = in.Double();
            }
            if (in.Failed())
                return Free(), void(error = 1);
            noOutline = 0;
        }
    }
    displayName = display;
    error = 0;
}

void LIBRARY_FILE::Free()
{
    // The error flag is not touched here; the readers set it themselves.
    faces.clear();
    lines.clear();
    circles.clear();
    arcs.clear();
    outline.clear();
    recordCount = arcCount = faceCount = lineCount = circleCount = 0;
    noOutline = 1;
}

void LIBRARY_FILE::CopyTo(LIBRARY_FILE& target) const
{
    // Copies everything, the names and the error flag included. Copying a mesh onto itself does
    // nothing.
    if (&target != this)
        target = *this;
}

// Gives the reference point as an offset from the item's own corner (0, 0), turned like the mesh.
// With width 60, depth 40 and angle 0, mode 0 is (30, 20) and mode 2 is (60, 40). It uses the
// current sizes, so it follows an earlier Scale.
POINT2D LIBRARY_FILE::GetReferencePoint(int mode, double angle) const
{
    POINT2D p;
    switch (mode) {
    case 0: p.Set(width / 2, depth / 2); break;
    case 1: p.Set(0, depth); break;
    case 2: p.Set(width, depth); break;
    case 3: p.Set(0, 0); break;
    case 4: p.Set(width, 0); break;
    case 5: p.Set(0, depth / 2); break;
    case 6: p.Set(width, depth / 2); break;
    case 7: p.Set(width / 2, 0); break;
    case 8: p.Set(width / 2, depth); break;
    default: break;
    }
    POINT2D turned;
    RotateVector(p, turned, angle);
    return turned;
}

void LIBRARY_FILE::MoveReferenceToOrigin(int mode, double angle)
{
    // Expects the item's own corner to be at the origin. A second call would shift the mesh again,
    // which is why StepInsertionMode first moves it back.
    const POINT2D p = GetReferencePoint(mode, angle);
    Translate(-p.x, -p.y);
}

void LIBRARY_FILE::Translate(double dx, double dy)
{
    // Only plan positions change; heights, arc angles, width and depth do not depend on where the
    // item lies.
    for (FACE3D& f : faces)
        for (POINT3D& c : f.corners) {
            c.x += dx;
            c.y += dy;
        }
    for (SEGMENT3D& l : lines) {
        l.start.x += dx;
        l.start.y += dy;
        l.end.x += dx;
        l.end.y += dy;
    }
    for (LIBRARY_CIRCLE& c : circles) {
        c.centre.x += dx;
        c.centre.y += dy;
    }
    for (LIBRARY_ARC& a : arcs) {
        a.centre.x += dx;
        a.centre.y += dy;
    }
    for (POINT2D& p : outline) {
        p.x += dx;
        p.y += dy;
    }
}

// The factors act along the x and y axes of the mesh as it stands, so they match the item's width
// and depth only while it is not turned.
void LIBRARY_FILE::Scale(double sx, double sy, double sz)
{
    auto scale = [&](POINT3D& p) {
        p.x *= sx;
        p.y *= sy;
        p.z *= sz;
    };
    for (FACE3D& f : faces)
        for (POINT3D& c : f.corners)
            scale(c);
    for (SEGMENT3D& l : lines) {
        scale(l.start);
        scale(l.end);
    }
    // A circle stays a circle: its radius takes the mean plan factor.
    const double radiusFactor = std::sqrt(sx * sy);
    // Plan factors 4 and 1 give a radius factor of 2: a radius of 10 becomes 20, while the
    // centre's x is multiplied by 4.
    for (LIBRARY_CIRCLE& c : circles) {
        scale(c.centre);
        c.radius *= radiusFactor;
    }
    for (LIBRARY_ARC& a : arcs) {
        scale(a.centre);
        a.radius *= radiusFactor;
    }
    for (POINT2D& p : outline) {
        p.x *= sx;
        p.y *= sy;
    }
    // The sizes follow, so that GetReferencePoint finds the corners of the scaled item.
    width *= sx;
    depth *= sy;
    height *= sz;
}

// Turns counter-clockwise about the origin, in degrees. Width and depth keep describing the
// unturned item, so GetReferencePoint has to be given the angle.
void LIBRARY_FILE::Rotate(double angle)
{
    const double a = angle * kDegToRad;
    const double c = std::cos(a), s = std::sin(a);
    ForEachPlanPoint([c, s](double& x, double& y) {
        // The new x waits in nx because y still needs the old one. A turn of 90 takes (10, 0) to
        // (0, 10).
        const double nx = x * c - y * s;
        y = x * s + y * c;
        x = nx;
    });
    // Centres have turned with the plan points; the angles are simply added and not brought back
    // below 360, so 350 turned by 20 is stored as 370.
    for (LIBRARY_ARC& q : arcs) {
        q.startAngle += angle;
        q.endAngle += angle;
    }
}

void LIBRARY_FILE::SavePlan(std::vector<double>& numbers) const
{
    // The visitor is not const, hence the cast; the function passed in takes const references and
    // changes nothing.
    const_cast<LIBRARY_FILE*>(this)->ForEachPlanPoint(
        [&numbers](const double& x, const double& y) { PutPlacePoint(numbers, x, y); });
    for (const LIBRARY_ARC& q : arcs)
        PutPlacePoint(numbers, q.startAngle, q.endAngle);
}

void LIBRARY_FILE::RestorePlan(const std::vector<double>& numbers, size_t& at)
{
    // The numbers carry no labels, so the order must be that of SavePlan and the mesh must have as
    // many entries of each kind as when saved. Putting values back avoids the rounding that
    // turning by the opposite angle would leave.
    ForEachPlanPoint([&numbers, &at](double& x, double& y) { TakePlacePoint(numbers, at, x, y); });
    for (LIBRARY_ARC& q : arcs)
        TakePlacePoint(numbers, at, q.startAngle, q.endAngle);
}

void LIBRARY_FILE::Mirror(LIBRARY_FILE& target, double angle) const
{
    // From here on only the target is changed, so mirroring into another mesh leaves this one as
    // it was.
    if (&target != this)
        CopyTo(target);
    const double a = angle * kDegToRad;
    const double c = std::cos(a), s = std::sin(a);
    auto reflect = [&](double& x, double& y) {
        const POINT2D r = Reflect(x, y, c, s);
        x = r.x;
        y = r.y;
    };
    for (FACE3D& f : target.faces)
        for (POINT3D& q : f.corners)
            reflect(q.x, q.y);
    for (SEGMENT3D& l : target.lines) {
        reflect(l.start.x, l.start.y);
        reflect(l.end.x, l.end.y);
    }
    for (LIBRARY_CIRCLE& q : target.circles)
        reflect(q.centre.x, q.centre.y);
    for (LIBRARY_ARC& q : target.arcs) {
        reflect(q.centre.x, q.centre.y);
        // Mirroring reverses the sense of an arc, so its ends change places to keep it
        // counter-clockwise. About a line at 90 degrees, an arc from 0 to 30 becomes one from 150
        // to 180. The old start is saved because it is overwritten first.
        const double start = q.startAngle;
        q.startAngle = 2.0 * angle - q.endAngle;
        q.endAngle = 2.0 * angle - start;
    }
    for (POINT2D& p : target.outline)
        reflect(p.x, p.y);
}

std::vector<uint8_t> EncodeLibraryFile(const LIBRARY_FILE& mesh)
{
    CByteSink out;
    // Only the 28 characters go out, without the NUL that ends the literal.
    out.bytes.assign(LIBRARY_FILE::kMagic, LIBRARY_FILE::kMagic + LIBRARY_FILE::kMagicSize);
    // Cut to the longest name ReadBytes accepts, as a longer one would make the file unreadable.
    const std::string name = mesh.displayName.substr(0, LIBRARY_FILE::kMaxDisplayName);
    out.Int16(static_cast<int32_t>(name.size()));
    out.bytes.insert(out.bytes.end(), name.begin(), name.end());
    out.Byte(0);
    for (double v : {mesh.width, mesh.depth, mesh.extra1, mesh.extra2, mesh.height, mesh.base})
        out.Double(v);
    // Counts come from the vectors, not from the count fields, so a mesh built in memory need not
    // maintain those. The outline is not counted as a record.
    const size_t records = mesh.faces.size() + mesh.lines.size() + mesh.circles.size() + mesh.arcs.size();
    out.Int16(static_cast<int32_t>(records));
    out.Int16(static_cast<int32_t>(mesh.arcs.size()));
    out.Int16(static_cast<int32_t>(mesh.faces.size()));
    out.Int16(static_cast<int32_t>(mesh.lines.size()));
    out.Int16(static_cast<int32_t>(mesh.circles.size()));
    for (const FACE3D& f : mesh.faces) {
        out.Byte(0);
        for (const POINT3D& c : f.corners)
            out.Point3D(c);
        out.Int16(f.edgeMask);
    }
    for (const SEGMENT3D& l : mesh.lines) {
        out.Byte(1);
        out.Point3D(l.start);
        out.Point3D(l.end);
    }
    for (const LIBRARY_CIRCLE& c : mesh.circles) {
        out.Byte(2);
        out.Point3D(c.centre);
        out.Double(c.radius);
    }
    for (const LIBRARY_ARC& a : mesh.arcs) {
        out.Byte(3);
        out.Point3D(a.centre);
        for (double v : {a.radius, a.startAngle, a.endAngle})
            out.Double(v);
    }
    // An empty outline writes nothing, and the reader then meets the end of the bytes.
    if (!mesh.outline.empty()) {
        out.Byte(4);
        out.Int16(static_cast<int32_t>(mesh.outline.size()));
        for (const POINT2D& p : mesh.outline) {
            out.Double(p.x);
            out.Double(p.y);
        }
    }
    return out.bytes;
}

std::string GetLibraryFolder()
{
    const std::string& program = GetProgramFolder();
    // With no program folder set, the current directory is used; an empty prefix would point at
    // the root of the file system.
    return ResolvePathNoCase((program.empty() ? std::string(".") : program) + "/KTP");
}

bool IsValidLibraryFileName(const std::string& name)
{
    // The length 3 is given so that the NUL belongs to the forbidden characters; a plain literal
    // would end before it. Names go up to 127 characters.
    return !name.empty() && name.size() < LIBRARY_FILE::kNameField && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

LIBRARY_FILE* LoadLibraryFile(const std::string& name, const std::string& catalogue)
{
    if (!IsValidLibraryFileName(name))
        return nullptr;
    const std::string path = ResolvePathNoCase(GetLibraryFolder() + "/" + name);
    struct stat info;
    // Directories and devices are turned away before they are opened as a file.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return nullptr;
    auto mesh = std::make_unique<LIBRARY_FILE>();
    mesh->Read(path);
    if (mesh->error)
        return nullptr;
    // The name as requested is stored, not the spelling found on disk, because GetLibraryFile
    // compares with it.
    mesh->fileName = name.substr(0, LIBRARY_FILE::kNameField - 1);
    mesh->catalogueName = catalogue.substr(0, LIBRARY_FILE::kNameField - 1);
    return mesh.release();
}

const LIBRARY_FILE* GetLibraryFile(const std::string& name, const std::string& catalogue)
{
    auto& cache = Cache();
    // Only the file name is compared. The catalogue name is recorded at the first load, and a
    // later request under another catalogue gets the same mesh.
    for (const auto& entry : cache)
        if (entry->fileName == name)
            return entry.get();
    LIBRARY_FILE* mesh = LoadLibraryFile(name, catalogue);
    if (!mesh)
        return nullptr;
    cache.emplace_back(mesh);
    return mesh;
}

void ClearLibraryCache()
{
    // Destroys the meshes, so pointers obtained from GetLibraryFile must not be used afterwards.
    Cache().clear();
}

size_t GetLibraryCacheSize()
{
    return Cache().size();
}
