// The template text and the binary form of a stair definition.
#include "stair/StairDefinition.h"

#include "model/SafeFileSave.h"
#include "model/ZelFile.h"
#include "platform/Cp1254.h"
#include "platform/ModalDriver.h"
#include "stair/StairArea.h"
#include "stair/StairContour.h"
#include "stair/StairLot.h"
#include "stair/StairPrimaryNode.h"
#include "stair/StairRailing.h"
#include "stair/StairSecondaryNode.h"
#include "stair/StairText.h"
#include "stair/StairVariable.h"
#include "stair/UstairFile.h"
#include "utilities/MessageBoxes.h"
#include "utilities/NumberText.h"

#include <algorithm>
#include <cmath>

namespace {

void ShowStairMessage(int id)
{
    std::string text;
    LoadResString(text, id);
    MessageBoxText(text, MB_ICONINFORMATION);
}

// The index is the stored method number, 0 to 2, so the order of the words must not change.
// ReadGeneral compares with RATIO and FULL as literals, so a changed word has to be changed there
// as well.
const char* const kFinishWords[] = {"CONSTANT", "RATIO", "FULL"};

} // namespace

// ---- template text ----

void CStairDefinition::ReadText(const std::string& path)
{
    // Init runs ahead of the open, so a file that cannot be opened leaves the definition in Init's
    // state with the read error set.
    Init();
    bool tooLarge = false;
    std::unique_ptr<USTAIR_FILE> reader = USTAIR_FILE::Open(path, &tooLarge);
    if (!reader) {
        // Of the ways an open can fail, this method shows a message just for a file that is too
        // large. The others are told by m_readError alone, so callers have to test it.
        if (tooLarge)
            ShowStairMessage(IDS_STAIR_BAD_FILE);
        m_readError = 1;
        return;
    }
    ReadText(*reader);
    USTAIR_FILE::Close(std::move(reader));
}

// Reads the two heading lines, then the records, then evaluates the expressions. It runs Init
// itself because it can also be called directly with an open reader. A failure raised by the
// reader arrives as a thrown USTAIR_FILE pointer and ends the reading, with no evaluation after
// it.
void CStairDefinition::ReadText(USTAIR_FILE& reader)
{
    Init();
    // ReadSections knows no record for the profiles, so they are loaded here from the names that
    // stand after Init.
    LoadHandrailProfile(m_handrailName);
    LoadBalusterProfile(m_balusterName);
    try {
        std::string line;
        if (!reader.NextLine(line, true) || line != "TREADWRIGHT")
            ShowStairMessage(IDS_STAIR_BAD_FILE);
        if (!reader.NextLine(line, true) || line != "1")
            ShowStairMessage(IDS_STAIR_BAD_VERSION);
        ReadSections(reader);
    } catch (USTAIR_FILE*) {
        // The reader showed the message; what was read before the failing record stays.
        m_readError = 1;
        return;
    }
    // A template whose expressions run in a circle or nest beyond the limits cannot be used.
    if (!EvaluateAll()) {
        ShowStairMessage(IDS_STAIR_BAD_FILE);
        m_readError = 1;
    }
}

// Hands each record to the class that reads it and adds the result to the matching list. The
// records are taken in the order of the file; the order FormatText writes is not demanded. A
// repeated VARIABLE or node record adds another entry, while a repeated GENERAL replaces both
// finish lines. The names are compared whole, so they must match exactly, capitals included.
void CStairDefinition::ReadSections(USTAIR_FILE& reader)
{
    std::string line;
    while (reader.NextLine(line, true, "@")) {
        if (line == "@DEFINITION")
            reader.ReadString("DEFINITION", m_description, false, kDescriptionChars);
        else if (line == "@MIRROR")
            reader.ReadFlag("MIRRORED", m_mirrored);
        else if (line == "@VARIABLE")
            AddVariable(CStairVariable::ReadText(*this, reader));
        else if (line == "@PRIMARY_NODE")
            AddPrimaryNode(CStairPrimaryNode::ReadText(*this, reader));
        else if (line == "@SECONDARY_NODE")
            AddSecondaryNode(CStairSecondaryNode::ReadText(*this, reader));
        else if (line == "@CONTOUR")
            AddContour(CStairContour::ReadText(*this, reader));
        else if (line == "@LOT")
            AddLot(CStairLot::ReadText(*this, reader));
        else if (line == "@RAILING")
            AddRailing(CStairRailing::ReadText(*this, reader));
        else if (line == "@AREA")
            AddArea(CStairArea::ReadText(*this, reader));
        else if (line == "@GENERAL")
            ReadGeneral(reader);
        // Anything else outside a record is passed over.
    }
}

