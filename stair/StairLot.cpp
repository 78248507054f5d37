/*
 * Holds a line of travel as a named chain of segments with a marker flag and a size expression for
 * each end. Text and binary readers build a complete object or, for binary, return null; the
 * writers emit the same fields in the same order. Geometry isn't cached: length, point and
 * direction queries gather the segments' current geometry into a chain and ask that. The
 * definition passed at construction is the one in which the expressions are created, so a copy for
 * another definition creates its own.
 */
#include "stair/StairLot.h"

#include "model/ZelFile.h"
#include "stair/StairContour.h"
#include "stair/StairDefinition.h"
#include "stair/UstairFile.h"

CStairLot::CStairLot(CStairDefinition& owner, int32_t id, std::string name)
    : m_name(std::move(name)), m_owner(&owner), m_id(id)
{
}

std::unique_ptr<CStairLot> CStairLot::ReadText(CStairDefinition& owner, USTAIR_FILE& reader)
{
    const int32_t id = owner.TakeNextRecordId();
    std::string name;
    reader.ReadString("NAME", name, true, USTAIR_FILE::kNameChars);
    auto lot = std::make_unique<CStairLot>(owner, id, std::move(name));
    int32_t count = 0;
    reader.ReadInt("LINECOUNT", count);
    // The count is bounded before the loop, as it decides how many segments are read.
    if (count < 0 || count > kMaxStairLines)
        reader.Fail(IDS_STAIR_KEY_MISSING, "LINECOUNT");
    for (int32_t i = 0; i < count; ++i)
        lot->AddSegment(CStairLotSegment::ReadText(owner, reader));
    lot->ReadEnds(reader);
    return lot;
}

void CStairLot::ReadEnds(USTAIR_FILE& reader)
{
    std::string value, flag;
    reader.ReadString("BEGIN", value, true);
    // Field 0 is the flag and field 1 the expression. "0 | 12.5" switches the marker off but still
    // keeps 12.5 as its size.
    USTAIR_FILE::GetField(value, flag, 0, '|');
    m_begin = flag.starts_with('0') ? 0 : 1;
    m_beginValue = std::make_unique<CStairExpression>(*m_owner, value, 1);
    reader.ReadString("END", value, true);
    USTAIR_FILE::GetField(value, flag, 0, '|');
    m_end = flag.starts_with('0') ? 0 : 1;
    m_endValue = std::make_unique<CStairExpression>(*m_owner, value, 1);
}

// Here the texts are bare expressions without a flag, hence field 0 instead of the 1 used in
// ReadEnds. An end that is switched off gets its expression too.
void CStairLot::SetEnds(bool begin, std::string_view beginText, bool end, std::string_view endText)
{
    m_begin = begin ? 1 : 0;
    m_end = end ? 1 : 0;
    m_beginValue = std::make_unique<CStairExpression>(*m_owner, beginText, 0);
    m_endValue = std::make_unique<CStairExpression>(*m_owner, endText, 0);
}

// Writes the keys in the order ReadText asks for them. Neither the record id nor the area index
// goes into the text, and a reader takes a new id.
void CStairLot::WriteText(std::string& out) const
{
    out += "@LOT\nNAME=" + m_name + "\nLINECOUNT=" + std::to_string(m_segments.size()) + "\n";
    for (const auto& segment : m_segments)
        segment->WriteText(out);
    out += "BEGIN=" + std::to_string(m_begin) + " | " + (m_beginValue ? m_beginValue->GetText() : "") + "\n";
    out += "END=" + std::to_string(m_end) + " | " + (m_endValue ? m_endValue->GetText() : "") + "\n";
}

