/*
 * Models a strip footing as a web band with an upper and an under projection along an axis between
 * two vertices; the raft slab edge type shares the code but starts with no widths. Regenerate
 * builds the web and footing outlines, JoinAtNode trims them where members meet, RegenerateOutline
 * adds hips and FollowParents cuts out tie beams and panels. Drawing reads those outlines, while
 * the 3D faces read the side segments kept beside them. Building appends to the lists, so its
 * callers clear them first. The sideways placement is held twice, as entered and as drawn, and
 * ApplyDrawnDirection derives the second from the first.
 */
#include "structure/StripFoundation.h"

#include "drafting/PrimitiveObjects.h"
#include "geometry/Intersections.h"
#include "geometry/PlanRoutines.h"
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
#include "model/TextItem.h"
#include "model/ZelFile.h"
#include "platform/ModalDriver.h"
#include "render/FaceModel.h"
#include "structure/MemberEnds.h"
#include "structure/MemberOutline.h"
#include "utilities/MessageBoxes.h"

#include <cmath>
#include <cstdio>
#include <iterator>

namespace {

constexpr int IDS_FOUNDATION_ERASE_QUESTION = 21910;
constexpr int32_t kSolid = 0;

namespace F = StripFoundationField;

// The tolerance grows with b but does not vanish at zero: for b = 0 it is 1e-7, for b = 0.5 it is
// 1.5e-7. It is not symmetric, since only b sets the scale.
bool Near(double a, double b)
{
    return std::fabs(a - b) <= (std::fabs(b) + 1.0) * 1e-7;
}

// Replaces the text measuring for the whole program run when set through SetTextMeasurer; while it
// is null, MeasureLabel goes to MeasureTextWidth.
CStripFoundation::TextMeasurer g_measurer = nullptr;

double MeasureLabel(const std::string& text, const LOGFONT& font, double height, double angle)
{
    if (g_measurer)
        return g_measurer(text, font, height, angle);
    return MeasureTextWidth(text.c_str(), -1, font, height, angle);
}

// ---- registration ----

CStripFoundation& Strip(CDrawObject& object)
{
    return static_cast<CStripFoundation&>(object);
}

const CStripFoundation& Strip(const CDrawObject& object)
{
    return static_cast<const CStripFoundation&>(object);
}

// The two type codes registered below for this class. Join relies on this test before it casts,
// because Strip is an unchecked static_cast.
bool IsStripFamily(const CDrawObject& object)
{
    return object.GetType() == OBJ_STRIP_FOUNDATION || object.GetType() == OBJ_RAFT_SLAB_EDGE;
}

// Entry point for the class registry. A neighbour of another class is left alone, so its sides
// neither trim this outline nor open its end.
void Join(CDrawObject& object, CDrawObject& neighbour, int32_t edge, int32_t neighbourEdge,
          CNode& node, int outline)
{
    if (!IsStripFamily(neighbour))
        return;
    Strip(object).JoinAtNode(Strip(neighbour), edge, neighbourEdge, node, outline);
}

// Hands out the member's own list, not a copy: changes made through the pointer show up in the
// next Draw, and the object must outlive it.
OUTLINE_LIST* FootingOutline(CDrawObject& object)
{
    return &Strip(object).GetFootingOutline();
}

void Orient(CDrawObject& object)
{
    Strip(object).OrientMember();
}

// Lets general code reach this class's height, end offsets and corners without knowing the type.
// The lambdas capture nothing, and each one casts its object, so the table may serve only the
// types registered with it.
const OBJECT_FIELDS kFields = [] {
    OBJECT_FIELDS fields;
    fields.height = [](const CDrawObject& object) { return Strip(object).GetHeight(); };
    fields.getVertexDelta = [](const CDrawObject& object, int end, double* dx, double* dy) {
        Strip(object).GetVertexDelta(end, dx, dy);
    };
    fields.setVertexDelta = [](CDrawObject& object, int end, double dx, double dy) {
        Strip(object).SetVertexDelta(end, dx, dy);
    };
    fields.regenerateOutline = [](CDrawObject& object) { Strip(object).RegenerateOutline(); };
    // The point starts at zero and FindWebCorner leaves it alone for a code it does not know, so
    // such an index yields (0, 0).
    fields.cornerPoint = [](const CDrawObject& object, int index) {
        POINT2D point{};
        Strip(object).FindWebCorner(index, &point);
        return point;
    };
    return fields;
}();

template <int32_t Type>
CDrawObject* CreateBlock(GPD_FILE& file, CDrawWnd* window)
{
    if (!window)
        return nullptr;
    auto strip = std::make_unique<CStripFoundation>(window, Type);
    strip->ReadKeywords(file);
    // Both ends are read through vertex 1: a block without them describes no member.
    if (strip->GetVertexCount() < 2)
        return nullptr;
    // The rest of the class works with nodes 0 and 1, so a block that brought fewer slots is
    // filled up to two.
    if (strip->GetNodeCount() < 2)
        strip->AddNodeSlots(2 - strip->GetNodeCount());
    // The raw pointer is kept because release hands the ownership to the drawing. ConnectRestored
    // comes after that, so a block rejected above has not yet been tied to any node.
    CStripFoundation* result = strip.get();
    window->GetObjects().Add(strip.release());
    result->ConnectRestored();
    return result;
}

// Runs once during static initialization and registers the same functions for both type codes.
// They differ only in the code passed to the constructor and in the block keyword, FOUNDATION or
// FSEDGE.
const bool registered = [] {
    for (int32_t code : {int32_t(OBJ_STRIP_FOUNDATION), int32_t(OBJ_RAFT_SLAB_EDGE)}) {
        OBJECT_CLASS_REGISTRATION registration;
        registration.typeCode = code;
        registration.className = "CStripFoundation";
        registration.readFromFile = &CStripFoundation::CStripFoundationFromFile;
        registration.joinAtNode = &Join;
        registration.secondOutline = &FootingOutline;
        registration.fields = &kFields;
        RegisterObjectClass(registration);
        // Gives general code the sizes as now drawn: upper and under follow the live projections,
        // which ApplyDrawnDirection may have swapped against the entered ones.
        SetSizeValuesReader(code, [](const CDrawObject& object, OBJECT_SIZE_VALUES& values) {
            const CStripFoundation& strip = Strip(object);
            values.thickness = strip.GetThickness();
            values.height = strip.GetHeight();
            values.upperThickness = strip.GetUpperProjection();
            values.underThickness = strip.GetUnderProjection();
            return true;
        });
    }
    return RegisterGpdCreator("FOUNDATION", &CreateBlock<OBJ_STRIP_FOUNDATION>) &&
           RegisterGpdCreator("FSEDGE", &CreateBlock<OBJ_RAFT_SLAB_EDGE>);
}();

} // namespace

