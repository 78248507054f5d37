/*
 * Fills a polygon with parallel lines, a repeated segment pattern or a bitmap brush, leaving its
 * holes free. FinishGeometry builds the region from outline, offset and holes and, for the two
 * line kinds, clips the fill into m_segments; Draw merely replays that result, so a change of
 * shape or spacing shows after FinishGeometry has run. The pattern is held twice: m_basePattern in
 * cell units, and m_transformedPattern turned and scaled by RebuildPattern, which must follow a
 * change of base pattern, angle or scale.
 */
#include "drafting/Hatch.h"

#include "drafting/ObjectCreation.h"

#include "drafting/HatchEdgeIndex.h"
#include "drafting/HatchLineIndex.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Polygons.h"
#include "geometry/Tolerance.h"
#include "model/DrawWnd.h"
#include "model/ObjectFactory.h"
#include "model/OutputDevice.h"
#include "model/Settings.h"
#include "model/SettingsFields.h"
#include "model/ZelFile.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const bool registered = RegisterObjectClass({OBJ_HATCH, "CHatch", &CHatch::ReadFromFile});

HatchSettingsDialog g_settingsDialog = nullptr;

// The stored size of the requested pattern file field.
constexpr size_t kRequestedField = 128;

// SweepFamily and FillPattern divide by the step, so NaN, infinity and steps not above kMinStep
// are refused before any division.
bool ValidStep(double step)
{
    return std::isfinite(step) && step > CHatch::kMinStep;
}

// An empty list leaves the box inverted, with xmin greater than xmax; FillParametric and
// FillPattern test for that to stop.
void BoxOf(const std::vector<POINT2D>& points, double& xmin, double& ymin, double& xmax, double& ymax)
{
    xmin = ymin = kHuge;
    xmax = ymax = -kHuge;
    for (const POINT2D& p : points) {
        xmin = std::min(xmin, p.x);
        ymin = std::min(ymin, p.y);
        xmax = std::max(xmax, p.x);
        ymax = std::max(ymax, p.y);
    }
}

}  // namespace

// Starts without vertices: they come from AppendVertex or, for a hatch with a parent, from the
// parent in FinishGeometry.
CHatch::CHatch(CDrawWnd* window) : CDrawObject(window, 0)
{
    (void)registered;
    SetType(OBJ_HATCH);
    LoadDefaults();
    m_dirty = true;
}

CHatch::CHatch(ZEL_FILE& file, CDrawWnd* window) : CDrawObject(window, 0)
{
    SetType(OBJ_HATCH);
    if (!ReadBase(file))
        return;
    ReadRecord(file);
    m_dirty = true;
}

std::unique_ptr<CDrawObject> CHatch::ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                  int32_t /*typeCode*/)
{
    auto hatch = std::make_unique<CHatch>(file, window);
    // The constructor cannot return a failure, so the file's error state is tested afterwards; a
    // partly read hatch is destroyed here.
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return nullptr;
    return hatch;
}

