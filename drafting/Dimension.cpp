/*
 * Holds the measured points, text points and settings of a dimension with up to four chains, and
 * fits its line to those points. OrientForReading fixes the plan angle and the direction of the
 * line, SetChainEnds projects the points onto it and sets the ends beyond the outermost feet, and
 * SortChain orders the points from the first end; each step relies on the one before. The type
 * decides which defaults apply and whether the record carries the detail points. Record, clone,
 * defaults and place snapshots each list the fields by hand, so a new field has to be added in
 * each place it belongs.
 */
#include "drafting/Dimension.h"

#include "drafting/PrimitiveObjects.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"
#include "model/DrawWnd.h"
#include "model/ObjectFactory.h"
#include "model/OutputDevice.h"
#include "model/Settings.h"
#include "model/SettingsFields.h"
#include "model/TypeCodes.h"
#include "model/ZelFile.h"

#include <algorithm>
#include <cmath>

namespace {

// One reader serves the three types; the type code passed to it tells them apart.
const bool registered =
    RegisterObjectClass({OBJ_INSIDE_DIMENSION, "CDimension", &CDimension::ReadFromFile}) &&
    RegisterObjectClass({OBJ_OUTSIDE_DIMENSION, "CDimension", &CDimension::ReadFromFile}) &&
    RegisterObjectClass({OBJ_FREE_DIMENSION, "CDimension", &CDimension::ReadFromFile});

// Vertices 0 and 1 are the ends of the detail line, 2 and 3 those of the axis line.
constexpr int kVertices = 4;
constexpr int32_t kDrawPriority = 2;
// Inside and outside dimensions are not drawn in this working mode (the formwork plan).
constexpr int32_t kFormworkMode = 1;
// A detail point is two doubles in the record.
constexpr size_t kPointBytes = 16;

// The tolerance is taken from the stored point p, not from the point asked about.
bool SamePoint(double x, double y, const POINT2D& p)
{
    return std::fabs(x - p.x) <= Tol(p.x) && std::fabs(y - p.y) <= Tol(p.y);
}

} // namespace

// Used on the way in from the defaults and on the way out to them, so that a number out of range
// does not travel in either direction.
int32_t ClampDimensionDigits(int32_t digits)
{
    return std::clamp(digits, int32_t(0), CDimension::kMaxDigits);
}

CDimension::CDimension(CDrawWnd* window, int32_t typeCode) : CDrawObject(window, kVertices)
{
    (void)registered;
    // The type goes in before LoadDefaults, which chooses values by it.
    SetType(typeCode);
    m_drawPriority = kDrawPriority;
    InitDefaultLogFont(m_font);
    LoadDefaults();
    // The total chain has a single interval and so a single text point, present from the start.
    m_totalText.assign(1, POINT2D{});
}

