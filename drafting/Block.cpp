/*
 * Groups lines, circles, texts and whole child objects into one drawing object that is drawn,
 * moved, turned, copied and stored together. The simple records hold offsets from vertex 0, while
 * the children hold plan coordinates of their own; moving therefore touches only the vertex and
 * the children, and turning treats the two kinds differently. The block owns its children and
 * passes most operations on to them, nested blocks included. Reading and writing must keep the
 * same order of lines, circles, texts and children, and SavePlace and RestorePlace must likewise
 * walk the same numbers in the same order.
 */
#include "drafting/Block.h"

#include "drafting/BoxGrips.h"
#include "drafting/Flatten2DDevice.h"

#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"
#include "model/DrawWnd.h"
#include "model/ObjectClassification.h"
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

// Pi / 180; the angles of text records are in degrees.
constexpr double kBlockDegToRad = 0.01745329252;

// The cast is unchecked, so this may be called only for objects of type OBJ_BLOCK, under which it
// is registered.
void SetBlockOwner(CDrawObject& object, CDrawWnd* window)
{
    static_cast<CBlock&>(object).SetOwner(window);
}

// Must stay above the registration, which takes its address: objects in one source file are
// initialised in the order of their definitions.
const OBJECT_FIELDS kBlockFields = [] {
    OBJECT_FIELDS fields;
    fields.setOwner = &SetBlockOwner;
    return fields;
}();

const bool registered = RegisterObjectClass(
    {OBJ_BLOCK, "CBlock", &CBlock::ReadFromFile, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr, &kBlockFields});

// How many blocks enclose the one being read: a file may nest blocks, but not without end.
int g_readDepth = 0;

// Counts down in the destructor, so every early return of the reading constructor restores the
// depth.
struct DepthGuard {
    DepthGuard() { ++g_readDepth; }
    ~DepthGuard() { --g_readDepth; }
};

// The number of records of the given size that the bytes left can hold; a larger or negative
// count damages the stream.
bool ReadRecordCount(ZEL_FILE& file, size_t recordSize, int32_t& count)
{
    if (!file.ReadInt(count))
        return false;
    // Checked before the caller sizes its vector, so a damaged count cannot ask for a huge
    // allocation. With 100 bytes left and records of 40 bytes, 100 / 40 gives 2, and a count of 3
    // is refused.
    if (count < 0 || size_t(count) > file.BytesLeft() / recordSize) {
        file.SetDamaged();
        count = 0;
        return false;
    }
    return true;
}

void SkipReserved(ZEL_FILE& file)
{
    uint8_t reserved[4];
    file.ReadRaw(reserved, sizeof reserved);
}

void WriteReserved(ZEL_FILE& file)
{
    // The zero fills the four bytes that SkipReserved passes over.
    file.WriteInt(0);
}

} // namespace

std::string CutToFileBytes(const std::string& utf8, size_t maxBytes)
{
    // Every character takes one byte of code page 1254.
    return Utf8Truncate(utf8, maxBytes);
}

CBlock::CBlock(CDrawWnd* window) : CDrawObject(window, 1)
{
    (void)registered;
    SetType(OBJ_BLOCK);
    m_drawPriority = 2;
}