void CStripFoundation::SetTextMeasurer(TextMeasurer measurer)
{
    g_measurer = measurer;
}

// ---------------------------------------------------------------------------------------------
// Construction and files

CStripFoundation::CStripFoundation(CDrawWnd* window, int32_t type) : CDrawObject(window, 2)
{
    (void)registered;
    SetType(type);
    AddNodeSlots(2);
    m_endValues.Init();
    // Must precede the type test below, which for a slab edge overwrites some of the values loaded
    // here.
    LoadDefaults();
    m_excludedMode = 1;
    if (type == OBJ_STRIP_FOUNDATION) {
        // The name comes from the window's foundation counter, so a counter of 4 gives TK4;
        // without a window the number is 1.
        const int32_t n = window ? window->GetNamingCounter(COUNTER_FOUNDATION) : 1;
        char name[32];
        std::snprintf(name, sizeof name, "TK%d", static_cast<int>(n));
        SetName(name);
    } else {
        // A raft slab edge drops the default widths again. With both projections at zero,
        // BuildFootingOutline adds no footing edges for it.
        m_thickness = 0.0;
        m_delta = 0.0;
        m_upperThickness = 0.0;
        m_underThickness = 0.0;
    }
}

CStripFoundation::CStripFoundation(ZEL_FILE& file, CDrawWnd* window, int32_t type)
    : CDrawObject(window, 2)
{
    SetType(type);
    m_endValues.Init();
    // Each early return leaves a partly filled object. CStripFoundationFromFile tests the file's
    // error afterwards and discards the object when one is set.
    if (!ReadBase(file))
        return;
    // X(1) and Y(1) are used throughout the class, so a record with fewer than two vertices counts
    // as damaged.
    if (GetVertexCount() < 2) {
        file.SetDamaged();
        return;
    }
    if (GetNodeCount() < 2)
        AddNodeSlots(2 - GetNodeCount());
    // From here on the reads follow the order of the writes in Write one for one. The file has no
    // field names at this level, so a field added or moved in one place must be added or moved in
    // the other.
    file.ReadInt(m_innerColour);
    file.ReadInt(m_outerColour);
    for (double* value : {&m_upperH1, &m_upperH2, &m_underH1, &m_underH2, &m_upperThickness,
                          &m_underThickness, &m_deltaX0, &m_deltaY0, &m_deltaX1, &m_deltaY1,
                          &m_height})
        file.ReadCoordinate(*value);
    for (double* value : {&m_bentUpAngle, &m_bentUpShareMin, &m_bentUpShareMax})
        file.ReadDouble(*value);
    m_labels.ReadNameLabel(file);
    file.ReadString(m_sizeText, kLabelField);
    m_labels.ReadSizeLabel(file);
    file.ReadByte(m_nameOnUpper);
    file.ReadByte(m_sizeOnUpper);
    file.ReadByte(m_together);
    file.ReadInt(m_combinedCorner);
    file.ReadString(m_combinedText, kLabelField);
    file.ReadRaw(m_reservedMatrix.data(), m_reservedMatrix.size());
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return;
    if (!m_valueTable.Read(file))
        return;
    m_endValues.Read(file);
    ReadStripFoundationSubRecord(m_reservedBlock, file);
    int32_t count = 0;
    file.ReadInt(count);
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return;
    // Tested before the resize: a negative count would turn into a huge size, and a count beyond
    // the bytes left could not be filled anyway. Dividing the bytes left, rather than multiplying
    // the count, keeps the test free of overflow.
    if (count < 0 || size_t(count) > file.BytesLeft() / sizeof(POINT_RECORD)) {
        file.SetDamaged();
        return;
    }
    m_pointRecords.resize(size_t(count));
    for (POINT_RECORD& record : m_pointRecords)
        file.ReadRaw(record.data(), record.size());
    // The values in the file become the entered placement, from which ApplyDrawnDirection later
    // works.
    SavePlacement();
}

CStripFoundation::~CStripFoundation() = default;

std::unique_ptr<CDrawObject> CStripFoundation::CStripFoundationFromFile(ZEL_FILE& file,
                                                                        CDrawWnd* window,
                                                                        int32_t type)
{
    auto strip = std::make_unique<CStripFoundation>(file, window, type);
    // The constructor cannot report failure itself, so the file's error state decides; the
    // half-read object is destroyed on return.
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return nullptr;
    return strip;
}

void CStripFoundation::ReadKeywords(const GPD_FILE& file)
{
    CDrawObject::ReadKeywords(file);
    file.GetCoordinate("UPPERH1", m_upperH1);
    file.GetCoordinate("UPPERH2", m_upperH2);
    file.GetCoordinate("UNDERH1", m_underH1);
    file.GetCoordinate("UNDERH2", m_underH2);
    file.GetCoordinate("UPPERTHICKNESS", m_upperThickness);
    file.GetCoordinate("UNDERTHICKNESS", m_underThickness);
    file.GetCoordinate("HEIGHT", m_height);
    file.GetCoordinate("DELTAX0", m_deltaX0);
    file.GetCoordinate("DELTAX1", m_deltaX1);
    file.GetCoordinate("DELTAY0", m_deltaY0);
    file.GetCoordinate("DELTAY1", m_deltaY1);
    // The projections may just have changed, and without this the next ApplyDrawnDirection would
    // bring back those saved by LoadDefaults.
    SavePlacement();
}