// Reads in the order of Write. Most reads go unchecked here, because ReadFromFile tests the error
// state of the file once at the end and discards the object.
CDimension::CDimension(ZEL_FILE& file, CDrawWnd* window, int32_t typeCode)
    : CDrawObject(window, kVertices)
{
    SetType(typeCode);
    m_drawPriority = kDrawPriority;
    InitDefaultLogFont(m_font);
    m_totalText.assign(1, POINT2D{});
    // A free dimension has its detail points ahead of the base record; the other types store no
    // measured points.
    if (IsFree()) {
        int32_t n = 0;
        // A count beyond the bytes left is a damaged record, never an allocation.
        if (!file.ReadInt(n) || n < 0 || size_t(n) > file.BytesLeft() / kPointBytes) {
            file.SetDamaged();
            return;
        }
        m_detail.resize(size_t(n));
        for (POINT2D& p : m_detail)
            if (!file.ReadCoordinate(p.x) || !file.ReadCoordinate(p.y))
                return;
    }
    if (!ReadBase(file))
        return;
    // Set again, so that the priority of this class holds whatever ReadBase left there.
    m_drawPriority = kDrawPriority;
    file.ReadInt(m_side);
    file.ReadByte(m_detailOn);
    file.ReadByte(m_axisOn);
    file.ReadByte(m_wallTotalOn);
    file.ReadByte(m_totalOn);
    file.ReadInt(m_referenceFace);
    file.ReadInt(m_referenceWall);
    file.ReadCoordinate(m_lineOvershoot);
    file.ReadInt(m_extensionStyle);
    file.ReadCoordinate(m_objectGap);
    file.ReadCoordinate(m_tickSize);
    file.ReadCoordinate(m_extensionOvershoot);
    file.ReadInt(m_endMark);
    file.ReadInt(m_textPosition);
    file.ReadInt(m_digits);
    file.ReadInt(m_textColour);
    file.ReadInt(m_markColour);
    file.ReadCoordinate(m_textHeight);
    file.ReadLogFont(m_font);
    file.ReadByte(m_offsetPlacement);
    file.ReadCoordinate(m_offsetDistance);
    file.ReadByte(m_reserved);
    file.ReadCoordinate(m_textOffset);
    file.ReadCoordinate(m_chainSpacing);
    file.ReadByte(m_inCentimetres);
    file.ReadByte(m_considerPlasters);
    file.ReadCoordinate(m_textGap);
    file.ReadByte(m_considerColumns);
    // The chain ends are addressed as vertices 0 to 3, so a record with another number cannot be
    // used.
    if (GetVertexCount() != kVertices)
        file.SetDamaged();
}

CDimension::~CDimension() = default;

std::unique_ptr<CDrawObject> CDimension::ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                      int32_t typeCode)
{
    auto dimension = std::make_unique<CDimension>(file, window, typeCode);
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return nullptr;
    return dimension;
}

// ---------------------------------------------------------------------------------------------
// Chains

std::vector<POINT2D>* CDimension::ChainPoints(int chain)
{
    switch (chain) {
    case CHAIN_DETAIL:
        return &m_detail;
    case CHAIN_AXIS:
        return &m_axis;
    case CHAIN_WALL_TOTAL:
        return &m_wallTotal;
    default:
        return nullptr;
    }
}

std::vector<POINT2D>* CDimension::ChainTextPoints(int chain)
{
    switch (chain) {
    case CHAIN_DETAIL:
        return &m_detailText;
    case CHAIN_AXIS:
        return &m_axisText;
    case CHAIN_WALL_TOTAL:
        return &m_wallTotalText;
    case CHAIN_TOTAL:
        return &m_totalText;
    default:
        return nullptr;
    }
}

// Gives all chains as pointer and count. The total chain returns its array even while unmeasured,
// so the caller has to go by the count, which is then 0. An unknown chain gives null and 0.
const POINT2D* CDimension::ChainSpan(int chain, int& count)
{
    if (chain == CHAIN_TOTAL) {
        count = m_totalMeasured ? 2 : 0;
        return m_total;
    }
    const std::vector<POINT2D>* points = ChainPoints(chain);
    count = points ? int(points->size()) : 0;
    return points ? points->data() : nullptr;
}

const std::vector<POINT2D>& CDimension::TextPoints(int chain) const
{
    // Static, so that the reference returned for an unknown chain outlives the call. The cast only
    // reuses the lookup; nothing is changed through it.
    static const std::vector<POINT2D> none;
    const std::vector<POINT2D>* points = const_cast<CDimension*>(this)->ChainTextPoints(chain);
    return points ? *points : none;
}

// For the total chain the first two points count, and with fewer the old ones stay. Whether the
// total is measured is not changed here. An unknown chain is ignored.
void CDimension::SetChain(int chain, std::vector<POINT2D> points)
{
    if (chain == CHAIN_TOTAL) {
        if (points.size() >= 2) {
            m_total[0] = points[0];
            m_total[1] = points[1];
        }
        return;
    }
    if (std::vector<POINT2D>* target = ChainPoints(chain))
        *target = std::move(points);
}