// The fields carry no tags, so their order must match Write step by step, including the segment
// count that stands before the default scale.
void CHatch::ReadRecord(ZEL_FILE& file)
{
    file.ReadString(m_requestedPattern, kRequestedField);
    file.ReadDouble(m_scale);
    file.ReadDouble(m_angle);
    file.ReadDouble(m_crossingAngle);
    file.ReadCoordinate(m_firstSpacing);
    file.ReadByte(m_kind);
    file.ReadCoordinate(m_secondSpacing);
    file.ReadInt(m_bitmapPattern);
    file.ReadInt(m_backgroundColour);
    file.ReadCoordinate(m_offset);
    file.ReadString(m_basePattern.name, HATCH_PATTERN::kNameField);
    file.ReadString(m_basePattern.fileName, HATCH_PATTERN::kFileNameField);
    int32_t n = 0;
    file.ReadInt(n);
    // A segment is four doubles, 32 bytes, so ten segments need 320 bytes still in the file.
    // Testing before the resize keeps a damaged count from asking for a huge allocation.
    if (n < 0 || size_t(n) > HATCH_PATTERN::kMaxSegments || size_t(n) > file.BytesLeft() / 32) {
        file.SetDamaged();
        return;
    }
    file.ReadDouble(m_basePattern.defaultScale);
    m_basePattern.segments.resize(size_t(n));
    for (SEGMENT2D& s : m_basePattern.segments) {
        file.ReadDouble(s.start.x);
        file.ReadDouble(s.start.y);
        file.ReadDouble(s.end.x);
        file.ReadDouble(s.end.y);
    }
    int32_t h = 0;
    file.ReadInt(h);
    // The same guard for the holes, with at least four bytes asked for each.
    if (h < 0 || size_t(h) > file.BytesLeft() / 4) {
        file.SetDamaged();
        return;
    }
    m_storedHoles.resize(size_t(h));
    for (HATCH_POLYGON& hole : m_storedHoles)
        if (!file.ReadPoint2DArray(hole.points))
            return;
    // The turned and scaled pattern is not in the record; it is derived again from the base
    // pattern, angle and scale just read.
    if (file.GetError() == ZEL_FILE::ERR_NONE)
        RebuildPattern();
}

void CHatch::Write(ZEL_FILE* file, GPD_FILE* /*text*/) const
{
    // Hatches have no block of their own in the key=value file.
    if (!file)
        return;
    WriteBase(*file);
    file->WriteString(m_requestedPattern, kRequestedField);
    file->WriteDouble(m_scale);
    file->WriteDouble(m_angle);
    file->WriteDouble(m_crossingAngle);
    file->WriteDouble(m_firstSpacing);
    file->WriteByte(m_kind);
    file->WriteDouble(m_secondSpacing);
    file->WriteInt(m_bitmapPattern);
    file->WriteInt(m_backgroundColour);
    file->WriteDouble(m_offset);
    file->WriteString(m_basePattern.name, HATCH_PATTERN::kNameField);
    file->WriteString(m_basePattern.fileName, HATCH_PATTERN::kFileNameField);
    file->WriteInt(int32_t(m_basePattern.segments.size()));
    file->WriteDouble(m_basePattern.defaultScale);
    for (const SEGMENT2D& s : m_basePattern.segments)
        file->WriteSegment2D(s);
    // Only the hatch's own holes are written. Those of a parent slab, like the clipped segments,
    // are worked out again by FinishGeometry.
    file->WriteInt(int32_t(m_storedHoles.size()));
    for (const HATCH_POLYGON& hole : m_storedHoles)
        file->WritePoint2DArray(hole.points);
}

// ---------------------------------------------------------------------------------------------
// Fields and defaults

void CHatch::SetParametric(double crossingAngle, double firstSpacing, double secondSpacing)
{
    m_crossingAngle = crossingAngle;
    m_firstSpacing = firstSpacing;
    m_secondSpacing = secondSpacing;
    m_dirty = true;
}

void CHatch::SetAngleAndScale(double angle, double scale)
{
    m_angle = angle;
    m_scale = scale;
    // Marking the hatch dirty is not enough here: the refill would otherwise place the pattern
    // with its former angle and size.
    RebuildPattern();
    m_dirty = true;
}

void CHatch::SetOffset(double offset)
{
    m_offset = offset;
    m_dirty = true;
}

void CHatch::SetBasePattern(const HATCH_PATTERN& pattern)
{
    m_basePattern = pattern;
    RebuildPattern();
    m_dirty = true;
}

void CHatch::StoreDefaults()
{
    // Neither the kind nor the pattern's segments are among these fields. The pattern goes in by
    // its requested name, from which LoadDefaults reads it again.
    CRawRecord r = TheSettings().Record(HATCH_DEFAULTS);
    r.SetDouble(HatchField::CrossingAngle, m_crossingAngle);
    r.SetDouble(HatchField::FirstSpacing, m_firstSpacing);
    r.SetDouble(HatchField::SecondSpacing, m_secondSpacing);
    r.SetInt(HatchField::Colour, m_colour);
    r.SetInt(HatchField::BackgroundColour, m_backgroundColour);
    r.SetDouble(HatchField::Offset, m_offset);
    r.SetDouble(HatchField::Angle, m_angle);
    r.SetDouble(HatchField::Scale, m_scale);
    r.SetText(HatchField::PatternFile, HatchField::PatternFileField, m_requestedPattern);
    r.SetInt(HatchField::BitmapPattern, m_bitmapPattern);
}

