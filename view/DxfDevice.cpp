/*
 * Writes a drawing as DXF text: line writers for sections and tables, and an output device that
 * turns draw calls into entities. The header, tables and blocks come first, then BeginEntities,
 * the drawing or the inserts, and Finish, which closes the section that BeginEntities opened.
 * Lines, circles, arcs, texts and inserts are only recorded with their numbers and formatted later
 * by the Format functions, while faces are written at once. Whatever can change between the two
 * moments, such as colour, layer or m_offset, is therefore resolved when the object draws. Layer
 * and line-type lines repeat so often that they are kept once in the file and shared by pointer.
 */
#include "view/DxfDevice.h"

#include "model/TextItem.h"
#include "model/DrawObject.h"
#include "model/LayerTable.h"
#include "model/LineType.h"
#include "model/Project.h"
#include "platform/Cp1254.h"
#include "model/DrawTables.h"
#include "model/DrawWnd.h"
#include "view/DxfFile.h"

#include <cmath>
#include <cstring>

namespace {

// Room for an entity's short lines and up to eight numbers printed in full.
constexpr size_t kEntityRoom = CDxfFile::kDeferredRoom;

// The centre (on the ground) and radius lines of circles and arcs.
char* PutCentreAndRadius(char* p, double cx, double cy, double radius)
{
    // Each helper returns the new end of the text, which has to be carried on. The number
    // formatters end their own line, so the next group code can follow directly.
    p = CDxfFile::Append(p, " 10\r\n");
    p = CDxfFile::FormatFixed(p, cx);
    p = CDxfFile::Append(p, " 20\r\n");
    p = CDxfFile::FormatFixed(p, cy);
    p = CDxfFile::Append(p, " 30\r\n0.0\r\n 40\r\n");
    return CDxfFile::FormatFixed(p, radius);
}

// The deferred entities' lines. Their values were taken when the object drew them (offset
// already subtracted); the kept run holds the layer and line-type lines, the integer the
// colour (of an INSERT: the object's id).
char* EntityHead(char* p, std::string_view kind, const DXF_DEFERRED& r)
{
    p = CDxfFile::Append(p, kind);
    p = CDxfFile::AppendKept(p, *r.run);
    return CDxfFile::FormatInt(p, r.integer);
}

char* FormatLineEntity(char* p, const DXF_DEFERRED& r, const char*)
{
    // Values 0 to 3 are x1, y1, x2, y2 as WriteLine stored them; both z values are fixed at 0.0.
    // The unnamed payload parameter is there only because all formatters share one signature.
    p = EntityHead(p, "0\r\nLINE\r\n", r);
    p = CDxfFile::Append(p, " 10\r\n");
    p = CDxfFile::FormatFixed(p, r.values[0]);
    p = CDxfFile::Append(p, " 20\r\n");
    p = CDxfFile::FormatFixed(p, r.values[1]);
    p = CDxfFile::Append(p, " 30\r\n0.0\r\n 11\r\n");
    p = CDxfFile::FormatFixed(p, r.values[2]);
    p = CDxfFile::Append(p, " 21\r\n");
    p = CDxfFile::FormatFixed(p, r.values[3]);
    return CDxfFile::Append(p, " 31\r\n0.0\r\n");
}

char* FormatCircleEntity(char* p, const DXF_DEFERRED& r, const char*)
{
    p = EntityHead(p, "0\r\nCIRCLE\r\n", r);
    return PutCentreAndRadius(p, r.values[0], r.values[1], r.values[2]);
}

char* FormatArcEntity(char* p, const DXF_DEFERRED& r, const char*)
{
    // Values 0 to 2 are centre and radius as for a circle; 3 and 4 are the start and end angles,
    // passed on in the unit the caller gave.
    p = EntityHead(p, "0\r\nARC\r\n", r);
    p = PutCentreAndRadius(p, r.values[0], r.values[1], r.values[2]);
    p = CDxfFile::Append(p, " 50\r\n");
    p = CDxfFile::FormatFixed(p, r.values[3]);
    p = CDxfFile::Append(p, " 51\r\n");
    return CDxfFile::FormatFixed(p, r.values[4]);
}

// What a TEXT entity carries beside its numbers; the text's and the face's bytes follow.
struct TEXT_PAYLOAD {
    // Filled by position in DrawText and read by position in FormatTextEntity, so a change of
    // order has to be made in both.
    int32_t font[9];   // pitch and family, italic, underline, strike-out, orientation,
                       // character set, output and clip precision, quality
    uint32_t textSize;
    // The two sizes are all that separates text from face in the payload; neither has a terminator
    // there.
    uint32_t faceSize;
};

// A TEXT entity: the kept run holds the layer's name and the colour's code line.
char* FormatTextEntity(char* p, const DXF_DEFERRED& r, const char* payload)
{
    TEXT_PAYLOAD head;
    // Copied out instead of cast, because the payload is plain bytes with no promised alignment.
    std::memcpy(&head, payload, sizeof head);
    const std::string_view face(payload + sizeof head + head.textSize, head.faceSize);
    std::string bytes = Utf8ToCp1254(std::string_view(payload + sizeof head, head.textSize));
    // A line break inside a value would end the group and break the file's structure.
    for (char& c : bytes)
        if (static_cast<unsigned char>(c) < 32)
            c = ' ';
    // The face name is kept as code page 1254 bytes already.
    if (face == "Symbol") {
        // A new string is built because one byte grows to three or five: "aF" (2 bytes) becomes
        // "a%%130" (6 bytes). The reserve of 8 extra bytes covers two such F replacements; more of
        // them simply make the string grow.
        std::string mapped;
        mapped.reserve(bytes.size() + 8);
        for (char c : bytes) {
            if (c == 'F')
                mapped += "%%130";
            else if (static_cast<unsigned char>(c) == 198)
                mapped += "%%C";
            else
                mapped += c;
        }
        bytes.swap(mapped);
    }
    const double height = r.values[2];
    p = CDxfFile::Append(p, "0\r\nTEXT\r\n  999\r\nTTT\r\n  8\r\n");
    p = CDxfFile::AppendKept(p, *r.run);
    p = CDxfFile::FormatInt(p, r.integer, 4);
    p = CDxfFile::Append(p, " 10\r\n");
    p = CDxfFile::FormatFixed(p, r.values[0]);
    p = CDxfFile::Append(p, " 20\r\n");
    p = CDxfFile::FormatFixed(p, r.values[1]);
    p = CDxfFile::Append(p, " 30\r\n0\r\n 40\r\n");
    p = CDxfFile::FormatFixed(p, height);
    p = CDxfFile::Append(p, "  1\r\n");
    // Text brings no line end of its own, unlike the numbers, so the next literal starts with one.
    p = CDxfFile::Append(p, bytes);
    p = CDxfFile::Append(p, "\r\n 50\r\n");
    p = CDxfFile::FormatFixed(p, r.values[3]);
    // Extended data: 1001 names the application, which must be the name WriteTables registers in
    // the APPID table; 1000 holds the face name, and the 1002 braces enclose the font values.
    p = CDxfFile::Append(p, "  7\r\nTXT\r\n 1001\r\nTESSARO\r\n 1000\r\n");
    p = CDxfFile::Append(p, face);
    p = CDxfFile::Append(p, "\r\n 1002\r\n{\r\n");
    // Rounded half away from zero: a height of 5 gives 2.5 and so 3. A result too large for the
    // integer, or not a number, is stored as 0, because converting it would be undefined.
    const double half = std::round(height / 2);
    const int32_t halfHeight = std::fabs(half) < 2e9 ? static_cast<int32_t>(half) : 0;
    const int32_t values[] = {
        head.font[0], halfHeight, head.font[1], head.font[2], head.font[3], head.font[4],
        head.font[5], head.font[6], head.font[7], head.font[8],
        // A point's x without its y and z cannot be read: they follow as 0.
        0, 0,
    };
    // Codes and values pair up by index. They form four points, each with its x, y and z code in
    // turn, which is why the list is filled up to twelve.
    static constexpr const char* kCodes[] = {"1010\r\n", "1020\r\n", "1030\r\n", "1011\r\n",
                                             "1021\r\n", "1031\r\n", "1012\r\n", "1022\r\n",
                                             "1032\r\n", "1013\r\n", "1023\r\n", "1033\r\n"};
    static_assert(std::size(kCodes) == std::size(values));
    for (size_t i = 0; i < std::size(values); ++i) {
        // Six is the length of every code string: four digits and the line end.
        p = CDxfFile::Append(p, std::string_view(kCodes[i], 6));
        p = CDxfFile::FormatInt(p, values[i], 5);
    }
    return CDxfFile::Append(p, " 1002\r\n}\r\n");
}

char* FormatInsertEntity(char* p, const DXF_DEFERRED& r, const char*)
{
    // Takes no kept run: the layer is always 0, and the integer is the object's id, which is also
    // the block's name in WriteBlocks.
    p = CDxfFile::Append(p, "0\r\nINSERT\r\n  8\r\n0\r\n  2\r\n");
    p = CDxfFile::FormatInt(p, r.integer);
    p = CDxfFile::Append(p, " 10\r\n");
    p = CDxfFile::FormatFixed(p, r.values[0]);
    p = CDxfFile::Append(p, " 20\r\n");
    p = CDxfFile::FormatFixed(p, r.values[1]);
    return CDxfFile::Append(p, " 30\r\n0\r\n");
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Line writers

int WriteDxfGroup(CDxfFile* file, int code, const std::string& text)
{
    // The line writers share this convention: 1 and nothing written without a file, otherwise 0.
    if (!file)
        return 1;
    file->Code(code);
    file->Line(text);
    return 0;
}

int WriteDxfTableHead(CDxfFile* file, int tableKind)
{
    if (!file)
        return 1;
    // Opens the table and names it. The caller adds the entry count under 70 and the entries, and
    // ends it with WriteDxfEndTab.
    file->Group(0, "TABLE");
    file->Code(2);
    switch (tableKind) {
    case DXF_TABLE_VPORT: file->RawLine("VPORT"); break;
    case DXF_TABLE_LTYPE: file->RawLine("LTYPE"); break;
    case DXF_TABLE_LAYER: file->RawLine("LAYER"); break;
    case DXF_TABLE_STYLE: file->RawLine("STYLE"); break;
    case DXF_TABLE_UCS: file->RawLine("UCS"); break;
    default: break;
    }
    return 0;
}

int WriteDxfEndTab(CDxfFile* file)
{
    if (!file)
        return 1;
    file->Group(0, "ENDTAB");
    return 0;
}

int WriteDxfEndSection(CDxfFile* file)
{
    if (!file)
        return 1;
    file->Group(0, "ENDSEC");
    return 0;
}

int WriteDxfBlockHead(CDxfFile* file)
{
    if (!file)
        return 1;
    // Writes only the opening group; name, layer and base point are the caller's to add.
    file->Group(0, "BLOCK");
    return 0;
}

int WriteDxfEndBlock(CDxfFile* file)
{
    if (!file)
        return 1;
    file->Group(0, "ENDBLK");
    return 0;
}

namespace {

int WriteSectionHead(CDxfFile* file, const char* name)
{
    if (!file)
        return 1;
    // Every section opened here needs a WriteDxfEndSection after its contents.
    file->Group(0, "SECTION");
    file->Group(2, name);
    return 0;
}

// A value line of the table entries, written as "%.6f".
void FixedPair(CDxfFile* file, const char* code, double value)
{
    // The code is passed as finished text and the value goes on its own line, which makes one
    // group.
    file->RawLine(code);
    file->Fixed(value);
}

void IntPair(CDxfFile* file, const char* code, int32_t value)
{
    file->RawLine(code);
    file->Int(value, 3);
}

} // namespace

int WriteDxfHeaderHead(CDxfFile* file) { return WriteSectionHead(file, "HEADER"); }
int WriteDxfTablesHead(CDxfFile* file) { return WriteSectionHead(file, "TABLES"); }
int WriteDxfBlocksHead(CDxfFile* file) { return WriteSectionHead(file, "BLOCKS"); }

int WriteDxfStyleEntry(CDxfFile* file, const DXF_STYLE& style)
{
    if (!file)
        return 1;
    file->RawLine("0");
    file->RawLine("STYLE");
    file->RawLine("2");
    file->Line(style.name);
    IntPair(file, "70", style.flags);
    // The list alternates code and value: 40 is 0 (no fixed height), 41 is 1 (normal width), 50 is
    // 0 (no slant), and so on. Additions must come in pairs, or every later line changes its role.
    for (const char* line : {"40", "0", "41", "1", "50", "0", "71", "0", "42", "1"})
        file->RawLine(line);
    // Without a font file the whole group is left out, not just its value.
    if (!style.fontFile.empty()) {
        file->RawLine("3");
        file->Line(style.fontFile);
    }
    return 0;
}

int WriteDxfViewportEntry(CDxfFile* file, const VIEWPORT& v)
{
    if (!file)
        return 1;
    file->RawLine("0");
    file->RawLine("VPORT");
    IntPair(file, "70", v.flags);
    file->RawLine("2");
    file->Line(v.name);
    FixedPair(file, "10", v.lowerLeft.x);
    FixedPair(file, "20", v.lowerLeft.y);
    FixedPair(file, "11", v.upperRight.x);
    FixedPair(file, "21", v.upperRight.y);
    FixedPair(file, "12", v.viewCentre.x);
    FixedPair(file, "22", v.viewCentre.y);
    // Codes and values alternate: the snap base point is the origin.
    for (const char* line : {"13", "0", "23", "0"})
        file->RawLine(line);
    FixedPair(file, "14", v.snapSpacing.x);
    FixedPair(file, "24", v.snapSpacing.y);
    FixedPair(file, "15", v.gridSpacing.x);
    FixedPair(file, "25", v.gridSpacing.y);
    // Direction and target have a z of their own (36 and 37), unlike the plane points above.
    FixedPair(file, "16", v.viewDirection.x);
    FixedPair(file, "26", v.viewDirection.y);
    FixedPair(file, "36", v.viewDirection.z);
    FixedPair(file, "17", v.viewTarget.x);
    FixedPair(file, "27", v.viewTarget.y);
    FixedPair(file, "37", v.viewTarget.z);
    FixedPair(file, "40", v.viewHeight);
    FixedPair(file, "41", v.aspectRatio);
    // Also code and value in turn, which is easy to misread here: the first "50" is the value of
    // 42 (lens length), the second is the code of the snap angle with the value 0.
    for (const char* line : {"42", "50", "43", "0", "44", "0", "50", "0", "51", "0"})
        file->RawLine(line);
    IntPair(file, "71", 0);
    IntPair(file, "72", 100);
    IntPair(file, "73", 1);
    IntPair(file, "74", 1);
    IntPair(file, "75", v.snapOn);
    IntPair(file, "76", v.gridOn);
    IntPair(file, "77", v.snapStyle);
    IntPair(file, "78", 0);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// CDxfDevice

CDxfDevice::CDxfDevice(CDrawWnd* owner, CDxfFile* file, const DXF_OPTIONS& options)
    : COutputDevice(owner, DEVICE_DXF), m_file(file), m_options(options)
{
}

int32_t CDxfDevice::ExcludedWorkingMode()
{
    const CProject* project = CurrentProject();
    // -1 tells the caller that no project is open.
    return project ? project->GetWorkingMode() : -1;
}

void CDxfDevice::WriteHeader()
{
    if (!m_file || !m_owner)
        return;
    // Brings the extents up to date before the settings that hold them are read for $EXTMAX and
    // $EXTMIN.
    m_owner->EnsureExtents();
    const DRAWING_SETTINGS& s = m_owner->GetDrawTables().GetDrawingSettings();
    CDxfFile& f = *m_file;
    WriteDxfHeaderHead(m_file);
    // Texts are written in code page 1254; a reader that is not told takes another.
    f.Group(9, "$DWGCODEPAGE");
    f.Group(3, "ANSI_1254");
    f.Group(9, "$GRIDMODE");
    f.Code(70);
    f.Int(0, 3);
    f.Group(9, "$ORTHOMODE");
    f.Code(70);
    f.Int(s.ortho, 3);
    f.Group(9, "$SNAPMODE");
    f.Code(70);
    f.Int(s.gridLock, 3);
    f.Group(9, "$EXTMAX");
    f.Code(10);
    f.Fixed(s.extentsMax.x);
    f.Code(20);
    f.Fixed(s.extentsMax.y);
    // The drawing is flat, so the height range is fixed: 1000 at the top and, further down, 0 at
    // the bottom.
    f.Group(30, "1000");
    f.Group(9, "$EXTMIN");
    f.Code(10);
    f.Fixed(s.extentsMin.x);
    f.Code(20);
    f.Fixed(s.extentsMin.y);
    f.Group(30, "0");
    f.Group(9, "$LIMMAX");
    f.Code(10);
    f.Fixed(s.limitsMax.x);
    f.Code(20);
    f.Fixed(s.limitsMax.y);
    f.Group(9, "$LIMMIN");
    f.Code(10);
    f.Fixed(s.limitsMin.x);
    f.Code(20);
    f.Fixed(s.limitsMin.y);
    WriteDxfEndSection(m_file);
}

void CDxfDevice::WriteTables()
{
    if (!m_file || !m_owner)
        return;
    CDxfFile& f = *m_file;
    CDrawTables& tables = m_owner->GetDrawTables();
    WriteDxfTablesHead(m_file);

    WriteDxfTableHead(m_file, DXF_TABLE_STYLE);
    WriteDxfGroup(m_file, 70, "1");
    // The only style written, and the one every TEXT entity names in its group 7; the two names
    // have to stay equal.
    WriteDxfStyleEntry(m_file, DXF_STYLE{"TXT", 64, "TXT"});
    WriteDxfEndTab(m_file);

    // Written out by hand, as WriteDxfTableHead has no kind for this table. It registers the
    // application name under which the texts attach their font data.
    f.Group(0, "TABLE");
    f.Group(2, "APPID");
    f.RawLine("0");
    f.RawLine("APPID");
    IntPair(m_file, "70", 64);
    f.RawLine("2");
    f.RawLine("TESSARO");
    WriteDxfEndTab(m_file);

    const CLineTypeList& lineTypes = tables.GetLineTypes();
    WriteDxfTableHead(m_file, DXF_TABLE_LTYPE);
    WriteDxfGroup(m_file, 70, std::to_string(lineTypes.size()));
    // Entities refer to a line type by its name, so the name written here must be the one
    // LineTypeName returns while drawing.
    for (const auto& lt : lineTypes) {
        f.RawLine("0");
        f.RawLine("LTYPE");
        IntPair(m_file, "70", lt->flags);
        f.RawLine("2");
        f.Line(lt->name);
        if (!lt->description.empty()) {
            f.RawLine("3");
            f.Line(lt->description);
        }
        IntPair(m_file, "72", lt->alignment);
        // Announces how many 49 groups follow. The loop below goes by the elements themselves, so
        // the count and the list must agree in the line type.
        IntPair(m_file, "73", lt->elementCount);
        FixedPair(m_file, "40", lt->totalLength);
        for (double e : lt->elements)
            FixedPair(m_file, "49", e);
    }
    WriteDxfEndTab(m_file);

    // The layer table delivers its part as one ready string, so no table head or end is written
    // around it here.
    std::string layers;
    m_owner->GetLayerTable().WriteDxfLayers(layers);
    f.Lines(layers);

    WriteDxfTableHead(m_file, DXF_TABLE_VPORT);
    WriteDxfGroup(m_file, 70, "1");
    if (!tables.GetViewports().empty()) {
        // A reference, not a copy: the grid and snap values set here stay in the drawing's own
        // viewport after the export. They are taken from the window just before writing, so the
        // file shows its present state.
        VIEWPORT& active = *tables.GetViewports().front();
        active.snapSpacing = {m_owner->GetGridSpacingX(), m_owner->GetGridSpacingY()};
        active.gridSpacing = active.snapSpacing;
        active.snapOn = tables.GetDrawingSettings().gridLock;
        active.gridOn = m_owner->IsGridShown() ? 1 : 0;
        WriteDxfViewportEntry(m_file, active);
    }
    WriteDxfEndTab(m_file);
    WriteDxfEndSection(m_file);
}

void CDxfDevice::WriteBlocks()
{
    if (!m_file || !m_owner)
        return;
    CDxfFile& f = *m_file;
    WriteDxfBlocksHead(m_file);
    if (m_options.objectsAsBlocks) {
        // Each exported object becomes a block named by its id in groups 2 and 3, the name
        // WriteInsert refers to later.
        ForEachExported(*m_owner, [this, &f](CDrawObject* object) {
            // Makes room in one step for the block's opening lines, which the Put calls then fill
            // in.
            f.Reserve(256);
            f.PutBytes("  0\r\nBLOCK\r\n2\r\n");
            f.PutInt(object->GetId());
            f.PutBytes("3\r\n");
            f.PutInt(object->GetId());
            f.PutBytes("8\r\n0\r\n70\r\n2\r\n10\r\n0\r\n20\r\n0\r\n30\r\n0\r\n");
            // The block's contents are written relative to the lower left corner of the object's
            // box, and the INSERT stands at that corner. With xmin 100 a point at x 120 is stored
            // as 20 and lands on 100 + 20 = 120 again.
            m_offset = {object->GetBox().xmin, object->GetBox().ymin};
            // The object draws through this device, so its entities fall between BLOCK and ENDBLK.
            object->Render(false);
            f.Reserve(16);
            f.PutBytes("  0\r\nENDBLK\r\n");
        });
    }
    WriteDxfEndSection(m_file);
}

void CDxfDevice::BeginEntities()
{
    if (!m_file)
        return;
    // Stays open for all entities or inserts; Finish writes the matching ENDSEC.
    m_file->Group(0, "SECTION");
    m_file->Group(2, "ENTITIES");
}

void CDxfDevice::WriteInsert(const CDrawObject& object)
{
    if (!m_file)
        return;
    // The block must have been written by WriteBlocks, or the insert names nothing. Its point is
    // the box corner in drawing coordinates, so m_offset is not subtracted.
    DXF_DEFERRED& insert = m_file->Defer(FormatInsertEntity);
    insert.integer = object.GetId();
    insert.values[0] = object.GetBox().xmin;
    insert.values[1] = object.GetBox().ymin;
}

void CDxfDevice::Finish()
{
    if (!m_file)
        return;
    m_file->Group(0, "ENDSEC");
    // The file's last group; nothing may be written after it.
    m_file->Group(0, "EOF");
}

// ---------------------------------------------------------------------------------------------
// Entities

const char* CDxfDevice::LineTypeName() const
{
    // Returns the name's own characters, not a copy. HeadLines compares this pointer, so line
    // types must neither be renamed nor freed during an export.
    return m_lineType ? m_lineType->name.c_str() : "CONTINUOUS";
}

const std::string& CDxfDevice::LayerName()
{
    // The name is converted only when the layer changes. A layer renamed while it is current would
    // keep its old name here. Drawing without a layer goes to layer 0.
    if (m_layer != m_nameOf) {
        m_nameOf = m_layer;
        m_layerName = m_layer ? Utf8ToCp1254(m_layer->GetDxfName()) : std::string("0");
    }
    return m_layerName;
}

const DXF_KEPT_RUN* CDxfDevice::HeadLines(const char* lineType)
{
    // Three lookups from cheap to dear: the pair used last, the few recent slots, then the list of
    // all pairs. Only a pair found in none of them gets a new run, so each is kept once in the
    // file.
    const HEAD_SLOT& last = m_heads[m_lastHead];
    // Line types are compared by address, not by text. Equal names at two addresses would merely
    // give two runs with the same content.
    if (last.layer == m_layer && last.lineType == lineType)
        return last.run;
    for (uint32_t i = 0; i < std::size(m_heads); ++i) {
        if (m_heads[i].layer == m_layer && m_heads[i].lineType == lineType) {
            m_lastHead = i;
            return m_heads[i].run;
        }
    }
    const DXF_KEPT_RUN* run = nullptr;
    for (const HEAD_SLOT& kept : m_allHeads) {
        if (kept.layer == m_layer && kept.lineType == lineType) {
            run = kept.run;
            break;
        }
    }
    if (!run) {
        // For layer 0 and CONTINUOUS the lines read 8, 0, 6, CONTINUOUS, 62. The run stops before
        // the colour's value, so that one run serves every colour.
        std::string text = "  8\r\n";
        text += LayerName();
        text += "\r\n  6\r\n";
        text += lineType;
        text += "\r\n 62\r\n";
        run = m_file->Keep(text);
        m_allHeads.push_back({m_layer, lineType, run});
    }
    // The slots are replaced in turn, and the index wraps to 0 after the last. A pair pushed out
    // is still found in m_allHeads, so nothing is kept twice.
    m_lastHead = m_nextHead;
    m_nextHead = (m_nextHead + 1) % std::size(m_heads);
    m_heads[m_lastHead] = {m_layer, lineType, run};
    return run;
}

const DXF_KEPT_RUN* CDxfDevice::LayerRun()
{
    // The second test is for the first text when it has no layer: both layer pointers are null and
    // equal then, though no run exists yet.
    if (m_layerRunOf != m_layer || !m_layerRun) {
        for (const HEAD_SLOT& kept : m_layerRuns) {
            if (kept.layer == m_layer) {
                m_layerRun = kept.run;
                m_layerRunOf = m_layer;
                return m_layerRun;
            }
        }
        m_layerRun = m_file->Keep(LayerName() + "\r\n 62\r\n");
        m_layerRunOf = m_layer;
        m_layerRuns.push_back({m_layer, nullptr, m_layerRun});
    }
    return m_layerRun;
}

void CDxfDevice::WriteLayer()
{
    const std::string& name = LayerName();
    // The 8 extra bytes are for the code line and the line end around the name.
    m_file->Reserve(name.size() + 8);
    m_file->PutCode(8);
    m_file->PutRaw(name);
}

DXF_DEFERRED& CDxfDevice::DeferEntity(DxfFormatter format, const char* lineType)
{
    const DXF_KEPT_RUN* head = HeadLines(lineType);
    DXF_DEFERRED& entity = m_file->Defer(format);
    entity.run = head;
    // The colour is fixed now, because the device may have another one by the time the entity is
    // formatted. The caller still has to fill in the values its formatter reads.
    entity.integer = EntityColour();
    return entity;
}

void CDxfDevice::WriteLine(const char* lineType, double x1, double y1, double x2, double y2)
{
    if (!m_file)
        return;
    // A line without length is dropped. The tolerance grows with the coordinate: 1e-7 near 0, but
    // 0.1 at 999999. Both directions must be within it, so horizontal and vertical lines stay.
    if (std::fabs(x1 - x2) <= (std::fabs(x2) + 1.0) * 1e-7 &&
        std::fabs(y1 - y2) <= (std::fabs(y2) + 1.0) * 1e-7)
        return;
    // The most frequent entity by far: formatted later, off this thread.
    DXF_DEFERRED& line = DeferEntity(FormatLineEntity, lineType);
    // Subtracted here and not in the formatter, since m_offset moves on with the next block.
    line.values[0] = x1 - m_offset.x;
    line.values[1] = y1 - m_offset.y;
    line.values[2] = x2 - m_offset.x;
    line.values[3] = y2 - m_offset.y;
}

void CDxfDevice::WriteCircle(const char* lineType, double cx, double cy, double radius)
{
    if (!m_file)
        return;
    DXF_DEFERRED& circle = DeferEntity(FormatCircleEntity, lineType);
    circle.values[0] = cx - m_offset.x;
    circle.values[1] = cy - m_offset.y;
    // A length, not a position, so the offset does not apply.
    circle.values[2] = radius;
}

void CDxfDevice::WriteArc(const char* lineType, double cx, double cy, double radius, double a0,
                          double a1)
{
    if (!m_file)
        return;
    DXF_DEFERRED& arc = DeferEntity(FormatArcEntity, lineType);
    arc.values[0] = cx - m_offset.x;
    arc.values[1] = cy - m_offset.y;
    arc.values[2] = radius;
    arc.values[3] = a0;
    arc.values[4] = a1;
}

void CDxfDevice::DrawSolidLine(double x1, double y1, double x2, double y2)
{
    // The solid variants ignore the current line type; the plain ones below take it from
    // LineTypeName.
    WriteLine("CONTINUOUS", x1, y1, x2, y2);
}

void CDxfDevice::DrawLine(double x1, double y1, double x2, double y2)
{
    WriteLine(LineTypeName(), x1, y1, x2, y2);
}

void CDxfDevice::DrawSolidCircle(double cx, double cy, double radius)
{
    WriteCircle("CONTINUOUS", cx, cy, radius);
}

void CDxfDevice::DrawCircle(double cx, double cy, double radius)
{
    WriteCircle(LineTypeName(), cx, cy, radius);
}

void CDxfDevice::DrawSolidArc(double cx, double cy, double radius, double startAngle,
                              double endAngle)
{
    WriteArc("CONTINUOUS", cx, cy, radius, startAngle, endAngle);
}

void CDxfDevice::DrawArc(double cx, double cy, double radius, double startAngle, double endAngle)
{
    WriteArc(LineTypeName(), cx, cy, radius, startAngle, endAngle);
}

void CDxfDevice::DrawFace(const FACE3D* face, double dx, double dy)
{
    if (!m_file || !face)
        return;
    // Written straight away and not deferred, so the layer and colour lines are put out here
    // instead of coming from a kept run.
    CDxfFile& f = *m_file;
    f.RawLine("0");
    f.RawLine("3DFACE");
    WriteLayer();
    f.Code(62);
    f.Int(EntityColour());
    // The corner's index is added to each code: corner 2 uses 12, 22 and 32. The shift dx, dy is
    // added and the block's offset taken off, while z stays as it is.
    for (int i = 0; i < 4; ++i) {
        const POINT3D& p = face->corners[i];
        f.Code(10 + i);
        f.Fixed(p.x + dx - m_offset.x);
        f.Code(20 + i);
        f.Fixed(p.y + dy - m_offset.y);
        f.Code(30 + i);
        f.Fixed(p.z);
    }
    f.Code(70);
    f.Int(face->edgeMask);
}

void CDxfDevice::DrawText(TEXT_ITEM* item)
{
    // An empty text or one with practically no height would give an entity that shows nothing.
    if (!m_file || !item || !item->text || item->text[0] == '\0' ||
        std::fabs(item->height) <= 1e-7)
        return;
    ApplyTextOffset(item);
    // Changed in the caller's item itself, before the branch below, so that outlines and TEXT
    // entities use the same colour.
    if (item->colour == 500)
        item->colour = 7;
    if (m_options.fontsAsOutlines) {
        DrawTextOutline(item);
        return;
    }

    double sx = 0.0, sy = 0.0;
    TextItemStartPoint(*item, sx, sy);
    // The baseline point is worked out from a copy that stands at the start point, which leaves
    // the item's own x and y alone.
    TEXT_ITEM start = *item;
    start.x = sx;
    start.y = sy;
    double bx = 0.0, by = 0.0;
    TextItemBaselinePoint(start, bx, by);

    // The numbers in the record, the text (UTF-8 as the item has it), the face and the font
    // values in its payload: converted and formatted later with the other entities.
    const LOGFONT& font = item->font;
    const std::string_view text(item->text, TextPrefixBytes(item->text, item->length));
    // The length is bounded by the array, as a name that fills it has no terminator.
    const std::string_view face(font.faceName.data(),
                                strnlen(font.faceName.data(), font.faceName.size()));
    const TEXT_PAYLOAD head{{font.pitchAndFamily, font.italic, font.underline, font.strikeOut,
                             font.orientation, font.charSet, font.outPrecision,
                             font.clipPrecision, font.quality},
                            static_cast<uint32_t>(text.size()),
                            static_cast<uint32_t>(face.size())};
    char* payload = nullptr;
    // One payload holds head, text and face back to back. The head takes 9 * 4 + 4 + 4 = 44 bytes,
    // so a 5-byte text starts at 44, a 5-byte face at 49, and the whole is 54 bytes.
    DXF_DEFERRED& entity =
        m_file->Defer(FormatTextEntity, sizeof head + text.size() + face.size(), &payload);
    entity.run = LayerRun();
    // Texts carry their own colour, so EntityColour is not asked.
    entity.integer = item->colour;
    entity.values[0] = bx - m_offset.x;
    entity.values[1] = by - m_offset.y;
    entity.values[2] = item->height;
    entity.values[3] = item->angle;
    // The bytes are copied because the item need not outlive this call, while the formatting comes
    // later. The order is the one FormatTextEntity reads.
    std::memcpy(payload, &head, sizeof head);
    std::memcpy(payload + sizeof head, text.data(), text.size());
    std::memcpy(payload + sizeof head + text.size(), face.data(), face.size());
}
