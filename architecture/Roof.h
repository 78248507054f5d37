#pragma once
// CRoof: the hipped roof of a story plan (type 19, GPD2 block "ROOF"). The user gives a closed
// counter-clockwise outline with one slope per edge; the roof generates one sloped face per
// edge as the weighted straight skeleton of the outline (hips and valleys where neighbouring
// faces meet, ridges where other faces meet), draws
// their visible lines in plan and gives the faces, the upright steps where the slope changes
// along a straight eave, the fascia and the gutter to renders and sections. Its vertices are the eave corners, rebuilt from the edges at every generation.
//
// The binary record follows the base record with the two texture names, the eave offset, the
// gutter values and the edges (72 bytes each: working line, slope, entered line); the faces
// are not stored, they are generated after reading.

#include "architecture/RoofEdge.h"
#include "model/DrawObject.h"

#include <memory>
#include <string>
#include <vector>

// Fields of the roof record of the settings block (ROOF_DEFAULTS).
namespace RoofField {
constexpr size_t Elevation = 0;       // double, m
constexpr size_t Thickness = 8;       // double, cm
constexpr size_t Colour = 20;         // int32
constexpr size_t EaveOffset = 24;     // double, m
constexpr size_t GutterHeight = 32;   // double, cm
constexpr size_t GutterWidth = 40;    // double, cm
constexpr size_t GutterColour = 52;   // int32
constexpr size_t Slope = 56;          // double, percent: offered by the ROOF command
constexpr size_t RoofTexture = 64;    // text
constexpr size_t GutterTexture = 128; // text
constexpr size_t TextureSize = 64;
constexpr size_t GutterFlag = 199;    // byte
} // namespace RoofField

class CRoof : public CDrawObject {
public:
    static constexpr size_t kTextureField = 64;
    // Bytes of one edge record in the binary file.
    static constexpr size_t kEdgeRecordSize = 72;
    // Roofs and roof planes in section face groups.
    static constexpr int32_t kSectionGroupKind = 21;
    // The gutter's inner wall lies this far outside the eaves, its top this far below the
    // fascia's top.
    static constexpr double kGutterGap = 0.01;

    // A new roof of the window with the roof defaults and no edges; no id yet.
    explicit CRoof(CDrawWnd* window);
    // Reads the record that follows the type code and generates the faces; on a damaged
    // record the stream is left damaged.
    CRoof(ZEL_FILE& file, CDrawWnd* window);
    ~CRoof() override;

