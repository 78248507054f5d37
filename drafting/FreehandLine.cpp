/*
 * Keeps a recorded stroke as two parallel float arrays with a point count, beside the two
 * base-class vertices that mark its ends. Move, Rotate, SavePlace and RestorePlace let the base
 * class treat the vertices first and then do the same for the arrays, so that ends and points stay
 * together. The reading constructor and Write must keep the same field order: base part, count, x
 * and y pairs, thickness.
 */
#include "drafting/FreehandLine.h"

#include "drafting/PrimitiveObjects.h"
#include "platform/LittleEndian.h"
#include "geometry/PlaneGeometry.h"
#include "model/ObjectFactory.h"
#include "model/ZelFile.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"

#include <cmath>
#include <cstring>

namespace {

const bool registered =
    RegisterObjectClass({OBJ_FREEHAND_LINE, "CFreehandLine", &CFreehandLine::ReadFromFile});

constexpr int kVertices = 2;

// A float travels as its four bytes, little-endian.
void WriteFloat(ZEL_FILE& file, float value)
{
    // Copying the bits keeps the exact value: 1.0f has the bits 0x3F800000 and is written as the
    // bytes 00 00 80 3F.
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    uint8_t bytes[4];
    PutInt32LE(bytes, int32_t(bits));
    file.WriteRaw(bytes, 4);
}

// A point's coordinate: like every coordinate of the model, finite and within its limit.
bool ReadFloat(ZEL_FILE& file, float& value)
{
    uint8_t bytes[4];
    if (!file.ReadRaw(bytes, 4))
        return false;
    const auto bits = uint32_t(GetInt32LE(bytes));
    std::memcpy(&value, &bits, 4);
    // The comparison is negated so that NaN is caught as well: any comparison with NaN is false.
    if (!(std::fabs(value) <= ZEL_FILE::kCoordinateLimit)) {
        value = 0.0f;
        file.SetDamaged();
        return false;
    }
    return true;
}

}  // namespace

CFreehandLine::CFreehandLine(CDrawWnd* window) : CDrawObject(window, kVertices)
{
    SetType(OBJ_FREEHAND_LINE);
    LoadDefaults();
    m_drawPriority = 2;
}

CFreehandLine::CFreehandLine(ZEL_FILE& file, CDrawWnd* window) : CDrawObject(window, kVertices)
{
    SetType(OBJ_FREEHAND_LINE);
    if (!ReadBase(file))
        return;
    int32_t count = 0;
    file.ReadInt(count);
    // A point takes two floats, 8 bytes, so a count of 100 needs 800 bytes still in the file. The
    // test comes before the arrays are sized, so a damaged count cannot ask for a huge allocation.
    // Two vertices are required because DrawGrips reads both.
    if (count < 0 || size_t(count) > file.BytesLeft() / 8 || GetVertexCount() != kVertices) {
        file.SetDamaged();
        return;
    }
    m_xs.resize(size_t(count));
    m_ys.resize(size_t(count));
    for (size_t i = 0; i < size_t(count); ++i) {
        ReadFloat(file, m_xs[i]);
        ReadFloat(file, m_ys[i]);
    }
    m_pointCount = count;
    file.ReadInt(m_lineThickness);
}

std::unique_ptr<CDrawObject> CFreehandLine::ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                         int32_t /*typeCode*/)
{
    return ReadObjectRecord<CFreehandLine>(file, window);
}

// Leaves the vertices alone; the caller sets vertex 0 and 1 itself. Arrays and count must grow
// together, since drawing and writing run by the count and moving by the array size.
void CFreehandLine::AppendPoint(double x, double y)
{
    m_xs.push_back(float(x));
    m_ys.push_back(float(y));
    ++m_pointCount;
}

void CFreehandLine::DrawPolyline() const
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    // Starting at 1 joins each point to the one before it: n points give n - 1 lines, and a single
    // point gives none. The pen is the caller's matter.
    for (int i = 1; i < m_pointCount; ++i)
        device->DrawSolidLine(m_xs[size_t(i - 1)], m_ys[size_t(i - 1)], m_xs[size_t(i)],
                              m_ys[size_t(i)]);
}

