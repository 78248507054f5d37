// The records of a stair area: the template section, the binary form and the copy.
#include "stair/StairArea.h"

#include "model/ModelLimit.h"
#include "model/ZelFile.h"
#include "platform/ModalDriver.h"
#include "stair/StairContour.h"
#include "stair/StairDefinition.h"
#include "stair/StairLot.h"
#include "stair/StairRailing.h"
#include "stair/StairText.h"
#include "stair/UstairFile.h"
#include "utilities/MessageBoxes.h"
#include "utilities/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// WriteText indexes this list with the skew method, so the words must stay in the order of the
// STAIR_SKEW_ values: 0 CONSTANT, 1 LINEAR, 2 NONLINEAR.
const char* const kSkewWords[] = {"CONSTANT", "LINEAR", "NONLINEAR"};
// Indexed by the number location in the order of the STAIR_NUMBER_ values, so 2 writes LOT.
const char* const kLocationWords[] = {"LEFT", "RIGHT", "LOT"};

// An option line: the option byte, "|", its editing permission byte.
void ReadOption(USTAIR_FILE& reader, std::string_view key, uint8_t& option, uint8_t& editable)
{
    std::string value, field;
    reader.ReadString(key, value, true);
    USTAIR_FILE::GetField(value, field, 0, '|');
    option = static_cast<uint8_t>(std::atoi(field.c_str()));
    USTAIR_FILE::GetField(value, field, 1, '|');
    editable = static_cast<uint8_t>(std::atoi(field.c_str()));
}

// The byte is promoted to an integer, so 1 becomes the digit "1". Appended to a string directly,
// it would go in as the character with code 1.
std::string FlagText(uint8_t value)
{
    return std::to_string(value);
}

void ReadBoundedSkew(USTAIR_FILE& reader, std::string_view key, int32_t& value)
{
    reader.ReadInt(key, value);
    // Both ends are allowed 0 to 499 steps. With both at the limit the least step count is 499 +
    // 499 + 1 = 999, which still fits under kMaxRisers. ReadBinaryFields applies the same range to
    // binary records.
    if (value < 0 || value > CStairArea::kMaxSkew)
        reader.Fail(IDS_STAIR_KEY_MISSING, key);
}

} // namespace

CStairArea::CStairArea(CStairDefinition& owner, int32_t index, std::string name)
    : m_name(std::move(name)), m_index(index), m_owner(&owner)
{
    // Gives the font its defaults before any reader touches it. ReadNumbers relies on this,
    // because it sets the weight only when the bold field is not zero.
    InitDefaultLogFont(m_font);
}

std::unique_ptr<CStairArea> CStairArea::ReadText(CStairDefinition& owner, USTAIR_FILE& reader)
{
    // The index is taken before anything is read because ReadNames hands it to the segments and
    // lots of this area. Areas are therefore numbered in the order their sections are read.
    const int32_t index = owner.TakeNextAreaIndex();
    std::string name;
    reader.ReadString("NAME", name, true, USTAIR_FILE::kNameChars);
    auto area = std::make_unique<CStairArea>(owner, index, std::move(name));
    area->ReadNames(reader);
    area->ReadNumbers(reader);
    return area;
}

void CStairArea::ReadNames(USTAIR_FILE& reader)
{
    std::string value, name;
    reader.ReadString("TYPE", value, true);
    // The type has to be known before ReadNumbers runs, since a landing is excused there from
    // having a step rule. An unknown word fails rather than falling back to a flight.
    if (value == "LANDING")
        m_type = STAIR_LANDING;
    else if (value == "STAIR_AREA")
        m_type = STAIR_AREA;
    else
        reader.Fail(IDS_STAIR_BAD_AREA_TYPE, value);

    reader.ReadString("CONTOURS", value, true, USTAIR_FILE::kMaxLineBytes);
    for (int i = 0; USTAIR_FILE::GetField(value, name, i, ','); ++i) {
        // Names are turned into ids here, so the owner must already hold the contours, and
        // likewise the lots and railings, when an area is read. The code after Fail uses the
        // pointer at once and so depends on Fail not returning.
        CStairContour* contour = m_owner->FindContourByName(name);
        if (!contour)
            reader.Fail(IDS_STAIR_CONTOUR_MISSING, name);
        m_contours.push_back(contour->GetId());
        // Keeps one switch for each contour at the same position in both lists. The text form has
        // no key for the switches, so each stringer starts as built.
        m_stringers.push_back(1);
        for (const auto& segment : contour->Segments())
            segment->SetAreaId(m_index);
    }

    reader.ReadString("LOTS", value, true, USTAIR_FILE::kMaxLineBytes);
    for (int i = 0; USTAIR_FILE::GetField(value, name, i, ','); ++i) {
        // NULL is the word WriteText puts for an area without lots. It is skipped as an entry, so
        // it never reaches the name lookup.
        if (name == "NULL")
            continue;
        CStairLot* lot = m_owner->FindLotByName(name);
        if (!lot)
            reader.Fail(IDS_STAIR_LOT_MISSING, name);
        // The order of the names is kept, and it matters: FirstLot takes the front entry.
        m_lots.push_back(lot->GetId());
        lot->SetAreaId(m_index);
    }
}