namespace {

// The fields StoreDefaults and LoadDefaults carry, for an edit of several hatches.
const bool hatchFieldsRegistered = [] {
    namespace F = HatchField;
    // The offsets and widths must agree with the calls in StoreDefaults and LoadDefaults: 8 for a
    // double, 4 for an integer. A field added there needs its entry here.
    return RegisterSettingsFields(
        HATCH_DEFAULTS,
        {{F::CrossingAngle, 8}, {F::FirstSpacing, 8}, {F::SecondSpacing, 8}, {F::Colour, 4},
         {F::BackgroundColour, 4}, {F::Offset, 8}, {F::Angle, 8}, {F::Scale, 8},
         {F::PatternFile, F::PatternFileField}, {F::BitmapPattern, 4}});
}();

}  // namespace
void CHatch::SetPatternByName(const std::string& name)
{
    // Cut to 127 characters, so that the name stays shorter than its 128-byte field in the record.
    m_requestedPattern = name.substr(0, kRequestedField - 1);
    HATCH_PATTERN pattern;
    // A name that is not bare is still kept in m_requestedPattern, while the pattern itself gets
    // an empty file name.
    pattern.fileName = IsBarePatternName(m_requestedPattern) ? m_requestedPattern : "";
    pattern.Read();
    SetBasePattern(pattern);
}

void CHatch::LoadDefaults()
{
    // The old angle and scale are kept to find out below whether the transformed pattern still
    // fits.
    const double oldAngle = m_angle, oldScale = m_scale;
    const CRawRecord r = TheSettings().Record(HATCH_DEFAULTS);
    m_crossingAngle = r.GetDouble(HatchField::CrossingAngle);
    m_firstSpacing = r.GetDouble(HatchField::FirstSpacing);
    m_secondSpacing = r.GetDouble(HatchField::SecondSpacing);
    m_colour = r.GetInt(HatchField::Colour);
    m_backgroundColour = r.GetInt(HatchField::BackgroundColour);
    m_offset = r.GetDouble(HatchField::Offset);
    m_angle = r.GetDouble(HatchField::Angle);
    m_scale = r.GetDouble(HatchField::Scale);
    m_requestedPattern = r.GetText(HatchField::PatternFile, HatchField::PatternFileField);
    if (m_requestedPattern.size() >= kRequestedField)
        m_requestedPattern.resize(kRequestedField - 1);
    m_bitmapPattern = r.GetInt(HatchField::BitmapPattern);
    // Only a bare name fits the pattern's file-name field; any other reads as no pattern.
    const std::string fileName = IsBarePatternName(m_requestedPattern) ? m_requestedPattern : "";
    // A pattern already held under the same name is not read again; an empty name goes through
    // Read each time.
    if (fileName != m_basePattern.fileName || fileName.empty()) {
        m_basePattern.fileName = fileName;
        m_basePattern.Read();
    }
    const bool sameTurn = std::fabs(oldAngle - m_angle) <= Tol(m_angle) &&
                          std::fabs(oldScale - m_scale) <= Tol(m_scale);
    // m_transformedPattern still carries the file name of its last rebuild, so a pattern newly
    // read above shows up as a difference here. The rebuild is skipped when name, angle and scale
    // all agree.
    if (fileName != m_transformedPattern.fileName || !sameTurn || fileName.empty())
        RebuildPattern();
    m_dirty = true;
}