bool CDimension::IsChainOn(int chain) const
{
    switch (chain) {
    case CHAIN_DETAIL:
        return m_detailOn != 0;
    case CHAIN_AXIS:
        return m_axisOn != 0;
    case CHAIN_WALL_TOTAL:
        return m_wallTotalOn != 0;
    case CHAIN_TOTAL:
        return m_totalOn != 0;
    default:
        return false;
    }
}

void CDimension::SetChainOn(int chain, bool on)
{
    const uint8_t value = on ? 1 : 0;
    switch (chain) {
    case CHAIN_DETAIL:
        m_detailOn = value;
        break;
    case CHAIN_AXIS:
        m_axisOn = value;
        break;
    case CHAIN_WALL_TOTAL:
        m_wallTotalOn = value;
        break;
    case CHAIN_TOTAL:
        m_totalOn = value;
        break;
    default:
        break;
    }
}

int CDimension::ChainsOn() const
{
    return (m_detailOn ? 1 : 0) + (m_axisOn ? 1 : 0) + (m_wallTotalOn ? 1 : 0) + (m_totalOn ? 1 : 0);
}

// A point within tolerance of a stored one is left out, so the first of two near points stays. New
// points go to the end; SortChain puts them in order along the line.
void CDimension::AddDetailPoint(double x, double y)
{
    for (const POINT2D& p : m_detail)
        if (SamePoint(x, y, p))
            return;
    m_detail.push_back({x, y});
}

void CDimension::AddAxisPoint(double x, double y)
{
    for (const POINT2D& p : m_axis)
        if (SamePoint(x, y, p))
            return;
    m_axis.push_back({x, y});
}

// Searches from the back and removes at most one point. The decrement sits in the condition
// because the index is unsigned: an empty chain ends the loop at once.
void CDimension::RemoveDetailPoint(double x, double y)
{
    for (size_t i = m_detail.size(); i-- > 0;) {
        if (SamePoint(x, y, m_detail[i])) {
            m_detail.erase(m_detail.begin() + std::ptrdiff_t(i));
            return;
        }
    }
}

// Changes the measured points alone; vertices and text points keep their place until they are set
// anew. The total points are mapped even if the total is not measured.
void CDimension::MapMeasuredPoints(const std::function<POINT2D(const POINT2D&)>& map)
{
    for (std::vector<POINT2D>* chain : {&m_detail, &m_axis, &m_wallTotal})
        for (POINT2D& point : *chain)
            point = map(point);
    for (POINT2D& point : m_total)
        point = map(point);
}

// Last means last in the present order. After SortChain that is the point farthest along the line,
// not necessarily the one added last.
bool CDimension::DropLastDetailPoint()
{
    if (m_detail.empty())
        return false;
    m_detail.pop_back();
    return true;
}