// Fills the two finish lines from the keys D1METHOD and D2METHOD. A value with RATIO, 0.5 and 2 in
// its three fields gives STAIR_FINISH_RATIO, par1 0.5 and par2 2. A first field that is neither
// RATIO nor FULL is taken as CONSTANT, without an error.
void CStairDefinition::ReadGeneral(USTAIR_FILE& reader)
{
    const char* const keys[] = {"D1METHOD", "D2METHOD"};
    for (int i = 0; i < 2; ++i) {
        std::string value, field;
        reader.ReadString(keys[i], value, true);
        STAIR_FINISH_LINE line;
        USTAIR_FILE::GetField(value, field, 0, '|');
        line.method = field == "RATIO" ? STAIR_FINISH_RATIO
                      : field == "FULL" ? STAIR_FINISH_FULL
                                        : STAIR_FINISH_CONSTANT;
        USTAIR_FILE::GetField(value, field, 1, '|');
        line.par1 = AtofText(field);
        USTAIR_FILE::GetField(value, field, 2, '|');
        line.par2 = AtofText(field);
        // The check stands before the store into m_finish, and names the key whose numbers were
        // not finite.
        if (!std::isfinite(line.par1) || !std::isfinite(line.par2))
            reader.Fail(IDS_STAIR_KEY_MISSING, keys[i]);
        m_finish[i] = line;
    }
}

void CStairDefinition::WriteGeneral(std::string& out) const
{
    for (int i = 0; i < 2; ++i) {
        const STAIR_FINISH_LINE& line = m_finish[i];
        // ReadBinaryFields accepts any stored integer as the method, so a 7 can arrive here. It is
        // written as CONSTANT, which keeps the index within the three entries of kFinishWords.
        const int method = line.method >= 0 && line.method <= 2 ? line.method : STAIR_FINISH_CONSTANT;
        out += i == 0 ? "D1METHOD=" : "D2METHOD=";
        out += kFinishWords[method];
        // FULL is written as the bare word, so the par1 and par2 of such a line do not survive a
        // trip through the text form, though the binary form keeps them.
        if (method != STAIR_FINISH_FULL)
            out += " | " + FormatTemplateNumber(line.par1) + " | " + FormatTemplateNumber(line.par2);
        out += '\n';
    }
}

// Builds the whole template in memory in the layout ReadText expects. The description comes from
// the argument and not from m_description, which stays unchanged. The angle, the offset, the line
// types, colours, textures and profile names are not written by this method; WriteBinary stores
// them.
std::string CStairDefinition::FormatText(const std::string& description) const
{
    // The description is one line of the file.
    std::string oneLine = description;
    // A line break left in would make the rest of the description a line of its own, and one
    // starting with @ could be taken for a record. Each character is replaced singly, so a CR LF
    // pair becomes two blanks.
    for (char& c : oneLine)
        if (c == '\r' || c == '\n')
            c = ' ';
    // These are the two heading lines ReadText tests, and they must stay equal to its literals.
    std::string out = "TREADWRIGHT\n1\n\n";
    out += "@DEFINITION\nDEFINITION=" + oneLine + "\n";
    // m_mirrored is a byte; to_string widens it to an int, so the file gets the digit and not the
    // character with that code.
    out += "@MIRROR\nMIRRORED=" + std::to_string(m_mirrored) + "\n";
    // The banner lines are there for people reading the file. They match no record name in
    // ReadSections.
    out += "\n// ****************************VARIABLES****************************\n\n";
    for (const auto& v : m_variables) {
        v->WriteText(out);
        out += '\n';
    }
    out += "\n// ****************************PRIMARY NODES*************************\n\n";
    for (const auto& n : m_primaryNodes) {
        n->WriteText(out);
        out += '\n';
    }
    out += "\n// ****************************SECONDARY NODES*************************\n\n";
    for (const auto& n : m_secondaryNodes) {
        n->WriteText(out);
        out += '\n';
    }
    out += "\n// ****************************CONTOURS*************************\n\n";
    for (const auto& contour : m_contours) {
        contour->WriteText(out);
        out += '\n';
    }
    out += "\n// ****************************LINE OF TRAVEL DEFINITIONS*************************\n\n";
    for (const auto& lot : m_lots) {
        lot->WriteText(out);
        out += '\n';
    }
    out += "\n// ****************************RAILINGS*************************\n\n";
    for (const auto& railing : m_railings) {
        railing->WriteText(out);
        out += '\n';
    }
    out += "\n// ****************************AREA DEFINITIONS*************************\n\n";
    for (const auto& area : m_areas) {
        area->WriteText(out);
        out += '\n';
    }
    out += "@GENERAL\n";
    WriteGeneral(out);
    return out;
}