// Any failed read returns null, and the partly filled line of travel is destroyed with its
// segments.
std::unique_ptr<CStairLot> CStairLot::ReadBinary(CStairDefinition& owner, ZEL_FILE& file)
{
    std::string name;
    int32_t id = 0, count = 0;
    if (!ReadStairChainHead(file, name, id, count))
        return nullptr;
    auto lot = std::make_unique<CStairLot>(owner, id, std::move(name));
    for (int32_t i = 0; i < count; ++i) {
        auto segment = CStairLotSegment::ReadBinary(owner, file);
        if (!segment)
            return nullptr;
        lot->AddSegment(std::move(segment));
    }
    if (!file.ReadByte(lot->m_begin) || !file.ReadByte(lot->m_end) ||
        !ReadExpressionRef(file, owner, lot->m_beginValue) ||
        !ReadExpressionRef(file, owner, lot->m_endValue) || !file.ReadInt(lot->m_areaId))
        return nullptr;
    // WriteBinary stores just 0 or 1 here, so a larger byte shows that the data is damaged.
    if (lot->m_begin > 1 || lot->m_end > 1) {
        file.SetDamaged();
        return nullptr;
    }
    return lot;
}

// Name, id and segment count form the head that ReadStairChainHead takes back; the rest must keep
// the order in ReadBinary.
void CStairLot::WriteBinary(ZEL_FILE& file) const
{
    file.WriteString(m_name, USTAIR_FILE::kNameChars + 1);
    file.WriteInt(m_id);
    file.WriteInt(static_cast<int32_t>(m_segments.size()));
    for (const auto& segment : m_segments)
        segment->WriteBinary(file);
    file.WriteByte(m_begin);
    file.WriteByte(m_end);
    WriteExpressionRef(file, m_beginValue.get());
    WriteExpressionRef(file, m_endValue.get());
    file.WriteInt(m_areaId);
}

// The id is kept, not drawn anew, while expressions and segments are copied into the target
// definition.
std::unique_ptr<CStairLot> CStairLot::Copy(CStairDefinition& target) const
{
    auto copy = std::make_unique<CStairLot>(target, m_id, m_name);
    copy->m_begin = m_begin;
    copy->m_end = m_end;
    if (m_beginValue)
        copy->m_beginValue = m_beginValue->Copy(target);
    if (m_endValue)
        copy->m_endValue = m_endValue->Copy(target);
    for (const auto& segment : m_segments)
        copy->AddSegment(segment->Copy(target));
    // Set directly, because SetAreaId would also overwrite the index on each copied segment.
    copy->m_areaId = m_areaId;
    return copy;
}

void CStairLot::Reset()
{
    if (m_beginValue)
        m_beginValue->Reset();
    if (m_endValue)
        m_endValue->Reset();
}

// Name, id, area index and both flags survive. Afterwards the marker sizes evaluate to 0 and the
// chain has no segments.
void CStairLot::Free()
{
    m_beginValue.reset();
    m_endValue.reset();
    m_segments.clear();
}

// Reaches just the segments present now; AddSegment doesn't pass the index on, so one added later
// keeps its own until the next call.
void CStairLot::SetAreaId(int32_t id)
{
    m_areaId = id;
    for (const auto& segment : m_segments)
        segment->SetAreaId(id);
}

double CStairLot::GetBeginValue() const
{
    return m_beginValue ? m_beginValue->Evaluate() : 0.0;
}

double CStairLot::GetEndValue() const
{
    return m_endValue ? m_endValue->Evaluate() : 0.0;
}

CStairChainGeometry CStairLot::Geometry() const
{
    std::vector<CStairSegmentGeometry> segments;
    segments.reserve(m_segments.size());
    for (const auto& segment : m_segments)
        segments.push_back(segment->Geometry());
    return CStairChainGeometry(std::move(segments));
}

double CStairLot::GetLength() const
{
    return Geometry().GetLength();
}

bool CStairLot::PointAtRatio(double t, POINT2D& point) const
{
    // One chain serves both the length and the lookup, which avoids building it twice. With length
    // 8, t = 0.25 asks for the point at distance 2; t is not clamped.
    const CStairChainGeometry chain = Geometry();
    return chain.PointAtDistance(t * chain.GetLength(), point);
}

double CStairLot::DirectionAtRatio(double t) const
{
    const CStairChainGeometry chain = Geometry();
    return chain.DirectionAtDistance(t * chain.GetLength());
}