// Writes to the binary file, the text file or both; a null pointer skips that form. The binary
// part carries the full state, while the text part adds to the base keywords just the sizes and
// end offsets that ReadKeywords takes back.
void CStripFoundation::Write(ZEL_FILE* file, GPD_FILE* text) const
{
    if (file) {
        WriteBase(*file);
        file->WriteInt(m_innerColour);
        file->WriteInt(m_outerColour);
        for (double value : {m_upperH1, m_upperH2, m_underH1, m_underH2, m_upperThickness,
                             m_underThickness, m_deltaX0, m_deltaY0, m_deltaX1, m_deltaY1,
                             m_height, m_bentUpAngle, m_bentUpShareMin, m_bentUpShareMax})
            file->WriteDouble(value);
        m_labels.WriteNameLabel(*file);
        // The label fields hold 29 characters: longer texts are cut in the file only.
        file->WriteString(m_sizeText, kLabelField);
        m_labels.WriteSizeLabel(*file);
        file->WriteByte(m_nameOnUpper);
        file->WriteByte(m_sizeOnUpper);
        file->WriteByte(m_together);
        file->WriteInt(m_combinedCorner);
        file->WriteString(m_combinedText, kLabelField);
        file->WriteRaw(m_reservedMatrix.data(), m_reservedMatrix.size());
        m_valueTable.Write(*file);
        m_endValues.Write(*file);
        WriteStripFoundationSubRecord(m_reservedBlock, *file);
        // The count goes first, as the reading constructor needs it to size the list and to check
        // it against the bytes left.
        file->WriteInt(int32_t(m_pointRecords.size()));
        for (const POINT_RECORD& record : m_pointRecords)
            file->WriteRaw(record.data(), record.size());
    }
    if (text) {
        text->BeginObjectBlock(*this);
        WriteKeywords(*text);
        text->WriteDouble("UPPERH1", m_upperH1);
        text->WriteDouble("UPPERH2", m_upperH2);
        text->WriteDouble("UNDERH1", m_underH1);
        text->WriteDouble("UNDERH2", m_underH2);
        text->WriteDouble("UPPERTHICKNESS", m_upperThickness);
        text->WriteDouble("UNDERTHICKNESS", m_underThickness);
        text->WriteDouble("HEIGHT", m_height);
        text->WriteDouble("DELTAX0", m_deltaX0);
        text->WriteDouble("DELTAX1", m_deltaX1);
        text->WriteDouble("DELTAY0", m_deltaY0);
        text->WriteDouble("DELTAY1", m_deltaY1);
        text->EndObjectBlock(*this);
    }
}