void CHatch::RebuildPattern()
{
    m_transformedPattern.name = m_basePattern.name;
    m_transformedPattern.fileName = m_basePattern.fileName;
    m_transformedPattern.defaultScale = m_basePattern.defaultScale;
    m_transformedPattern.segments.clear();
    m_transformedPattern.segments.reserve(m_basePattern.segments.size());
    // With a default scale of 5 and a scale of 2 the factor is 10, so at angle 0 a segment from
    // (0, 0) to (1, 0.5) becomes (0, 0) to (10, 5). FillPattern uses the same product as its grid
    // step; the two must stay equal for neighbouring cells to join.
    const double factor = m_scale * m_basePattern.defaultScale;
    const double t = m_angle * kDegToRad;
    const double sine = std::sin(t), cosine = std::cos(t);
    for (const SEGMENT2D& s : m_basePattern.segments) {
        SEGMENT2D turned;
        RotateVectorSinCos(s.start, turned.start, sine, cosine);
        RotateVectorSinCos(s.end, turned.end, sine, cosine);
        turned.Set(turned.start.x * factor, turned.start.y * factor, turned.end.x * factor,
                   turned.end.y * factor);
        m_transformedPattern.segments.push_back(turned);
    }
}

// ---------------------------------------------------------------------------------------------
// Region and fill lines

void CHatch::BuildRegion(HATCH_REGION& region) const
{
    region.Free();
    region.outer = GetVertexPoints();
    // The offset changes the outer polygon alone: holes keep their size, and an outline of fewer
    // than three corners is left as it is.
    if (std::fabs(m_offset) > kEps && region.outer.size() >= 3)
        OffsetPolygon(region.outer.data(), region.OuterCount(), m_offset);
    // The hatch's own holes are taken as they are; the checks below apply to what a parent slab
    // adds.
    region.holes = m_storedHoles;
    const CDrawObject* slab = GetParent(0);
    if (!slab || slab->GetType() != OBJ_SLAB)
        return;
    for (int i = 0; i < slab->GetChildCount(); ++i) {
        const CDrawObject* child = slab->GetChild(i);
        if (!child)
            continue;
        HATCH_POLYGON hole;
        if (child->GetType() == OBJ_SLAB_HOLE)
            hole.points = child->GetVertexPoints();
        else if (child->GetType() == OBJ_LIBRARY_OBJECT)
            hole.points = LibraryObjectOutline(*child);
        else
            continue;
        // A hole with a corner outside the slab is left out whole, not trimmed to the slab's edge.
        if (hole.Count() >= 3 && !IsPolygonOutside(*slab, hole.points))
            region.holes.push_back(std::move(hole));
    }
}

void CHatch::FinishGeometry()
{
    // A hatch with a parent takes the parent's corners afresh on each call, so it follows the
    // parent's shape and loses corners of its own. Without a parent its own vertices stay.
    if (const CDrawObject* parent = GetParent(0)) {
        RemoveVertices(GetVertexCount());
        for (int i = 0; i < parent->GetVertexCount(); ++i)
            AppendVertex(parent->X(i), parent->Y(i), 0.0);
    }
    HATCH_REGION region;
    BuildRegion(region);
    // Both tests are needed: the region comparison notices moved corners and changed holes, while
    // the dirty mark stands for changes the region does not show, such as a new spacing or angle.
    if (!m_dirty && region.Equals(m_region))
        return;
    m_dirty = false;
    m_region = std::move(region);
    // The bitmap kind is filled straight from the region when drawn, so it needs no segments.
    if (m_kind == KIND_BITMAP)
        return;
    m_segments.clear();
    ++m_rebuilds;
    if (m_region.OuterCount() < 3)
        return;
    if (m_kind == KIND_PARAMETRIC)
        FillParametric();
    else if (m_kind == KIND_PATTERN)
        FillPattern();
}