void CStairArea::ReadNumbers(USTAIR_FILE& reader)
{
    // The keys are read in the same order in which WriteText puts them out, ending with THICKNESS.
    // A new key belongs at the same place in both methods.
    CStairDefinition& owner = *m_owner;
    std::string value, field;
    reader.ReadFlag("HASBREAK", m_hasBreak);
    reader.ReadDouble("BREAK_RATIO", m_breakRatio);
    reader.ReadDouble("BREAK_ANGLE", m_breakAngle);
    reader.ReadDouble("BREAK_DELTA", m_breakDelta);
    reader.ReadDouble("BREAK_EXTENSION", m_breakExtension);
    reader.ReadFlag("BREAK_DRAW_ARROW", m_breakArrow);
    ReadOption(reader, "TOPTREAD", m_topTread, m_topTreadEditable);
    ReadOption(reader, "FIRST_RISER_OPT", m_firstRiser, m_firstRiserEditable);
    ReadOption(reader, "LAST_RISER_OPT", m_lastRiser, m_lastRiserEditable);
    reader.ReadFlag("DRAW_FIRST_RISER", m_drawFirstRiser);
    reader.ReadFlag("DRAW_LAST_RISER", m_drawLastRiser);
    m_totalRise = std::make_unique<CStairExpression>(owner, reader, "TOTALRISE", 0);
    m_elevation = std::make_unique<CStairExpression>(owner, reader, "ELEVATION", 0);
    reader.ReadDouble("RISERCOUNT", m_riserCount);
    reader.ReadDouble("RISE", m_rise);
    reader.ReadDouble("TREAD", m_tread);
    // A flight needs at least one of the three values, and anything within 1e-7 of zero counts as
    // not given. For example 0, 0 and 0.28 pass with the tread as the rule, while 0, 0 and 0 stop
    // the reading.
    if (!IsLanding() && std::fabs(m_riserCount) <= 1e-7 && std::fabs(m_rise) <= 1e-7 &&
        std::fabs(m_tread) <= 1e-7) {
        std::string text;
        FormatResString(text, IDS_STAIR_NO_STEP_RULE, m_name.c_str());
        MessageBoxText(text, MB_ICONINFORMATION);
        // What is thrown is a pointer to the reader, so a handler has to catch USTAIR_FILE*. It
        // carries no text, which is why the message with the area's name is shown first.
        throw &reader;
    }
    ReadBoundedSkew(reader, "SKEWBEGIN", m_skewBegin);
    ReadBoundedSkew(reader, "SKEWEND", m_skewEnd);
    reader.ReadString("SKEWMETHOD", value, true);
    // Any word other than CONSTANT and NONLINEAR is taken as LINEAR, the same value a new area
    // starts with.
    m_skewMethod = value == "CONSTANT"    ? STAIR_SKEW_CONSTANT
                   : value == "NONLINEAR" ? STAIR_SKEW_NONLINEAR
                                          : STAIR_SKEW_LINEAR;
    reader.ReadDouble("MINTREAD", m_minTread);

    reader.ReadString("RAILINGS", value, true, USTAIR_FILE::kMaxLineBytes);
    std::string name;
    // An empty name ends the list. This lets the bare "RAILINGS=" that WriteText produces for an
    // area without railings read back as no railings.
    for (int i = 0; USTAIR_FILE::GetField(value, name, i, ',') && !name.empty(); ++i) {
        const CStairRailing* railing = owner.FindRailingByName(name);
        if (!railing)
            reader.Fail(IDS_STAIR_RAILING_MISSING, name);
        m_railings.push_back(railing->GetId());
    }
    // The links stay names and are not looked up here, so an area can name one that has not been
    // read yet.
    reader.ReadString("PREV", m_previous, true, CStairRailing::kLinkChars);
    reader.ReadString("NEXT", m_next, true, CStairRailing::kLinkChars);

    reader.ReadString("RT_ANGLE", value, true);
    USTAIR_FILE::GetField(value, field, 0, '|');
    // Only the word LOCAL clears the flag; any other word means global, although a newly built
    // area starts with the flag at 0.
    m_numberGlobal = field == "LOCAL" ? 0 : 1;
    USTAIR_FILE::GetField(value, field, 1, '|');
    m_numberAngle = AtofText(field);
    reader.ReadString("RT_OFFSET", value, true);
    USTAIR_FILE::GetField(value, field, 0, '|');
    m_numberOffsetX = AtofText(field);
    USTAIR_FILE::GetField(value, field, 1, '|');
    m_numberOffsetY = AtofText(field);
    reader.ReadString("RT_LOC", value, true);
    m_numberLocation = value == "LEFT"    ? STAIR_NUMBER_LEFT
                       : value == "RIGHT" ? STAIR_NUMBER_RIGHT
                                          : STAIR_NUMBER_LOT;
    // The text conversion can yield an infinity or a NaN, so the angle and both offsets are
    // checked together once all three are read.
    if (!std::isfinite(m_numberAngle) || !std::isfinite(m_numberOffsetX) ||
        !std::isfinite(m_numberOffsetY))
        reader.Fail(IDS_STAIR_KEY_MISSING, "RT_ANGLE");

    // The face name came in double quotes, which keep its blanks; cleaning dropped the quotes.
    reader.ReadString("RT_FONT", value, true);
    // The fields are face name, height, bold, italic, underline and strike-out, numbered 0 to 5. A
    // line ending in "| 0.2 | 1 | 0 | 0 | 0" gives height 0.2 and weight 700 with the other three
    // off.
    USTAIR_FILE::GetField(value, field, 0, '|');
    m_font.SetFaceName(field);
    USTAIR_FILE::GetField(value, field, 1, '|');
    m_fontHeight = AtofText(field);
    if (!std::isfinite(m_fontHeight))
        reader.Fail(IDS_STAIR_KEY_MISSING, "RT_FONT");
    // Works on value and field by reference, so it must be called while value still holds the
    // RT_FONT line.
    const auto integer = [&](int index) {
        USTAIR_FILE::GetField(value, field, index, '|');
        return std::atoi(field.c_str());
    };
    if (integer(2) != 0)
        m_font.weight = 700;
    m_font.italic = static_cast<uint8_t>(integer(3));
    m_font.underline = static_cast<uint8_t>(integer(4));
    m_font.strikeOut = static_cast<uint8_t>(integer(5));
    m_thickness = std::make_unique<CStairExpression>(owner, reader, "THICKNESS", 0);
}

