/*
 * Holds a bar as segment lengths and angles, and works out from them the vertices, the label
 * positions and the mark. The plan angle is added to the stored angles wherever a direction is
 * needed. Rejoin lays out the vertices, FollowParents places labels and mark base along the
 * segments, and Draw uses the results, so after a change of shape they must run in that order. The
 * stream constructor and Write go through the same fields in the same order and have to be changed
 * together.
 */
#include "drafting/Reinforcement.h"

#include "drafting/Block.h"

#include "geometry/PlanRoutines.h"
#include "model/DrawWnd.h"
#include "model/ObjectFactory.h"
#include "model/RawBlock.h"
#include "model/OutputDevice.h"
#include "model/TextItem.h"
#include "model/TypeCodes.h"
#include "model/ZelFile.h"
#include "platform/Cp1254.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

const bool registered =
    RegisterObjectClass({OBJ_REINFORCEMENT, "CReinforcement", &CReinforcement::ReadFromFile});

constexpr double kDegToRad = 0.01745329252;
// One segment in the file: an 8-byte length and an 8-byte angle.
constexpr size_t kSegmentBytes = 16;

void ReadField(ZEL_FILE& file, std::string& text, size_t size)
{
    // The buffer fits the larger field, so size may not exceed 32. A failed read leaves the text
    // as it was.
    uint8_t field[BAR_LABEL::kFaceField];
    if (file.ReadRaw(field, size))
        text = RawFieldText(field, size - 1);
}

void WriteField(ZEL_FILE& file, const std::string& text, size_t size)
{
    // Zeroed first, so no stray stack bytes reach the file behind a short text.
    uint8_t field[BAR_LABEL::kFaceField] = {};
    SetRawFieldText(field, size, text);
    file.WriteRaw(field, size);
}

} // namespace

CReinforcement::CReinforcement(CDrawWnd* window) : CDrawObject(window, 0)
{
    (void)registered;
    SetType(OBJ_REINFORCEMENT);
    m_colour = 5;
    m_drawPriority = 2;
}

CReinforcement::CReinforcement(ZEL_FILE& file, CDrawWnd* window) : CReinforcement(window)
{
    if (!ReadBase(file))
        return;
    m_drawPriority = 2;
    file.ReadCoordinate(m_letterHeight);
    file.ReadCoordinate(m_circleRadius);
    file.ReadString(m_markText, kMarkTextField);
    file.ReadInt(m_markSegment);
    file.ReadDouble(m_markAngle);
    file.ReadDouble(m_markFraction);
    file.ReadPoint2D(m_markBase);
    file.ReadInt(m_stored1);
    file.ReadInt(m_stored2);
    file.ReadCoordinate(m_markDistance);
    file.ReadDouble(m_storedDouble);
    file.ReadByte(m_markShown);
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return;
    // The file keeps no colour for the mark text: the bar's own.
    m_markTextColour = m_colour;
    // The segment count is not read but follows from the vertices. Without the test, 0 vertices
    // would give -1, a huge size_t. The check against the bytes left comes before the resize: 160
    // bytes allow 10 segments at most.
    const size_t segments = GetVertexCount() > 0 ? size_t(GetVertexCount() - 1) : 0;
    if (segments > file.BytesLeft() / kSegmentBytes) {
        file.SetDamaged();
        return;
    }
    m_lengths.resize(segments);
    m_angles.resize(segments);
    for (size_t i = 0; i < segments; ++i) {
        file.ReadCoordinate(m_lengths[i]);
        file.ReadDouble(m_angles[i]);
    }
    int32_t count = 0;
    if (!file.ReadInt(count))
        return;
    // The sign is tested before the cast, since -1 would turn into a huge count. With 240 bytes
    // left at most 2 labels pass.
    if (count < 0 || size_t(count) > file.BytesLeft() / BAR_LABEL::kRecordSize) {
        file.SetDamaged();
        return;
    }
    m_labels.resize(size_t(count));
    for (BAR_LABEL& label : m_labels) {
        ReadField(file, label.text, BAR_LABEL::kTextField);
        ReadField(file, label.faceName, BAR_LABEL::kFaceField);
        file.ReadInt(label.segment);
        file.ReadDouble(label.angle);
        file.ReadDouble(label.fraction);
        file.ReadCoordinate(label.x);
        file.ReadCoordinate(label.y);
        file.ReadInt(label.hAlign);
        file.ReadInt(label.vAlign);
        file.ReadCoordinate(label.offset);
        file.ReadCoordinate(label.xShift);
        file.ReadInt(label.colour);
        // Four bytes without a member end the label: 52 for the texts, 48 for six doubles, 16 for
        // four integers and these 4 make 120.
        uint8_t reserved[4];
        file.ReadRaw(reserved, sizeof reserved);
    }
}

CReinforcement::~CReinforcement() = default;

std::unique_ptr<CDrawObject> CReinforcement::ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                          int32_t /*typeCode*/)
{
    auto bar = std::make_unique<CReinforcement>(file, window);
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return nullptr;
    return bar;
}