// Cuts one family of parallel lines against the region and adds the pieces to m_segments. The base
// line runs through (xmin, ymin), and the others are stepped off on both sides of it.
void CHatch::SweepFamily(double angleDegrees, double spacing, double xmin, double ymin)
{
    if (!ValidStep(spacing) || !std::isfinite(angleDegrees))
        return;
    // Whole turns are taken off first: 725 degrees becomes 5.
    const double a = std::fmod(angleDegrees, 360.0) * kDegToRad;
    LINE2D base;
    // The second point, 100 units away, only gives the direction. Normalizing makes c a true
    // distance, so that adding k * spacing to it below shifts the line by exactly that much.
    if (base.FromPoints(POINT2D{xmin, ymin}, POINT2D{xmin + 100.0 * std::cos(a), ymin + 100.0 * std::sin(a)}) != 0 ||
        base.Normalize() != 0)
        return;
    // The lines must reach every point of the region: the farthest corner of its box from
    // the base line's point.
    double rxmin, rymin, rxmax, rymax;
    BoxOf(m_region.outer, rxmin, rymin, rxmax, rymax);
    double reach = 0.0;
    for (const POINT2D& c : {POINT2D{rxmin, rymin}, POINT2D{rxmax, rymin}, POINT2D{rxmax, rymax}, POINT2D{rxmin, rymax}})
        reach = std::max(reach, std::hypot(c.x - xmin, c.y - ymin));
    // For a region box of 300 by 400 with its lower left corner on the base point and a spacing of
    // 100, the reach is 500 and steps is 6. The loops stop before 500, so k runs from 0 to 4 on
    // one side and from 1 to 4 on the other: nine lines.
    const double steps = std::ceil(reach / spacing) + 1.0;
    // Counts both sides. Written as a negated comparison it also refuses NaN, and it must come
    // before the conversion to long. Too many lines give no lines of this family, not a part of
    // them.
    if (!(steps * 2.0 <= kMaxLinesOrCells))
        return;
    // Built once for the whole family, since its lines share direction and spacing and differ only
    // in c.
    CHatchLineIndex index(m_region, base.a, base.b, spacing);
    const long n = long(steps);
    for (long k = 0; k < n && double(k) * spacing < reach; ++k) {
        LINE2D line = base;
        line.c = base.c + double(k) * spacing;
        index.ClipLine(line, m_segments);
    }
    // The other side starts one spacing away: the base line is cut once.
    for (long k = 1; k < n && double(k) * spacing < reach; ++k) {
        LINE2D line = base;
        line.c = base.c - double(k) * spacing;
        index.ClipLine(line, m_segments);
    }
}

void CHatch::FillParametric()
{
    double xmin, ymin, xmax, ymax;
    BoxOf(GetVertexPoints(), xmin, ymin, xmax, ymax);
    if (xmin > xmax)
        return;
    // Both families start from the same corner, and the crossing angle is counted from the first:
    // 45 with a crossing angle of 90 gives lines at 45 and 135 degrees. A second spacing that
    // ValidStep refuses leaves a hatch with one direction.
    SweepFamily(m_angle, m_firstSpacing, xmin, ymin);
    SweepFamily(m_angle + m_crossingAngle, m_secondSpacing, xmin, ymin);
}