// Sets the two ends of the chain from its points. For a horizontal line from left to right at y =
// 2, points at x = 4, 1 and 9 and an overshoot of 0.5, the outermost feet are at x = 1 and 9, and
// the ends become 0.5 and 9.5. An empty chain leaves its ends alone.
void CDimension::SetChainEnds(int chain)
{
    if (chain != CHAIN_DETAIL && chain != CHAIN_AXIS)
        return;
    const std::vector<POINT2D>& points = chain == CHAIN_DETAIL ? m_detail : m_axis;
    if (points.empty())
        return;
    const double a = m_planAngle * kDegToRad;
    const POINT2D d{std::cos(a), std::sin(a)};
    SEGMENT2D line;
    // The axis chain starts from vertices 0 and 1 too, not from its own ends. Its shift is thus
    // measured from the detail line each time and does not add up over repeated calls.
    line.Set(X(0), Y(0), X(1), Y(1));
    if (chain == CHAIN_AXIS && m_detailOn) {
        // The plan direction turned by 90 degrees counterclockwise. Without the detail chain the
        // axis chain takes the place of the detail line and needs no shift.
        const POINT2D n{-d.y, d.x};
        line.start.x += m_chainSpacing * n.x;
        line.start.y += m_chainSpacing * n.y;
        line.end.x += m_chainSpacing * n.x;
        line.end.y += m_chainSpacing * n.y;
    }
    // A vertical line orders its feet by y, every other by x.
    const bool byY = std::fabs(m_planAngle - 90.0) <= 9.1e-6;
    POINT2D smallest = FootOnCarrier(line, points[0]);
    POINT2D largest = smallest;
    for (size_t i = 1; i < points.size(); ++i) {
        const POINT2D f = FootOnCarrier(line, points[i]);
        const double v = byY ? f.y : f.x;
        const double low = byY ? smallest.y : smallest.x;
        const double high = byY ? largest.y : largest.x;
        // A foot has to lie beyond the present extreme by more than the tolerance, so among nearly
        // equal feet the first one found stays.
        if (v < low - Tol(low))
            smallest = f;
        if (v > high + Tol(high))
            largest = f;
    }
    // The overshoot runs along the line itself: the plan angle's direction is off it by the
    // rounding of the degree conversion, and ends set along it would turn the line a little
    // further on every regeneration.
    POINT2D u = d;
    const double dx = line.end.x - line.start.x;
    const double dy = line.end.y - line.start.y;
    if (const double length = std::hypot(dx, dy); length > kEps) {
        // The line may run against the plan direction. With plan angle 0 and a line from x = 9 to
        // x = 1, dx is -8 and the sense -1, so u is (1, 0) again and the overshoot leads outwards
        // at both ends. A line without length keeps u = d.
        const double sense = dx * d.x + dy * d.y < 0.0 ? -1.0 : 1.0;
        u = {sense * dx / length, sense * dy / length};
    }
    const double e = m_lineOvershoot;
    const int first = chain == CHAIN_DETAIL ? 0 : 2;
    // The feet are taken on the line through the ends set last time: found again they lie a
    // last bit off. An end within that stays, so that a regeneration of a regenerated
    // dimension (a whole one after the local one of its step) changes nothing.
    auto setEnd = [this](int i, double x, double y) {
        // The allowance grows with the coordinate: near 1000 it is 1e-9 * 1001, about 1e-6. The
        // added 1 keeps it above zero for a coordinate of 0.
        if (i < GetVertexCount() && std::fabs(X(i) - x) <= 1e-9 * (std::fabs(x) + 1.0) &&
            std::fabs(Y(i) - y) <= 1e-9 * (std::fabs(y) + 1.0))
            return;
        SetVertexXY(i, x, y);
    };
    setEnd(first, smallest.x - e * u.x, smallest.y - e * u.y);
    setEnd(first + 1, largest.x + e * u.x, largest.y + e * u.y);
}