void CReinforcement::SetSegments(std::vector<double> lengths, std::vector<double> angles)
{
    m_lengths = std::move(lengths);
    m_angles = std::move(angles);
    // The lengths decide the shape: 3 lengths with 2 angles give a third angle of 0, surplus
    // angles are dropped, and the bar gets 4 vertices. No lengths leave one vertex.
    m_angles.resize(m_lengths.size(), 0.0);
    const int n = int(m_lengths.size()) + 1;
    if (GetVertexCount() < n)
        AddVertices(n - GetVertexCount());
    else if (GetVertexCount() > n)
        RemoveVertices(GetVertexCount() - n);
}

void CReinforcement::SetMarkText(const std::string& text)
{
    m_markText = CutToFileBytes(text, kMarkTextField - 1);
}

void CReinforcement::Rejoin()
{
    const int n = GetVertexCount();
    // Lengths that do not match the vertices leave the points where they are; the loops below
    // index by vertex number and rely on the match.
    if (n < 2 || SegmentCount() != n - 1)
        return;
    const int a = std::clamp(m_anchor, 0, n - 1);
    const double p = m_planAngle;
    for (int k = a; k >= 1; --k) {
        double b = m_angles[size_t(k - 1)] + p - 180.0;
        NormalizeAngle(b);
        const double l = m_lengths[size_t(k - 1)];
        SetVertexXY(k - 1, X(k) + l * std::cos(b * kDegToRad), Y(k) + l * std::sin(b * kDegToRad));
    }
    // Each vertex builds on the one just set, so the order counts. Lengths 2 and 3 with angles 0
    // and 90 and plan angle 0 from (0, 0) give (2, 0) and (2, 3).
    for (int k = a; k <= n - 2; ++k) {
        const double c = (m_angles[size_t(k)] + p) * kDegToRad;
        const double l = m_lengths[size_t(k)];
        SetVertexXY(k + 1, X(k) + l * std::cos(c), Y(k) + l * std::sin(c));
    }
}

void CReinforcement::FollowParents()
{
    const double p = m_planAngle;
    const int n = GetVertexCount();
    // Segment s starts at vertex s - 1. At plan angle 0, segment 2 with angle 0, length 4 and
    // fraction 0.25 puts the point 1 unit in x past vertex 1. The vertices are checked too, as
    // their count can differ from the lengths.
    auto along = [&](int32_t segment, double fraction, POINT2D& out) {
        // Out of range: kept as read, never used as an index.
        if (!IsSegmentInRange(segment) || segment > n - 1)
            return;
        const size_t s = size_t(segment - 1);
        NormalizeAngle(m_angles[s]);
        const double a = (m_angles[s] + p) * kDegToRad;
        out.x = X(int(s)) + std::cos(a) * m_lengths[s] * fraction;
        out.y = Y(int(s)) + std::sin(a) * m_lengths[s] * fraction;
    };
    for (BAR_LABEL& label : m_labels) {
        // Starting from the present position means a label on an invalid segment keeps it.
        POINT2D point{label.x, label.y};
        along(label.segment, label.fraction, point);
        label.x = point.x;
        label.y = point.y;
    }
    if (m_markShown)
        along(m_markSegment, m_markFraction, m_markBase);
}

void CReinforcement::Draw()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    const int n = GetVertexCount();
    device->SetPen(m_colour, 0, 1);
    for (int i = 0; i + 1 < n; ++i)
        device->DrawSolidLine(X(i), Y(i), X(i + 1), Y(i + 1));
    const double p = m_planAngle;
    for (const BAR_LABEL& label : m_labels) {
        if (!IsSegmentInRange(label.segment) || label.segment > n - 1 || label.text.empty())
            continue;
        TEXT_ITEM item;
        InitTextItem(item);
        if (!label.faceName.empty())
            item.font.SetFaceName(label.faceName);
        // The shift is added here and not stored, so drawing repeatedly does not move the label.
        item.x = label.x + label.xShift;
        item.y = label.y;
        item.height = m_letterHeight;
        item.colour = label.colour;
        item.text = label.text.c_str();
        item.angle = label.angle + p;
        item.hAlign = label.hAlign;
        item.vAlign = label.vAlign;
        item.offset = label.offset;
        device->DrawText(&item);
    }
    if (!m_markShown || !IsSegmentInRange(m_markSegment) || m_markSegment > n - 1)
        return;
    const double a = (m_markAngle + p) * kDegToRad;
    // The circle is set off to the left of the mark's direction: at a total angle of 0 and
    // distance 0.5 its centre lies 0.5 further in y than the base. The member is refreshed only
    // here, so GetCircleCentre gives the centre as last drawn.
    m_circleCentre = {m_markBase.x - std::sin(a) * m_markDistance,
                      m_markBase.y + std::cos(a) * m_markDistance};
    device->DrawSolidCircle(m_circleCentre.x, m_circleCentre.y, m_circleRadius);
    // The circle is already drawn, so a shown mark without text is an empty circle.
    if (m_markText.empty())
        return;
    TEXT_ITEM item;
    InitTextItem(item);
    item.x = m_circleCentre.x;
    item.y = m_circleCentre.y;
    item.text = m_markText.c_str();
    item.height = m_letterHeight;
    item.colour = m_markTextColour;
    item.angle = m_markAngle + p;
    FitTextItemToWidth(item);
    device->DrawText(&item);
}