void CHatch::FillPattern()
{
    const double cell = m_basePattern.defaultScale * m_scale;
    if (!ValidStep(cell) || m_transformedPattern.segments.empty() || !std::isfinite(m_angle))
        return;
    double xmin, ymin, xmax, ymax;
    BoxOf(GetVertexPoints(), xmin, ymin, xmax, ymax);
    if (xmin > xmax)
        return;
    // The grid's points lie at (xmin + i T, ymin + j T) turned about the box's lower left
    // corner, for any whole i and j, so the pattern starts at that corner whatever the size.
    // Only the cells whose segments can reach the region's box are visited: the region's box
    // turned back into grid units gives their range.
    const double t = m_angle * kDegToRad;
    // A negligible angle gets exact 0 and 1, so an unturned grid gains no rounding from the sine
    // and cosine.
    const double sine = std::fabs(m_angle) <= kEps ? 0.0 : std::sin(t);
    const double cosine = std::fabs(m_angle) <= kEps ? 1.0 : std::cos(t);
    double rxmin, rymin, rxmax, rymax;
    BoxOf(m_region.outer, rxmin, rymin, rxmax, rymax);
    double gxmin = kHuge, gymin = kHuge, gxmax = -kHuge, gymax = -kHuge;
    for (const POINT2D& c : {POINT2D{rxmin, rymin}, POINT2D{rxmax, rymin}, POINT2D{rxmax, rymax}, POINT2D{rxmin, rymax}}) {
        const double dx = c.x - xmin, dy = c.y - ymin;
        // This is the reverse of the turn applied to the grid points below, divided by the cell
        // size, so gx and gy count cells. All four corners are needed because on a turned grid any
        // of them may be the extreme one.
        const double gx = (dx * cosine + dy * sine) / cell;
        const double gy = (-dx * sine + dy * cosine) / cell;
        gxmin = std::min(gxmin, gx);
        gymin = std::min(gymin, gy);
        gxmax = std::max(gxmax, gx);
        gymax = std::max(gymax, gy);
    }
    // Where the cell's segments lie in cell units (files may go beyond the unit square).
    double pxmin = 0.0, pymin = 0.0, pxmax = 1.0, pymax = 1.0;
    // The base pattern is measured, not the transformed one, because the range is worked out in
    // unturned cell units.
    for (const SEGMENT2D& s : m_basePattern.segments)
        for (const POINT2D& p : {s.start, s.end}) {
            pxmin = std::min(pxmin, p.x);
            pymin = std::min(pymin, p.y);
            pxmax = std::max(pxmax, p.x);
            pymax = std::max(pymax, p.y);
        }
    // Cell i covers i + pxmin to i + pxmax and matters when that span meets the box. For a box
    // from 0 to 100, a cell of 20, no turn and a pattern within the unit square, gx runs from 0 to
    // 5, so i runs from floor(0 - 1) = -1 to ceil(5 - 0) = 5.
    const double i0 = std::floor(gxmin - pxmax), i1 = std::ceil(gxmax - pxmin);
    const double j0 = std::floor(gymin - pymax), j1 = std::ceil(gymax - pymin);
    // The finite tests are needed because a NaN would pass the greater-than comparisons. Beyond
    // either limit the hatch gets no pattern lines at all, not a part of them.
    if (!std::isfinite(i0) || !std::isfinite(i1) || !std::isfinite(j0) || !std::isfinite(j1) ||
        (i1 - i0 + 1.0) * (j1 - j0 + 1.0) > kMaxLinesOrCells ||
        (i1 - i0 + 1.0) * (j1 - j0 + 1.0) * double(m_transformedPattern.segments.size()) > kMaxPlacedSegments)
        return;
    CHatchEdgeIndex index(m_region, cell);
    const std::vector<SEGMENT2D>& pattern = m_transformedPattern.segments;
    for (double i = i0; i <= i1; i += 1.0)
        for (double j = j0; j <= j1; j += 1.0) {
            // With a cell of 20, an angle of 90, i = 2 and j = 1, the offset (40, 20) turns to
            // (-20, 40), so the cell starts at (xmin - 20, ymin + 40).
            const double px = i * cell, py = j * cell;
            const double qx = xmin + px * cosine - py * sine;
            const double qy = ymin + px * sine + py * cosine;
            for (const SEGMENT2D& s : pattern) {
                SEGMENT2D placed;
                // The segments were turned and scaled by RebuildPattern, so placing them takes a
                // shift and nothing more.
                placed.Set(s.start.x + qx, s.start.y + qy, s.end.x + qx, s.end.y + qy);
                index.ClipSegment(placed, m_segments);
            }
        }
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CHatch::Draw()
{
    // The region comes from FinishGeometry; until that has run on a new hatch there is nothing
    // here to draw.
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || m_region.OuterCount() < 3)
        return;
    device->SetPen(m_colour, 0, 1);
    if (m_kind == KIND_PARAMETRIC || m_kind == KIND_PATTERN) {
        for (const SEGMENT2D& s : m_segments)
            device->DrawSolidLine(s.start.x, s.start.y, s.end.x, s.end.y);
    } else if (m_kind == KIND_BITMAP) {
        FillBitmap();
    }
}