    static std::unique_ptr<CDrawObject> ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                     int32_t typeCode);
    // The "ROOF" block that is the file's current block, added to the window.
    static CDrawObject* CreateFromGpd(GPD_FILE& file, CDrawWnd* window);
    void ReadKeywords(const GPD_FILE& file);

    // ---- edges ----
    // Appends an edge with the working and entered line (x0, y0)-(x1, y1) and the slope in
    // degrees; nothing is computed.
    CRoofEdge& AddEdge(double x0, double y0, double x1, double y1, double slope);
    int GetEdgeCount() const { return static_cast<int>(m_edges.size()); }
    CRoofEdge& GetEdge(int i) { return *m_edges[size_t(i)]; }
    const CRoofEdge& GetEdge(int i) const { return *m_edges[size_t(i)]; }
    // The index of the edge, -1 when it is not one of this roof's.
    int IndexOfEdge(const CRoofEdge& edge) const;
    // Takes back the edge given last (nothing without edges).
    void RemoveLastEdge();
    // Turns the outline round: the edges in reverse order, each running the other way with
    // its own slope (a clockwise outline becomes counter-clockwise).
    void ReverseOutline();
    // Twice the signed area of the polygon of the entered lines' starts: positive when they
    // run counter-clockwise.
    double OutlineDoubleArea() const;

    // ---- generation ----
    // Working lines, vertices, planes, hips, ridges and valleys from the entered lines.
    void Recalculate();
    // Every working line from its entered line moved out by the eave offset.
    void PrepareEdges();
    // One vertex at the start of every working line.
    void SyncVertices();
    // The upright faces that close the step where the slope changes between two eaves on
    // one line, as generated: each a closed polygon from the corner it rises from up one
    // face's edge and down the other's; and the lid of a part that steps wall in all round.
    const std::vector<std::vector<POINT3D>>& GetStepFaces() const { return m_stepFaces; }

    // ---- 3D ----
    void AddGutterMesh(CRenderer* scene);
    // The step faces, and again raised by the thickness.
    void AddStepMesh(CRenderer* scene);
    void AddStepSectionFaces(CFaceModel* model);

    // Replaces the roof, which must be in its window, by one roof plane per face, in one undo
    // step; faces without area give no plane. False, and nothing changed, when a face of
    // three or more lines does not close: such a roof cannot be split without losing part of
    // it.
    bool SplitIntoPlanes();

    // ---- own fields ----
    const std::string& GetRoofTexture() const { return m_roofTexture; }
    void SetRoofTexture(const std::string& name) { m_roofTexture = name; }
    const std::string& GetGutterTexture() const { return m_gutterTexture; }
    void SetGutterTexture(const std::string& name) { m_gutterTexture = name; }
    double GetEaveOffset() const { return m_eaveOffset; }
    void SetEaveOffset(double offset) { m_eaveOffset = offset; }
    uint8_t GetGutterFlag() const { return m_gutterFlag; }
    void SetGutterFlag(uint8_t flag) { m_gutterFlag = flag; }
    double GetGutterHeight() const { return m_gutterHeight; }
    void SetGutterHeight(double height) { m_gutterHeight = height; }
    double GetGutterWidth() const { return m_gutterWidth; }
    void SetGutterWidth(double width) { m_gutterWidth = width; }
    int32_t GetGutterColour() const { return m_gutterColour; }
    void SetGutterColour(int32_t colour) { m_gutterColour = colour; }

    void Draw() override;
    void DrawRubberBand() override;
    void DrawGrips() override;
    std::unique_ptr<CDrawObject> Clone() const override;
    void Move(double dx, double dy, bool flag) override;
    void Rotate(double angle, const POINT2D* centre) override;
    void SavePlace(std::vector<double>& numbers) const override;
    void RestorePlace(const std::vector<double>& numbers, size_t& at) override;
    void Regenerate() override;
    void StoreDefaults() override;
    void LoadDefaults() override;
    void Rejoin() override;
    void AddSectionFaces(CFaceModel* model) override;
    void AddRenderMesh(CRenderer* scene) override;
    void Write(ZEL_FILE* file, GPD_FILE* text) const override;

private:
    // Calls f(x, y) on every plan point a move or a turn takes along.
    template <class F>
    void ForEachPlanPoint(F&& f)
    {
        for (auto& edge : m_edges) {
            f(edge->workingLine.start.x, edge->workingLine.start.y);
            f(edge->workingLine.end.x, edge->workingLine.end.y);
            f(edge->enteredLine.start.x, edge->enteredLine.start.y);
            f(edge->enteredLine.end.x, edge->enteredLine.end.y);
            for (ROOF_FACE_LINE& line : edge->faceLines) {
                f(line.start.x, line.start.y);
                f(line.end.x, line.end.y);
            }
        }
        for (auto& step : m_stepFaces)
            for (POINT3D& p : step)
                f(p.x, p.y);
    }
    // What the faces were last generated from: an update that finds the same input again
    // keeps them instead of generating them a second time.
    struct GENERATION_INPUT {
        SEGMENT2D entered;
        double slope;
    };
    bool FacesAreCurrent() const;

    std::string m_roofTexture;
    std::string m_gutterTexture;
    double m_eaveOffset = 0.0;
    std::vector<std::unique_ptr<CRoofEdge>> m_edges;
    std::vector<std::vector<POINT3D>> m_stepFaces;
    uint8_t m_gutterFlag = 0;
    double m_gutterHeight = 0.0;
    double m_gutterWidth = 0.0;
    int32_t m_gutterColour = 0;

    std::vector<GENERATION_INPUT> m_generatedFrom;
    double m_generatedOffset = 0.0;
    bool m_generated = false;
};