void CFreehandLine::Draw()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    device->SetPen(m_colour, 0, m_lineThickness);
    DrawPolyline();
}

void CFreehandLine::DrawRubberBand()
{
    if (HasFlags(OBJF_RUBBER_BAND_DRAWN) || m_pointCount < 2)
        return;
    DrawPolyline();
}

void CFreehandLine::DrawGrips()
{
    if (!m_window || !IsSelected())
        return;
    m_window->DrawPointMarker(X(0), Y(0));
    m_window->DrawPointMarker(X(1), Y(1));
}

std::unique_ptr<CDrawObject> CFreehandLine::Clone() const
{
    // The constructor loads the current defaults, so the thickness has to be copied over them
    // afterwards.
    auto copy = std::make_unique<CFreehandLine>(m_window);
    CopyBaseTo(*copy);
    copy->m_pointCount = m_pointCount;
    copy->m_xs = m_xs;
    copy->m_ys = m_ys;
    copy->m_lineThickness = m_lineThickness;
    return copy;
}

void CFreehandLine::Move(double dx, double dy, bool flag)
{
    CDrawObject::Move(dx, dy, flag);
    for (size_t i = 0; i < m_xs.size(); ++i) {
        // The sum is formed in double and rounded to float once, when it is stored.
        m_xs[i] = float(double(m_xs[i]) + dx);
        m_ys[i] = float(double(m_ys[i]) + dy);
    }
}

void CFreehandLine::Rotate(double angle, const POINT2D* centre)
{
    CDrawObject::Rotate(angle, centre);
    for (size_t i = 0; i < m_xs.size(); ++i) {
        POINT2D turned;
        // The centre is dereferenced here, so it must not be null when there are points.
        RotatePoint2D(*centre, {m_xs[i], m_ys[i]}, angle, turned);
        m_xs[i] = float(turned.x);
        m_ys[i] = float(turned.y);
    }
}

void CFreehandLine::SavePlace(std::vector<double>& numbers) const
{
    CDrawObject::SavePlace(numbers);
    // The point count goes first, so three points add seven numbers after the base part. A float
    // widened to double is exact, so RestorePlace brings back the very same values, without the
    // rounding that moving back would add.
    numbers.push_back(double(m_xs.size()));
    for (size_t i = 0; i < m_xs.size(); ++i)
        numbers.insert(numbers.end(), {double(m_xs[i]), double(m_ys[i])});
}

void CFreehandLine::RestorePlace(const std::vector<double>& numbers, size_t& at)
{
    CDrawObject::RestorePlace(numbers, at);
    // A different count or too few numbers leaves the points as they are, with the index still on
    // the count; the base part has been restored by then.
    if (at >= numbers.size() || size_t(numbers[at]) != m_xs.size() ||
        at + 1 + 2 * m_xs.size() > numbers.size())
        return;
    ++at;
    for (size_t i = 0; i < m_xs.size(); ++i, at += 2) {
        m_xs[i] = float(numbers[at]);
        m_ys[i] = float(numbers[at + 1]);
    }
}

void CFreehandLine::StoreDefaults()
{
    // No line type of its own: the stored name stays.
    SetPrimitiveColourAndThickness(m_colour, m_lineThickness);
}

void CFreehandLine::LoadDefaults()
{
    const PRIMITIVE_DEFAULTS defaults = GetPrimitiveDefaults();
    m_colour = defaults.colour;
    m_lineThickness = defaults.lineThickness;
}

void CFreehandLine::Write(ZEL_FILE* file, GPD_FILE* /*text*/) const
{
    if (!file)
        return;
    WriteBase(*file);
    file->WriteInt(m_pointCount);
    for (int i = 0; i < m_pointCount; ++i) {
        WriteFloat(*file, m_xs[size_t(i)]);
        WriteFloat(*file, m_ys[size_t(i)]);
    }
    file->WriteInt(m_lineThickness);
}
