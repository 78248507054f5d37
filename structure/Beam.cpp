/*
 * Models a straight structural member between two joints: a beam, a panel, a tie beam or a slab
 * edge, told apart by type and subtype. Static registration hands creators and callbacks to the
 * object framework, and both file readers end in a CBeam. Geometry flows one way: StripCorners
 * gives the bare rectangle, BuildOutline turns it into numbered edges trimmed at columns,
 * JoinAtNode mitres those against neighbours, and labels, fills and 3D boxes take their corners
 * from GetOutlinePoint. BuildOutline only appends, so the outline must be cleared before each
 * build.
 */
#include "structure/Beam.h"

#include "drafting/PrimitiveObjects.h"
#include "geometry/Intersections.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Polygons.h"
#include "geometry/Tolerance.h"
#include "model/SettingsFields.h"
#include "model/Command.h"
#include "model/DrawWnd.h"
#include "model/GpdFile.h"
#include "model/Node.h"
#include "model/ObjectClassification.h"
#include "model/ObjectFactory.h"
#include "model/ObjectFields.h"
#include "model/OutputDevice.h"
#include "model/Story.h"
#include "model/TextItem.h"
#include "model/ZelFile.h"
#include "platform/Cp1254.h"
#include "platform/ModalDriver.h"
#include "render/FaceModel.h"
#include "render/Renderer.h"
#include "structure/MemberEnds.h"
#include "structure/MemberOutline.h"
#include "utilities/MessageBoxes.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

constexpr int IDS_SLAB_ERASE_QUESTION = 21920;

constexpr int32_t kSolid = 0;
constexpr int32_t kNullPen = 5;

// The tolerance grows with b alone, so the reference value goes second: against 0 it is 1e-7,
// against 25 it is 2.6e-6.
bool Near(double a, double b)
{
    return std::fabs(a - b) <= (std::fabs(b) + 1.0) * 1e-7;
}