CBlock::CBlock(ZEL_FILE& file, CDrawWnd* window) : CBlock(window)
{
    DepthGuard depth;
    // The guard has already counted this block, so the outermost one has depth 1 and kMaxNesting
    // blocks may lie inside one another, itself included.
    if (g_readDepth > kMaxNesting) {
        file.SetDamaged();
        return;
    }
    if (!ReadBase(file))
        return;
    if (GetVertexCount() != 1) {
        file.SetDamaged();
        return;
    }
    // Set again after ReadBase, so the priority is 2 whatever the base record left there.
    m_drawPriority = 2;
    int32_t n = 0;
    if (!ReadRecordCount(file, kLineRecordSize, n))
        return;
    m_lines.resize(size_t(n));
    for (BLOCK_LINE& line : m_lines) {
        file.ReadCoordinate(line.x1);
        file.ReadCoordinate(line.y1);
        file.ReadCoordinate(line.x2);
        file.ReadCoordinate(line.y2);
        file.ReadInt(line.colour);
        SkipReserved(file);
    }
    if (!ReadRecordCount(file, kCircleRecordSize, n))
        return;
    m_circles.resize(size_t(n));
    for (BLOCK_CIRCLE& circle : m_circles) {
        file.ReadCoordinate(circle.x);
        file.ReadCoordinate(circle.y);
        file.ReadCoordinate(circle.radius);
        file.ReadInt(circle.colour);
        SkipReserved(file);
    }
    // Each text takes its record and at least the flag byte of its string.
    if (!ReadRecordCount(file, kTextRecordSize + 1, n))
        return;
    m_texts.resize(size_t(n));
    for (BLOCK_TEXT& text : m_texts) {
        file.ReadCoordinate(text.x);
        file.ReadCoordinate(text.y);
        file.ReadDouble(text.angle);
        SkipReserved(file);   // the text pointer of the memory record
        uint8_t face[kFaceField];
        // The last byte of the field is kept out of the name, as it is reserved for the NUL.
        if (file.ReadRaw(face, sizeof face))
            text.faceName = RawFieldText(face, sizeof face - 1);
        file.ReadCoordinate(text.height);
        file.ReadInt(text.colour);
        file.ReadInt(text.vAlign);
        file.ReadInt(text.hAlign);
        SkipReserved(file);
        // The string follows its own record directly, so the texts cannot be skipped as one run of
        // equal records. A missing string becomes an empty one.
        text.text = file.ReadStringAlloc().value_or(std::string());
        if (file.GetError() != ZEL_FILE::ERR_NONE)
            return;
    }
    // Children come last; a block among them passes through the reading constructor again, which
    // is where the depth counts.
    ReadObjectList(file, window, m_children);
}

CBlock::~CBlock() = default;

std::unique_ptr<CDrawObject> CBlock::ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                  int32_t /*typeCode*/)
{
    auto block = std::make_unique<CBlock>(file, window);
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return nullptr;
    return block;
}

// The ends are offsets from vertex 0, not plan coordinates. A line whose ends coincide within the
// tolerance is dropped without notice, so the number of lines may not grow.
void CBlock::AddLine(double x1, double y1, double x2, double y2, int32_t colour)
{
    if (std::fabs(x1 - x2) <= Tol(x2) && std::fabs(y1 - y2) <= Tol(y2))
        return;
    if (PointsEqual2D({x1, y1}, {x2, y2}))
        return;
    m_lines.push_back({x1, y1, x2, y2, colour});
}

// The reference points into the vector and is valid only until the next circle is added.
BLOCK_CIRCLE& CBlock::AddCircle(double x, double y, double radius, int32_t colour)
{
    m_circles.push_back({x, y, radius, colour});
    return m_circles.back();
}

BLOCK_TEXT& CBlock::AddText(const std::string& text, double x, double y, double height,
                            const std::string& faceName, double angle, int32_t colour,
                            int32_t hAlign, int32_t vAlign)
{
    BLOCK_TEXT record;
    record.x = x;
    record.y = y;
    record.angle = angle;
    record.text = text;
    // Cut here to what the file field can hold beside its NUL, so the name in memory is the one
    // that will be written. The returned reference lasts only until the next text is added.
    record.faceName = CutToFileBytes(faceName, kFaceField - 1);
    record.height = height;
    record.colour = colour;
    record.vAlign = vAlign;
    record.hAlign = hAlign;
    m_texts.push_back(std::move(record));
    return m_texts.back();
}

void CBlock::OffsetLastText(double d)
{
    if (m_texts.empty())
        return;
    BLOCK_TEXT& text = m_texts.back();
    // At right angles to the writing direction. With d = 2, a text at 0 degrees moves up by 2, and
    // one at 90 degrees moves left by 2.
    const double a = (text.angle + 90.0) * kBlockDegToRad;
    text.x += d * std::cos(a);
    text.y += d * std::sin(a);
}

// The block takes ownership and will delete the object, so it must come from new and must not be
// adopted twice or deleted by the caller.
void CBlock::AdoptObject(CDrawObject* object)
{
    if (!object)
        return;
    // Taken out of the drawing's list first, so that the object is no longer listed there once it
    // belongs to the block.
    if (m_window)
        m_window->GetObjects().Remove(object);
    m_children.emplace_back(object);
}