// Orders the points by the distance of their feet from the first end. The distance has no sign, so
// that end must lie before all the feet, as SetChainEnds leaves it with an overshoot that is not
// negative; from an end between them, feet on both sides would mix.
void CDimension::SortChain(int chain)
{
    if (chain != CHAIN_DETAIL && chain != CHAIN_AXIS)
        return;
    std::vector<POINT2D>& points = chain == CHAIN_DETAIL ? m_detail : m_axis;
    const int first = chain == CHAIN_DETAIL ? 0 : 2;
    SEGMENT2D line;
    line.Set(X(first), Y(first), X(first + 1), Y(first + 1));
    // The distances are computed once; the tolerant order is kept as a selection exchange
    // over them (chains are short: a few dozen points).
    std::vector<double> distance(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        distance[i] = Distance2D(line.start, FootOnCarrier(line, points[i]));
    for (size_t j = 0; j < points.size(); ++j) {
        for (size_t q = j + 1; q < points.size(); ++q) {
            // Distances 5, 2, 8 become 2, 5, 8 with one exchange. Pairs within the tolerance are
            // not exchanged, and each distance moves along with its point so that the two lists
            // stay matched.
            if (distance[q] < distance[j] - Tol(distance[j])) {
                std::swap(points[q], points[j]);
                std::swap(distance[q], distance[j]);
            }
        }
    }
}

// Exchanges the ends of the detail line when its angle lies in the turning range, and keeps the
// resulting angle as the plan angle. Vertices 2 and 3 are not touched, so the axis ends need
// SetChainEnds afterwards.
void CDimension::OrientForReading()
{
    double b = LineAngle(X(0), Y(0), X(1), Y(1));
    if (b > kTurnFrom && b <= kTurnTo) {
        const POINT3D v0 = Vertex(0);
        const POINT3D v1 = Vertex(1);
        SetVertex(0, v1.x, v1.y, v1.z);
        SetVertex(1, v0.x, v0.y, v0.z);
        // The exchange reverses the direction, so the angle turns by half a circle. If 200 degrees
        // lies in the range, the sum 380 is brought back to 20.
        b += 180.0;
        NormalizeAngle(b);
    }
    m_planAngle = b;
}

// ---------------------------------------------------------------------------------------------
// Object operations

void CDimension::Disconnect()
{
    for (int i = 0; i < GetParentCount(); ++i)
        if (CDrawObject* parent = GetParent(i))
            parent->RemoveChild(*this);
}

void CDimension::DrawRubberBand()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (device)
        device->DrawSolidLine(X(0), Y(0), X(1), Y(1));
}

void CDimension::DrawGrips()
{
    const double x[2] = {X(0), X(1)};
    const double y[2] = {Y(0), Y(1)};
    DrawPolygonGrips(x, y, 2);
}

std::unique_ptr<CDrawObject> CDimension::Clone() const
{
    // The constructor fills the copy from the present defaults, so a field missing from the list
    // below would show the default and not the value of this dimension.
    auto copy = std::make_unique<CDimension>(m_window, m_type);
    CopyBaseTo(*copy);
    copy->m_drawPriority = kDrawPriority;
    copy->m_side = m_side;
    copy->m_referenceFace = m_referenceFace;
    copy->m_referenceWall = m_referenceWall;
    copy->m_detail = m_detail;
    copy->m_font = m_font;
    copy->m_inCentimetres = m_inCentimetres;
    copy->m_lineOvershoot = m_lineOvershoot;
    copy->m_axis = m_axis;
    copy->m_wallTotal = m_wallTotal;
    copy->m_total[0] = m_total[0];
    copy->m_total[1] = m_total[1];
    copy->m_extensionStyle = m_extensionStyle;
    copy->m_objectGap = m_objectGap;
    copy->m_tickSize = m_tickSize;
    copy->m_extensionOvershoot = m_extensionOvershoot;
    copy->m_endMark = m_endMark;
    copy->m_textPosition = m_textPosition;
    copy->m_digits = m_digits;
    copy->m_textColour = m_textColour;
    copy->m_markColour = m_markColour;
    // Text points of chains with intervals, and the total chain's one.
    copy->m_detailText = m_detail.size() > 1 ? m_detailText : std::vector<POINT2D>{};
    copy->m_axisText = m_axis.size() > 1 ? m_axisText : std::vector<POINT2D>{};
    copy->m_wallTotalText = m_wallTotal.size() > 1 ? m_wallTotalText : std::vector<POINT2D>{};
    copy->m_totalText = m_totalText;
    copy->m_textHeight = m_textHeight;
    copy->m_detailOn = m_detailOn;
    copy->m_axisOn = m_axisOn;
    copy->m_wallTotalOn = m_wallTotalOn;
    copy->m_totalOn = m_totalOn;
    copy->m_offsetPlacement = m_offsetPlacement;
    copy->m_offsetDistance = m_offsetDistance;
    copy->m_textGap = m_textGap;
    copy->m_reserved = m_reserved;
    copy->m_considerPlasters = m_considerPlasters;
    copy->m_textOffset = m_textOffset;
    copy->m_chainSpacing = m_chainSpacing;
    copy->m_considerColumns = m_considerColumns;
    copy->m_totalMeasured = m_totalMeasured;
    return copy;
}