void CStairArea::WriteText(std::string& out) const
{
    const CStairDefinition& owner = *m_owner;
    // Joins the names of the records behind the ids, with a comma before each entry but the first:
    // ids 4 and 7 named A and B give "A,B". The lookup is passed in because contours, lots and
    // railings are found by different owner methods.
    const auto names = [](const auto& ids, auto find) {
        std::string list;
        for (size_t i = 0; i < ids.size(); ++i) {
            if (i > 0)
                list += ',';
            if (const auto* record = find(ids[i]))
                list += record->GetName();
        }
        return list;
    };
    // An area may lack an expression, for instance after FreeArrays; its key is then written with
    // nothing after the equals sign.
    const auto expression = [](const std::unique_ptr<CStairExpression>& e) {
        return e ? e->GetText() : std::string();
    };
    out += "@AREA\nNAME=" + m_name + "\n";
    out += std::string("TYPE=") + (IsLanding() ? "LANDING" : "STAIR_AREA") + "\n";
    out += "CONTOURS=" + names(m_contours, [&](int32_t id) { return owner.FindContourById(id); }) + "\n";
    out += "LOTS=" + (m_lots.empty() ? std::string("NULL")
                                     : names(m_lots, [&](int32_t id) { return owner.FindLotById(id); })) +
           "\n";
    out += "HASBREAK=" + FlagText(m_hasBreak) + "\n";
    out += "BREAK_RATIO=" + FormatTemplateNumber(m_breakRatio) + "\n";
    out += "BREAK_ANGLE=" + FormatTemplateNumber(m_breakAngle) + "\n";
    out += "BREAK_DELTA=" + FormatTemplateNumber(m_breakDelta) + "\n";
    out += "BREAK_EXTENSION=" + FormatTemplateNumber(m_breakExtension) + "\n";
    out += "BREAK_DRAW_ARROW=" + FlagText(m_breakArrow) + "\n";
    out += "TOPTREAD=" + FlagText(m_topTread) + " | " + FlagText(m_topTreadEditable) + "\n";
    out += "FIRST_RISER_OPT=" + FlagText(m_firstRiser) + " | " + FlagText(m_firstRiserEditable) + "\n";
    out += "LAST_RISER_OPT=" + FlagText(m_lastRiser) + " | " + FlagText(m_lastRiserEditable) + "\n";
    out += "DRAW_FIRST_RISER=" + FlagText(m_drawFirstRiser) + "\n";
    out += "DRAW_LAST_RISER=" + FlagText(m_drawLastRiser) + "\n";
    out += "TOTALRISE=" + expression(m_totalRise) + "\n";
    out += "ELEVATION=" + expression(m_elevation) + "\n";
    // The count as its integer part; the file holds no larger integer than an int32.
    const double count = std::isfinite(m_riserCount) ? std::trunc(m_riserCount) : 0.0;
    // The clamp comes before the cast because converting a double that does not fit the integer
    // type is undefined; a NaN would pass through the clamp, hence the finite test above. So 12.9
    // is written as 12 and 1e12 as 2147483647.
    out += "RISERCOUNT=" + std::to_string(static_cast<int64_t>(std::clamp(count, -2147483648.0, 2147483647.0))) + "\n";
    out += "RISE=" + FormatTemplateNumber(m_rise) + "\n";
    out += "TREAD=" + FormatTemplateNumber(m_tread) + "\n";
    out += "SKEWBEGIN=" + std::to_string(m_skewBegin) + "\n";
    out += "SKEWEND=" + std::to_string(m_skewEnd) + "\n";
    // ReadBinaryFields takes the method without a range check, so it is bounded here before it
    // indexes the word list. The number location below is treated the same way.
    const int32_t skew = m_skewMethod >= 0 && m_skewMethod <= 2 ? m_skewMethod : STAIR_SKEW_LINEAR;
    out += std::string("SKEWMETHOD=") + kSkewWords[skew] + "\n";
    out += "MINTREAD=" + FormatTemplateNumber(m_minTread) + "\n";
    out += "RAILINGS=" + names(m_railings, [&](int32_t id) { return owner.FindRailingById(id); }) + "\n";
    out += "PREV=" + m_previous + "\nNEXT=" + m_next + "\n";
    out += std::string("RT_ANGLE=") + (m_numberGlobal ? "GLOBAL | " : "LOCAL | ") +
           FormatTemplateNumber(m_numberAngle) + "\n";
    out += "RT_OFFSET=" + FormatTemplateNumber(m_numberOffsetX) + "|" + FormatTemplateNumber(m_numberOffsetY) + "\n";
    const int32_t location = m_numberLocation >= 0 && m_numberLocation <= 2 ? m_numberLocation : STAIR_NUMBER_LOT;
    out += std::string("RT_LOC=") + kLocationWords[location] + "\n";
    // Bold is a yes-or-no field: exactly 700 is written as 1 and every other weight as 0. The
    // quotes keep the blanks of the face name for ReadNumbers.
    out += "RT_FONT=\"" + m_font.GetFaceName() + "\" | " + FormatTemplateNumber(m_fontHeight) + " | " +
           (m_font.weight == 700 ? "1" : "0") + " | " + FlagText(m_font.italic) + " | " +
           FlagText(m_font.underline) + " | " + FlagText(m_font.strikeOut) + "\n";
    out += "THICKNESS=" + expression(m_thickness) + "\n";
}