void CHatch::FillBitmap()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    const std::vector<POINT2D> own = GetVertexPoints();
    // A flattening device gets a hatch object in its target window instead of a painted area.
    if (device->GetKind() == DEVICE_FLATTEN_2D) {
        CDrawWnd* target = device->GetFlattenTarget();
        if (!target)
            return;
        std::vector<double> x(own.size()), y(own.size());
        for (size_t i = 0; i < own.size(); ++i) {
            x[i] = own[i].x;
            y[i] = own[i].y;
        }
        CHatch* copy = CreateHatchFromXY(target, x.data(), y.data(), int(own.size()),
                                         m_backgroundColour, m_colour, m_bitmapPattern);
        // The copy is given no slab parent, so the holes gathered in the region must go along as
        // its own. FinishGeometry has to come after this, as it takes them into the copy's region.
        copy->SetStoredHoles(m_region.holes);
        copy->FinishGeometry();
        copy->UpdateExtents();
        return;
    }
    if (device->IsMeasuring()) {
        // Found anywhere inside its own polygon, whatever its holes and offset.
        device->FillPolygon(own.data(), int(own.size()));
        return;
    }
    // Outline and holes lie one after another in a single list, and counts tells them apart: an
    // outline of four corners with a triangular hole gives seven points and the counts 4 and 3.
    std::vector<POINT2D> points = m_region.outer;
    std::vector<int> counts{m_region.OuterCount()};
    for (const HATCH_POLYGON& hole : m_region.holes) {
        points.insert(points.end(), hole.points.begin(), hole.points.end());
        counts.push_back(hole.Count());
    }
    // As a monochrome brush: the 0 bits (dark pixels) in the hatch colour, the 1 bits in the
    // background colour.
    device->FillPatternRegion(points.data(), counts.data(), int(counts.size()), m_bitmapPattern,
                              m_colour, m_backgroundColour);
}

void CHatch::DrawRubberBand()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    const int n = GetVertexCount();
    if (!device || n < 1)
        return;
    for (int i = 0; i < n; ++i) {
        // The remainder closes the outline: with four vertices the last line runs from 3 back to
        // 0.
        const int j = (i + 1) % n;
        device->DrawSolidLine(X(i), Y(i), X(j), Y(j));
    }
}

void CHatch::DrawGrips()
{
    const int n = GetVertexCount();
    std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        x[size_t(i)] = X(i);
        y[size_t(i)] = Y(i);
    }
    DrawPolygonGrips(x.data(), y.data(), n);
}

void CHatch::Erase()
{
    if (!m_window)
        return;
    const int32_t colour = m_colour, background = m_backgroundColour;
    // Erases by drawing in the window's background colour. Both colours have to change because a
    // bitmap fill paints with both; they are put back afterwards, so the hatch itself stays
    // unchanged.
    m_colour = m_backgroundColour = m_window->GetBackgroundColour();
    Draw();
    m_colour = colour;
    m_backgroundColour = background;
}

// ---------------------------------------------------------------------------------------------
// Links, snaps, copies

void CHatch::Disconnect()
{
    // Takes the hatch out of its parents' child lists by walking its own parent list.
    for (int i = 0; i < GetParentCount(); ++i)
        if (CDrawObject* parent = GetParent(i))
            parent->RemoveChild(*this);
}

void CHatch::ConnectRestored()
{
    // The counterpart of Disconnect. It depends on the hatch's own parent list still naming the
    // parents to which it is to be added again.
    for (int i = 0; i < GetParentCount(); ++i)
        if (CDrawObject* parent = GetParent(i))
            parent->AddChild(*this);
}

// Moves the point to the nearest vertex, however far away that is. Without vertices or without a
// point it returns false and changes nothing.
bool CHatch::SnapEndpoint(POINT2D* point, bool createNode)
{
    const int n = GetVertexCount();
    if (n == 0 || !point)
        return false;
    int best = 0;
    double bestDistance = std::hypot(X(0) - point->x, Y(0) - point->y);
    for (int i = 1; i < n; ++i) {
        const double d = std::hypot(X(i) - point->x, Y(i) - point->y);
        // A later vertex must be nearer by more than the tolerance, so among equally near ones the
        // lowest index wins.
        if (d < bestDistance - Tol(bestDistance)) {
            best = i;
            bestDistance = d;
        }
    }
    point->Set(X(best), Y(best));
    if (createNode && m_window)
        m_window->SetSnappedNode(m_window->FindOrCreateNode(point->x, point->y));
    return true;
}

