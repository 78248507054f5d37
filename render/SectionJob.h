#pragma once
// CSectionJob: one section run along one section line. It collects the face model of every
// story, brings it into section coordinates (x along the line, y the depth away from the
// viewer, z up), cuts it at the cutting legs, projects it, removes hidden lines and emits
// plain lines and hatches into a new drawing window (a full section) or into a block that goes
// on the object clipboard (a formwork or foundation plan section).
//
// The run stays on the UI thread; a progress sink (when given) shows the phases and tells
// when the user stopped the run.

#include "model/SectionFields.h"
#include "render/FaceModel.h"
#include "render/SectionEdgeList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCoveringFaceGrid;
class CDrawWnd;
class CLightSource;

// Section text ids.
enum : int {
    IDS_SECTION_WINDOW_TITLE = 21100,   // "KESİT - %s"
    IDS_SECTION_RUNNING = 21970,        // "Kesit alınıyor."
    IDS_SECTION_PHASE_CUT = 22540,      // "Yüzeyler Kesiliyor (1/6)"
    IDS_SECTION_PHASE_PROJECT = 22230,  // "Paralel projeksiyon uygulanıyor (2/6)"
    IDS_SECTION_PHASE_CROSS = 22190,    // "Kesişimler hesaplanıyor (3/6)"
    IDS_SECTION_PHASE_HIDE = 22200,     // "Çizgiler saklanıyor (4/6)"
    IDS_SECTION_PHASE_POLYGONS = 22220, // "Kesit poligonları oluşturuluyor (5/6)"
    IDS_SECTION_PHASE_DRAW = 22210,     // "Çizim Oluşturuluyor (6/6)"
};

// What the phases report and how the user stops a run.
class CSectionProgress {
public:
    virtual ~CSectionProgress() = default;
    // A phase with its text id and its number of steps.
    virtual void BeginPhase(int textId, int range) = 0;
    // One step; false when the user chose to stop the run.
    virtual bool Step() = 0;
    virtual void EndPhase() = 0;
};

// Makes the progress a run shows when its caller gave none (the program's progress dialog);
// without a factory a run shows nothing and cannot be stopped. Returns the one it replaces.
using SectionProgressFactory = std::unique_ptr<CSectionProgress> (*)();
SectionProgressFactory SetSectionProgressFactory(SectionProgressFactory factory);

class CSectionJob : public CFaceModel {
public:
    enum : int { MODE_SECTION = 0, MODE_FORMWORK_PLAN = 1, MODE_FOUNDATION_PLAN = 2 };
    // Bitmap pattern value that means no pattern.
    static constexpr int32_t kNoBitmapPattern = 25000;

    CSectionJob(const SECTION_LINE* line, CDrawWnd* sourceWindow, int outputMode);
    ~CSectionJob();

    // The whole run; the result is the new window or the clipboard entry. Without a progress
    // of its own the run shows the factory's, open from the start to the end.
    void CutSection();
    // The perspective variant: the model is collected, brought into section coordinates and
    // cut (phase 1 only), then seen from the camera (its place in section coordinates, its
    // own height) with the render settings' view angles: ray traced (KIND_RAY_TRACE) or drawn
    // as lines (KIND_PERSPECTIVE) into a picture window. The settings' eye is put back.
    void CutSectionPerspective(const CLightSource* camera, int32_t kind);
    void SetProgress(CSectionProgress* progress) { m_progress = progress; }
    // The grid side to use instead of the one sized to the edge count (0: sized).
    void SetGridSide(int side) { m_requestedGridSide = side; }
    // Whether pieces one nearer face covers go before splitting (on by default; off gives
    // the slower run that splits every piece, the reference of the tests).
    void SetCullCoveredEdges(bool cull) { m_cullCoveredEdges = cull; }
    bool CullsCoveredEdges() const { return m_cullCoveredEdges; }
    // Whether the hiding test goes once over the faces with the pieces' midpoints in a grid
    // (on by default; off walks every face of each group near each piece, the reference of
    // the tests).
    void SetHideThroughFaceGrid(bool grid) { m_hideThroughFaceGrid = grid; }
    bool HidesThroughFaceGrid() const { return m_hideThroughFaceGrid; }
    // Whether, while covered pieces go, a face whose every piece is covered is not projected
    // at all (on by default; off projects every face and leaves out its pieces one by one,
    // the reference of the tests).
    void SetLeaveOutCoveredFaces(bool leave) { m_leaveOutCoveredFaces = leave; }
    bool LeavesOutCoveredFaces() const { return m_leaveOutCoveredFaces; }
    // The faces that can cover a piece, once the projection has made them; null before.
    const CCoveringFaceGrid* CoveringFaces() const { return m_coveringFaces.get(); }
    void SetCoveringFaces(std::unique_ptr<CCoveringFaceGrid> faces);