bool CDimension::SnapMidpoint(POINT2D* point, bool createNode)
{
    SnapSegmentMidpoint(*this, point, createNode);
    return true;
}

bool CDimension::SnapEndpoint(POINT2D* point, bool createNode)
{
    SnapSegmentEndpoint(*this, point, createNode);
    return true;
}

bool CDimension::SnapNearest(POINT2D* point, bool createNode)
{
    SnapSegmentNearest(*this, point, createNode);
    return true;
}

void CDimension::Move(double dx, double dy, bool flag)
{
    CDrawObject::Move(dx, dy, flag);
    auto shift = [dx, dy](std::vector<POINT2D>& points) {
        for (POINT2D& p : points) {
            p.x += dx;
            p.y += dy;
        }
    };
    // The detail points move whether or not their chain is on; the text points below move with
    // chains that are on.
    shift(m_detail);
    // The other chains are rebuilt from the parents; their texts move with the line.
    if (m_detailOn)
        shift(m_detailText);
    if (m_axisOn)
        shift(m_axisText);
    if (m_wallTotalOn)
        shift(m_wallTotalText);
    if (m_totalOn)
        shift(m_totalText);
}

// Appends to the numbers of the base class, for each list, its size and then its coordinates; a
// list of two points adds 2, x0, y0, x1, y1. RestorePlace must go through the same lists in the
// same order.
void CDimension::SavePlace(std::vector<double>& numbers) const
{
    CDrawObject::SavePlace(numbers);
    for (const std::vector<POINT2D>* points : {&m_detail, &m_detailText, &m_axisText, &m_wallTotalText, &m_totalText}) {
        numbers.push_back(double(points->size()));
        for (const POINT2D& p : *points)
            numbers.insert(numbers.end(), {p.x, p.y});
    }
}

void CDimension::RestorePlace(const std::vector<double>& numbers, size_t& at)
{
    CDrawObject::RestorePlace(numbers, at);
    for (std::vector<POINT2D>* points : {&m_detail, &m_detailText, &m_axisText, &m_wallTotalText, &m_totalText}) {
        // Numbers that end early leave the remaining lists as they are.
        if (at >= numbers.size())
            return;
        const size_t count = size_t(numbers[at++]);
        if (at + 2 * count > numbers.size())
            return;
        // A chain rebuilt meanwhile with another number of points is left as it is.
        if (count == points->size())
            for (size_t i = 0; i < count; ++i)
                (*points)[i] = {numbers[at + 2 * i], numbers[at + 2 * i + 1]};
        // Advances past a skipped list as well, because the size of the next list follows its
        // coordinates.
        at += 2 * count;
    }
}

// Draws the dimension over itself in the background colour. All three colours are exchanged, since
// line, text and marks each have their own, and they are put back afterwards.
void CDimension::Erase()
{
    if (!m_window)
        return;
    const int32_t colour = m_colour;
    const int32_t textColour = m_textColour;
    const int32_t markColour = m_markColour;
    m_colour = m_textColour = m_markColour = m_window->GetBackgroundColour();
    Draw();
    m_colour = colour;
    m_textColour = textColour;
    m_markColour = markColour;
}

void CDimension::ConnectRestored()
{
    for (int i = 0; i < GetParentCount(); ++i)
        if (CDrawObject* parent = GetParent(i))
            parent->AddChild(*this);
}