double Distance(const POINT2D& a, const POINT2D& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Shared by every member. While it is null, MeasureLabel falls back to MeasureTextWidth.
CBeam::TextMeasurer g_measurer = nullptr;

// Compares storage, not value: 0.0 and -0.0 differ here, and any padding inside T would be
// compared as well.
template <class T>
bool SameBytes(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Bit for bit (a stored -0.0 is not the initial 0.0).
bool SameBits(const CBeam::ANALYSIS_BLOCKS& a, const CBeam::ANALYSIS_BLOCKS& b)
{
    if (!SameBytes(a.values, b.values) || !SameBytes(a.furtherValues, b.furtherValues) ||
        a.extra != b.extra || a.table != b.table)
        return false;
    // Each entry is compared member by member, since a memcmp over a whole entry would also
    // compare any padding between its members.
    for (size_t i = 0; i < END_VALUES_RECORD::kEntries; ++i) {
        const END_VALUES_RECORD::ENTRY& p = a.endValues.entries[i];
        const END_VALUES_RECORD::ENTRY& q = b.endValues.entries[i];
        if (!SameBytes(p.a, q.a) || !SameBytes(p.b, q.b) || !SameBytes(p.c, q.c) ||
            p.value != q.value)
            return false;
    }
    return true;
}

double MeasureLabel(const std::string& text, const LOGFONT& font, double height, double angle)
{
    if (g_measurer)
        return g_measurer(text, font, height, angle);
    return MeasureTextWidth(text.c_str(), -1, font, height, angle);
}

// ---- registration ----

int32_t EffectiveType(const CDrawObject& object)
{
    // A panel is stored with type OBJ_BEAM and differs by subtype only; callers that need to tell
    // the two apart get OBJ_PANEL from here.
    const auto& beam = static_cast<const CBeam&>(object);
    return beam.GetType() == OBJ_BEAM && beam.IsPanel() ? int32_t(OBJ_PANEL) : beam.GetType();
}

int32_t Subtype(const CDrawObject& object)
{
    return static_cast<const CBeam&>(object).GetSubtype();
}

double Height(const CDrawObject& object)
{
    return static_cast<const CBeam&>(object).GetHeight();
}

void GetDelta(const CDrawObject& object, int end, double* dx, double* dy)
{
    static_cast<const CBeam&>(object).GetVertexDelta(end, dx, dy);
}

void SetDelta(CDrawObject& object, int end, double dx, double dy)
{
    static_cast<CBeam&>(object).SetVertexDelta(end, dx, dy);
}

bool IsBeamFamily(const CDrawObject& object)
{
    const int32_t type = object.GetType();
    return type == OBJ_BEAM || type == OBJ_TIE_BEAM || type == OBJ_STRUCT_SLAB_EDGE;
}

void Join(CDrawObject& object, CDrawObject& neighbour, int32_t edge, int32_t neighbourEdge,
          CNode& node, int outline)
{
    // Members have one outline and mitre only against members.
    if (outline != 0 || !IsBeamFamily(neighbour))
        return;
    // Both casts hold because the neighbour has just passed IsBeamFamily and this callback is
    // registered for the same three type codes, whose class is CBeam.
    static_cast<CBeam&>(object).JoinAtNode(static_cast<CBeam&>(neighbour), edge, neighbourEdge,
                                           node);
}

// A plain function with the signature SplitMemberAtJoint takes, so that SplitAtNode can pass the
// orientation step along.
void Orient(CDrawObject& object)
{
    static_cast<CBeam&>(object).OrientMember();
}

// The registrations below keep only the address of this table, so it has to stay at namespace
// scope. The cornerPoint index is the one GetOutlinePoint uses, 0 to 5.
const OBJECT_FIELDS kFields = [] {
    OBJECT_FIELDS fields;
    fields.subtype = &Subtype;
    fields.height = &Height;
    fields.getVertexDelta = &GetDelta;
    fields.setVertexDelta = &SetDelta;
    fields.cornerPoint = [](const CDrawObject& object, int index) {
        POINT2D point{};
        static_cast<const CBeam&>(object).GetOutlinePoint(index, &point);
        return point;
    };
    return fields;
}();

// Builds a member from a text block. The template subtype decides the defaults, the name and the
// draw priority in the constructor; ReadKeywords then sets m_subtype anew from the block. Returns
// null, with nothing added to the window, when there is no window or the block has fewer than two
// vertices.
template <int32_t Type, int32_t Subtype>
CDrawObject* CreateBlock(GPD_FILE& file, CDrawWnd* window)
{
    if (!window)
        return nullptr;
    auto beam = std::make_unique<CBeam>(window, Type, Subtype);
    beam->ReadKeywords(file);
    // Both ends are read through vertex 1: a block without them describes no member.
    if (beam->GetVertexCount() < 2)
        return nullptr;
    // The joint code addresses slots 0 and 1, so a block that leaves fewer is topped up; with one
    // slot present, one is added.
    if (beam->GetNodeCount() < 2)
        beam->AddNodeSlots(2 - beam->GetNodeCount());
    // The raw pointer is taken before release() empties the unique_ptr. From the Add call on the
    // window's object list holds the member, and the joints are connected only once it is in that
    // list.
    CBeam* result = beam.get();
    window->GetObjects().Add(beam.release());
    result->ConnectRestored();
    return result;
}

// Runs during static initialisation, once for each type code and then once for each block keyword.
// The creators are chained with &&, so one that fails to register stops those after it.
const bool registered = [] {
    for (int32_t code : {int32_t(OBJ_BEAM), int32_t(OBJ_TIE_BEAM), int32_t(OBJ_STRUCT_SLAB_EDGE)}) {
        OBJECT_CLASS_REGISTRATION registration;
        registration.typeCode = code;
        registration.className = "CBeam";
        registration.readFromFile = &CBeam::CBeamFromFile;
        registration.effectiveType = &EffectiveType;
        registration.joinAtNode = &Join;
        registration.fields = &kFields;
        RegisterObjectClass(registration);
        // The status bar's size summary.
        SetSizeValuesReader(code, [](const CDrawObject& object, OBJECT_SIZE_VALUES& values) {
            const auto& beam = static_cast<const CBeam&>(object);
            values.thickness = beam.GetThickness();
            values.height = beam.GetHeight();
            values.wallLoad = beam.GetWallLoad();
            return true;
        });
    }
    return RegisterGpdCreator("BEAM", &CreateBlock<OBJ_BEAM, 5>) &&
           RegisterGpdCreator("CONBEAM", &CreateBlock<OBJ_TIE_BEAM, 5>) &&
           RegisterGpdCreator("PANEL", &CreateBlock<OBJ_BEAM, CBeam::SUBTYPE_PANEL>) &&
           RegisterGpdCreator("SSEDGE", &CreateBlock<OBJ_STRUCT_SLAB_EDGE, 44>);
}();

// Formats the window's counter into a name: counter 7 with "BK%d" gives "BK7". Without a window
// the number is 1.
std::string CounterName(const CDrawWnd* window, int counter, const char* pattern)
{
    const int32_t n = window ? window->GetNamingCounter(counter) : 1;
    char name[32];
    std::snprintf(name, sizeof name, pattern, static_cast<int>(n));
    return name;
}

} // namespace

// Replaces the measurer for all members at once; passing null restores MeasureTextWidth. Labels
// already placed keep their positions until PlaceLabels runs again.
void CBeam::SetTextMeasurer(TextMeasurer measurer)
{
    g_measurer = measurer;
}

// ---------------------------------------------------------------------------------------------
// Construction and files

CBeam::CBeam(CDrawWnd* window, int32_t type, int32_t subtype) : CDrawObject(window, 2)
{
    (void)registered;
    // Subtype and type must both be set before LoadDefaults, because GetSettingsRecord chooses the
    // defaults record from them.
    m_subtype = subtype;
    SetType(type);
    if (subtype == SUBTYPE_PANEL)
        RefreshLayer(OBJ_PANEL);
    AddNodeSlots(2);
    LoadDefaults();
    switch (type) {
    case OBJ_BEAM:
        m_excludedMode = 0;
        SetName(CounterName(window, COUNTER_BEAM, "K%d"));
        break;
    case OBJ_TIE_BEAM:
        m_excludedMode = 1;
        SetName(CounterName(window, COUNTER_CONSOLE_BEAM, "BK%d"));
        break;
    case OBJ_STRUCT_SLAB_EDGE:
        // Set after LoadDefaults, which has just filled in a beam's width and offset. With both at
        // zero the strip collapses onto the line between the two vertices.
        m_thickness = 0.0;
        m_delta = 0.0;
        m_excludedMode = 0;
        break;
    default:
        break;
    }
    // Stands after the switch on purpose: a panel has type OBJ_BEAM and has already been given
    // mode 0 and a "K" name there, which are replaced here.
    if (subtype == SUBTYPE_PANEL) {
        m_excludedMode = 2;
        SetName(CounterName(window, COUNTER_PANEL, "P%d"));
        m_drawPriority = 1;
    }
}

CBeam::CBeam(ZEL_FILE& file, CDrawWnd* window, int32_t type) : CDrawObject(window, 2)
{
    // A constructor cannot return a failure, so each early return leaves a partly filled member
    // and the caller has to look at the file's error state, as CBeamFromFile does. The sequence of
    // reads is the file layout and must stay in step with Write.
    SetType(type);
    if (!ReadBase(file))
        return;
    // Both ends are read through vertex 1.
    if (GetVertexCount() < 2) {
        file.SetDamaged();
        return;
    }
    if (GetNodeCount() < 2)
        AddNodeSlots(2 - GetNodeCount());
    file.ReadInt(m_subtype);
    file.ReadCoordinate(m_height);
    m_labels.ReadNameLabel(file);
    file.ReadString(m_sizeText, kLabelField);
    m_labels.ReadSizeLabel(file);
    file.ReadByte(m_nameOnLeft);
    file.ReadByte(m_sizeOnLeft);
    file.ReadByte(m_together);
    file.ReadInt(m_combinedCorner);
    file.ReadString(m_combinedText, kLabelField);
    file.ReadInt(m_pattern);
    file.ReadInt(m_patternForeground);
    file.ReadInt(m_patternBackground);
    file.ReadString(m_texture, kTextureField);
    file.ReadCoordinate(m_elevation);
    // Write puts out these six values and the four end offsets in a single loop of ten doubles.
    // They are read in two loops because the offsets are coordinates and go through
    // ReadCoordinate.
    for (double* value : {&m_wallLoad, &m_bentUpAngle, &m_bentUpShareMin, &m_bentUpShareMax,
                          &m_gammaI, &m_gammaJ})
        file.ReadDouble(*value);
    for (double* value : {&m_deltaX0, &m_deltaY0, &m_deltaX1, &m_deltaY1})
        file.ReadCoordinate(*value);
    int32_t count = 0;
    file.ReadInt(count);
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return;
    // The count comes from the file, so it is held against the bytes that remain before anything
    // is allocated. The test for negative values must come first: cast to size_t, -1 would turn
    // into a huge number.
    if (count < 0 || size_t(count) > file.BytesLeft() / sizeof(POINT_RECORD)) {
        file.SetDamaged();
        return;
    }
    m_pointRecords.resize(size_t(count));
    for (POINT_RECORD& record : m_pointRecords)
        file.ReadRaw(record.data(), record.size());
    // Starts as a copy of the initial blocks, since m_analysis is still null at this point and
    // Analysis() returns the shared ones.
    auto blocks = std::make_unique<ANALYSIS_BLOCKS>(Analysis());
    for (double& value : blocks->values)
        file.ReadDouble(value);
    ReadAnalysisTable(blocks->table, file);
    for (double& value : blocks->furtherValues)
        file.ReadDouble(value);
    blocks->endValues.Read(file);
    ReadBeamSubRecord(blocks->extra, file);
    // Most members carry the initial blocks: they cost no memory then.
    if (!SameBits(*blocks, Analysis()))
        m_analysis = std::move(blocks);
}

CBeam::~CBeam() = default;

// Any error noted while reading, including a damaged count or too few vertices, discards the
// member. Unlike CreateBlock this neither adds the member to the window nor connects it; the
// caller receives an unattached object.
std::unique_ptr<CDrawObject> CBeam::CBeamFromFile(ZEL_FILE& file, CDrawWnd* window, int32_t type)
{
    auto beam = std::make_unique<CBeam>(file, window, type);
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return nullptr;
    return beam;
}

void CBeam::ReadKeywords(const GPD_FILE& file)
{
    CDrawObject::ReadKeywords(file);
    // Drops the subtype the constructor was given, so that the result starts from 0 and depends on
    // the block alone.
    m_subtype = 0;
    file.GetInt("SUBTYPE", m_subtype);
    file.GetCoordinate("HEIGHT", m_height);
    file.GetDouble("WALLLOAD", m_wallLoad, 0.0);
    file.GetDouble("GAMAI", m_gammaI, 0.0);
    file.GetDouble("GAMAJ", m_gammaJ, 0.0);
    file.GetCoordinate("DELTAX0", m_deltaX0);
    file.GetCoordinate("DELTAX1", m_deltaX1);
    file.GetCoordinate("DELTAY0", m_deltaY0);
    file.GetCoordinate("DELTAY1", m_deltaY1);
}

void CBeam::Write(ZEL_FILE* file, GPD_FILE* text) const
{
    // Either target may be null, and both may be given in one call. The binary record carries the
    // whole member, while the text block holds only the dimensions, loads, end factors and
    // offsets; a member read from text keeps the constructor's defaults for labels, pattern and
    // texture.
    if (file) {
        WriteBase(*file);
        file->WriteInt(m_subtype);
        file->WriteDouble(m_height);
        m_labels.WriteNameLabel(*file);
        // The label fields hold 19 characters: longer texts are cut in the file only.
        file->WriteString(m_sizeText, kLabelField);
        m_labels.WriteSizeLabel(*file);
        file->WriteByte(m_nameOnLeft);
        file->WriteByte(m_sizeOnLeft);
        file->WriteByte(m_together);
        file->WriteInt(m_combinedCorner);
        file->WriteString(m_combinedText, kLabelField);
        file->WriteInt(m_pattern);
        file->WriteInt(m_patternForeground);
        file->WriteInt(m_patternBackground);
        file->WriteString(m_texture, kTextureField);
        file->WriteDouble(m_elevation);
        for (double value : {m_wallLoad, m_bentUpAngle, m_bentUpShareMin, m_bentUpShareMax,
                             m_gammaI, m_gammaJ, m_deltaX0, m_deltaY0, m_deltaX1, m_deltaY1})
            file->WriteDouble(value);
        // The count goes ahead of the raw records because the reader sizes its vector from it.
        file->WriteInt(int32_t(m_pointRecords.size()));
        for (const POINT_RECORD& record : m_pointRecords)
            file->WriteRaw(record.data(), record.size());
        // A member without blocks of its own writes the shared initial ones, so the record has the
        // same layout either way and the reader needs no flag.
        const ANALYSIS_BLOCKS& blocks = Analysis();
        for (double value : blocks.values)
            file->WriteDouble(value);
        WriteAnalysisTable(blocks.table, *file);
        for (double value : blocks.furtherValues)
            file->WriteDouble(value);
        blocks.endValues.Write(*file);
        WriteBeamSubRecord(blocks.extra, *file);
    }
    if (text) {
        text->BeginObjectBlock(*this);
        WriteKeywords(*text);
        text->WriteInt("SUBTYPE", m_subtype);
        text->WriteDouble("HEIGHT", m_height);
        text->WriteDouble("WALLLOAD", m_wallLoad);
        text->WriteDouble("GAMAI", m_gammaI);
        text->WriteDouble("GAMAJ", m_gammaJ);
        text->WriteDouble("DELTAX0", m_deltaX0);
        text->WriteDouble("DELTAX1", m_deltaX1);
        text->WriteDouble("DELTAY0", m_deltaY0);
        text->WriteDouble("DELTAY1", m_deltaY1);
        text->EndObjectBlock(*this);
    }
}

std::unique_ptr<CDrawObject> CBeam::Clone() const
{
    // The constructor fills the copy with current defaults and a counter name, which the copying
    // below then overwrites. A field added to the class has to be added here too, or clones would
    // silently show the default instead of the source's value.
    auto copy = std::make_unique<CBeam>(m_window, m_type, m_subtype);
    CopyBaseTo(*copy);
    copy->m_height = m_height;
    copy->m_wallLoad = m_wallLoad;
    copy->m_bentUpAngle = m_bentUpAngle;
    copy->m_bentUpShareMin = m_bentUpShareMin;
    copy->m_bentUpShareMax = m_bentUpShareMax;
    copy->m_gammaI = m_gammaI;
    copy->m_gammaJ = m_gammaJ;
    copy->m_deltaX0 = m_deltaX0;
    copy->m_deltaX1 = m_deltaX1;
    copy->m_deltaY0 = m_deltaY0;
    copy->m_deltaY1 = m_deltaY1;
    copy->m_pointRecords = m_pointRecords;
    // A deep copy, so that editing one member's blocks leaves the other's alone. A source still on
    // the initial blocks leaves the clone on them as well.
    if (m_analysis)
        copy->m_analysis = std::make_unique<ANALYSIS_BLOCKS>(*m_analysis);
    copy->m_pattern = m_pattern;
    copy->m_patternForeground = m_patternForeground;
    copy->m_patternBackground = m_patternBackground;
    copy->m_sizeText = m_sizeText;
    copy->m_combinedText = m_combinedText;
    copy->m_combinedCorner = m_combinedCorner;
    copy->m_labels = m_labels;
    copy->m_texture = m_texture;
    copy->m_nameOnLeft = m_nameOnLeft;
    copy->m_sizeOnLeft = m_sizeOnLeft;
    copy->m_together = m_together;
    copy->m_nameLabel = m_nameLabel;
    copy->m_sizeLabel = m_sizeLabel;
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Fields and defaults

SettingsRecord CBeam::GetSettingsRecord() const
{
    // The subtype is tested first because a panel's type is OBJ_BEAM and would otherwise get the
    // beam record. Slab edges fall through to the beam record too.
    if (m_subtype == SUBTYPE_PANEL)
        return PANEL_DEFAULTS;
    if (m_type == OBJ_TIE_BEAM)
        return TIE_BEAM_DEFAULTS;
    return BEAM_DEFAULTS;
}

const CBeam::ANALYSIS_BLOCKS& CBeam::Analysis() const
{
    // Built once, on first use, and shared by every member that has no blocks of its own; it is
    // handed out const so that nobody changes it for all of them.
    static const ANALYSIS_BLOCKS initial = [] {
        ANALYSIS_BLOCKS blocks;
        blocks.endValues.Init();
        InitBeamSubRecord(blocks.extra);
        InitAnalysisTable(blocks.table);
        return blocks;
    }();
    return m_analysis ? *m_analysis : initial;
}

CBeam::ANALYSIS_BLOCKS& CBeam::EditAnalysis()
{
    // Copy on first write: the member gets its own blocks, starting from the initial values. A
    // reference obtained from Analysis() before this call may still point at the shared blocks and
    // will not show later edits.
    if (!m_analysis)
        m_analysis = std::make_unique<ANALYSIS_BLOCKS>(Analysis());
    return *m_analysis;
}

bool CBeam::IsColumnLike() const
{
    return IsColumnLikePanel(*this);
}

// End 0 is the end at vertex 0; any other number is taken as the end at vertex 1. SetVertexDelta
// follows the same rule.
void CBeam::GetVertexDelta(int end, double* dx, double* dy) const
{
    *dx = end == 0 ? m_deltaX0 : m_deltaX1;
    *dy = end == 0 ? m_deltaY0 : m_deltaY1;
}

void CBeam::SetVertexDelta(int end, double dx, double dy)
{
    (end == 0 ? m_deltaX0 : m_deltaX1) = dx;
    (end == 0 ? m_deltaY0 : m_deltaY1) = dy;
}

void CBeam::SetPatternColours(int32_t foreground, int32_t background)
{
    m_patternForeground = foreground;
    m_patternBackground = background;
}

void CBeam::SetTexture(const std::string& name)
{
    m_texture = Utf8Truncate(name, kMaxTextureChars);
}

void CBeam::SetLabelSwitches(bool nameOnLeft, bool sizeOnLeft, bool together)
{
    // Kept as bytes holding 0 or 1, the form in which both the file and the defaults record store
    // them.
    m_nameOnLeft = nameOnLeft ? 1 : 0;
    m_sizeOnLeft = sizeOnLeft ? 1 : 0;
    m_together = together ? 1 : 0;
}

void CBeam::SetLabelOffsets(double nameX, double nameY, double sizeX, double sizeY)
{
    m_labels.nameOffsetX = nameX;
    m_labels.nameOffsetY = nameY;
    m_labels.sizeOffsetX = sizeX;
    m_labels.sizeOffsetY = sizeY;
}

void CBeam::LoadDefaults()
{
    const CRawRecord r = TheSettings().Record(GetSettingsRecord());
    m_elevation = r.GetDouble(BeamField::Elevation);
    SetTexture(r.GetText(BeamField::Texture, BeamField::TextureSize));
    // Both old values have to be saved before the record overwrites them, because the alignment
    // tests below compare the old offset with the old width.
    const double oldDelta = m_delta;
    const double oldThickness = m_thickness;
    m_thickness = r.GetDouble(BeamField::Width);
    m_delta = r.GetDouble(BeamField::Offset);
    // While an object is being edited, an offset that stood at the axis, the middle or the far
    // side is recomputed for the new width: old width 25 with offset 12.5 counts as centred, so a
    // new width of 30 gives 15. Any other old offset gives way to the record's value.
    if (IsObjectEditing()) {
        // The member keeps its alignment; the last test that matches wins.
        if (std::fabs(oldDelta) <= 1e-7)
            m_delta = 0.0;
        if (Near(oldDelta, oldThickness / 2.0))
            m_delta = m_thickness / 2.0;
        if (Near(oldDelta, oldThickness))
            m_delta = m_thickness;
    }
    m_wallLoad = r.GetDouble(BeamField::WallLoad);
    m_bentUpAngle = r.GetDouble(BeamField::BentUpAngle);
    m_bentUpShareMin = r.GetDouble(BeamField::BentUpShareMin);
    m_bentUpShareMax = r.GetDouble(BeamField::BentUpShareMax);
    SetFlags2(OBJF2_CIFT_PILYE, r.GetByte(BeamField::DoubleBentUpBars) != 0);
    SetFlags2(OBJF2_CIFT_ETRIYE, r.GetByte(BeamField::DoubleStirrups) != 0);
    SetFlags2(OBJF2_DUMMY, r.GetByte(BeamField::Constructive) != 0);
    m_gammaI = r.GetDouble(BeamField::EndFactorI);
    m_gammaJ = r.GetDouble(BeamField::EndFactorJ);
    // Takes the offset as it stands in the record, not the realigned m_delta; ApplyDrawnOffset
    // starts from this value.
    m_drawnOffset = r.GetDouble(BeamField::Offset);
    m_colour = r.GetInt(BeamField::Colour);
    m_height = r.GetDouble(BeamField::Height);
    m_labels.Load(r, kBeamLabelFields);
    m_nameOnLeft = r.GetByte(BeamField::NameOnLeft);
    m_sizeOnLeft = r.GetByte(BeamField::SizeOnLeft);
    m_together = r.GetByte(BeamField::NameAndSizeTogether);
    m_combinedCorner = r.GetInt(BeamField::CombinedCorner);
    m_pattern = r.GetInt(BeamField::Pattern);
    m_patternForeground = r.GetInt(BeamField::PatternForeground);
    m_patternBackground = r.GetInt(BeamField::PatternBackground);
}

void CBeam::StoreDefaults()
{
    // The counterpart of LoadDefaults: both must cover the same fields, and the list in
    // RegisterMemberFields has to match them.
    CRawRecord r = TheSettings().Record(GetSettingsRecord());
    r.SetDouble(BeamField::WallLoad, m_wallLoad);
    r.SetDouble(BeamField::BentUpAngle, m_bentUpAngle);
    r.SetDouble(BeamField::BentUpShareMin, m_bentUpShareMin);
    r.SetDouble(BeamField::BentUpShareMax, m_bentUpShareMax);
    r.SetByte(BeamField::DoubleBentUpBars, HasFlags2(OBJF2_CIFT_PILYE) ? 1 : 0);
    r.SetByte(BeamField::DoubleStirrups, HasFlags2(OBJF2_CIFT_ETRIYE) ? 1 : 0);
    r.SetByte(BeamField::Constructive, HasFlags2(OBJF2_DUMMY) ? 1 : 0);
    r.SetDouble(BeamField::EndFactorI, m_gammaI);
    r.SetDouble(BeamField::EndFactorJ, m_gammaJ);
    r.SetDouble(BeamField::Elevation, m_elevation);
    r.SetDouble(BeamField::Width, m_thickness);
    // The member's actual offset goes into the record. If LoadDefaults runs on the record
    // afterwards, this value also becomes m_drawnOffset.
    r.SetDouble(BeamField::Offset, m_delta);
    r.SetDouble(BeamField::Height, m_height);
    r.SetInt(BeamField::Colour, m_colour);
    r.SetText(BeamField::Texture, BeamField::TextureSize, m_texture);
    m_labels.Store(r, kBeamLabelFields);
    r.SetByte(BeamField::NameOnLeft, m_nameOnLeft);
    r.SetByte(BeamField::SizeOnLeft, m_sizeOnLeft);
    r.SetByte(BeamField::NameAndSizeTogether, m_together);
    r.SetInt(BeamField::CombinedCorner, m_combinedCorner);
    r.SetInt(BeamField::Pattern, m_pattern);
    r.SetInt(BeamField::PatternForeground, m_patternForeground);
    r.SetInt(BeamField::PatternBackground, m_patternBackground);
}

namespace {

// The fields StoreDefaults and LoadDefaults carry, for an edit of several members; the three
// member records share them.
bool RegisterMemberFields(SettingsRecord record)
{
    namespace F = BeamField;
    // Each pair is a field offset and its size in bytes: 8 for values read with GetDouble, 4 for
    // GetInt, 1 for GetByte. A field added to StoreDefaults and LoadDefaults but not listed here
    // would be left out when several members are edited together.
    return RegisterSettingsFields(
        record,
        {{F::Width, 8}, {F::Elevation, 8}, {F::Offset, 8}, {F::Height, 8}, {F::Colour, 4},
         {F::NameFont, 60}, {F::NameHeight, 8}, {F::NameColour, 4}, {F::SizeFont, 60},
         {F::SizeHeight, 8}, {F::SizeColour, 4}, {F::NameOffsetX, 8}, {F::NameOffsetY, 8},
         {F::SizeOffsetX, 8}, {F::SizeOffsetY, 8}, {F::NameOnLeft, 1}, {F::SizeOnLeft, 1},
         {F::NameAndSizeTogether, 1}, {F::CombinedCorner, 4}, {F::Pattern, 4},
         {F::PatternForeground, 4}, {F::PatternBackground, 4}, {F::WallLoad, 8},
         {F::Texture, F::TextureSize}, {F::BentUpAngle, 8}, {F::BentUpShareMin, 8},
         {F::BentUpShareMax, 8}, {F::DoubleBentUpBars, 1}, {F::DoubleStirrups, 1},
         {F::EndFactorI, 8}, {F::EndFactorJ, 8}, {F::Constructive, 1}});
}

const bool memberFieldsRegistered = RegisterMemberFields(BEAM_DEFAULTS) &&
                                    RegisterMemberFields(PANEL_DEFAULTS) &&
                                    RegisterMemberFields(TIE_BEAM_DEFAULTS);

}  // namespace

// ---------------------------------------------------------------------------------------------
// Joints

void CBeam::AttachEndToNode(int end)
{
    // This and the following joint methods pass the work to free functions that take the member as
    // an argument, so a change of behaviour belongs there and not in these wrappers.
    AttachMemberEndToNode(*this, end);
}

CDrawObject* CBeam::AddToDrawing(CDrawWnd* window, bool flag)
{
    return AddMemberToDrawing(*this, window, flag);
}

void CBeam::FollowNodes()
{
    FollowMemberNodes(*this);
}

void CBeam::Disconnect()
{
    DetachMemberEnds(*this);
}

void CBeam::ConnectRestored()
{
    ConnectMemberEnds(*this);
}

void CBeam::ConnectToNodes()
{
    ConnectRestored();
}

void CBeam::Reconnect()
{
    // The ends are given up before they are connected again, so the member does not hold its
    // former joints while new ones are found.
    DetachMemberEnds(*this);
    ConnectRestored();
}

bool CBeam::SnapMidpoint(POINT2D* point, bool createNode)
{
    return SnapMemberMidpoint(*this, point, createNode);
}

bool CBeam::SnapEndpoint(POINT2D* /*point*/, bool /*createNode*/)
{
    // A beam answers no endpoint snap of its own: both arguments are ignored and no joint is
    // created.
    return false;
}

bool CBeam::SnapNearest(POINT2D* point, bool createNode)
{
    return SnapMemberNearest(*this, point, createNode);
}

void CBeam::SelectDependents()
{
    AskAboutLinkedSlabs(*this, IDS_SLAB_ERASE_QUESTION);
}

CDrawObject* CBeam::SplitAtNode(CNode* node, bool recordUndo)
{
    // Orient is handed over as a callback so that the split routine can put a piece's ends in
    // order without knowing CBeam.
    return SplitMemberAtJoint(*this, node, recordUndo, &Orient);
}

bool CBeam::GetSegment(SEGMENT2D* segment) const
{
    return GetMemberSegment(*this, segment);
}

bool CBeam::GetLine(LINE2D* line) const
{
    return GetMemberLine(*this, line);
}

// ---------------------------------------------------------------------------------------------
// Outline

void CBeam::OrientMember()
{
    OrientMemberEnds(*this);
}

void CBeam::ApplyDrawnOffset()
{
    // The drawn offset is mirrored across the width when the line points leftward, because left
    // and right of the line swap with its direction: width 30 and drawn offset 10 give 10 for a
    // rightward line and 20 for a leftward one.
    const double a = LineAngle(X(0), Y(0), X(1), Y(1));
    m_delta = PointsLeftward(a) ? m_thickness - m_drawnOffset : m_drawnOffset;
}

void CBeam::StripCorners(POINT2D corners[4]) const
{
    // Corners 0 and 1 are the left and right side at vertex 0; corners 2 and 3 are the right and
    // left side at vertex 1. They are the untrimmed rectangle and know nothing of columns or
    // neighbours.
    MakeStripCornerPoints(corners, X(0), Y(0), X(1), Y(1), m_thickness, m_delta);
}

void CBeam::BuildOutline()
{
    // Edges are numbered like the corners they start from: 0 closes the end at vertex 0, 1 is the
    // right side, 2 closes the end at vertex 1 and 3 is the left side. Both sides are stored
    // running from vertex 0 to vertex 1, which trimming and joining rely on.
    POINT2D c[4];
    StripCorners(c);
    const CNode* node0 = GetNode(0);
    const CNode* node1 = GetNode(1);
    const bool column0 = node0 && node0->GetColumnCount() > 0;
    const bool column1 = node1 && node1->GetColumnCount() > 0;
    // A side that a ribbed or waffle slab hangs on is hidden by the slab's ribs.
    auto sideDrawn = [this](int side) -> uint8_t {
        // Without children there can be no slab to look for, so the search is skipped. A side with
        // no slab found counts as construction 0 and is drawn.
        if (GetChildCount() == 0)
            return 1;
        const CDrawObject* slab = FindNearestCrossingLink(*this, side);
        const int32_t construction = slab ? GetSlabConstruction(*slab) : 0;
        return construction == 1 || construction == 2 ? 0 : 1;
    };
    const uint8_t leftDrawn = sideDrawn(0);
    const uint8_t rightDrawn = sideDrawn(1);
    // An end at a joint with a column gets no closing line here; TrimEndAtColumn adds one if it
    // turns out to be needed.
    if (!column0)
        m_outline.push_back({{c[1], c[0]}, 0, 1});
    // Both sides are added even when hidden, with the flag 0, because trims and joins look them up
    // by edge number; Draw is what skips them.
    m_outline.push_back({{c[1], c[2]}, 1, rightDrawn});
    if (!column1)
        m_outline.push_back({{c[2], c[3]}, 2, 1});
    m_outline.push_back({{c[0], c[3]}, 3, leftDrawn});
    m_leftSide = {c[0], c[3]};
    m_rightSide = {c[1], c[2]};
    // The lines come from the untrimmed sides, so trimming the first end has no influence on where
    // the second one is cut.
    LINE2D left;
    LINE2D right;
    SegmentLine(m_leftSide, left);
    SegmentLine(m_rightSide, right);
    // Faces are only worked out against a single column. With two or more at the joint, the end
    // stays open and the sides keep their full length in this step.
    if (node0 && node0->GetColumnCount() == 1)
        if (const CDrawObject* column = node0->GetFirstColumn())
            TrimEndAtColumn(*column, m_outline, right, left, 0);
    if (node1 && node1->GetColumnCount() == 1)
        if (const CDrawObject* column = node1->GetFirstColumn())
            TrimEndAtColumn(*column, m_outline, right, left, 2);
}

void CBeam::TrimEndAtColumn(const CDrawObject& column, OUTLINE_LIST& outline,
                            const LINE2D& right, const LINE2D& left, int end)
{
    auto find = [&outline](int32_t edge) -> int {
        for (size_t i = 0; i < outline.size(); ++i)
            if (outline[i].edge == edge)
                return int(i);
        return -1;
    };
    // Cuts both sides back to the column's faces at one end. The parameter end is the number of
    // the edge that closes that end, 0 or 2. Nothing in the outline changes until all the checks
    // have passed, apart from the closing line leaveAsBuilt adds.
    const int leftIndex = find(3);
    const int rightIndex = find(1);
    if (leftIndex < 0 || rightIndex < 0)
        return;
    const bool atStart = end == 0;
    // Since both sides run from vertex 0 to vertex 1, the near end is the start at vertex 0 and
    // the end at vertex 1. This one returns a reference, because the trimmed point is written back
    // through it.
    auto nearOf = [atStart](SEGMENT2D& s) -> POINT2D& { return atStart ? s.start : s.end; };
    auto farOf = [atStart](const SEGMENT2D& s) { return atStart ? s.end : s.start; };

    const std::vector<SEGMENT2D> faces = column.GetClosedEdges();
    // A side's near end may only move towards its far end and stop short of it. A column that
    // reaches over the far end of either side, or whose faces would take a near end onto or
    // past its far end, is not a face this end meets: the sides are left as built, closed
    // across the end, and the cut at the column takes away what lies in it. A side turned
    // inside out would have its ends swapped for the joins at the member's two joints, so the
    // outline would depend on which joint is joined first.
    const std::vector<POINT2D> section = column.GetVertexPoints();
    auto covered = [&section](const POINT2D& p) {
        const int n = int(section.size());
        // A point on the column's edge counts as covered. A section of fewer than three points has
        // no area and covers nothing.
        return n >= 3 && (IsPointInPolygon(p, section.data(), n) || IsPointOnPolygonEdge(p, section.data(), n));
    };
    auto shortOfFar = [&nearOf, &farOf](SEGMENT2D side, const POINT2D& p) {
        const POINT2D n = nearOf(side);
        const POINT2D f = farOf(side);
        const double dx = f.x - n.x, dy = f.y - n.y;
        // Compares the projection of p on the side with the side's full length, both scaled by
        // that length: on a side of 500, a point 30 along gives 15000 against 250000 and passes,
        // while one at 500 gives equality and fails.
        return (p.x - n.x) * dx + (p.y - n.y) * dy < dx * dx + dy * dy;
    };
    auto leaveAsBuilt = [&]() {
        outline.push_back({{nearOf(outline[size_t(rightIndex)].segment), nearOf(outline[size_t(leftIndex)].segment)},
                           int32_t(end), 1});
    };
    if (covered(farOf(outline[size_t(leftIndex)].segment)) || covered(farOf(outline[size_t(rightIndex)].segment))) {
        leaveAsBuilt();
        return;
    }
    // The side ends at the face nearest to its far end; of faces as near, the one most
    // nearly square to the side.
    auto trimSide = [&faces](const LINE2D& line, const SEGMENT2D& side, const POINT2D& far,
                             POINT2D* nearPoint, int* face) {
        // Starting from kHuge lets the first face that is hit win, and an untouched nearPoint
        // together with false tells the caller that no face was met.
        double best = kHuge;
        double bestCos = kHuge;
        bool met = false;
        for (size_t i = 0; i < faces.size(); ++i) {
            POINT2D hit;
            // The side is extended as an unbounded line while the face keeps its length, so a
            // column lying just beyond the side's own end is still found.
            if (!IntersectLineSegment(line, faces[i], hit))
                continue;
            // Measuring from the far end picks the face the member runs into: for a column from 0
            // to 30 and a far end at 500, the distances are 500 and 470, so the face at 30 is
            // chosen.
            const double d = Distance(hit, far);
            const double tol = (std::fabs(best) + 1.0) * 1e-7;
            // 0 for a face square to the side and 1 for one parallel to it. It settles the case
            // where the side passes through a corner of the column and two faces give the same
            // point.
            const double k = std::fabs(SegmentAngleCos(side, faces[i]));
            const bool winsTie = std::fabs(d - best) <= tol && k < bestCos;
            if (d < best - tol || winsTie) {
                best = d;
                bestCos = k;
                *nearPoint = hit;
                *face = int(i);
                met = true;
            }
        }
        return met;
    };
    // These references point into the outline, so nothing may be appended to it while they are
    // still in use; growth could move the pieces.
    SEGMENT2D& leftSide = outline[size_t(leftIndex)].segment;
    SEGMENT2D& rightSide = outline[size_t(rightIndex)].segment;
    POINT2D leftNear = nearOf(leftSide);
    POINT2D rightNear = nearOf(rightSide);
    int leftFace = -1;
    int rightFace = -1;
    const bool leftMet = trimSide(left, leftSide, farOf(leftSide), &leftNear, &leftFace);
    const bool rightMet = trimSide(right, rightSide, farOf(rightSide), &rightNear, &rightFace);
    auto faceLine = [&faces](int i) {
        LINE2D line;
        SegmentLine(faces[size_t(i)], line);
        return line;
    };
    OUTLINE_SEGMENT closing{{rightNear, leftNear}, int32_t(end), 1};
    // When both sides meet the column, its own faces close the end and no line is added. When
    // neither does, the end is closed straight across as built. When just one does, the face it
    // met is extended to the other side's line and the closing line runs along that face.
    bool append = false;
    if (!leftMet && !rightMet) {
        append = true;
    } else if (leftMet && !rightMet) {
        POINT2D x;
        // If the face is parallel to the other side there is no crossing; that side then keeps its
        // near end and no closing line is added.
        if (IntersectLines(faceLine(leftFace), right, x)) {
            rightNear = x;
            closing.segment = {x, leftNear};
            append = true;
        }
    } else if (rightMet && !leftMet) {
        POINT2D x;
        if (IntersectLines(faceLine(rightFace), left, x)) {
            leftNear = x;
            closing.segment = {rightNear, x};
            append = true;
        }
    }
    // Both new ends are checked before either is written, because shortOfFar measures on the side
    // as built and a half-trimmed pair must not remain.
    if (!shortOfFar(leftSide, leftNear) || !shortOfFar(rightSide, rightNear)) {
        leaveAsBuilt();
        return;
    }
    nearOf(leftSide) = leftNear;
    nearOf(rightSide) = rightNear;
    if (append)
        outline.push_back(closing);
}

void CBeam::GetEdgeLine(int edge, LINE2D* line) const
{
    // Worked out from the untrimmed strip, so the mitre at one joint does not depend on what has
    // already been cut. The mask keeps the index within 0 to 3, and edge 3 wraps round from corner
    // 3 to corner 0.
    POINT2D c[4];
    StripCorners(c);
    const int k = edge & 3;
    line->FromPoints(c[k], c[(k + 1) % 4]);
    line->Normalize();
}

void CBeam::GetLeftSideLine(LINE2D* line) const
{
    // Unlike GetEdgeLine this uses the stored side, which joins and AddRenderMesh update.
    SegmentLine(m_leftSide, *line);
}

void CBeam::GetRightSideLine(LINE2D* line) const
{
    SegmentLine(m_rightSide, *line);
}

void CBeam::JoinAtNode(CBeam& other, int32_t edge, int32_t otherEdge, const CNode& node)
{
    // Beams and panels share a type but differ in subtype, so they do not mitre against each
    // other. Members of different types, such as a beam and a tie beam, do, whatever their
    // subtypes.
    if (m_type == other.m_type && m_subtype != other.m_subtype)
        return;
    LINE2D mine;
    LINE2D theirs;
    GetEdgeLine(edge, &mine);
    other.GetEdgeLine(otherEdge, &theirs);
    POINT2D x;
    if (IntersectLines(mine, theirs, x)) {
        const POINT2D joint{node.GetX(), node.GetY()};
        // Both sides run from the end at vertex 0 to the end at vertex 1.
        const SIDE_TRIM trim = TrimMemberSide(*this, m_outline, edge, joint, x, false);
        // Returning here also keeps the closing line of this end, which is removed only further
        // down.
        if (trim == SIDE_TRIM::None || trim == SIDE_TRIM::Freed)
            return;
        // The stored side has to follow the trimmed piece, since GetOutlinePoint starts from it
        // for labels, fills and 3D.
        SEGMENT2D& side = edge == 3 ? m_leftSide : m_rightSide;
        if (edge == 3 || edge == 1)
            (trim == SIDE_TRIM::End ? side.end : side.start) = x;
    }
    // Also reached when the two side lines have no crossing. The closing line at this joint goes,
    // because the members now run into one another: edge 2 if the joint is the one in slot 1,
    // otherwise edge 0.
    if (&other != this) {
        const int32_t endEdge = GetNodeCount() > 1 && GetNodeId(1) == node.GetId() ? 2 : 0;
        m_outline.EraseIf([endEdge](const OUTLINE_SEGMENT& piece) {
            return piece.edge == endEdge;
        });
    }
}

void CBeam::GetOutlinePoint(int index, POINT2D* point) const
{
    // Going round the member: 0 and 3 are the left side's start and end, 1 and 4 the right side's,
    // while 2 and 5 are the vertices at either end. The vertices and unknown numbers return at
    // once; the four corners go on to FindMemberCorner with the stored side's end already in
    // place.
    switch (index) {
    case 2: *point = {X(0), Y(0)}; return;
    case 5: *point = {X(1), Y(1)}; return;
    case 0: *point = m_leftSide.start; break;
    case 1: *point = m_rightSide.start; break;
    case 3: *point = m_leftSide.end; break;
    case 4: *point = m_rightSide.end; break;
    default: *point = {X(0), Y(0)}; return;
    }
    FindMemberCorner(*this, m_outline, index, point);
}

void CBeam::Regenerate()
{
    // Orientation comes first because it may swap the ends, and every corner and edge number
    // follows from the vertex order. No joins are made here; Rejoin does that.
    OrientMember();
    m_outline.clear();
    BuildOutline();
}

void CBeam::Rejoin()
{
    // The outline is built afresh: appending to the old one would repeat every edge.
    m_outline.clear();
    BuildOutline();
    // Three separate passes over both joints: the member is attached at both ends before any joint
    // is recomputed, and trimming at columns comes last because it works on the joined outlines.
    // An end without a joint is skipped.
    CNode* nodes[2] = {GetNode(0), GetNode(1)};
    for (CNode* node : nodes)
        if (node)
            node->Attach(*this);
    for (CNode* node : nodes)
        if (node)
            node->RecomputeJoints();
    for (CNode* node : nodes)
        if (node)
            node->TrimOutlinesAtColumns();
}

// ---------------------------------------------------------------------------------------------
// Labels

double CBeam::MakeLabelTexts()
{
    // The second figure of the size text is the height for beams but the plan length for panels.
    // The width returned is that of the text which may have to end at a corner: the combined one,
    // or the size alone.
    const double second = IsPanel() ? std::hypot(X(1) - X(0), Y(1) - Y(0)) : m_height;
    m_sizeText = MemberSizeText(m_thickness, second);
    m_combinedText = m_name + " " + m_sizeText;
    if (m_together)
        return MeasureLabel(m_combinedText, m_labels.nameFont, m_labels.nameHeight, m_planAngle);
    return MeasureLabel(m_sizeText, m_labels.sizeFont, m_labels.sizeHeight, m_planAngle);
}

void CBeam::PlaceLabels()
{
    // The texts must be made first, as the position at the far end depends on the width returned.
    const double w = MakeLabelTexts();
    POINT2D corners[5];
    for (int i : {0, 1, 3, 4})
        GetOutlinePoint(i, &corners[i]);
    // The offsets are given along and across the member; the point is turned by the plan angle and
    // then moved to the corner, so labels follow a sloping member.
    auto place = [this](double x, double y, const POINT2D& at) {
        POINT2D p{x, y};
        RotateMovePoint(p, at.x, at.y, m_planAngle);
        return p;
    };
    const POINT2D nameAt{m_labels.nameOffsetX, m_labels.nameOffsetY};
    // A text starts at its insertion point, so one that should end near the far corner is moved
    // back by its own width: width 60 and offset 5 put it at -65, ending 5 short of the corner.
    const POINT2D sizeAt{-(w + m_labels.sizeOffsetX), m_labels.sizeOffsetY};
    // The combined text uses m_nameLabel alone, and m_sizeLabel keeps its old value. A corner
    // number outside the four cases leaves the label where it was.
    if (m_together) {
        switch (m_combinedCorner) {
        case CORNER_START_LEFT:
            m_nameLabel = place(nameAt.x, nameAt.y, corners[0]);
            break;
        case CORNER_START_RIGHT:
            m_nameLabel = place(nameAt.x, nameAt.y, corners[1]);
            break;
        case CORNER_END_LEFT:
            m_nameLabel = place(sizeAt.x, sizeAt.y, corners[3]);
            break;
        case CORNER_END_RIGHT:
            m_nameLabel = place(sizeAt.x, sizeAt.y, corners[4]);
            break;
        default:
            break;
        }
        return;
    }
    m_nameLabel = place(nameAt.x, nameAt.y, m_nameOnLeft ? corners[0] : corners[1]);
    m_sizeLabel = place(sizeAt.x, sizeAt.y, m_sizeOnLeft ? corners[3] : corners[4]);
}

void CBeam::FinishGeometry()
{
    PlaceLabels();
}

bool CBeam::ShowsLabels(bool names) const
{
    if (!m_window)
        return false;
    const STRUCTURE_DISPLAY& display = m_window->GetStructureDisplay();
    if (m_type == OBJ_TIE_BEAM)
        return (names ? display.tieBeamNames : display.tieBeamSizes) != 0;
    // A panel, being of type 5, needs the beam switch and its own.
    if (m_type != OBJ_BEAM || !(names ? display.beamNames : display.beamSizes))
        return false;
    return !IsPanel() || (names ? display.panelNames : display.panelSizes) != 0;
}

void CBeam::DrawLabel(const POINT2D& at, const std::string& text, const LOGFONT& font,
                      int32_t colour, double height)
{
    DrawMemberLabel(*this, at, text, font, colour, height);
}

void CBeam::DrawNameText()
{
    if (m_type == OBJ_STRUCT_SLAB_EDGE || !ShowsLabels(true))
        return;
    DrawLabel(m_nameLabel, m_name, m_labels.nameFont, m_labels.nameColour, m_labels.nameHeight);
}

void CBeam::DrawSizeText()
{
    if (m_type == OBJ_STRUCT_SLAB_EDGE || !ShowsLabels(false))
        return;
    DrawLabel(m_sizeLabel, m_sizeText, m_labels.sizeFont, m_labels.sizeColour, m_labels.sizeHeight);
}

void CBeam::DrawCombinedText()
{
    // Governed by the name switch alone: turning the sizes off does not remove the size from a
    // combined label.
    if (m_type == OBJ_STRUCT_SLAB_EDGE || !ShowsLabels(true))
        return;
    DrawLabel(m_nameLabel, m_combinedText, m_labels.nameFont, m_labels.nameColour, m_labels.nameHeight);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CBeam::DrawPattern()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || m_type == OBJ_STRUCT_SLAB_EDGE)
        return;
    const STRUCTURE_DISPLAY& display = m_window->GetStructureDisplay();
    // The beam switch applies to panels too, as their type is OBJ_BEAM, so a panel is filled only
    // with both switches on. Tie beams have no switch here.
    if ((m_type == OBJ_BEAM && !display.beamFill) || (IsPanel() && !display.panelFill))
        return;
    if (std::fabs(m_thickness) <= 1e-7 || device->GetKind() == DEVICE_FLATTEN_2D)
        return;
    const int32_t background = m_window->GetBackgroundColour();
    int32_t foreground = m_patternForeground;
    int32_t back = m_patternBackground;
    if (m_pattern == kNoPattern) {
        if (!IsPanel())
            return;
        // A panel without a pattern is painted over in the background colour.
        foreground = back = background;
    }
    device->SetBackColour(back);
    device->SetTextColour(foreground);
    // The null pen keeps the fill from drawing its own border; Draw adds the outline afterwards.
    device->SetPen(background, kNullPen, 1);
    // The fill reaches the joint where the end sits on it and takes part in joints.
    const bool reaches0 = !HasFlags2(OBJF2_LTRIM) && std::fabs(m_deltaX0) <= 1e-7 &&
                          std::fabs(m_deltaY0) <= 1e-7;
    const bool reaches1 = !HasFlags2(OBJF2_RTRIM) && std::fabs(m_deltaX1) <= 1e-7 &&
                          std::fabs(m_deltaY1) <= 1e-7;
    // Six points in order: left start, left end, joint at vertex 1, right end, right start, joint
    // at vertex 0. An end that does not reach its joint repeats the preceding corner, which makes
    // that end of the fill flat.
    POINT2D p[6];
    GetOutlinePoint(0, &p[0]);
    GetOutlinePoint(3, &p[1]);
    p[2] = p[1];
    if (const CNode* node = reaches1 ? GetNode(1) : nullptr)
        p[2] = {node->GetX(), node->GetY()};
    GetOutlinePoint(4, &p[3]);
    GetOutlinePoint(1, &p[4]);
    p[5] = p[4];
    if (const CNode* node = reaches0 ? GetNode(0) : nullptr)
        p[5] = {node->GetX(), node->GetY()};
    device->FillPatternPolygon(p, 6, m_pattern & 0xFFFF, foreground, back);
}

void CBeam::Draw()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || GetVertexCount() < 2)
        return;
    FillBand(0.0, 0.0);
    // The fill comes before the outline, so that the lines stay visible on top of it.
    if (device->WantsDetails())
        DrawPattern();
    device->SetPen(m_colour, kSolid, 1);
    for (const OUTLINE_SEGMENT& piece : m_outline)
        if (piece.visible == 1)
            device->DrawSolidLine(piece.segment.start.x, piece.segment.start.y,
                                  piece.segment.end.x, piece.segment.end.y);
    if (!device->WantsDetails())
        return;
    if (m_together) {
        DrawCombinedText();
    } else {
        DrawNameText();
        DrawSizeText();
    }
}

