#pragma once
// CDxfDevice: the output device of a DXF export. Objects draw themselves into it exactly as
// on the screen, and every drawing call becomes a LINE, CIRCLE, ARC, 3DFACE or TEXT entity.
// The device also writes the sections around the entities (HEADER, TABLES, BLOCKS, the
// ENTITIES head and the end of the file). It writes objects on layers that are off too: the
// LAYER table marks such layers off.
//
// The DXF line writers below each take the file and do nothing but return 1 when it is null;
// otherwise they return 0.

#include "geometry/FetchAhead.h"
#include "geometry/Records.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"
#include "view/DxfFile.h"

#include <string>
#include <string_view>
#include <vector>

class CDrawObject;
class CLayer;
struct VIEWPORT;

// The two export options (kept in the drafting settings record).
struct DXF_OPTIONS {
    bool objectsAsBlocks = true;   // every object a BLOCK of its own and an INSERT
    bool fontsAsOutlines = true;   // texts as the lines of their glyph outlines
};

// A STYLE table entry.
struct DXF_STYLE {
    std::string name;
    int32_t flags = 0;
    std::string fontFile;   // empty: no font line
};

// Table kinds of WriteDxfTableHead.
enum : int { DXF_TABLE_VPORT = 3, DXF_TABLE_LTYPE = 4, DXF_TABLE_LAYER = 5, DXF_TABLE_STYLE = 6,
             DXF_TABLE_UCS = 8 };

int WriteDxfGroup(CDxfFile* file, int code, const std::string& text);
int WriteDxfTableHead(CDxfFile* file, int tableKind);
int WriteDxfEndTab(CDxfFile* file);
int WriteDxfEndSection(CDxfFile* file);
int WriteDxfBlockHead(CDxfFile* file);
int WriteDxfEndBlock(CDxfFile* file);
int WriteDxfHeaderHead(CDxfFile* file);
int WriteDxfTablesHead(CDxfFile* file);
int WriteDxfBlocksHead(CDxfFile* file);
int WriteDxfStyleEntry(CDxfFile* file, const DXF_STYLE& style);
int WriteDxfViewportEntry(CDxfFile* file, const VIEWPORT& viewport);

class CDxfDevice : public COutputDevice {
public:
    CDxfDevice(CDrawWnd* owner, CDxfFile* file, const DXF_OPTIONS& options);

    // ---- the sections ----
    void WriteHeader();
    void WriteTables();
    // BLOCKS: with objects as blocks one block per object that the working mode shows, its
    // entities relative to the lower-left corner of the object's box.
    void WriteBlocks();
    void BeginEntities();
    void WriteInsert(const CDrawObject& object);
    void ClearOffset() { m_offset = {0.0, 0.0}; }
    // ENDSEC and EOF.
    void Finish();

    // Calls fn(object) for every object of the window that the working mode exports, in set
    // order, each object's own fields fetched ahead. fn must not add or remove objects.
    template <class Fn>
    static void ForEachExported(CDrawWnd& window, Fn fn);
    // The excluded mode of the objects the working mode leaves out of the file.
    static int32_t ExcludedWorkingMode();

    const DXF_OPTIONS& GetOptions() const { return m_options; }
    const POINT2D& GetOffset() const { return m_offset; }
    void SetOffset(const POINT2D& offset) { m_offset = offset; }

    // ---- entities ----
    void DrawSolidLine(double x1, double y1, double x2, double y2) override;
    void DrawSolidCircle(double cx, double cy, double radius) override;
    void DrawSolidArc(double cx, double cy, double radius, double startAngle,
                      double endAngle) override;
    void DrawFace(const FACE3D* face, double dx, double dy) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void DrawCircle(double cx, double cy, double radius) override;
    void DrawArc(double cx, double cy, double radius, double startAngle, double endAngle) override;
    void DrawText(TEXT_ITEM* item) override;

private:
    void WriteLine(const char* lineType, double x1, double y1, double x2, double y2);
    void WriteCircle(const char* lineType, double cx, double cy, double radius);
    void WriteArc(const char* lineType, double cx, double cy, double radius, double a0,
                  double a1);
    // G3(8), the layer's DXF name (code page 1254), cached per layer.
    void WriteLayer();
    const std::string& LayerName();
    // The lines "  8", the layer, "  6", the line type, " 62" of entities: the same for every
    // entity of a layer in a line type, kept by the file once per pair; the last few pairs
    // are looked up first (drawings alternate a handful of them).
    const DXF_KEPT_RUN* HeadLines(const char* lineType);
    // An entity of the current layer, in the line type and the pen's colour, to be formatted
    // later; the caller adds its values.
    DXF_DEFERRED& DeferEntity(DxfFormatter format, const char* lineType);
    struct HEAD_SLOT {
        const CLayer* layer = nullptr;
        const char* lineType = nullptr;   // null: the slot is free
        const DXF_KEPT_RUN* run = nullptr;
    };
    // The layer's name and the colour's code line of TEXT entities, kept once per layer.
    const DXF_KEPT_RUN* LayerRun();
    int32_t EntityColour() const { return GetPenColour() == 500 ? 7 : GetPenColour(); }
    const char* LineTypeName() const;

    CDxfFile* m_file;
    DXF_OPTIONS m_options;
    POINT2D m_offset{0.0, 0.0};
    const CLayer* m_nameOf = nullptr;
    std::string m_layerName = "0";
    HEAD_SLOT m_heads[4];
    uint32_t m_lastHead = 0;
    uint32_t m_nextHead = 0;
    // Every pair kept so far (a pair is kept once per file).
    std::vector<HEAD_SLOT> m_allHeads;
    const CLayer* m_layerRunOf = nullptr;
    const DXF_KEPT_RUN* m_layerRun = nullptr;
    std::vector<HEAD_SLOT> m_layerRuns;   // line type unused
};

template <class Fn>
void CDxfDevice::ForEachExported(CDrawWnd& window, Fn fn)
{
    const int32_t mode = ExcludedWorkingMode();
    ForEachFetchingAhead<128, 384>(
        window.GetObjects(), [mode](CDrawObject* object) { return object->GetExcludedMode() != mode; },
        fn);
}