// Makes the nearest parent wall or arch slab edge, measured from vertex 0, the reference of an
// outside dimension. One without a reference stays so, and without a suitable parent the old
// reference is kept.
void CDimension::ConnectNew()
{
    if (!IsOutside() || m_referenceWall == 0)
        return;
    double best = 0.0;
    int32_t bestId = 0;
    for (int i = 0; i < GetParentCount(); ++i) {
        CDrawObject* parent = GetParent(i);
        if (!parent || (parent->GetType() != OBJ_WALL && parent->GetType() != OBJ_ARCH_SLAB_EDGE))
            continue;
        const double d = parent->DistanceTo(X(0), Y(0), false);
        // An id of 0 means that none has been found yet, so the first candidate is taken whatever
        // its distance. A later one must be nearer by more than the tolerance, so a tie goes to
        // the earlier parent.
        if (bestId == 0 || d < best - Tol(best)) {
            best = d;
            bestId = parent->GetId();
        }
    }
    if (bestId != 0)
        m_referenceWall = bestId;
}

void CDimension::LoadDefaults()
{
    const CRawRecord r = TheSettings().Record(DIMENSION_DEFAULTS);
    using namespace DimensionField;
    m_font = r.GetLogFont(Font);
    m_textColour = r.GetInt(TextColour);
    m_colour = r.GetInt(LineColour);
    m_markColour = r.GetInt(MarkColour);
    m_textHeight = r.GetDouble(TextHeight);
    m_tickSize = r.GetDouble(TickSize);
    m_objectGap = r.GetDouble(ObjectGap);
    m_lineOvershoot = r.GetDouble(LineOvershoot);
    m_extensionOvershoot = r.GetDouble(ExtensionOvershoot);
    m_textPosition = r.GetInt(TextPosition);
    // Inside dimensions have a fixed style, whatever the defaults say.
    m_extensionStyle = IsInside() ? 1 : r.GetInt(ExtensionStyle);
    m_endMark = r.GetInt(EndMark);
    m_digits = ClampDimensionDigits(r.GetInt(Digits));
    if (IsOutside()) {
        m_detailOn = r.GetByte(DetailOn);
        m_axisOn = r.GetByte(AxisOn);
        m_wallTotalOn = r.GetByte(WallTotalOn);
        m_totalOn = r.GetByte(TotalOn);
        m_offsetPlacement = r.GetByte(OffsetPlacement);
    } else {
        // Inside and free dimensions show the detail chain alone and ignore the stored chain
        // switches.
        m_detailOn = 1;
        m_axisOn = m_wallTotalOn = m_totalOn = m_offsetPlacement = 0;
        m_side = 1;
    }
    if (!IsFree())
        m_excludedMode = kFormworkMode;
    m_offsetDistance = r.GetDouble(OffsetDistance);
    m_chainSpacing = r.GetDouble(ChainSpacing);
    m_textOffset = r.GetDouble(TextOffset);
    m_considerPlasters = r.GetByte(ConsiderPlasters);
    m_considerColumns = r.GetByte(ConsiderColumns);
    m_inCentimetres = r.GetByte(InCentimetres);
    // The settings hold this gap in thousandths of the unit used here: a stored 2 becomes 0.002.
    // StoreDefaults multiplies by 1000 in return.
    m_textGap = r.GetDouble(TextGapMm) * 0.001;
}

// The counterpart of LoadDefaults with the same fields. A new default belongs in both and in the
// field table below.
void CDimension::StoreDefaults()
{
    CRawRecord r = TheSettings().Record(DIMENSION_DEFAULTS);
    using namespace DimensionField;
    r.SetLogFont(Font, m_font);
    r.SetInt(TextColour, m_textColour);
    r.SetInt(LineColour, m_colour);
    r.SetInt(MarkColour, m_markColour);
    r.SetDouble(TextHeight, m_textHeight);
    r.SetDouble(TickSize, m_tickSize);
    r.SetDouble(ObjectGap, m_objectGap);
    r.SetDouble(LineOvershoot, m_lineOvershoot);
    r.SetDouble(ExtensionOvershoot, m_extensionOvershoot);
    r.SetInt(TextPosition, m_textPosition);
    r.SetInt(ExtensionStyle, m_extensionStyle);
    r.SetInt(EndMark, m_endMark);
    r.SetInt(Digits, ClampDimensionDigits(m_digits));
    r.SetByte(DetailOn, m_detailOn);
    r.SetByte(AxisOn, m_axisOn);
    r.SetByte(WallTotalOn, m_wallTotalOn);
    r.SetByte(TotalOn, m_totalOn);
    r.SetByte(OffsetPlacement, m_offsetPlacement);
    r.SetDouble(OffsetDistance, m_offsetDistance);
    r.SetDouble(ChainSpacing, m_chainSpacing);
    r.SetDouble(TextOffset, m_textOffset);
    r.SetByte(ConsiderPlasters, m_considerPlasters);
    r.SetByte(ConsiderColumns, m_considerColumns);
    r.SetByte(InCentimetres, m_inCentimetres);
    r.SetDouble(TextGapMm, m_textGap * 1000.0);
}