std::unique_ptr<CDrawObject> CHatch::Clone() const
{
    // The constructor fills the copy with the stored defaults, so the fields must be copied after
    // it. Region and segments are not copied: the copy stays dirty, and FinishGeometry builds its
    // own.
    auto copy = std::make_unique<CHatch>(m_window);
    CopyBaseTo(*copy);
    copy->m_kind = m_kind;
    copy->m_crossingAngle = m_crossingAngle;
    copy->m_backgroundColour = m_backgroundColour;
    copy->m_offset = m_offset;
    copy->m_firstSpacing = m_firstSpacing;
    copy->m_secondSpacing = m_secondSpacing;
    copy->m_angle = m_angle;
    copy->m_scale = m_scale;
    copy->m_requestedPattern = m_requestedPattern;
    copy->m_bitmapPattern = m_bitmapPattern;
    copy->m_basePattern = m_basePattern;
    copy->m_storedHoles = m_storedHoles;
    copy->RebuildPattern();
    copy->m_dirty = true;
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Free routines

CHatch* CreateHatchFromXY(CDrawWnd* window, const double* x, const double* y, int count,
                          int32_t backgroundColour, int32_t hatchColour, int32_t bitmapPattern)
{
    // The constructor loads the stored defaults, so offset, kind, colours and pattern are set
    // afterwards to override them. Both arrays must hold count values.
    auto hatch = std::make_unique<CHatch>(window);
    hatch->AssignNewId();
    for (int i = 0; i < count; ++i)
        hatch->AppendVertex(x[i], y[i], 0.0);
    hatch->SetOffset(0.0);
    hatch->SetKind(CHatch::KIND_BITMAP);
    hatch->SetBackgroundColour(backgroundColour);
    hatch->SetColour(hatchColour);
    hatch->SetBitmapPattern(bitmapPattern);
    // Ownership passes on with the move; the caller gets a plain pointer that it must not delete.
    return static_cast<CHatch*>(AddCreatedObject(window, std::move(hatch)));
}

std::vector<POINT2D> LibraryObjectOutline(const CDrawObject& object)
{
    std::vector<POINT2D> outline;
    const OBJECT_FIELDS* fields = GetObjectFields(object);
    // An outline counts only when the type offers the function and it reports success; otherwise
    // the four corners of the object's box stand in, in order round the box.
    if (fields && fields->planOutline && fields->planOutline(object, &outline))
        return outline;
    const BOX2D& box = object.GetBox();
    return {POINT2D{box.xmin, box.ymin}, POINT2D{box.xmax, box.ymin}, POINT2D{box.xmax, box.ymax},
            POINT2D{box.xmin, box.ymax}};
}

// One corner that classifies as 0 is enough for true, so a polygon lying partly over the edge
// counts as outside. An empty polygon gives false; BuildRegion rules that case out by asking for
// three points first.
bool IsPolygonOutside(const CDrawObject& object, const std::vector<POINT2D>& polygon)
{
    const std::vector<POINT2D> outline = object.GetVertexPoints();
    for (const POINT2D& p : polygon)
        if (!ClassifyPointInPolygon(p, outline.data(), int(outline.size())))
            return true;
    return false;
}

HatchSettingsDialog SetHatchSettingsDialog(HatchSettingsDialog dialog)
{
    // Hands back the previous dialog, so that a caller can put it back later.
    return std::exchange(g_settingsDialog, dialog);
}

bool RunHatchSettingsDialog(CDrawWnd* window)
{
    // Without a dialog set, the answer is false, the same as when the dialog itself returns false.
    return g_settingsDialog && g_settingsDialog(window);
}
