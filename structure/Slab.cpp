/*
 * Keeps the data of a slab object, which by m_kind is a room, a slab or a raft, and moves it
 * between model file, text block, settings records and memory. Static registrations hand out the
 * reader, the type hook and the field hooks. A slab from the binary file is built bare and then
 * filled by ReadBase and ReadRecord; one from a text block first gets the name and defaults of its
 * kind and then its keys on top. Reading, writing, copying and the defaults methods list the
 * fields by hand, so a new field must be added to each that should carry it.
 */
#include "structure/Slab.h"

#include "geometry/ClampedInt.h"
#include "geometry/Polygons.h"
#include "geometry/Tolerance.h"
#include "model/DrawWnd.h"
#include "model/GpdFile.h"
#include "model/ObjectClassification.h"
#include "model/ObjectFactory.h"
#include "model/ObjectFields.h"
#include "model/Settings.h"
#include "model/SettingsFields.h"
#include "model/TypeCodes.h"
#include "model/ZelFile.h"
#include "platform/LittleEndian.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The cast is unchecked: the object must be a CSlab. That holds for the hooks below because they
// are registered under the slab's own type code.
const CSlab& Slab(const CDrawObject& object)
{
    return static_cast<const CSlab&>(object);
}

// The side faces of a member as the corner hook gives them: left 0 to 3, right 1 to 4.
bool RibReferenceLine(const CDrawObject& object, int direction, SEGMENT2D* segment)
{
    // Directions count from 0 here and from 1 in GetReferenceLine, hence the added one. A plain
    // slab has no reference line to give, a ribbed one gives only direction 0, and the remaining
    // constructions give both.
    const CSlab& slab = Slab(object);
    if (slab.GetConstruction() == CSlab::PLAIN || direction < 0 || direction > 1)
        return false;
    if (slab.GetConstruction() == CSlab::RIBBED && direction == 1)
        return false;
    const LINE2D& line = slab.GetReferenceLine(direction + 1);
    // Two points of the line: its foot from the origin and one step along it.
    const POINT2D foot{-line.a * line.c, -line.b * line.c};
    // This holds for a line a*x + b*y + c = 0 whose normal (a, b) has length 1. With a = 0, b = 1,
    // c = -2, the line y = 2, the foot is (0, 2) and the second point is (-1, 2).
    segment->start = foot;
    segment->end = {foot.x - line.b, foot.y + line.a};
    return true;
}

// The hooks through which code that knows only CDrawObject asks for slab values. slabSubKind and
// slabConstruction both answer with the construction, so a change to one probably concerns the
// other.
const OBJECT_FIELDS kFields = [] {
    OBJECT_FIELDS fields;
    fields.slabKind = [](const CDrawObject& object) { return Slab(object).GetKind(); };
    fields.slabSubKind = [](const CDrawObject& object) { return Slab(object).GetConstruction(); };
    fields.slabConstruction = [](const CDrawObject& object) {
        return Slab(object).GetConstruction();
    };
    fields.ribReferenceLine = &RibReferenceLine;
    return fields;
}();

CDrawObject* CreateBlock(GPD_FILE& file, CDrawWnd* window)
{
    if (!window)
        return nullptr;
    // The kind is read ahead of the other keys because the constructor chooses name, mode, layer
    // and defaults by it. ReadKeywords then puts the block's own values over those defaults.
    int32_t kind = 0;
    file.GetInt("TYPE", kind);
    auto slab = std::make_unique<CSlab>(window, kind);
    slab->ReadKeywords(file);
    CSlab* result = slab.get();
    // Ownership passes to the window's object list here, so the raw pointer kept in result is what
    // the remaining steps use. The parents are told of their child only once the slab is in that
    // list.
    window->GetObjects().Add(slab.release());
    result->ConnectRestored();
    return result;
}

// Rooms, slabs and rafts share the class and the type code OBJ_SLAB. Only a raft reports another
// type to callers that ask for the effective one.
int32_t EffectiveType(const CDrawObject& object)
{
    return Slab(object).GetKind() == CSlab::KIND_RAFT ? int32_t(OBJ_RAFT_SLAB) : int32_t(OBJ_SLAB);
}

// Runs during static initialisation, so both readers are known before any file is opened. The
// value is that of the SLAB2 registration; the constructor mentions the constant to keep it in
// use.
const bool registered = [] {
    OBJECT_CLASS_REGISTRATION registration;
    registration.typeCode = OBJ_SLAB;
    registration.className = "CSlab";
    registration.readFromFile = &CSlab::CSlabFromFile;
    registration.effectiveType = &EffectiveType;
    registration.fields = &kFields;
    RegisterObjectClass(registration);
    return RegisterGpdCreator("SLAB2", &CreateBlock);
}();