namespace {

// The fields StoreDefaults and LoadDefaults carry, for an edit of several dimensions.
const bool dimensionFieldsRegistered = [] {
    using namespace DimensionField;
    // The sizes must agree with the setters above: 4 for SetInt, 8 for SetDouble, 1 for SetByte.
    return RegisterSettingsFields(
        DIMENSION_DEFAULTS,
        {{Font, 60}, {TextColour, 4}, {LineColour, 4}, {MarkColour, 4}, {TextHeight, 8},
         {TickSize, 8}, {ObjectGap, 8}, {LineOvershoot, 8}, {ExtensionOvershoot, 8},
         {TextPosition, 4}, {ExtensionStyle, 4}, {EndMark, 4}, {Digits, 4}, {DetailOn, 1},
         {AxisOn, 1}, {WallTotalOn, 1}, {TotalOn, 1}, {OffsetPlacement, 1}, {OffsetDistance, 8},
         {ChainSpacing, 8}, {TextOffset, 8}, {ConsiderPlasters, 1}, {ConsiderColumns, 1},
         {InCentimetres, 1}, {TextGapMm, 8}});
}();

}  // namespace

// The segment is the line between vertices 0 and 1, whichever chains are on. The pointer must not
// be null.
bool CDimension::GetSegment(SEGMENT2D* segment) const
{
    segment->Set(X(0), Y(0), X(1), Y(1));
    return true;
}

void CDimension::Write(ZEL_FILE* file, GPD_FILE* /*text*/) const
{
    if (!file)
        return;
    // Stands before the base record because the reading constructor expects the count first for
    // this type.
    if (IsFree()) {
        file->WriteInt(int32_t(m_detail.size()));
        for (const POINT2D& p : m_detail) {
            file->WriteDouble(p.x);
            file->WriteDouble(p.y);
        }
    }
    WriteBase(*file);
    // From here on the order and the width of each field must match the reading constructor, since
    // the record has no field names to go by. Axis, wall total, total and text points are not
    // written.
    file->WriteInt(m_side);
    file->WriteByte(m_detailOn);
    file->WriteByte(m_axisOn);
    file->WriteByte(m_wallTotalOn);
    file->WriteByte(m_totalOn);
    file->WriteInt(m_referenceFace);
    file->WriteInt(m_referenceWall);
    file->WriteDouble(m_lineOvershoot);
    file->WriteInt(m_extensionStyle);
    file->WriteDouble(m_objectGap);
    file->WriteDouble(m_tickSize);
    file->WriteDouble(m_extensionOvershoot);
    file->WriteInt(m_endMark);
    file->WriteInt(m_textPosition);
    file->WriteInt(m_digits);
    file->WriteInt(m_textColour);
    file->WriteInt(m_markColour);
    file->WriteDouble(m_textHeight);
    file->WriteLogFont(m_font);
    file->WriteByte(m_offsetPlacement);
    file->WriteDouble(m_offsetDistance);
    file->WriteByte(m_reserved);
    file->WriteDouble(m_textOffset);
    file->WriteDouble(m_chainSpacing);
    file->WriteByte(m_inCentimetres);
    file->WriteByte(m_considerPlasters);
    file->WriteDouble(m_textGap);
    file->WriteByte(m_considerColumns);
}