void CBlock::AddChild(std::unique_ptr<CDrawObject> object)
{
    if (object)
        m_children.push_back(std::move(object));
}

void CBlock::SetOwner(CDrawWnd* window)
{
    SetWindow(window);
    // Children go through SetObjectDrawing instead of SetWindow, so that a child block can hand
    // the window on to its own children.
    for (const auto& child : m_children)
        SetObjectDrawing(*child, window);
}

void CBlock::DrawTextRecord(const BLOCK_TEXT& record, double dx, double dy, bool outline)
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || record.text.empty())
        return;
    TEXT_ITEM item;
    InitTextItem(item);
    if (!record.faceName.empty())
        item.font.SetFaceName(record.faceName);
    if (!outline) {
        item.x = record.x + dx;
        item.y = record.y + dy;
        item.colour = record.colour;
        // Only a pointer into the record, which has to stay unchanged until DrawText returns.
        item.text = record.text.c_str();
        item.angle = record.angle;
        item.hAlign = record.hAlign;
        item.vAlign = record.vAlign;
        item.height = record.height;
        device->DrawText(&item);
        return;
    }
    const double h = record.height;
    const double a = record.angle * kBlockDegToRad;
    const double w = MeasureTextWidth(record.text.c_str(), -1, item.font, h, record.angle);
    const double c = std::cos(a);
    const double s = std::sin(a);
    // The shifts lead from the anchor to the lower left corner of the box: the whole width for
    // hAlign 2, half for 6, and the height down for vAlign 0. At angle 0 with w = 10, h = 2,
    // hAlign 6 and vAlign 0, mx is -5 and my is -2, so the box spans -5 to 5 and -2 to 0 around
    // the anchor.
    const double shiftH = record.hAlign == 2 ? w : record.hAlign == 6 ? w / 2 : 0.0;
    const double shiftV = record.vAlign == 0 ? h : 0.0;
    const double mx = -shiftH * c + shiftV * s;
    const double my = -shiftH * s - shiftV * c;
    POINT2D p[4];
    // The corners run from the lower left along the writing direction, up by the height and back;
    // the modulo in the loop closes the last side.
    p[0] = {record.x + dx + mx, record.y + dy + my};
    p[1] = {p[0].x + w * c, p[0].y + w * s};
    p[2] = {p[1].x - h * s, p[1].y + h * c};
    p[3] = {p[2].x - w * c, p[2].y - w * s};
    for (int i = 0; i < 4; ++i)
        device->DrawSolidLine(p[i].x, p[i].y, p[(i + 1) % 4].x, p[(i + 1) % 4].y);
}

void CBlock::DrawRecords(bool withPens, bool textOutlines)
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    // The records are offsets: with the vertex at (100, 50), a line from (0, 0) to (5, 0) is drawn
    // from (100, 50) to (105, 50).
    const double x0 = X(0);
    const double y0 = Y(0);
    for (const BLOCK_LINE& line : m_lines) {
        // Without pens the lines and circles use whatever pen the device has, which is what the
        // rubber band needs.
        if (withPens)
            device->SetPen(line.colour, 0, 1);
        device->DrawSolidLine(line.x1 + x0, line.y1 + y0, line.x2 + x0, line.y2 + y0);
    }
    for (const BLOCK_CIRCLE& circle : m_circles) {
        if (withPens)
            device->SetPen(circle.colour, 0, 1);
        device->DrawSolidCircle(circle.x + x0, circle.y + y0, circle.radius);
    }
    for (const BLOCK_TEXT& text : m_texts)
        DrawTextRecord(text, x0, y0, textOutlines);
}