// ---- binary form ----

std::unique_ptr<CStairArea> CStairArea::ReadBinary(CStairDefinition& owner, ZEL_FILE& file)
{
    // The index 0 and the empty name are placeholders that the first fields of the record replace.
    // Unlike ReadText, no new index is taken from the owner, because the record carries its own. A
    // failed read discards the half-filled area.
    auto area = std::make_unique<CStairArea>(owner, 0, std::string());
    if (!area->ReadBinaryFields(file))
        return nullptr;
    return area;
}

bool CStairArea::ReadBinaryFields(ZEL_FILE& file)
{
    const auto idList = [&file](std::vector<int32_t>& ids) {
        int32_t count = 0;
        if (!file.ReadInt(count))
            return false;
        // An id takes four bytes, so with 40 bytes left a count above 10 cannot be genuine.
        // Checking this before the resize keeps a damaged count from asking for a huge allocation.
        if (count < 0 || size_t(count) > file.BytesLeft() / 4) {
            file.SetDamaged();
            return false;
        }
        ids.resize(size_t(count));
        for (int32_t& id : ids)
            if (!file.ReadInt(id))
                return false;
        return true;
    };
    // The chain stops at the first read that fails. Its order and the string lengths must match
    // Write exactly, since the fields follow each other without tags.
    if (!file.ReadString(m_name, USTAIR_FILE::kNameChars + 1) || !file.ReadInt(m_index) ||
        !file.ReadInt(m_type) || !idList(m_contours))
        return false;
    // The number of switches is not stored; it is the contour count, so the contour ids have to be
    // read first.
    m_stringers.resize(m_contours.size());
    for (uint8_t& s : m_stringers)
        if (!file.ReadByte(s))
            return false;
    if (!idList(m_railings) || !idList(m_lots) || !file.ReadDouble(m_riserCount) ||
        !file.ReadDouble(m_rise) || !file.ReadDouble(m_tread) || !file.ReadInt(m_skewBegin) ||
        !file.ReadInt(m_skewEnd) || !file.ReadInt(m_skewMethod) || !file.ReadDouble(m_minTread) ||
        !file.ReadByte(m_hasBreak) || !file.ReadDouble(m_breakRatio) ||
        !file.ReadDouble(m_breakAngle) || !file.ReadDouble(m_breakDelta) ||
        !file.ReadDouble(m_breakExtension) || !file.ReadByte(m_breakArrow) ||
        !ReadExpressionRef(file, *m_owner, m_totalRise) ||
        !ReadExpressionRef(file, *m_owner, m_elevation))
        return false;
    // The three options come first and their three editing permissions after them, not in pairs as
    // in the text form. The inner-side flag exists only in the binary form.
    for (uint8_t* b : {&m_topTread, &m_firstRiser, &m_lastRiser, &m_topTreadEditable,
                       &m_firstRiserEditable, &m_lastRiserEditable, &m_innerSide,
                       &m_drawFirstRiser, &m_drawLastRiser})
        if (!file.ReadByte(*b))
            return false;
    if (!file.ReadString(m_previous, CStairRailing::kLinkChars + 1) ||
        !file.ReadString(m_next, CStairRailing::kLinkChars + 1) || !file.ReadByte(m_numberGlobal) ||
        !file.ReadDouble(m_numberAngle) || !file.ReadDouble(m_numberOffsetX) ||
        !file.ReadDouble(m_numberOffsetY) || !file.ReadInt(m_numberLocation) ||
        !file.ReadLogFont(m_font) || !file.ReadDouble(m_fontHeight) ||
        !ReadExpressionRef(file, *m_owner, m_thickness))
        return false;
    // Checked once all fields are in. A value out of range marks the stream damaged and refuses
    // the whole area, so no part of it is used.
    if (m_skewBegin < 0 || m_skewBegin > kMaxSkew ||
        m_skewEnd < 0 || m_skewEnd > kMaxSkew) {
        file.SetDamaged();
        return false;
    }
    return true;
}