void CBeam::DrawRubberBand()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    // The flag keeps a member that has already been drawn as a rubber band from being drawn a
    // second time.
    if (!device || GetVertexCount() < 2 || HasFlags(OBJF_RUBBER_BAND_DRAWN))
        return;
    if (m_type == OBJ_STRUCT_SLAB_EDGE) {
        device->DrawSolidLine(X(0), Y(0), X(1), Y(1));
        return;
    }
    POINT2D c[4];
    StripCorners(c);
    for (int i = 0; i < 4; ++i)
        device->DrawSolidLine(c[i].x, c[i].y, c[(i + 1) % 4].x, c[(i + 1) % 4].y);
}

void CBeam::DrawGrips()
{
    // The grips sit on the untrimmed rectangle, so at a mitred or column end they can lie off the
    // visible outline.
    POINT2D c[4];
    StripCorners(c);
    double x[4];
    double y[4];
    for (int i = 0; i < 4; ++i) {
        x[i] = c[i].x;
        y[i] = c[i].y;
    }
    DrawPolygonGrips(x, y, 4);
}

void CBeam::Erase()
{
    // The list has to name each colour field that Draw uses; one left out would keep its own
    // colour while the member is being erased.
    DrawInBackground(*this, {&m_labels.nameColour, &m_labels.sizeColour, &m_colour, &m_patternForeground,
                             &m_patternBackground});
}