std::unique_ptr<CDrawObject> CStripFoundation::Clone() const
{
    // The constructor fills the new object with the settings' defaults and, for a foundation, a
    // fresh name. The base copy and the assignments below then overwrite these, so a field left
    // out here would keep its default in the clone.
    auto copy = std::make_unique<CStripFoundation>(m_window, m_type);
    CopyBaseTo(*copy);
    copy->m_innerColour = m_innerColour;
    copy->m_outerColour = m_outerColour;
    copy->m_upperH1 = m_upperH1;
    copy->m_upperH2 = m_upperH2;
    copy->m_underH1 = m_underH1;
    copy->m_underH2 = m_underH2;
    copy->m_upperThickness = m_upperThickness;
    copy->m_underThickness = m_underThickness;
    copy->m_deltaX0 = m_deltaX0;
    copy->m_deltaY0 = m_deltaY0;
    copy->m_deltaX1 = m_deltaX1;
    copy->m_deltaY1 = m_deltaY1;
    copy->m_height = m_height;
    copy->m_bentUpAngle = m_bentUpAngle;
    copy->m_bentUpShareMin = m_bentUpShareMin;
    copy->m_bentUpShareMax = m_bentUpShareMax;
    copy->m_labels = m_labels;
    copy->m_sizeText = m_sizeText;
    copy->m_nameOnUpper = m_nameOnUpper;
    copy->m_sizeOnUpper = m_sizeOnUpper;
    copy->m_together = m_together;
    copy->m_combinedCorner = m_combinedCorner;
    copy->m_combinedText = m_combinedText;
    copy->m_reservedMatrix = m_reservedMatrix;
    copy->m_valueTable.Copy(m_valueTable);
    copy->m_endValues = m_endValues;
    copy->m_reservedBlock = m_reservedBlock;
    copy->m_pointRecords = m_pointRecords;
    // These three are results of earlier geometry work, copied so that the clone's labels stand
    // where the original's do without running PlaceLabels.
    copy->m_planAngle = m_planAngle;
    copy->m_nameLabel = m_nameLabel;
    copy->m_sizeLabel = m_sizeLabel;
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Fields and defaults

void CStripFoundation::SetFlanges(double upperH1, double upperH2, double underH1, double underH2)
{
    m_upperH1 = upperH1;
    m_upperH2 = upperH2;
    m_underH1 = underH1;
    m_underH2 = underH2;
}

void CStripFoundation::SetProjections(double upper, double under)
{
    m_upperThickness = upper;
    m_underThickness = under;
}

// Keeps delta and the two projections as entered. The live fields may be mirrored for a member
// drawn leftward, and they are derived anew from these saved ones each time.
void CStripFoundation::SavePlacement()
{
    m_savedDelta = m_delta;
    m_savedUpper = m_upperThickness;
    m_savedUnder = m_underThickness;
}

void CStripFoundation::SetSavedPlacement(double delta, double upper, double under)
{
    m_savedDelta = delta;
    m_savedUpper = upper;
    m_savedUnder = under;
}

// Undoes the mirroring by going back to the entered values, whatever the direction of the axis.
void CStripFoundation::RestorePlacement()
{
    m_delta = m_savedDelta;
    m_upperThickness = m_savedUpper;
    m_underThickness = m_savedUnder;
}

// End 0 is the one at vertex 0; any other number means the end at vertex 1. SetVertexDelta reads
// the number the same way.
void CStripFoundation::GetVertexDelta(int end, double* dx, double* dy) const
{
    *dx = end == 0 ? m_deltaX0 : m_deltaX1;
    *dy = end == 0 ? m_deltaY0 : m_deltaY1;
}

void CStripFoundation::SetVertexDelta(int end, double dx, double dy)
{
    (end == 0 ? m_deltaX0 : m_deltaX1) = dx;
    (end == 0 ? m_deltaY0 : m_deltaY1) = dy;
}

void CStripFoundation::SetLabelSwitches(bool nameOnUpper, bool sizeOnUpper, bool together)
{
    m_nameOnUpper = nameOnUpper ? 1 : 0;
    m_sizeOnUpper = sizeOnUpper ? 1 : 0;
    m_together = together ? 1 : 0;
}

void CStripFoundation::SetLabelOffsets(double nameX, double nameY, double sizeX, double sizeY)
{
    m_labels.nameOffsetX = nameX;
    m_labels.nameOffsetY = nameY;
    m_labels.sizeOffsetX = sizeX;
    m_labels.sizeOffsetY = sizeY;
}

// Takes the settings record into the member, both for a new foundation and for one being edited.
// In an edit the new width comes from the settings, but delta is fitted to the old alignment when
// that was one of the three standard ones.
void CStripFoundation::LoadDefaults()
{
    const CRawRecord r = TheSettings().Record(STRIP_FOUNDATION_DEFAULTS);
    // Read before the record overwrites them, since the alignment tests below compare the old
    // delta with the old width.
    const double oldDelta = m_delta;
    const double oldThickness = m_thickness;
    m_delta = r.GetDouble(F::Delta);
    m_thickness = r.GetDouble(F::Width);
    if (IsObjectEditing()) {
        // The member keeps its alignment; the last test that matches wins.
        if (std::fabs(oldDelta) <= 1e-7)
            m_delta = 0.0;
        // A centred member stays centred: with an old width of 0.3 and delta 0.15, a new width of
        // 0.5 gives delta 0.25. A delta that fits none of the tests takes the value from the
        // settings.
        if (Near(oldDelta, oldThickness / 2.0))
            m_delta = m_thickness / 2.0;
        if (Near(oldDelta, oldThickness))
            m_delta = m_thickness;
    }
    m_upperH1 = r.GetDouble(F::UpperH1);
    m_upperH2 = r.GetDouble(F::UpperH2);
    m_underH1 = r.GetDouble(F::UnderH1);
    m_underH2 = r.GetDouble(F::UnderH2);
    m_upperThickness = r.GetDouble(F::UpperProjection);
    m_underThickness = r.GetDouble(F::UnderProjection);
    m_height = r.GetDouble(F::Height);
    m_bentUpAngle = r.GetDouble(F::BentUpAngle);
    m_bentUpShareMin = r.GetDouble(F::BentUpShareMin);
    m_bentUpShareMax = r.GetDouble(F::BentUpShareMax);
    SetFlags2(OBJF2_CIFT_PILYE, r.GetByte(F::DoubleBentUpBars) != 0);
    m_innerColour = r.GetInt(F::InnerColour);
    m_outerColour = r.GetInt(F::OuterColour);
    m_labels.Load(r, kStripFoundationLabelFields);
    m_nameOnUpper = r.GetByte(F::NameOnUpper);
    m_sizeOnUpper = r.GetByte(F::SizeOnUpper);
    m_together = r.GetByte(F::NameAndSizeTogether);
    m_combinedCorner = r.GetInt(F::CombinedCorner);
    m_elevation = r.GetDouble(F::Elevation);
    // Comes last, so that the adjusted delta is saved and not the raw one from the settings.
    SavePlacement();
}

// The counterpart of LoadDefaults: a field written here and not read there, or the reverse, would
// not survive the trip through the settings. The bent-up switch lives in a flag bit and is stored
// as a byte of 0 or 1.
void CStripFoundation::StoreDefaults()
{
    CRawRecord r = TheSettings().Record(STRIP_FOUNDATION_DEFAULTS);
    r.SetDouble(F::Delta, m_delta);
    r.SetDouble(F::Width, m_thickness);
    r.SetDouble(F::UpperH1, m_upperH1);
    r.SetDouble(F::UpperH2, m_upperH2);
    r.SetDouble(F::UnderH1, m_underH1);
    r.SetDouble(F::UnderH2, m_underH2);
    r.SetDouble(F::UpperProjection, m_upperThickness);
    r.SetDouble(F::UnderProjection, m_underThickness);
    r.SetDouble(F::Height, m_height);
    r.SetInt(F::InnerColour, m_innerColour);
    r.SetInt(F::OuterColour, m_outerColour);
    m_labels.Store(r, kStripFoundationLabelFields);
    r.SetByte(F::NameOnUpper, m_nameOnUpper);
    r.SetByte(F::SizeOnUpper, m_sizeOnUpper);
    r.SetByte(F::NameAndSizeTogether, m_together);
    r.SetInt(F::CombinedCorner, m_combinedCorner);
    r.SetDouble(F::Elevation, m_elevation);
    r.SetDouble(F::BentUpAngle, m_bentUpAngle);
    r.SetDouble(F::BentUpShareMin, m_bentUpShareMin);
    r.SetDouble(F::BentUpShareMax, m_bentUpShareMax);
    r.SetByte(F::DoubleBentUpBars, HasFlags2(OBJF2_CIFT_PILYE) ? 1 : 0);
}

namespace {

// The fields StoreDefaults and LoadDefaults carry, for an edit of several foundations.
const bool foundationFieldsRegistered = RegisterSettingsFields(
    STRIP_FOUNDATION_DEFAULTS,
    {{F::Delta, 8}, {F::UpperH1, 8}, {F::UpperH2, 8}, {F::UnderH1, 8}, {F::UnderH2, 8},
     {F::Width, 8}, {F::UpperProjection, 8}, {F::UnderProjection, 8}, {F::Height, 8},
     {F::InnerColour, 4}, {F::OuterColour, 4}, {F::NameFont, 60}, {F::NameHeight, 8},
     {F::NameColour, 4}, {F::SizeFont, 60}, {F::SizeHeight, 8}, {F::SizeColour, 4},
     {F::NameOffsetX, 8}, {F::NameOffsetY, 8}, {F::SizeOffsetX, 8}, {F::SizeOffsetY, 8},
     {F::NameOnUpper, 1}, {F::SizeOnUpper, 1}, {F::NameAndSizeTogether, 1},
     {F::CombinedCorner, 4}, {F::Elevation, 8}, {F::BentUpAngle, 8}, {F::BentUpShareMin, 8},
     {F::BentUpShareMax, 8}, {F::DoubleBentUpBars, 1}});

}  // namespace

// ---------------------------------------------------------------------------------------------
// Joints

void CStripFoundation::AttachEndToNode(int end)
{
    AttachMemberEndToNode(*this, end);
}

CDrawObject* CStripFoundation::AddToDrawing(CDrawWnd* window, bool flag)
{
    return AddMemberToDrawing(*this, window, flag);
}

void CStripFoundation::FollowNodes()
{
    FollowMemberNodes(*this);
    // Moved nodes can turn the axis round, so the ends are oriented again after the vertices have
    // followed.
    OrientMember();
}

void CStripFoundation::Disconnect()
{
    DetachMemberEnds(*this);
}

void CStripFoundation::ConnectRestored()
{
    ConnectMemberEnds(*this);
}

void CStripFoundation::ConnectToNodes()
{
    ConnectRestored();
}

// Detaches first, so that ConnectRestored starts from free ends and finds the nodes for the
// present vertices.
void CStripFoundation::Reconnect()
{
    DetachMemberEnds(*this);
    ConnectRestored();
}

bool CStripFoundation::SnapMidpoint(POINT2D* point, bool createNode)
{
    return SnapMemberMidpoint(*this, point, createNode);
}

// Refuses each request and leaves the point as it is, unlike the midpoint and nearest snaps, which
// go to the shared member routines.
bool CStripFoundation::SnapEndpoint(POINT2D* /*point*/, bool /*createNode*/)
{
    return false;
}

bool CStripFoundation::SnapNearest(POINT2D* point, bool createNode)
{
    return SnapMemberNearest(*this, point, createNode);
}

void CStripFoundation::SelectDependents()
{
    AskAboutLinkedSlabs(*this, IDS_FOUNDATION_ERASE_QUESTION);
}

CDrawObject* CStripFoundation::SplitAtNode(CNode* node, bool recordUndo)
{
    // Orient is passed along as a callback, so the shared split routine can have a strip
    // foundation oriented without knowing the class.
    return SplitMemberAtJoint(*this, node, recordUndo, &Orient);
}

bool CStripFoundation::GetSegment(SEGMENT2D* segment) const
{
    return GetMemberSegment(*this, segment);
}

bool CStripFoundation::GetLine(LINE2D* line) const
{
    return GetMemberLine(*this, line);
}

// ---------------------------------------------------------------------------------------------
// Geometry

void CStripFoundation::OrientMember()
{
    OrientMemberEnds(*this);
}

// Upper and under refer to the drawing, not to the axis, so a leftward axis needs the sides
// exchanged. With width 0.3 and an entered delta of 0.1, delta becomes 0.2 and the projections
// swap. It starts from the saved values, so a second call gives the same result and does not swap
// back.
void CStripFoundation::ApplyDrawnDirection()
{
    const double a = LineAngle(X(0), Y(0), X(1), Y(1));
    if (PointsLeftward(a)) {
        m_delta = m_thickness - m_savedDelta;
        m_upperThickness = m_savedUnder;
        m_underThickness = m_savedUpper;
    } else {
        m_delta = m_savedDelta;
        m_upperThickness = m_savedUpper;
        m_underThickness = m_savedUnder;
    }
}

// Corners come in the order upper start, under start, under end, upper end. Delta is the part of
// the width on the upper side of the axis. The edge numbers and the side segments below depend on
// this order.
void CStripFoundation::WebBand(POINT2D corners[4]) const
{
    MakeStripCornerPoints(corners, X(0), Y(0), X(1), Y(1), m_thickness, m_delta);
}

// The same band widened by both projections. With width 0.3, delta 0.15, upper 0.2 and under 0.4,
// the total is 0.9 with 0.35 of it on the upper side, which leaves the web exactly where WebBand
// puts it.
void CStripFoundation::FootingBand(POINT2D corners[4]) const
{
    MakeStripCornerPoints(corners, X(0), Y(0), X(1), Y(1),
                          m_upperThickness + m_thickness + m_underThickness,
                          m_upperThickness + m_delta);
}

// Adds each projection as an open rectangle of three edges. The fourth would lie on the web's side
// line, which the web outline already draws.
void CStripFoundation::BuildFootingOutline()
{
    POINT2D web[4];
    WebBand(web);
    if (m_upperThickness > 1e-7) {
        POINT2D c[4];
        // Wholly left of the web's upper side line.
        MakeStripCornerPoints(c, web[0].x, web[0].y, web[3].x, web[3].y, m_upperThickness,
                              m_upperThickness);
        // Edges 0 and 2 are the end caps and 3 is the outer side; edge 1, along the web, is left
        // out.
        m_footingOutline.push_back({{c[0], c[1]}, 0, 1});
        m_footingOutline.push_back({{c[2], c[3]}, 2, 1});
        m_footingOutline.push_back({{c[3], c[0]}, 3, 1});
    }
    if (m_underThickness > 1e-7) {
        POINT2D c[4];
        // Wholly right of the web's under side line.
        MakeStripCornerPoints(c, web[1].x, web[1].y, web[2].x, web[2].y, m_underThickness, 0.0);
        // Here the outer side is edge 1, and edge 3 along the web is left out.
        m_footingOutline.push_back({{c[0], c[1]}, 0, 1});
        m_footingOutline.push_back({{c[1], c[2]}, 1, 1});
        m_footingOutline.push_back({{c[2], c[3]}, 2, 1});
    }
    // The footing's sides are stored even without projections, in which case they fall on the
    // web's sides. AddSectionFaces builds the base and the end faces from them.
    POINT2D f[4];
    FootingBand(f);
    m_footingUpper = {f[0], f[3]};
    m_footingUnder = {f[1], f[2]};
}

void CStripFoundation::BuildOutlines()
{
    BuildFootingOutline();
    POINT2D c[4];
    WebBand(c);
    // Edge i runs from corner i to the next: 0 is the cap at vertex 0, 1 the under side, 2 the cap
    // at vertex 1, and 3 the upper side running back.
    for (int i = 0; i < 4; ++i)
        m_outline.push_back({{c[i], c[(i + 1) % 4]}, int32_t(i), 1});
    // Both segments run from vertex 0 to vertex 1, so the upper one is opposite in direction to
    // edge 3. JoinAtNode allows for this when it moves an end.
    m_webUpper = {c[0], c[3]};
    m_webUnder = {c[1], c[2]};
}

// Works from the full band, not from the trimmed outline, so the result does not depend on joins
// already made. Outline 0 is the web and any other number the footing.
void CStripFoundation::GetEdgeLine(int edge, int outline, LINE2D* line) const
{
    POINT2D c[4];
    if (outline == 0)
        WebBand(c);
    else
        FootingBand(c);
    // Keeps the index within the four sides, so edge 5 means edge 1.
    const int k = edge & 3;
    line->FromPoints(c[k], c[(k + 1) % 4]);
    line->Normalize();
}

// Trims one side of this member to the matching side of another at a shared node, then opens the
// cap there. Only this member changes; the other one needs a call of its own.
void CStripFoundation::JoinAtNode(CStripFoundation& other, int32_t edge, int32_t otherEdge,
                                  const CNode& node, int outline)
{
    OUTLINE_LIST& list = outline == 0 ? m_outline : m_footingOutline;
    LINE2D mine;
    LINE2D theirs;
    GetEdgeLine(edge, outline, &mine);
    other.GetEdgeLine(otherEdge, outline, &theirs);
    // If both ends hang on the same node, the test falls back to joint 0.
    const bool atJoint1 = GetNodeCount() > 1 && GetNodeId(1) == node.GetId() &&
                          !(GetNodeId(0) == node.GetId());
    POINT2D x;
    // If the two lines have no crossing, the side keeps its length, yet the cap below is still
    // removed.
    if (IntersectLines(mine, theirs, x)) {
        const POINT2D reference = atJoint1 ? POINT2D{X(1), Y(1)} : POINT2D{X(0), Y(0)};
        // Side 1 runs from the end at vertex 0 to the end at vertex 1, side 3 back.
        const SIDE_TRIM trim = TrimMemberSide(*this, list, edge, reference, x, edge == 3);
        // A freed side ends the join here, which leaves the end cap in place.
        if (trim == SIDE_TRIM::Freed)
            return;
        if (trim != SIDE_TRIM::None) {
            // The side segments must move with the outline, since the 3D faces and FindWebCorner
            // read them. On edge 3, trimming its end therefore changes the start of the upper
            // segment.
            const bool atEnd = trim == SIDE_TRIM::End;
            SEGMENT2D& under = outline == 0 ? m_webUnder : m_footingUnder;
            SEGMENT2D& upper = outline == 0 ? m_webUpper : m_footingUpper;
            // The web's under side runs along the axis, its upper side against it.
            if (edge == 1)
                (atEnd ? under.end : under.start) = x;
            else if (edge == 3)
                (atEnd ? upper.start : upper.end) = x;
        }
    }
    // Two members that meet run into each other, so the cap between them goes: edge 0 at joint 0,
    // edge 2 at joint 1. A member joined to itself keeps its cap.
    if (&other != this) {
        const int32_t cap = atJoint1 ? 2 : 0;
        list.EraseIf([cap](const OUTLINE_SEGMENT& piece) { return piece.edge == cap; });
    }
}

bool CStripFoundation::FindCorner(const OUTLINE_LIST& outline, int code, POINT2D* point) const
{
    return FindMemberCorner(*this, outline, code, point);
}

// Sets the point from the side segment first, and then FindCorner may replace it with the corner
// found in the outline. The axis codes return at once because they need no outline, and an unknown
// code leaves the point untouched.
void CStripFoundation::FindWebCorner(int code, POINT2D* point) const
{
    switch (code) {
    case UPPER_START: *point = m_webUpper.start; break;
    case UNDER_START: *point = m_webUnder.start; break;
    case AXIS_START: *point = {X(0), Y(0)}; return;
    case UPPER_END: *point = m_webUpper.end; break;
    case UNDER_END: *point = m_webUnder.end; break;
    case AXIS_END: *point = {X(1), Y(1)}; return;
    default: return;
    }
    FindCorner(m_outline, code, point);
}

bool CStripFoundation::FindFootingCorner(int code, POINT2D* point) const
{
    return FindCorner(m_footingOutline, code, point);
}

// Adds the hip lines from the web's corners to the footing's corners. They show only where the top
// of a projection slopes, that is where its height at the outer edge (H1) differs from that at the
// web (H2): 0.2 and 0.3 give hips, 0.3 and 0.3 do not.
void CStripFoundation::RegenerateOutline()
{
    const SEGMENT2D axis{{X(0), Y(0)}, {X(1), Y(1)}};
    auto hips = [this, &axis](int startCode, int endCode) {
        for (const auto& [code, edge] : {std::pair{startCode, 0}, std::pair{endCode, 2}}) {
            POINT2D footing;
            // A side without a projection, or one whose corner is not found, gets no hip at that
            // end.
            if (!FindFootingCorner(code, &footing))
                continue;
            POINT2D web;
            FindWebCorner(code, &web);
            const SEGMENT2D hip{web, footing};
            // At a square end the hip is perpendicular to the axis and would only repeat the cap
            // line. The cosine is then 0 and the hip is skipped; a mitred end gives another value
            // and keeps it.
            if (std::fabs(SegmentAngleCos(hip, axis)) > 1e-7)
                m_footingOutline.push_back({hip, int32_t(edge), 1});
        }
    };
    if (!Near(m_upperH1, m_upperH2))
        hips(UPPER_START, UPPER_END);
    if (!Near(m_underH1, m_underH2))
        hips(UNDER_START, UNDER_END);
}

// Builds the plain outlines with both caps closed. Joints, hips and cuts are separate steps that
// work on this result and are lost when it runs again.
void CStripFoundation::Regenerate()
{
    OrientMember();
    m_outline.clear();
    m_footingOutline.clear();
    BuildOutlines();
}

void CStripFoundation::Rejoin()
{
    // Built afresh: appending to the old outlines would repeat every edge.
    m_outline.clear();
    m_footingOutline.clear();
    BuildOutlines();
    // Node by node the member is attached again before the joints are computed, so that the node
    // counts it among its members. An end without a node keeps its closed cap.
    for (int i : {0, 1}) {
        if (CNode* node = GetNode(i)) {
            node->Attach(*this);
            node->RecomputeJoints();
        }
    }
}

// Cuts the outlines where tie beams and certain beams at either node cross the foundation. It
// needs the outlines already built and joined, since it removes pieces from them.
void CStripFoundation::FollowParents()
{
    if (!m_window)
        return;
    for (int i : {0, 1}) {
        const CNode* node = GetNode(i);
        if (!node)
            continue;
        // Ids that no longer lead to an object, other kinds of object and ties without two
        // vertices are passed over.
        for (int32_t id : node->GetList(NODE_LIST_OTHERS)) {
            CDrawObject* tie = m_window->FindObjectById(id);
            if (!tie || tie->GetType() != OBJ_TIE_BEAM || tie->GetVertexCount() < 2)
                continue;
            POINT2D band[4];
            MakeStripCornerPoints(band, tie->X(0), tie->Y(0), tie->X(1), tie->Y(1),
                                  tie->GetThickness(), tie->GetDelta());
            ClipOutlineByPolygon(band, 4, &m_outline, true);
            ClipOutlineByPolygon(band, 4, &m_footingOutline, true);
            // The web and the two joints cut the tie beam in turn.
            POINT2D hexagon[6];
            FindWebCorner(UPPER_START, &hexagon[0]);
            // The six points go round the web: upper start, joint 0, under start, under end, joint
            // 1, upper end. The joints stand in for the caps, so the cut reaches into the node;
            // without a node the vertex is used.
            hexagon[1] = {GetNode(0) ? GetNode(0)->GetX() : X(0),
                          GetNode(0) ? GetNode(0)->GetY() : Y(0)};
            FindWebCorner(UNDER_START, &hexagon[2]);
            FindWebCorner(UNDER_END, &hexagon[3]);
            hexagon[4] = {GetNode(1) ? GetNode(1)->GetX() : X(1),
                          GetNode(1) ? GetNode(1)->GetY() : Y(1)};
            FindWebCorner(UPPER_END, &hexagon[5]);
            tie->ClipOutlineByPolygon(hexagon, 6, &tie->GetOutline(), true);
        }
        // These beams cut both outlines as a tie beam does, but they are not cut in return.
        for (int32_t id : node->GetList(NODE_LIST_BEAMS)) {
            CDrawObject* panel = m_window->FindObjectById(id);
            if (!panel || panel->GetType() != OBJ_BEAM || GetMemberSubtype(*panel) != 17 ||
                panel->GetVertexCount() < 2)
                continue;
            POINT2D band[4];
            MakeStripCornerPoints(band, panel->X(0), panel->Y(0), panel->X(1), panel->Y(1),
                                  panel->GetThickness(), panel->GetDelta());
            ClipOutlineByPolygon(band, 4, &m_outline, true);
            ClipOutlineByPolygon(band, 4, &m_footingOutline, true);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Labels

double CStripFoundation::MakeLabelTexts()
{
    char size[64];
    // Web width, height and total footing width, each times 100 and rounded. A web of 0.3, a
    // height of 0.6 and projections of 0.2 on both sides give 30/60/70.
    std::snprintf(size, sizeof size, "%d/%d/%d", RoundHalfAway(m_thickness * 100.0),
                  RoundHalfAway(m_height * 100.0),
                  RoundHalfAway((m_underThickness + m_upperThickness + m_thickness) * 100.0));
    m_sizeText = size;
    m_combinedText = m_name + " " + m_sizeText;
    // Returns the width of the text that PlaceLabels may have to end at a corner: the combined one
    // if name and size stand together, otherwise the size alone.
    if (m_together)
        return MeasureLabel(m_combinedText, m_labels.nameFont, m_labels.nameHeight, m_planAngle);
    return MeasureLabel(m_sizeText, m_labels.sizeFont, m_labels.sizeHeight, m_planAngle);
}

void CStripFoundation::PlaceLabels()
{
    const double w = MakeLabelTexts();
    LINE2D edge[4];
    // These are the untrimmed web edges, so labels do not shift when a joint shortens a side.
    for (int i = 0; i < 4; ++i)
        GetEdgeLine(i, 0, &edge[i]);
    // Starts from vertex 0, which remains the answer if the two edges have no crossing.
    auto cross = [&edge, this](int a, int b) {
        POINT2D p{X(0), Y(0)};
        IntersectLines(edge[a], edge[b], p);
        return p;
    };
    const POINT2D upperStart = cross(0, 3);
    const POINT2D underStart = cross(0, 1);
    const POINT2D upperEnd = cross(2, 3);
    const POINT2D underEnd = cross(2, 1);
    // The offsets are measured along and across the member, so they are turned by the plan angle
    // before being moved to the corner.
    auto place = [this](double x, double y, const POINT2D& at) {
        POINT2D p{x, y};
        RotateMovePoint(p, at.x, at.y, m_planAngle);
        return p;
    };
    const POINT2D nameAt{m_labels.nameOffsetX, m_labels.nameOffsetY};
    // Shifted back by the text's width, so that it ends before the corner: a width of 1.2 and an
    // offset of 0.1 start the text at -1.3.
    const POINT2D sizeAt{-(w + m_labels.sizeOffsetX), m_labels.sizeOffsetY};
    if (m_together) {
        // At a start corner the text begins with the name's offset, at an end corner it finishes
        // with the size's. Any other value leaves the label where it was.
        switch (m_combinedCorner) {
        case CORNER_UPPER_START: m_nameLabel = place(nameAt.x, nameAt.y, upperStart); break;
        case CORNER_UNDER_START: m_nameLabel = place(nameAt.x, nameAt.y, underStart); break;
        case CORNER_UPPER_END: m_nameLabel = place(sizeAt.x, sizeAt.y, upperEnd); break;
        case CORNER_UNDER_END: m_nameLabel = place(sizeAt.x, sizeAt.y, underEnd); break;
        default: break;
        }
        return;
    }
    m_nameLabel = place(nameAt.x, nameAt.y, m_nameOnUpper ? upperStart : underStart);
    m_sizeLabel = place(sizeAt.x, sizeAt.y, m_sizeOnUpper ? upperEnd : underEnd);
}

void CStripFoundation::FinishGeometry()
{
    PlaceLabels();
}

// Labels belong to foundations alone, so a raft slab edge answers false whatever the display
// switches say.
bool CStripFoundation::ShowsLabels(bool names) const
{
    if (!m_window || m_type != OBJ_STRIP_FOUNDATION)
        return false;
    const STRUCTURE_DISPLAY& display = m_window->GetStructureDisplay();
    return (names ? display.foundationNames : display.foundationSizes) != 0;
}

void CStripFoundation::DrawLabel(const POINT2D& at, const std::string& text, const LOGFONT& font,
                                 int32_t colour, double height)
{
    DrawMemberLabel(*this, at, text, font, colour, height);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CStripFoundation::Draw()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || GetVertexCount() < 2)
        return;
    // Filled first, because a fill after the lines would cover them.
    FillBand(m_upperThickness, m_underThickness);
    // The footing ignores the visible mark and draws all its edges, whereas the web draws just the
    // pieces marked visible.
    auto lines = [device](const OUTLINE_LIST& outline, bool visibleOnly) {
        for (const OUTLINE_SEGMENT& piece : outline)
            if (!visibleOnly || piece.visible)
                device->DrawSolidLine(piece.segment.start.x, piece.segment.start.y,
                                      piece.segment.end.x, piece.segment.end.y);
    };
    if (m_type == OBJ_STRIP_FOUNDATION) {
        device->SetPen(m_outerColour, kSolid, 1);
        lines(m_footingOutline, false);
    }
    device->SetPen(m_innerColour, kSolid, 1);
    lines(m_outline, true);
    if (m_type != OBJ_STRIP_FOUNDATION || !device->WantsDetails())
        return;
    // The combined text obeys the names switch alone; turning the sizes off does not hide the size
    // inside it.
    if (m_together) {
        if (ShowsLabels(true))
            DrawLabel(m_nameLabel, m_combinedText, m_labels.nameFont, m_labels.nameColour, m_labels.nameHeight);
        return;
    }
    if (ShowsLabels(true))
        DrawLabel(m_nameLabel, m_name, m_labels.nameFont, m_labels.nameColour, m_labels.nameHeight);
    if (ShowsLabels(false))
        DrawLabel(m_sizeLabel, m_sizeText, m_labels.sizeFont, m_labels.sizeColour, m_labels.sizeHeight);
}

void CStripFoundation::DrawRubberBand()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || GetVertexCount() < 2 || HasFlags(OBJF_RUBBER_BAND_DRAWN))
        return;
    // A slab edge is shown as its bare axis while it is dragged.
    if (m_type != OBJ_STRIP_FOUNDATION) {
        device->DrawSolidLine(X(0), Y(0), X(1), Y(1));
        return;
    }
    // Rebuilt from the present vertices on each call, without joins or hips. The lists are left in
    // this plain state, so the member needs its joints computed again when the drag ends.
    m_outline.clear();
    m_footingOutline.clear();
    BuildOutlines();
    for (const OUTLINE_LIST* outline : {&m_footingOutline, &m_outline})
        for (const OUTLINE_SEGMENT& piece : *outline)
            device->DrawSolidLine(piece.segment.start.x, piece.segment.start.y,
                                  piece.segment.end.x, piece.segment.end.y);
}

// Puts the grips on the corners of the whole footing, projections included, and not on those of
// the web.
void CStripFoundation::DrawGrips()
{
    POINT2D c[4];
    FootingBand(c);
    double x[4];
    double y[4];
    for (int i = 0; i < 4; ++i) {
        x[i] = c[i].x;
        y[i] = c[i].y;
    }
    DrawPolygonGrips(x, y, 4);
}

// Names the four colours that Draw uses. A further colour used there has to be listed here too, or
// its lines would stay on the screen.
void CStripFoundation::Erase()
{
    DrawInBackground(*this, {&m_innerColour, &m_outerColour, &m_labels.nameColour, &m_labels.sizeColour});
}

// ---------------------------------------------------------------------------------------------
// 3D

void CStripFoundation::AddSectionFaces(CFaceModel* model)
{
    // Builds the solid from the side segments as the joints left them, so the outlines must be up
    // to date first. Sides without a projection are plain web from base to top.
    if (!model || m_type != OBJ_STRIP_FOUNDATION || GetVertexCount() < 2 ||
        !model->IsSwitchOn(SectionSwitch::Foundations))
        return;
    FACE_GROUP* group = model->BeginGroup();
    group->hatchKind = FACE_STYLE_CONCRETE;
    // The base stands HEIGHT below the web's top.
    model->RaiseLift(m_elevation - m_height);
    // Heights below count from the base, with 0 at the bottom and h at the top of the web.
    const double h = m_height;
    const bool upper = std::fabs(m_upperThickness) > 1e-7;
    const bool under = std::fabs(m_underThickness) > 1e-7;
    // With a projection the web's side shows only above it. For h = 0.6, H1 = 0.2 and H2 = 0.3 the
    // outer face goes from 0 to 0.2, the slope from 0.2 to 0.3 and the web from 0.3 to 0.6.
    if (upper) {
        model->AddVerticalQuad(m_webUpper.start, m_webUpper.end, m_upperH2, h);
        model->AddVerticalQuad(m_footingUpper.start, m_footingUpper.end, 0.0, m_upperH1);
    } else {
        model->AddVerticalQuad(m_webUpper.start, m_webUpper.end, 0.0, h);
    }
    if (under) {
        model->AddVerticalQuad(m_webUnder.start, m_webUnder.end, m_underH2, h);
        model->AddVerticalQuad(m_footingUnder.start, m_footingUnder.end, 0.0, m_underH1);
    } else {
        model->AddVerticalQuad(m_webUnder.start, m_webUnder.end, 0.0, h);
    }
    auto face = [model](std::initializer_list<POINT3D> points) {
        auto polygon = NewFacePolygon(int(points.size()));
        size_t i = 0;
        for (const POINT3D& p : points)
            polygon->vertices[i++] = p;
        model->AddFace(std::move(polygon), true);
    };
    auto at = [](const POINT2D& p, double z) { return POINT3D{p.x, p.y, z}; };
    face({at(m_footingUpper.start, 0.0), at(m_footingUpper.end, 0.0),
          at(m_footingUnder.end, 0.0), at(m_footingUnder.start, 0.0)});
    face({at(m_webUpper.start, h), at(m_webUpper.end, h), at(m_webUnder.end, h),
          at(m_webUnder.start, h)});
    // The top of a projection, sloping from H1 at the outer edge to H2 at the web; if the two are
    // equal, it is level.
    if (upper)
        face({at(m_footingUpper.start, m_upperH1), at(m_footingUpper.end, m_upperH1),
              at(m_webUpper.end, m_upperH2), at(m_webUpper.start, m_upperH2)});
    if (under)
        face({at(m_footingUnder.start, m_underH1), at(m_footingUnder.end, m_underH1),
              at(m_webUnder.end, m_underH2), at(m_webUnder.start, m_underH2)});
    // The cross-section as one polygon of eight points, going up the under side, over the web and
    // down the upper side. On a side without a projection the footing and web segments fall
    // together, so its points stand on one vertical line.
    auto endFace = [&](bool start) {
        auto pick = [start](const SEGMENT2D& s) { return start ? s.start : s.end; };
        face({at(pick(m_footingUnder), 0.0), at(pick(m_footingUnder), m_underH1),
              at(pick(m_webUnder), m_underH2), at(pick(m_webUnder), h),
              at(pick(m_webUpper), h), at(pick(m_webUpper), m_upperH2),
              at(pick(m_footingUpper), m_upperH1), at(pick(m_footingUpper), 0.0)});
    };
    endFace(true);
    endFace(false);
}

void CStripFoundation::AddRenderMesh(CRenderer* /*scene*/)
{
    // Foundations are not part of the rendered scene.
}