void CStairArea::Write(ZEL_FILE& file) const
{
    file.WriteString(m_name, USTAIR_FILE::kNameChars + 1);
    file.WriteInt(m_index);
    file.WriteInt(m_type);
    file.WriteInt(static_cast<int32_t>(m_contours.size()));
    for (const int32_t id : m_contours)
        file.WriteInt(id);
    // Writes exactly one byte per contour, because the reader expects that many. A switch missing
    // from the list is written as 1, built.
    for (size_t i = 0; i < m_contours.size(); ++i)
        file.WriteByte(i < m_stringers.size() ? m_stringers[i] : 1);
    // Railings go before lots, each as a count followed by its ids, in the order in which
    // ReadBinaryFields asks for them.
    for (const auto* ids : {&m_railings, &m_lots}) {
        file.WriteInt(static_cast<int32_t>(ids->size()));
        for (const int32_t id : *ids)
            file.WriteInt(id);
    }
    file.WriteDouble(m_riserCount);
    file.WriteDouble(m_rise);
    file.WriteDouble(m_tread);
    file.WriteInt(m_skewBegin);
    file.WriteInt(m_skewEnd);
    file.WriteInt(m_skewMethod);
    file.WriteDouble(m_minTread);
    file.WriteByte(m_hasBreak);
    file.WriteDouble(m_breakRatio);
    file.WriteDouble(m_breakAngle);
    file.WriteDouble(m_breakDelta);
    file.WriteDouble(m_breakExtension);
    file.WriteByte(m_breakArrow);
    WriteExpressionRef(file, m_totalRise.get());
    WriteExpressionRef(file, m_elevation.get());
    for (const uint8_t b : {m_topTread, m_firstRiser, m_lastRiser, m_topTreadEditable,
                            m_firstRiserEditable, m_lastRiserEditable, m_innerSide,
                            m_drawFirstRiser, m_drawLastRiser})
        file.WriteByte(b);
    file.WriteString(m_previous, CStairRailing::kLinkChars + 1);
    file.WriteString(m_next, CStairRailing::kLinkChars + 1);
    file.WriteByte(m_numberGlobal);
    file.WriteDouble(m_numberAngle);
    file.WriteDouble(m_numberOffsetX);
    file.WriteDouble(m_numberOffsetY);
    file.WriteInt(m_numberLocation);
    file.WriteLogFont(m_font);
    file.WriteDouble(m_fontHeight);
    WriteExpressionRef(file, m_thickness.get());
}