// ---------------------------------------------------------------------------------------------
// 3D

void CBeam::BoxHeights(double* bottom, double* top) const
{
    // Heights are relative to the story, without m_elevation, which the callers add through
    // RaiseLift. For a story of 300 and a member height of 60, a beam spans 240 to 300, a panel 0
    // to 60 and a tie beam -60 to 0. Without a story the story height counts as 0.
    const CStory* story = m_window ? m_window->GetStory() : nullptr;
    const double storyHeight = story ? story->GetHeight() : 0.0;
    // Beams hang from the top of the story, panels stand on the floor, tie beams hang
    // below it.
    *bottom = storyHeight - m_height;
    *top = storyHeight;
    if (IsPanel()) {
        *bottom = 0.0;
        *top = m_height;
    }
    if (m_type == OBJ_TIE_BEAM) {
        *bottom = -m_height;
        *top = 0.0;
    }
}

void CBeam::AddSectionFaces(CFaceModel* model)
{
    if (!model || m_type == OBJ_STRUCT_SLAB_EDGE || GetVertexCount() < 2)
        return;
    // Tie beams belong to the foundation level of the section's switches.
    const size_t kindSwitch =
        m_type == OBJ_TIE_BEAM ? SectionSwitch::Foundations : SectionSwitch::Beams;
    // Checked before RaiseLift and BeginGroup, so a member that is switched off leaves the model
    // untouched.
    if (!model->IsSwitchOn(kindSwitch))
        return;
    model->RaiseLift(m_elevation);
    FACE_GROUP* group = model->BeginGroup();
    group->SetTexture(m_texture);
    group->hatchKind = FACE_STYLE_CONCRETE;
    group->jointClass = FACE_STYLE_CONCRETE;
    double bottom = 0.0;
    double top = 0.0;
    BoxHeights(&bottom, &top);
    // Indexed directly by outline point number, which is why there are five slots and number 2,
    // the vertex, stays unused.
    POINT2D p[5];
    for (int i : {0, 1, 3, 4})
        GetOutlinePoint(i, &p[i]);
    // Walks the trimmed outline once round: left side, end at vertex 1, right side, end at vertex
    // 0. The first index is repeated to close the ring.
    const int ring[5] = {0, 3, 4, 1, 0};
    for (int i = 0; i < 4; ++i)
        model->AddVerticalQuad(p[ring[i]], p[ring[i + 1]], bottom, top);
    for (const double z : {bottom, top}) {
        auto face = NewFacePolygon(4);
        // Runs round the corners in the opposite direction to the ring above.
        const int order[4] = {0, 1, 4, 3};
        for (int i = 0; i < 4; ++i)
            face->vertices[size_t(i)] = {p[order[i]].x, p[order[i]].y, z};
        model->AddFace(std::move(face), true);
    }
}