void CBlock::Draw()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    DrawRecords(true, false);
    if (device->GetKind() == DEVICE_FLATTEN_2D) {
        // The children become objects of the target drawing in their own right.
        CDrawWnd* target = device->GetFlattenTarget();
        if (!target)
            return;
        for (const auto& child : m_children) {
            // Clones go into the target, so the block keeps its own children and can be flattened
            // again.
            std::unique_ptr<CDrawObject> copy = child->Clone();
            copy->AssignNewId();
            SetObjectDrawing(*copy, target);
            // The raw pointer is taken before release() empties the unique_ptr; the steps below
            // work on the object once it is in the target's list.
            CDrawObject* added = copy.get();
            target->GetObjects().Add(copy.release());
            added->ConnectRestored();
            added->Regenerate();
            added->FollowParents();
            added->FinishGeometry();
            added->UpdateExtents();
            if (auto* flatten = dynamic_cast<CFlatten2DDevice*>(device))
                flatten->NoteMadeInTarget(added);
        }
        return;
    }
    for (const auto& child : m_children)
        child->Draw();
}

void CBlock::DrawRubberBand()
{
    if (HasFlags(OBJF_RUBBER_BAND_DRAWN))
        return;
    DrawRecords(false, true);
    for (const auto& child : m_children) {
        // Hatches would fill the whole band; their outlines are other children anyway.
        if (child->GetType() == OBJ_HATCH)
            continue;
        // A child with the flag still set would return at once from its own DrawRubberBand and be
        // absent from the band.
        child->SetFlags(OBJF_RUBBER_BAND_DRAWN, false);
        child->DrawRubberBand();
    }
}

void CBlock::DrawGrips()
{
    DrawBoxCornerGrips(*this, m_window);
}

std::unique_ptr<CDrawObject> CBlock::Clone() const
{
    auto copy = std::make_unique<CBlock>(m_window);
    CopyBaseTo(*copy);
    copy->m_drawPriority = m_drawPriority;
    copy->m_lines = m_lines;
    copy->m_circles = m_circles;
    copy->m_texts = m_texts;
    copy->m_children.reserve(m_children.size());
    // Each child is cloned, so the copy shares no objects with this block.
    for (const auto& child : m_children)
        copy->m_children.push_back(child->Clone());
    return copy;
}

// The records need no change, since they follow vertex 0. Adding dx to them as well would move
// them twice.
void CBlock::Move(double dx, double dy, bool flag)
{
    CDrawObject::Move(dx, dy, flag);
    for (const auto& child : m_children)
        child->Move(dx, dy, flag);
}

// Radii, heights and colours are left out because Move and Rotate do not change them in the
// records. Two lines, one circle and one text add 8 + 2 + 3 = 13 numbers after those of the base,
// and then the children add theirs.
void CBlock::SavePlace(std::vector<double>& numbers) const
{
    CDrawObject::SavePlace(numbers);
    for (const BLOCK_LINE& line : m_lines)
        numbers.insert(numbers.end(), {line.x1, line.y1, line.x2, line.y2});
    for (const BLOCK_CIRCLE& circle : m_circles)
        numbers.insert(numbers.end(), {circle.x, circle.y});
    for (const BLOCK_TEXT& text : m_texts)
        numbers.insert(numbers.end(), {text.x, text.y, text.angle});
    for (const auto& child : m_children)
        child->SavePlace(numbers);
}

// The records and children must be the same in number and order as when SavePlace ran. The
// position is shared by reference, so each part goes on where the one before it stopped.
void CBlock::RestorePlace(const std::vector<double>& numbers, size_t& at)
{
    CDrawObject::RestorePlace(numbers, at);
    // A list that ends early leaves the remaining fields as they are.
    auto take = [&](std::initializer_list<double*> fields) {
        for (double* field : fields)
            if (at < numbers.size())
                *field = numbers[at++];
    };
    for (BLOCK_LINE& line : m_lines)
        take({&line.x1, &line.y1, &line.x2, &line.y2});
    for (BLOCK_CIRCLE& circle : m_circles)
        take({&circle.x, &circle.y});
    for (BLOCK_TEXT& text : m_texts)
        take({&text.x, &text.y, &text.angle});
    for (const auto& child : m_children)
        child->RestorePlace(numbers, at);
}