    // The depth of a plan point: its y turned about the origin by minus the drawing angle.
    double Depth(const POINT2D& point) const;
    // The point (section coordinates) lies beyond a cutting leg, or at a jog beyond the nearer
    // of its two legs.
    bool IsBeyondCut(const POINT3D& point) const;

    // ---- the steps of a run, in order (public for the phases and the tests) ----
    // Collects every story (or the source window's only) into the face model.
    void CollectStories();
    // Every point into section coordinates, the line reversed to run towards +x, the outer
    // legs stretched without end, the leg planes built; in a full section the ground line.
    void ToSectionCoordinates();
    // Planes and dominant axes, the jogs' cut segments, the faces in front dropped, the faces
    // seen from the side marked.
    void PrepareFaces();
    // Faces none of whose vertices lie beyond the cut are left out.
    void CullFacesInFront();
    // Phase 1: faces and extra lines cut at the cutting legs. False when stopped.
    bool CutFacesPhase();
    // Each group's cut segments chained into section polygons, merged into the job's list.
    void BuildSectionPolygons();
    // The steps from the collected model to the visible pieces and section polygons; false
    // when nothing was collected or the run was stopped.
    bool CutAndHide();
    // The new window, or the block on the clipboard.
    void EmitOutput();

    // ---- what the run holds ----
    int OutputMode() const { return m_outputMode; }
    double DrawingAngle() const { return m_drawingAngle; }
    const std::vector<POINT3D>& LinePoints() const { return m_linePoints; }
    const std::vector<PLANE3D>& LegPlanes() const { return m_legPlanes; }
    double MaxX() const { return m_maxX; }
    const BOX2D& DrawingBox() const { return m_drawingBox; }
    void GrowDrawingBox(double x, double z);
    CSectionEdgeList& Edges() { return m_edges; }
    const CSectionEdgeList& Edges() const { return m_edges; }
    std::vector<SECTION_POLYGON>& SectionPolygons() { return m_sectionPolygons; }
    const std::vector<SECTION_POLYGON>& SectionPolygons() const { return m_sectionPolygons; }
    using CFaceModel::MutableExtraLines;
    bool IsCancelled() const { return m_cancelled; }
    CDrawWnd* NewWindow() const { return m_newWindow; }
    CDrawWnd* SourceWindow() const { return m_sourceWindow; }
    int RequestedGridSide() const { return m_requestedGridSide; }

    // Settings of the section line.
    int32_t CutColour() const;
    int32_t VisibleColour() const;
    int32_t FarColour() const;
    double FarDistance() const;
    std::string SectionName() const;

    // Progress of a phase: BeginPhase, then Step per unit until it gives false (cancelled).
    void BeginPhase(int textId, int range);
    bool Step();
    void EndPhase();

private:
    // The program's progress dialog unless the caller gave one; null when none is made.
    std::unique_ptr<CSectionProgress> EnsureProgress();
    void EmitSectionLine(const SECTION_EDGE& edge);
    void EmitSectionHatch(const SECTION_POLYGON& polygon);

    std::vector<POINT3D> m_linePoints;
    std::vector<PLANE3D> m_legPlanes;
    int m_outputMode = MODE_SECTION;
    CSectionEdgeList m_edges;
    std::vector<SECTION_POLYGON> m_sectionPolygons;
    double m_maxX = 0.0, m_minX = 0.0, m_minY = 0.0;
    CDrawWnd* m_newWindow = nullptr;
    CDrawWnd* m_sourceWindow = nullptr;
    class CBlock* m_block = nullptr;
    std::unique_ptr<class CDrawObject> m_ownedBlock;
    double m_drawingAngle = 0.0;
    bool m_cancelled = false;
    BOX2D m_drawingBox{kHugeBox, kHugeBox, -kHugeBox, -kHugeBox};
    CSectionProgress* m_progress = nullptr;
    int m_requestedGridSide = 0;
    bool m_cullCoveredEdges = true;
    bool m_hideThroughFaceGrid = true;
    bool m_leaveOutCoveredFaces = true;
    std::unique_ptr<CCoveringFaceGrid> m_coveringFaces;

    static constexpr double kHugeBox = 1.7e200;
};