void CBeam::AddRenderMesh(CRenderer* scene)
{
    if (!scene || (scene->IsSelectedOnly() && !IsSelected()) ||
        m_type == OBJ_STRUCT_SLAB_EDGE || GetVertexCount() < 2)
        return;
    scene->RaiseLift(m_elevation + 0.0001);
    scene->BeginGroup();
    double bottom = 0.0;
    double top = 0.0;
    BoxHeights(&bottom, &top);
    POINT2D p[5];
    for (int i : {0, 1, 3, 4})
        GetOutlinePoint(i, &p[i]);
    // A lasting side effect of rendering: the stored sides take over the trimmed corners, and
    // GetLeftSideLine and GetRightSideLine use them from then on.
    m_leftSide = {p[0], p[3]};
    m_rightSide = {p[1], p[4]};
    const int quads[4][2] = {{0, 3}, {1, 4}, {1, 0}, {4, 3}};
    for (const auto& q : quads)
        scene->AddVerticalQuad(m_texture, p[q[0]], p[q[1]], bottom, top, m_colour);
    // Only these two kinds of scene get the bottom and top faces; any other is left with the four
    // upright sides.
    if (scene->GetKind() != CRenderer::KIND_RAY_TRACE && scene->GetKind() != CRenderer::KIND_OPENGL)
        return;
    for (const double z : {bottom, top}) {
        auto polygon = NewRenderPolygon(4);
        const int order[4] = {0, 3, 4, 1};
        for (int i = 0; i < 4; ++i)
            polygon->vertices[size_t(i)] = {p[order[i]].x, p[order[i]].y, z};
        polygon->SetColourIndex(m_colour);
        scene->AddPolygon(std::move(polygon), m_texture, true);
    }
}