void CReinforcement::DrawRubberBand()
{
    if (HasFlags(OBJF_RUBBER_BAND_DRAWN))
        return;
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    for (int i = 0; i + 1 < GetVertexCount(); ++i)
        device->DrawSolidLine(X(i), Y(i), X(i + 1), Y(i + 1));
}

void CReinforcement::DrawGrips()
{
    if (!m_window)
        return;
    for (int i = 0; i < GetVertexCount(); ++i)
        m_window->DrawPointMarker(X(i), Y(i));
}

std::unique_ptr<CDrawObject> CReinforcement::Clone() const
{
    auto copy = std::make_unique<CReinforcement>(m_window);
    CopyBaseTo(*copy);
    copy->m_drawPriority = m_drawPriority;
    copy->m_letterHeight = m_letterHeight;
    copy->m_lengths = m_lengths;
    copy->m_angles = m_angles;
    copy->m_labels = m_labels;
    copy->m_markText = m_markText;
    copy->m_markSegment = m_markSegment;
    copy->m_markAngle = m_markAngle;
    copy->m_markFraction = m_markFraction;
    copy->m_markBase = m_markBase;
    copy->m_stored1 = m_stored1;
    copy->m_stored2 = m_stored2;
    copy->m_markDistance = m_markDistance;
    copy->m_storedDouble = m_storedDouble;
    copy->m_markTextColour = m_markTextColour;
    copy->m_markShown = m_markShown;
    copy->m_circleRadius = m_circleRadius;
    return copy;
}

void CReinforcement::Rotate(double angle, const POINT2D* centre)
{
    CDrawObject::Rotate(angle, centre);
    // Segment, label and mark angles are relative to the plan angle and need no change. With 30 +
    // 90 = 120, a segment stored at 45 points to 165; without this step the next Rejoin would lay
    // the bar in its old direction.
    m_planAngle += angle;
    NormalizeAngle(m_planAngle);
}

void CReinforcement::Erase()
{
    if (!m_window)
        return;
    const int32_t background = m_window->GetBackgroundColour();
    // Draw takes its colours from the members, so bar, mark and label colours are swapped for the
    // background and put back afterwards.
    const int32_t colour = std::exchange(m_colour, background);
    const int32_t markColour = std::exchange(m_markTextColour, background);
    std::vector<int32_t> labelColours;
    labelColours.reserve(m_labels.size());
    for (BAR_LABEL& label : m_labels)
        labelColours.push_back(std::exchange(label.colour, background));
    Draw();
    m_colour = colour;
    m_markTextColour = markColour;
    for (size_t i = 0; i < m_labels.size(); ++i)
        m_labels[i].colour = labelColours[i];
}

void CReinforcement::Write(ZEL_FILE* file, GPD_FILE* /*text*/) const
{
    // Bars have no block in the model file.
    if (!file)
        return;
    WriteBase(*file);
    file->WriteDouble(m_letterHeight);
    file->WriteDouble(m_circleRadius);
    file->WriteString(m_markText, kMarkTextField);
    file->WriteInt(m_markSegment);
    file->WriteDouble(m_markAngle);
    file->WriteDouble(m_markFraction);
    file->WritePoint2D(m_markBase);
    file->WriteInt(m_stored1);
    file->WriteInt(m_stored2);
    file->WriteDouble(m_markDistance);
    file->WriteDouble(m_storedDouble);
    file->WriteByte(m_markShown);
    // The reader derives the number of segments from the vertices, so exactly that many pairs are
    // written, with 0 where a length or angle is missing.
    const size_t segments = GetVertexCount() > 0 ? size_t(GetVertexCount() - 1) : 0;
    for (size_t i = 0; i < segments; ++i) {
        file->WriteDouble(i < m_lengths.size() ? m_lengths[i] : 0.0);
        file->WriteDouble(i < m_angles.size() ? m_angles[i] : 0.0);
    }
    file->WriteInt(int32_t(m_labels.size()));
    for (const BAR_LABEL& label : m_labels) {
        WriteField(*file, label.text, BAR_LABEL::kTextField);
        WriteField(*file, label.faceName, BAR_LABEL::kFaceField);
        file->WriteInt(label.segment);
        file->WriteDouble(label.angle);
        file->WriteDouble(label.fraction);
        file->WriteDouble(label.x);
        file->WriteDouble(label.y);
        file->WriteInt(label.hAlign);
        file->WriteInt(label.vAlign);
        file->WriteDouble(label.offset);
        file->WriteDouble(label.xShift);
        file->WriteInt(label.colour);
        file->WriteInt(0);
    }
}