std::unique_ptr<CStairArea> CStairArea::Clone(CStairDefinition& target) const
{
    // The copy belongs to the target definition but keeps the ids, index and link names unchanged,
    // so they resolve only if the target holds records with the same ids. Members are copied one
    // by one, since the owned expressions rule out a default copy; a new member must be added here
    // too.
    auto copy = std::make_unique<CStairArea>(target, m_index, m_name);
    CStairArea& c = *copy;
    c.m_type = m_type;
    c.m_contours = m_contours;
    c.m_stringers = m_stringers;
    c.m_railings = m_railings;
    c.m_lots = m_lots;
    c.m_riserCount = m_riserCount;
    c.m_rise = m_rise;
    c.m_tread = m_tread;
    c.m_skewBegin = m_skewBegin;
    c.m_skewEnd = m_skewEnd;
    c.m_skewMethod = m_skewMethod;
    c.m_minTread = m_minTread;
    c.m_hasBreak = m_hasBreak;
    c.m_breakRatio = m_breakRatio;
    c.m_breakAngle = m_breakAngle;
    c.m_breakDelta = m_breakDelta;
    c.m_breakExtension = m_breakExtension;
    c.m_breakArrow = m_breakArrow;
    // The break points are in neither file form, so copying them is the only way they carry over
    // without building the break lines again.
    c.m_breakPoints = m_breakPoints;
    // Each expression is copied into the target, so the two areas share none. The pairs hold
    // pointers to the owning pointers, which cannot themselves be copied into the list; an absent
    // expression stays absent.
    for (auto [from, to] : {std::pair{&m_totalRise, &c.m_totalRise}, std::pair{&m_elevation, &c.m_elevation},
                            std::pair{&m_thickness, &c.m_thickness}})
        if (*from)
            *to = (*from)->Copy(target);
    c.m_topTread = m_topTread;
    c.m_topTreadEditable = m_topTreadEditable;
    c.m_firstRiser = m_firstRiser;
    c.m_firstRiserEditable = m_firstRiserEditable;
    c.m_lastRiser = m_lastRiser;
    c.m_lastRiserEditable = m_lastRiserEditable;
    c.m_innerSide = m_innerSide;
    c.m_drawFirstRiser = m_drawFirstRiser;
    c.m_drawLastRiser = m_drawLastRiser;
    c.m_previous = m_previous;
    c.m_next = m_next;
    c.m_numberGlobal = m_numberGlobal;
    c.m_numberAngle = m_numberAngle;
    c.m_numberOffsetX = m_numberOffsetX;
    c.m_numberOffsetY = m_numberOffsetY;
    c.m_numberLocation = m_numberLocation;
    c.m_font = m_font;
    c.m_fontHeight = m_fontHeight;
    return copy;
}