// Asks for the description, then saves. A cancelled prompt returns false before the file is
// touched and without a message, while a failed write returns false after one. The prompt starts
// empty, not with m_description.
bool CStairDefinition::WriteText(const std::string& path)
{
    std::string description;
    if (!ModalDriver().InputText(nullptr, IDS_STAIR_DESCRIBE, description, 255))
        return false;
    return WriteText(path, description);
}

bool CStairDefinition::WriteText(const std::string& path, const std::string& description)
{
    // The length passed on has to be that of the converted bytes: a letter such as ş takes two
    // bytes in UTF-8 and one in code page 1254.
    const std::string bytes = Utf8ToCp1254(FormatText(description));
    if (!WriteFileSafely(path, bytes.data(), bytes.size())) {
        MessageBoxFileNotWritten(path);
        return false;
    }
    return true;
}

// ---- binary form ----

namespace {

// The smallest stored size of each record, for counts checked against the bytes left.
constexpr size_t kMinVariableBytes = 1 + 1 + 8;
// Each minimum must not exceed the smallest record the class can write. One too large makes
// ReadCount refuse good files, one too small merely loosens its limit. When a record's layout
// changes, its sum here has to be looked at too.
constexpr size_t kMinPrimaryNodeBytes = 1 + 4 + 1 + 1 + 8 + 8;
constexpr size_t kMinSecondaryNodeBytes = 1 + 4 + 4 + 1 + 1 + 16 + 16;
constexpr size_t kMinContourBytes = 1 + 4 + 4 + 4 + 1 + 1;
constexpr size_t kMinLotBytes = 1 + 4 + 4 + 1 + 1 + 1 + 1 + 4;
constexpr size_t kMinRailingBytes = 1 + 4 + 4 + 1 + 1 + 1 + 1;
constexpr size_t kMinAreaBytes = 200;
// Passed whole as the field size, where the other strings pass their character limit plus one.
constexpr size_t kProfileNameField = 96;

// Reads the count of a list and refuses one that the rest of the file cannot hold, before a loop
// starts on it. With 100 bytes left and 23 bytes to a record, 4 passes and 5 marks the file
// damaged. Dividing the bytes left, rather than multiplying the count, cannot overflow; minBytes
// must not be zero.
bool ReadCount(ZEL_FILE& file, size_t minBytes, int32_t& count)
{
    if (!file.ReadInt(count))
        return false;
    if (count < 0 || size_t(count) > file.BytesLeft() / minBytes) {
        file.SetDamaged();
        return false;
    }
    return true;
}

// Reads the presence byte and, if it is 1, the points after it. With a 0 the argument is left as
// it was, so the caller has to pass an empty optional for absent points to come back absent. A
// byte above 1 marks the file damaged.
bool ReadProfilePoints(ZEL_FILE& file, std::optional<std::vector<POINT2D>>& points)
{
    uint8_t present = 0;
    if (!file.ReadByte(present))
        return false;
    if (present > 1) {
        file.SetDamaged();
        return false;
    }
    if (present == 1) {
        // The points are read into a local vector first, so a failed read does not leave a
        // half-filled outline in the definition.
        std::vector<POINT2D> read;
        if (!file.ReadPoint2DArray(read))
            return false;
        points = std::move(read);
    }
    return true;
}

// The presence byte keeps two cases apart that would otherwise look alike: no points at all, and a
// list of points that is empty.
void WriteProfilePoints(ZEL_FILE& file, const std::optional<std::vector<POINT2D>>& points)
{
    file.WriteByte(points ? 1 : 0);
    if (points)
        file.WritePoint2DArray(*points);
}

} // namespace