void CBlock::Rotate(double angle, const POINT2D* centre)
{
    CDrawObject::Rotate(angle, centre);
    // Offsets turn about their own origin and never about the centre, which the vertex has already
    // followed. Take the vertex at (10, 0), an offset of (2, 0) and a quarter turn
    // counter-clockwise about (0, 0): the vertex goes to (0, 10), the offset to (0, 2), and the
    // point lands on (0, 12), where (12, 0) belongs.
    auto turn = [angle](double& x, double& y) {
        POINT2D out;
        RotateVector({x, y}, out, angle);
        x = out.x;
        y = out.y;
    };
    for (BLOCK_LINE& line : m_lines) {
        turn(line.x1, line.y1);
        turn(line.x2, line.y2);
    }
    for (BLOCK_CIRCLE& circle : m_circles)
        turn(circle.x, circle.y);
    for (BLOCK_TEXT& text : m_texts) {
        turn(text.x, text.y);
        text.angle += angle;
    }
    for (const auto& child : m_children)
        child->Rotate(angle, centre);
}

void CBlock::Erase()
{
    if (!m_window)
        return;
    const int32_t background = m_window->GetBackgroundColour();
    // The colours are swapped for the background, the records drawn as usual, and the colours put
    // back. Both passes must go through lines, circles and texts in the same order, because the
    // index alone links a saved colour to its record.
    std::vector<int32_t> saved;
    saved.reserve(m_lines.size() + m_circles.size() + m_texts.size());
    for (BLOCK_LINE& line : m_lines)
        saved.push_back(std::exchange(line.colour, background));
    for (BLOCK_CIRCLE& circle : m_circles)
        saved.push_back(std::exchange(circle.colour, background));
    for (BLOCK_TEXT& text : m_texts)
        saved.push_back(std::exchange(text.colour, background));
    DrawRecords(true, false);
    size_t i = 0;
    for (BLOCK_LINE& line : m_lines)
        line.colour = saved[i++];
    for (BLOCK_CIRCLE& circle : m_circles)
        circle.colour = saved[i++];
    for (BLOCK_TEXT& text : m_texts)
        text.colour = saved[i++];
    // Children hold their own colours and erase themselves.
    for (const auto& child : m_children)
        child->Erase();
}

void CBlock::FollowParents()
{
    for (const auto& child : m_children) {
        child->FollowParents();
        // Comes after the hatch's own FollowParents, so that its geometry is finished from what
        // that step left.
        if (child->GetType() == OBJ_HATCH)
            child->FinishGeometry();
    }
}

void CBlock::Write(ZEL_FILE* file, GPD_FILE* /*text*/) const
{
    // Blocks have no block in the model file.
    if (!file)
        return;
    WriteBase(*file);
    file->WriteInt(int32_t(m_lines.size()));
    for (const BLOCK_LINE& line : m_lines) {
        file->WriteDouble(line.x1);
        file->WriteDouble(line.y1);
        file->WriteDouble(line.x2);
        file->WriteDouble(line.y2);
        file->WriteInt(line.colour);
        WriteReserved(*file);
    }
    file->WriteInt(int32_t(m_circles.size()));
    for (const BLOCK_CIRCLE& circle : m_circles) {
        file->WriteDouble(circle.x);
        file->WriteDouble(circle.y);
        file->WriteDouble(circle.radius);
        file->WriteInt(circle.colour);
        WriteReserved(*file);
    }
    file->WriteInt(int32_t(m_texts.size()));
    for (const BLOCK_TEXT& text : m_texts) {
        file->WriteDouble(text.x);
        file->WriteDouble(text.y);
        file->WriteDouble(text.angle);
        WriteReserved(*file);   // the text pointer slot
        // Zeroed first, so the bytes behind a short name are written as zeros.
        uint8_t face[kFaceField] = {};
        SetRawFieldText(face, sizeof face, text.faceName);
        file->WriteRaw(face, sizeof face);
        file->WriteDouble(text.height);
        file->WriteInt(text.colour);
        file->WriteInt(text.vAlign);
        file->WriteInt(text.hAlign);
        WriteReserved(*file);
        file->WriteString(text.text);
    }
    // Plain pointers for the writer; the block stays the owner.
    std::vector<const CDrawObject*> children;
    children.reserve(m_children.size());
    for (const auto& child : m_children)
        children.push_back(child.get());
    WriteObjectList(*file, children);
}