void CStairArea::Reset()
{
    for (const auto* e : {&m_totalRise, &m_elevation, &m_thickness})
        if (*e)
            (*e)->Reset();
}

void CStairArea::FreeArrays()
{
    // Swapping with an empty temporary gives the memory back, whereas clear would keep the
    // capacity.
    for (auto* ids : {&m_contours, &m_railings, &m_lots})
        std::vector<int32_t>().swap(*ids);
    std::vector<uint8_t>().swap(m_stringers);
    // Afterwards the total rise, elevation and thickness getters return 0, since they test for a
    // missing expression.
    m_totalRise.reset();
    m_elevation.reset();
    m_thickness.reset();
}

void CStairArea::SetStepValues(double riserCount, double rise, double tread)
{
    m_riserCount = riserCount;
    m_rise = rise;
    m_tread = tread;
}

void CStairArea::SetSkew(int32_t begin, int32_t end, int32_t method, double minTread)
{
    // The caller keeps begin and end within 0 to kMaxSkew. They are stored as given, and
    // ReadBinaryFields refuses a record that holds anything outside that range.
    m_skewBegin = begin;
    m_skewEnd = end;
    m_skewMethod = method;
    m_minTread = minTread;
}

void CStairArea::SetOptions(bool topTread, bool firstRiser, bool lastRiser)
{
    // Changes only the stored choices, not the editing permissions. HasTopTread can still answer
    // true after topTread is switched off, when the construction method is 3.
    m_topTread = topTread ? 1 : 0;
    m_firstRiser = firstRiser ? 1 : 0;
    m_lastRiser = lastRiser ? 1 : 0;
}

void CStairArea::SetTotalRise(std::string_view text)
{
    m_totalRise = std::make_unique<CStairExpression>(*m_owner, text, 0);
}

bool CStairArea::HoldsModelLimit() const
{
    // The three expressions are not covered, nor are the skew counts, which are integers with a
    // range of their own.
    for (const double value : {m_riserCount, m_rise, m_tread, m_minTread, m_breakRatio, m_breakAngle,
                               m_breakDelta, m_breakExtension, m_numberAngle, m_numberOffsetX,
                               m_numberOffsetY, m_fontHeight})
        if (!IsWithinModelLimit(value))
            return false;
    return true;
}

const CStairLot* CStairArea::FirstLot() const
{
    // The result is null both for an area without lots and when the owner finds no lot for the
    // first id, so callers must test it.
    return m_lots.empty() ? nullptr : m_owner->FindLotById(m_lots.front());
}

std::vector<const CStairContour*> CStairArea::Contours() const
{
    std::vector<const CStairContour*> contours;
    // Ids the owner does not know are left out, so places in the result can differ from those in
    // the stringer list. With ids 5, 8 and 9 and no contour 8, contour 9 moves from place 2 to
    // place 1.
    for (const int32_t id : m_contours)
        if (const CStairContour* contour = m_owner->FindContourById(id))
            contours.push_back(contour);
    return contours;
}

bool CStairArea::HasTopTread() const
{
    return m_topTread != 0 || m_owner->GetConstructionMethod() == 3;
}