// Leaves either a complete, evaluated definition or the state of Init. The evaluation has to wait
// for the last field, since expressions can name variables, and the && keeps it from running on a
// partial read. On failure the second Init clears the records already added.
bool CStairDefinition::ReadBinary(ZEL_FILE& file)
{
    Init();
    // A stored number beyond the model limit (an expression text "1E200", say) is refused
    // here like any damaged record, rather than let the project open onto a stair that cannot
    // be drawn.
    if (ReadBinaryFields(file) && EvaluateAll())
        return true;
    file.SetDamaged();
    Init();
    return false;
}

// The order of the reads is the file format: the lists carry no tags, so a field added or moved
// here must be added or moved in WriteBinary at the same place, or everything after it is misread.
// A false return leaves the records read so far in the lists, for ReadBinary to clear.
bool CStairDefinition::ReadBinaryFields(ZEL_FILE& file)
{
    int32_t count = 0;
    if (!file.ReadByte(m_mirrored) || !ReadCount(file, kMinVariableBytes, count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        // The record is built against this definition and joins the list only when it has been
        // read whole; a null stops the reading. The other lists below follow the same pattern.
        auto variable = CStairVariable::ReadBinary(*this, file);
        if (!variable)
            return false;
        AddVariable(std::move(variable));
    }
    if (!ReadCount(file, kMinPrimaryNodeBytes, count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        auto node = CStairPrimaryNode::ReadBinary(*this, file);
        if (!node)
            return false;
        AddPrimaryNode(std::move(node));
    }
    if (!ReadCount(file, kMinSecondaryNodeBytes, count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        auto node = CStairSecondaryNode::ReadBinary(*this, file);
        if (!node)
            return false;
        AddSecondaryNode(std::move(node));
    }
    if (!ReadCount(file, kMinContourBytes, count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        auto contour = CStairContour::ReadBinary(*this, file);
        if (!contour)
            return false;
        AddContour(std::move(contour));
    }
    if (!ReadCount(file, kMinLotBytes, count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        auto lot = CStairLot::ReadBinary(*this, file);
        if (!lot)
            return false;
        AddLot(std::move(lot));
    }
    if (!ReadCount(file, kMinRailingBytes, count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        auto railing = CStairRailing::ReadBinary(*this, file);
        if (!railing)
            return false;
        AddRailing(std::move(railing));
    }
    if (!ReadCount(file, kMinAreaBytes, count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        auto area = CStairArea::ReadBinary(*this, file);
        if (!area)
            return false;
        // Areas read later from text continue the numbering.
        m_nextAreaIndex = std::max(m_nextAreaIndex, area->GetIndex() + 1);
        // The index had to be taken before this move, which leaves the local pointer null. After
        // areas with the indexes 7 and 3, in either order, m_nextAreaIndex is at least 8.
        AddArea(std::move(area));
    }
    // The description's limit is in characters and the field is one longer, as in WriteBinary.
    // ReadCoordinate is paired there with a plain WriteDouble.
    if (!file.ReadString(m_description, kDescriptionChars + 1) || !file.ReadDouble(m_angle) ||
        !file.ReadCoordinate(m_offsetX) || !file.ReadCoordinate(m_offsetY) ||
        !file.ReadInt(m_constructionMethod) || !file.ReadInt(m_stepNumberLimit) ||
        !file.ReadInt(m_nextRecordId))
        return false;
    // The line types, colours, textures and the values of m_d are stored without a count, so the
    // lengths of these arrays are part of the format. A longer array would read into the fields
    // that follow it in files already saved.
    for (std::string& lineType : m_lineTypes)
        if (!file.ReadString(lineType, kLineTypeChars + 1))
            return false;
    for (int32_t& colour : m_colours)
        if (!file.ReadInt(colour))
            return false;
    for (std::string& texture : m_textures)
        if (!file.ReadString(texture, kTextureChars + 1))
            return false;
    // Only the names are read here. The profile points come from the end of the record, unlike in
    // ReadText, which loads the profiles by name.
    if (!file.ReadString(m_handrailName, kProfileNameField) ||
        !file.ReadString(m_balusterName, kProfileNameField))
        return false;
    for (double& d : m_d)
        if (!file.ReadDouble(d))
            return false;
    for (STAIR_FINISH_LINE& line : m_finish)
        if (!file.ReadInt(line.method) || !file.ReadDouble(line.par1) || !file.ReadDouble(line.par2))
            return false;
    // The && operators run from left to right, so the order of the calls is the order of the
    // bytes, and the first failure stops the rest.
    return file.ReadByte(m_drawSectionLine) && file.ReadCoordinate(m_thickness) &&
           file.ReadDouble(m_lk1) && file.ReadDouble(m_lk2) && file.ReadCoordinate(m_elevation) &&
           file.ReadInt(m_railingSurfaces) && ReadProfilePoints(file, m_handrailPoints) &&
           ReadProfilePoints(file, m_balusterPoints);
}

// Mirrors ReadBinaryFields field by field. Each count goes ahead of its records, because ReadCount
// needs it to check the list against the bytes left.
void CStairDefinition::WriteBinary(ZEL_FILE& file) const
{
    file.WriteByte(m_mirrored);
    file.WriteInt(static_cast<int32_t>(m_variables.size()));
    for (const auto& v : m_variables)
        v->WriteBinary(file);
    file.WriteInt(static_cast<int32_t>(m_primaryNodes.size()));
    for (const auto& n : m_primaryNodes)
        n->WriteBinary(file);
    file.WriteInt(static_cast<int32_t>(m_secondaryNodes.size()));
    for (const auto& n : m_secondaryNodes)
        n->WriteBinary(file);
    file.WriteInt(static_cast<int32_t>(m_contours.size()));
    for (const auto& contour : m_contours)
        contour->WriteBinary(file);
    file.WriteInt(static_cast<int32_t>(m_lots.size()));
    for (const auto& lot : m_lots)
        lot->WriteBinary(file);
    file.WriteInt(static_cast<int32_t>(m_railings.size()));
    for (const auto& railing : m_railings)
        railing->WriteBinary(file);
    file.WriteInt(static_cast<int32_t>(m_areas.size()));
    for (const auto& area : m_areas)
        area->Write(file);
    file.WriteString(m_description, kDescriptionChars + 1);
    file.WriteDouble(m_angle);
    file.WriteDouble(m_offsetX);
    file.WriteDouble(m_offsetY);
    file.WriteInt(m_constructionMethod);
    file.WriteInt(m_stepNumberLimit);
    file.WriteInt(m_nextRecordId);
    for (const std::string& lineType : m_lineTypes)
        file.WriteString(lineType, kLineTypeChars + 1);
    for (const int32_t colour : m_colours)
        file.WriteInt(colour);
    for (const std::string& texture : m_textures)
        file.WriteString(texture, kTextureChars + 1);
    file.WriteString(m_handrailName, kProfileNameField);
    file.WriteString(m_balusterName, kProfileNameField);
    for (const double d : m_d)
        file.WriteDouble(d);
    for (const STAIR_FINISH_LINE& line : m_finish) {
        file.WriteInt(line.method);
        file.WriteDouble(line.par1);
        file.WriteDouble(line.par2);
    }
    file.WriteByte(m_drawSectionLine);
    file.WriteDouble(m_thickness);
    file.WriteDouble(m_lk1);
    file.WriteDouble(m_lk2);
    file.WriteDouble(m_elevation);
    file.WriteInt(m_railingSurfaces);
    WriteProfilePoints(file, m_handrailPoints);
    WriteProfilePoints(file, m_balusterPoints);
}