// GPD2 keys of the rib sizes, typical step numbers and their counts, in record order.
constexpr const char* kRibKeys[CSlab::RIB_SIZE_COUNT] = {
    "NERVURD1",   "NERVURD2",   "NERVURW",   "NERVURH",   "CASETTED1A", "CASETTED1B",
    "CASETTED2A", "CASETTED2B", "CASETTEWA", "CASETTEWB", "CASETTEH"};
constexpr const char* kTypicalKeys[CSlab::TYPICAL_COUNT] = {"TYPICALNERVUR1", "TYPICALNERVUR2",
                                                            "TYPICALCASETTEX", "TYPICALCASETTEY"};
// Parallel to kTypicalKeys: the same index i names the step number m_typicals[i] and its count
// m_typicalCounts[i]. Reordering one table alone would pair a step with another step's count.
constexpr const char* kCountKeys[CSlab::TYPICAL_COUNT] = {"NERTYP1C", "NERTYP2C", "CASTYP1C",
                                                          "CASTYP2C"};

// Reads an element count and checks it against the bytes that remain, before the caller resizes a
// list by it. Dividing the remainder instead of multiplying the count avoids overflow. With 100
// bytes left and a unit of 24, a count of 4 passes and 5 marks the file as damaged.
bool ReadCounted(ZEL_FILE& file, int32_t& count, size_t unit)
{
    if (!file.ReadInt(count))
        return false;
    if (count < 0 || size_t(count) > file.BytesLeft() / unit) {
        file.SetDamaged();
        return false;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Calculation axes

LINE2D SLAB_CALC_AXIS::GetLine() const
{
    // The axis stays in its raw file block, and the accessors decode little-endian doubles in
    // place. The line's a, b and c sit at bytes 8, 16 and 24, the leader's four coordinates at 32
    // to 63, and the point count at 64. Bytes that no accessor touches survive a read and write
    // unchanged.
    return {GetDoubleLE(&raw[8]), GetDoubleLE(&raw[16]), GetDoubleLE(&raw[24])};
}

void SLAB_CALC_AXIS::SetLine(const LINE2D& line)
{
    PutDoubleLE(&raw[8], line.a);
    PutDoubleLE(&raw[16], line.b);
    PutDoubleLE(&raw[24], line.c);
}

SEGMENT2D SLAB_CALC_AXIS::GetLeader() const
{
    return {{GetDoubleLE(&raw[32]), GetDoubleLE(&raw[40])},
            {GetDoubleLE(&raw[48]), GetDoubleLE(&raw[56])}};
}

void SLAB_CALC_AXIS::SetLeader(const SEGMENT2D& leader)
{
    PutDoubleLE(&raw[32], leader.start.x);
    PutDoubleLE(&raw[40], leader.start.y);
    PutDoubleLE(&raw[48], leader.end.x);
    PutDoubleLE(&raw[56], leader.end.y);
}

// ---------------------------------------------------------------------------------------------
// Construction and files

CSlab::CSlab(CDrawWnd* window) : CDrawObject(window, 1)
{
    (void)registered;
    // This constructor sets neither name nor defaults. It serves the file reader, which fills the
    // fields from the record, and is the first step of the constructor that takes a kind.
    SetType(OBJ_SLAB);
    m_drawPriority = 2;
}

CSlab::CSlab(CDrawWnd* window, int32_t kind) : CSlab(window)
{
    // Must be set before the steps below, since LoadDefaults chooses the settings record by it. A
    // kind outside the three cases gets no name here, and LoadDefaults leaves its fields at their
    // initial values.
    m_kind = kind;
    char name[32];
    switch (kind) {
    case KIND_ROOM:
        SetName("");
        m_excludedMode = 1;
        break;
    case KIND_SLAB:
        // The counter is read and not advanced here, so making a slab does not by itself use up a
        // number. A counter of 4 gives "D4"; without a window the number is 1.
        std::snprintf(name, sizeof name, "D%d",
                      int(window ? window->GetNamingCounter(COUNTER_SLAB) : 1));
        SetName(name);
        m_excludedMode = 0;
        break;
    case KIND_RAFT:
        std::snprintf(name, sizeof name, "RD%d",
                      int(window ? window->GetNamingCounter(COUNTER_FOUNDATION_SLAB) : 1));
        SetName(name);
        m_excludedMode = 1;
        break;
    default:
        break;
    }
    // The layer follows the kind (a raft slab and a ribbed slab have layers of their own).
    RefreshLayer(GetLayerKind(*this));
    LoadDefaults();
}

CSlab::~CSlab() = default;

std::unique_ptr<CDrawObject> CSlab::CSlabFromFile(ZEL_FILE& file, CDrawWnd* window, int32_t type)
{
    (void)type;
    // Held in a unique_ptr from the start, so a record that fails half way is freed with the
    // partly filled slab and the caller receives null. Linking to the parents is not done here;
    // ConnectRestored does that.
    std::unique_ptr<CSlab> slab(new CSlab(window));
    if (!slab->ReadBase(file) || !slab->ReadRecord(file) ||
        file.GetError() != ZEL_FILE::ERR_NONE)
        return nullptr;
    return slab;
}

// Reads the fields in the exact order and widths in which Write puts them after the base record.
// Nothing in the stream names a field, so adding, dropping or moving one here without the same
// change in Write shifts everything behind it.
bool CSlab::ReadRecord(ZEL_FILE& file)
{
    file.ReadInt(m_kind);
    file.ReadInt(m_construction);
    file.ReadInt(m_side);
    file.ReadDouble(m_area);
    file.ReadString(m_texture, kTextureField);
    // Sizes and the label's place, bounded as the model file's keys are.
    file.ReadCoordinate(m_labelOffset.x);
    file.ReadCoordinate(m_labelOffset.y);
    file.ReadCoordinate(m_nameHeight);
    file.ReadCoordinate(m_areaHeight);
    file.ReadCoordinate(m_textGap);
    file.ReadLogFont(m_nameFont);
    file.ReadLogFont(m_areaFont);
    file.ReadInt(m_nameColour);
    file.ReadInt(m_areaColour);
    file.ReadString(m_coveringName, kCoveringField);
    file.ReadByte(m_subtractPlaster);
    file.ReadCoordinate(m_circleDiameter);
    file.ReadInt(m_circleColour);
    file.ReadInt(m_parameterColour);
    file.ReadInt(m_deadLoad);
    file.ReadInt(m_liveLoad);
    file.ReadInt(m_coveringLoad);
    for (double& value : m_ribSizes)
        file.ReadDouble(value);
    file.ReadInt(m_ribColour);
    file.ReadInt(m_waffleColour);
    for (int32_t& value : m_typicals)
        file.ReadInt(value);
    file.ReadCoordinate(m_elementWidth);
    file.ReadDouble(m_showAxes);
    file.ReadByte(m_drawText);
    for (int32_t& value : m_typicalCounts)
        file.ReadInt(value);
    for (LINE2D& line : m_reference) {
        file.ReadDouble(line.a);
        file.ReadDouble(line.b);
        file.ReadDouble(line.c);
    }
    file.ReadInt(m_referenceMember[0]);
    file.ReadInt(m_referenceMember[1]);
    // The results of the single reads above are ignored, and the error state is tested once for
    // all of them. The test has to come before the counts, which decide how much memory the lists
    // take.
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return false;
    int32_t count = 0;
    if (!ReadCounted(file, count, std::tuple_size_v<SLAB_AUX_RECORD>))
        return false;
    m_aux.resize(size_t(count));
    for (SLAB_AUX_RECORD& record : m_aux)
        file.ReadRaw(record.data(), record.size());
    if (!ReadCounted(file, count, SLAB_CALC_AXIS::kSize))
        return false;
    m_axes.resize(size_t(count));
    for (SLAB_CALC_AXIS& axis : m_axes) {
        if (!file.ReadRaw(axis.raw.data(), axis.raw.size()))
            return false;
        // Each axis carries its own point count inside its raw block, and the points follow
        // directly after that block. One point is three doubles, 24 bytes, so with 240 bytes left
        // at most 10 points are accepted. The remainder is asked for again for each axis because
        // the earlier ones have used some of it.
        const int32_t points = GetInt32LE(&axis.raw[64]);
        if (points < 0 || size_t(points) > file.BytesLeft() / 24) {
            file.SetDamaged();
            return false;
        }
        axis.points.resize(size_t(points));
        for (POINT3D& p : axis.points) {
            file.ReadDouble(p.x);
            file.ReadDouble(p.y);
            file.ReadDouble(p.z);
        }
    }
    // A kind the program does not know would take no settings and no label: refuse it.
    if (m_kind < KIND_ROOM || m_kind > KIND_RAFT) {
        file.SetDamaged();
        return false;
    }
    return file.GetError() == ZEL_FILE::ERR_NONE;
}

// Writes to either target or to both, and a null pointer skips that form. The binary part mirrors
// ReadRecord field by field, with each list preceded by its count.
void CSlab::Write(ZEL_FILE* file, GPD_FILE* text) const
{
    if (file) {
        WriteBase(*file);
        file->WriteInt(m_kind);
        file->WriteInt(m_construction);
        file->WriteInt(m_side);
        file->WriteDouble(m_area);
        file->WriteString(m_texture, kTextureField);
        file->WriteDouble(m_labelOffset.x);
        file->WriteDouble(m_labelOffset.y);
        file->WriteDouble(m_nameHeight);
        file->WriteDouble(m_areaHeight);
        file->WriteDouble(m_textGap);
        file->WriteLogFont(m_nameFont);
        file->WriteLogFont(m_areaFont);
        file->WriteInt(m_nameColour);
        file->WriteInt(m_areaColour);
        file->WriteString(m_coveringName, kCoveringField);
        file->WriteByte(m_subtractPlaster);
        file->WriteDouble(m_circleDiameter);
        file->WriteInt(m_circleColour);
        file->WriteInt(m_parameterColour);
        file->WriteInt(m_deadLoad);
        file->WriteInt(m_liveLoad);
        file->WriteInt(m_coveringLoad);
        for (double value : m_ribSizes)
            file->WriteDouble(value);
        file->WriteInt(m_ribColour);
        file->WriteInt(m_waffleColour);
        for (int32_t value : m_typicals)
            file->WriteInt(value);
        file->WriteDouble(m_elementWidth);
        file->WriteDouble(m_showAxes);
        file->WriteByte(m_drawText);
        for (int32_t value : m_typicalCounts)
            file->WriteInt(value);
        for (const LINE2D& line : m_reference) {
            file->WriteDouble(line.a);
            file->WriteDouble(line.b);
            file->WriteDouble(line.c);
        }
        file->WriteInt(m_referenceMember[0]);
        file->WriteInt(m_referenceMember[1]);
        file->WriteInt(int32_t(m_aux.size()));
        for (const SLAB_AUX_RECORD& record : m_aux)
            file->WriteRaw(record.data(), record.size());
        file->WriteInt(int32_t(m_axes.size()));
        for (const SLAB_CALC_AXIS& axis : m_axes) {
            // The block as read, its count matching the points that follow.
            std::array<uint8_t, SLAB_CALC_AXIS::kSize> raw = axis.raw;
            PutInt32LE(&raw[64], int32_t(axis.points.size()));
            file->WriteRaw(raw.data(), raw.size());
            for (const POINT3D& p : axis.points) {
                file->WriteDouble(p.x);
                file->WriteDouble(p.y);
                file->WriteDouble(p.z);
            }
        }
    }
    // The text form is smaller than the binary one. It leaves out the area, the texture, the
    // fonts, the text, circle, parameter and rib colours, m_showAxes, the auxiliary records and
    // the axes. A slab made by CreateBlock keeps for these what its constructor and LoadDefaults
    // gave it.
    if (text) {
        text->BeginBlock("SLAB2");
        WriteKeywords(*text);
        text->WriteInt("TYPE", m_kind);
        text->WriteInt("CONSTRUCTION", m_construction);
        text->WriteInt("REFSIDE", m_side);
        text->WritePoint("TEXTLOC", m_labelOffset.x, m_labelOffset.y);
        text->WriteDouble("NAMEH", m_nameHeight);
        text->WriteDouble("AREAH", m_areaHeight);
        text->WriteDouble("NAME_AREA_DIST", m_textGap);
        text->WriteString("MATERIAL", m_coveringName);
        text->WriteBool("SUBTRACTPLASTER", m_subtractPlaster);
        text->WriteDouble("CIRCLEDIAMETER", m_circleDiameter);
        text->WriteInt("DEADLOAD", m_deadLoad);
        text->WriteInt("LIVELOAD", m_liveLoad);
        text->WriteInt("EXTRADEADLOAD", m_coveringLoad);
        for (int i = 0; i < RIB_SIZE_COUNT; ++i)
            text->WriteDouble(kRibKeys[i], m_ribSizes[size_t(i)]);
        for (int i = 0; i < TYPICAL_COUNT; ++i)
            text->WriteInt(kTypicalKeys[i], m_typicals[size_t(i)]);
        text->WriteDouble("FINITEW", m_elementWidth);
        text->WriteBool("DRAWTEXT", m_drawText);
        for (int i = 0; i < TYPICAL_COUNT; ++i)
            text->WriteInt(kCountKeys[i], m_typicalCounts[size_t(i)]);
        text->WriteTriple("REFL1", m_reference[0].a, m_reference[0].b, m_reference[0].c);
        text->WriteTriple("REFL2", m_reference[1].a, m_reference[1].b, m_reference[1].c);
        text->WriteInt("REFP1", m_referenceMember[0]);
        text->WriteInt("REFP2", m_referenceMember[1]);
        text->EndBlock("SLAB2");
    }
}

// Keys are looked up by name, so unlike in ReadRecord the order of these calls is not tied to the
// order in the file. The names must match those in Write; the rib and typical keys come from the
// shared tables for that reason.
void CSlab::ReadKeywords(const GPD_FILE& file)
{
    CDrawObject::ReadKeywords(file);
    file.GetInt("TYPE", m_kind);
    file.GetInt("CONSTRUCTION", m_construction);
    file.GetInt("REFSIDE", m_side);
    file.GetPoint("TEXTLOC", m_labelOffset.x, m_labelOffset.y);
    file.GetCoordinate("NAMEH", m_nameHeight);
    file.GetCoordinate("AREAH", m_areaHeight);
    file.GetCoordinate("NAME_AREA_DIST", m_textGap);
    std::string covering;
    file.GetString("MATERIAL", covering);
    // Goes through the setter so that a long name is cut to the width of the field that the binary
    // record and the settings keep.
    SetCoveringName(covering);
    m_subtractPlaster = file.GetBool("SUBTRACTPLASTER");
    file.GetCoordinate("CIRCLEDIAMETER", m_circleDiameter);
    file.GetInt("DEADLOAD", m_deadLoad);
    file.GetInt("LIVELOAD", m_liveLoad);
    file.GetInt("EXTRADEADLOAD", m_coveringLoad);
    for (int i = 0; i < RIB_SIZE_COUNT; ++i)
        file.GetDouble(kRibKeys[i], m_ribSizes[size_t(i)], 0.0);
    for (int i = 0; i < TYPICAL_COUNT; ++i)
        file.GetInt(kTypicalKeys[i], m_typicals[size_t(i)]);
    file.GetCoordinate("FINITEW", m_elementWidth);
    file.GetByte("DRAWTEXT", m_drawText, 1);
    for (int i = 0; i < TYPICAL_COUNT; ++i)
        file.GetInt(kCountKeys[i], m_typicalCounts[size_t(i)]);
    file.GetTriple("REFL1", m_reference[0].a, m_reference[0].b, m_reference[0].c);
    file.GetTriple("REFL2", m_reference[1].a, m_reference[1].b, m_reference[1].c);
    file.GetInt("REFP1", m_referenceMember[0]);
    file.GetInt("REFP2", m_referenceMember[1]);
}

// Copies the fields of this class only; CopyBaseTo handles the base. m_kind is absent because
// Clone passes it to the constructor, and the rib lists m_ribs are not carried over. A field
// forgotten here would keep its default in every clone.
void CSlab::CopyFieldsTo(CSlab& copy) const
{
    copy.m_construction = m_construction;
    copy.m_side = m_side;
    copy.m_area = m_area;
    copy.m_texture = m_texture;
    copy.m_labelOffset = m_labelOffset;
    copy.m_nameHeight = m_nameHeight;
    copy.m_areaHeight = m_areaHeight;
    copy.m_textGap = m_textGap;
    copy.m_nameFont = m_nameFont;
    copy.m_areaFont = m_areaFont;
    copy.m_nameColour = m_nameColour;
    copy.m_areaColour = m_areaColour;
    copy.m_coveringName = m_coveringName;
    copy.m_subtractPlaster = m_subtractPlaster;
    copy.m_circleDiameter = m_circleDiameter;
    copy.m_circleColour = m_circleColour;
    copy.m_parameterColour = m_parameterColour;
    copy.m_deadLoad = m_deadLoad;
    copy.m_liveLoad = m_liveLoad;
    copy.m_coveringLoad = m_coveringLoad;
    copy.m_ribSizes = m_ribSizes;
    copy.m_ribColour = m_ribColour;
    copy.m_waffleColour = m_waffleColour;
    copy.m_typicals = m_typicals;
    copy.m_elementWidth = m_elementWidth;
    copy.m_showAxes = m_showAxes;
    copy.m_drawText = m_drawText;
    copy.m_typicalCounts = m_typicalCounts;
    copy.m_reference[0] = m_reference[0];
    copy.m_reference[1] = m_reference[1];
    copy.m_referenceMember[0] = m_referenceMember[0];
    copy.m_referenceMember[1] = m_referenceMember[1];
    copy.m_aux = m_aux;
    copy.m_axes = m_axes;
}

// The constructor fills the copy with the defaults of its kind, so both copy steps must come after
// it to replace them with this slab's values. The copy is not added to the window's objects; the
// caller owns it.
std::unique_ptr<CDrawObject> CSlab::Clone() const
{
    auto copy = std::make_unique<CSlab>(m_window, m_kind);
    CopyBaseTo(*copy);
    CopyFieldsTo(*copy);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Fields and defaults

void CSlab::SetTextureName(const std::string& name)
{
    // Keeps one byte less than the fixed field used in the file and the settings: a field of 10
    // bytes would hold 9 characters. The cut counts bytes, not letters.
    m_texture = name.substr(0, kTextureField - 1);
}

void CSlab::SetCoveringName(const std::string& name)
{
    m_coveringName = name.substr(0, kCoveringField - 1);
}

void CSlab::SetRoomTextSizes(double nameHeight, double areaHeight, double gap)
{
    m_nameHeight = nameHeight;
    m_areaHeight = areaHeight;
    m_textGap = gap;
}

// Direction 2 selects the second entry and any other value the first, so no argument can index
// outside the pair. The other accessors by direction follow the same rule, which keeps a line, its
// member and its ribs together.
const LINE2D& CSlab::GetReferenceLine(int direction) const
{
    return m_reference[direction == 2 ? 1 : 0];
}

void CSlab::SetReferenceLine(int direction, const LINE2D& line)
{
    m_reference[direction == 2 ? 1 : 0] = line;
}

int32_t CSlab::GetReferenceMember(int direction) const
{
    return m_referenceMember[direction == 2 ? 1 : 0];
}

void CSlab::SetReferenceMember(int direction, int32_t index)
{
    m_referenceMember[direction == 2 ? 1 : 0] = index;
}

const SLAB_RIB_LIST& CSlab::GetRibLines(int direction) const
{
    return m_ribs[direction == 2 ? 1 : 0];
}

// Gives the list itself for changing, where GetRibLines gives read-only access. Neither the binary
// record nor the text block holds these lines.
SLAB_RIB_LIST& CSlab::RibLines(int direction)
{
    return m_ribs[direction == 2 ? 1 : 0];
}

// Fills the slab from the settings: a room from SLAB_DEFAULTS, a slab and a raft both from
// SLAB_DEFAULTS2. Fields without a place in the record keep their value; for a slab these include
// the dead load, which ComputeDeadLoad works out, and the area text.
void CSlab::LoadDefaults()
{
    if (m_kind == KIND_ROOM) {
        const CRawRecord r = TheSettings().Record(SLAB_DEFAULTS);
        namespace F = SlabField;
        m_colour = r.GetInt(F::Colour);
        // The names cross here: the record's Thickness goes into m_elevation and its Level into
        // m_thickness. StoreDefaults and the branch for slabs use the same pairing, and
        // ComputeDeadLoad multiplies by m_elevation, so the pairs must be changed together or not
        // at all.
        m_elevation = r.GetDouble(F::Thickness);
        m_thickness = r.GetDouble(F::Level);
        m_texture = r.GetText(F::Texture, kTextureField);
        m_nameHeight = r.GetDouble(F::NameHeight);
        m_areaHeight = r.GetDouble(F::AreaHeight);
        m_textGap = r.GetDouble(F::Gap);
        m_nameFont = r.GetLogFont(F::NameFont);
        m_areaFont = r.GetLogFont(F::AreaFont);
        m_nameColour = r.GetInt(F::NameColour);
        m_areaColour = r.GetInt(F::AreaColour);
        m_coveringName = r.GetText(F::CoveringName, kCoveringField);
        m_subtractPlaster = r.GetByte(F::SubtractPlaster);
        m_drawText = r.GetByte(F::DrawText);
        return;
    }
    if (m_kind != KIND_SLAB && m_kind != KIND_RAFT)
        return;
    const CRawRecord r = TheSettings().Record(SLAB_DEFAULTS2);
    namespace F = Slab2Field;
    m_colour = r.GetInt(F::Colour);
    m_nameColour = r.GetInt(F::NameColour);
    m_nameFont = r.GetLogFont(F::NameFont);
    m_elevation = r.GetDouble(F::Thickness);
    m_thickness = r.GetDouble(F::Level);
    for (size_t i = 0; i < m_ribSizes.size(); ++i)
        m_ribSizes[i] = r.GetDouble(F::RibSizes + 8 * i);
    m_ribColour = r.GetInt(F::RibColour);
    m_waffleColour = r.GetInt(F::WaffleColour);
    for (size_t i = 0; i < m_typicals.size(); ++i) {
        // Steps and counts are 4-byte numbers in slots of 8 bytes, so entry 2 lies 16 bytes after
        // the first. StoreDefaults and the field registration use the same stride.
        m_typicals[i] = r.GetInt(F::Typicals + 8 * i);
        m_typicalCounts[i] = r.GetInt(F::TypicalCounts + 8 * i);
    }
    m_elementWidth = r.GetDouble(F::ElementWidth);
    // Any byte other than 0 becomes exactly 1.0, so a value does not always return as it was
    // stored: 2.0 is stored as 2 and comes back as 1.0, while 0.5 is cut to 0 and comes back as
    // 0.0.
    m_showAxes = r.GetByte(F::ShowAxes) != 0 ? 1.0 : 0.0;
    m_coveringLoad = r.GetInt(F::CoveringLoad);
    m_liveLoad = r.GetInt(F::LiveLoad);
    m_circleColour = r.GetInt(F::CircleColour);
    m_parameterColour = r.GetInt(F::ParameterColour);
    m_texture = r.GetText(F::Texture, kTextureField);
    m_circleDiameter = r.GetDouble(F::CircleDiameter);
    m_drawText = r.GetByte(F::DrawText);
}

// The reverse of LoadDefaults, with the same choice of record by kind and the same offsets. Slabs
// and rafts write to one record, so storing a raft also changes what the next slab starts with. An
// unknown kind stores nothing.
void CSlab::StoreDefaults()
{
    if (m_kind == KIND_ROOM) {
        CRawRecord r = TheSettings().Record(SLAB_DEFAULTS);
        namespace F = SlabField;
        r.SetInt(F::Colour, m_colour);
        r.SetDouble(F::Thickness, m_elevation);
        r.SetDouble(F::Level, m_thickness);
        r.SetText(F::Texture, kTextureField, m_texture);
        r.SetDouble(F::NameHeight, m_nameHeight);
        r.SetDouble(F::AreaHeight, m_areaHeight);
        r.SetDouble(F::Gap, m_textGap);
        r.SetLogFont(F::NameFont, m_nameFont);
        r.SetLogFont(F::AreaFont, m_areaFont);
        r.SetInt(F::NameColour, m_nameColour);
        r.SetInt(F::AreaColour, m_areaColour);
        r.SetText(F::CoveringName, kCoveringField, m_coveringName);
        r.SetByte(F::SubtractPlaster, m_subtractPlaster);
        r.SetByte(F::DrawText, m_drawText);
        return;
    }
    if (m_kind != KIND_SLAB && m_kind != KIND_RAFT)
        return;
    CRawRecord r = TheSettings().Record(SLAB_DEFAULTS2);
    namespace F = Slab2Field;
    r.SetInt(F::Colour, m_colour);
    r.SetInt(F::NameColour, m_nameColour);
    r.SetLogFont(F::NameFont, m_nameFont);
    r.SetDouble(F::Thickness, m_elevation);
    r.SetDouble(F::Level, m_thickness);
    for (size_t i = 0; i < m_ribSizes.size(); ++i)
        r.SetDouble(F::RibSizes + 8 * i, m_ribSizes[i]);
    r.SetInt(F::RibColour, m_ribColour);
    r.SetInt(F::WaffleColour, m_waffleColour);
    for (size_t i = 0; i < m_typicals.size(); ++i) {
        r.SetInt(F::Typicals + 8 * i, m_typicals[i]);
        r.SetInt(F::TypicalCounts + 8 * i, m_typicalCounts[i]);
    }
    r.SetDouble(F::ElementWidth, m_elementWidth);
    // Kept as a byte: the value is cut to a whole number.
    r.SetByte(F::ShowAxes, uint8_t(int(m_showAxes)));
    r.SetInt(F::CoveringLoad, m_coveringLoad);
    r.SetInt(F::LiveLoad, m_liveLoad);
    r.SetInt(F::CircleColour, m_circleColour);
    r.SetInt(F::ParameterColour, m_parameterColour);
    r.SetText(F::Texture, kTextureField, m_texture);
    r.SetDouble(F::CircleDiameter, m_circleDiameter);
    r.SetByte(F::DrawText, m_drawText);
}

namespace {

// The fields StoreDefaults and LoadDefaults carry, for an edit of several slabs.
const bool slabFieldsRegistered = [] {
    namespace F = SlabField;
    // Each pair is an offset in the record and the number of bytes there; a font takes 60. The
    // list has to agree with what StoreDefaults writes for a room, so a field added there needs an
    // entry here as well.
    RegisterSettingsFields(
        SLAB_DEFAULTS,
        {{F::Colour, 4}, {F::Thickness, 8}, {F::Level, 8}, {F::Texture, CSlab::kTextureField},
         {F::NameHeight, 8}, {F::AreaHeight, 8}, {F::Gap, 8}, {F::NameFont, 60}, {F::AreaFont, 60},
         {F::NameColour, 4}, {F::AreaColour, 4}, {F::CoveringName, CSlab::kCoveringField},
         {F::SubtractPlaster, 1}, {F::DrawText, 1}});
    namespace G = Slab2Field;
    // The record shared by slabs and rafts. The rib sizes lie next to each other and go in as one
    // run of 8 bytes per size. The typical steps cannot be joined in that way, because only 4
    // bytes of each slot belong to a field.
    RegisterSettingsFields(
        SLAB_DEFAULTS2,
        {{G::Colour, 4}, {G::NameColour, 4}, {G::NameFont, 60}, {G::Thickness, 8}, {G::Level, 8},
         {G::RibSizes, 8 * CSlab::RIB_SIZE_COUNT}, {G::RibColour, 4}, {G::WaffleColour, 4},
         {G::ElementWidth, 8}, {G::ShowAxes, 1}, {G::CoveringLoad, 4}, {G::LiveLoad, 4},
         {G::CircleColour, 4}, {G::ParameterColour, 4}, {G::Texture, CSlab::kTextureField},
         {G::CircleDiameter, 8}, {G::DrawText, 1}});
    // The typical steps and their counts, one 4-byte number in each 8-byte slot.
    for (uint16_t i = 0; i < CSlab::TYPICAL_COUNT; ++i)
        RegisterSettingsFields(SLAB_DEFAULTS2, {{uint16_t(G::Typicals + 8 * i), 4},
                                                {uint16_t(G::TypicalCounts + 8 * i), 4}});
    return true;
}();

}  // namespace

// ---------------------------------------------------------------------------------------------
// Values

void CSlab::ComputeArea()
{
    // Net area: the outline less its holes, and for a room with the plaster switch on also less
    // the plaster of its walls. A room of 4 by 5 with a hole of 1 by 1 gives 19; one wall 4 long
    // with plaster 0.02 takes off 4 * 0.02 * 0.95 = 0.076 and leaves 18.924. Without vertices the
    // area is 0.
    m_area = 0.0;
    const int n = GetVertexCount();
    if (n == 0)
        return;
    auto ringArea = [](const CDrawObject& object) {
        std::vector<POINT2D> ring = object.GetVertexPoints();
        if (ring.empty())
            return 0.0;
        // The first point is repeated to close the ring, so four corners are passed as five
        // points. The absolute value makes the result independent of the direction in which the
        // outline was drawn, without which a hole could add area instead of removing it.
        ring.push_back(ring.front());
        return std::fabs(PolygonArea(ring.data(), int(ring.size())));
    };
    m_area = ringArea(*this);
    for (int i = 0; i < GetChildCount(); ++i) {
        const CDrawObject* child = GetChild(i);
        if (child && child->GetType() == OBJ_SLAB_HOLE)
            m_area -= ringArea(*child);
    }
    if (m_kind != KIND_ROOM || !m_subtractPlaster)
        return;
    for (int i = 0; i < GetParentCount(); ++i) {
        const CDrawObject* wall = GetParent(i);
        if (!wall || wall->GetType() != OBJ_WALL || wall->GetVertexCount() < 2)
            continue;
        // The wall is reached through its registered field hooks, so this code does not depend on
        // the wall's class. A parent without the hook, or with a plaster value of practically
        // zero, takes nothing off.
        const OBJECT_FIELDS* fields = GetObjectFields(*wall);
        if (!fields || !fields->getWallParameters)
            continue;
        WALL_PARAMETERS parameters;
        fields->getWallParameters(*wall, &parameters);
        const double plaster = parameters.values[1];
        if (std::fabs(plaster) <= 1e-7)
            continue;
        const double length = std::hypot(wall->X(1) - wall->X(0), wall->Y(1) - wall->Y(0));
        m_area -= length * plaster * 0.95;
    }
}

void CSlab::ComputeDeadLoad()
{
    // Rooms and rafts keep the dead load they have. For a slab with unit weight 2.5, m_elevation
    // 0.2 and covering load 150 the result is 2.5 * 1000 * 0.2 + 150 = 650; a fraction is cut off,
    // not rounded.
    if (m_kind != KIND_SLAB)
        return;
    const double weight = TheSettingsExtra().GetDouble(ExtraField::SlabUnitWeight);
    // A unit weight from a settings file can make the load exceed the field: it stops at its end.
    m_deadLoad = ClampedInt(std::trunc(weight * 1000.0 * m_elevation + double(m_coveringLoad)));
}

// Computed from the vertices at each call, so it follows every change of the outline. Holes play
// no part, and a slab without vertices gives (0, 0).
POINT2D CSlab::GetCentroid() const
{
    const std::vector<POINT2D> points = GetVertexPoints();
    POINT2D c{0.0, 0.0};
    if (!points.empty())
        PolygonCentroid(points.data(), int(points.size()), c.x, c.y);
    return c;
}

// The label is stored as an offset from the centroid and so moves along with the slab. A centroid
// of (3, 2) and an offset of (0.5, -0.25) put it at (3.5, 1.75).
POINT2D CSlab::GetLabelPoint() const
{
    const POINT2D c = GetCentroid();
    return {c.x + m_labelOffset.x, c.y + m_labelOffset.y};
}

// ---------------------------------------------------------------------------------------------
// Links

void CSlab::Disconnect()
{
    // Takes the slab out of the child lists of its parents. ConnectRestored is the counterpart and
    // walks the slab's own parent entries to add it again, so those entries must still be present
    // when it runs. Null entries are skipped in both.
    for (int i = 0; i < GetParentCount(); ++i)
        if (CDrawObject* parent = GetParent(i))
            parent->RemoveChild(*this);
}

void CSlab::ConnectRestored()
{
    for (int i = 0; i < GetParentCount(); ++i)
        if (CDrawObject* parent = GetParent(i))
            parent->AddChild(*this);
}

void CSlab::SelectDependents()
{
    // Selecting a slab takes its children along, such as its holes. Children already selected are
    // passed over, so Select is not called on them a second time.
    for (int i = 0; i < GetChildCount(); ++i) {
        CDrawObject* child = GetChild(i);
        if (child && !child->IsSelected())
            child->Select();
    }
}

// A slab offers no snap points of its own: the three snap methods report no hit and leave the
// point untouched, whatever the arguments.
bool CSlab::SnapMidpoint(POINT2D* /*point*/, bool /*createNode*/)
{
    return false;
}

bool CSlab::SnapEndpoint(POINT2D* /*point*/, bool /*createNode*/)
{
    return false;
}

bool CSlab::SnapNearest(POINT2D* /*point*/, bool /*createNode*/)
{
    return false;
}
