#pragma once
// CHatch: a closed boundary polygon, less its holes, filled in one of three kinds (type 11):
// two families of parallel lines (kind 1), the segments of a pattern file repeated on a turned
// square grid (kind 22), or one of the 8 x 8 pattern bitmaps in the hatch colour on the
// background colour (kind 23). The boundary is the hatch's own vertex polygon or, when it
// follows a slab (parent 0), the slab's outline copied at every update; the slab's openings
// and library objects become holes. The fill lines of kinds 1 and 22 are computed when the
// region changes and kept; they are never written: the record carries the pattern itself, so
// a drawing opens the same without the pattern file.

#include "drafting/HatchPattern.h"
#include "drafting/HatchRegion.h"
#include "model/DrawObject.h"

#include <memory>
#include <string>
#include <vector>

class CHatch : public CDrawObject {
public:
    enum : uint8_t {
        KIND_PARAMETRIC = 1,
        KIND_PATTERN = 22,
        KIND_BITMAP = 23,
    };
    // Families or pattern grids beyond this many lines or cells give no lines at all.
    static constexpr double kMaxLinesOrCells = 4.0e6;
    // A pattern grid places at most this many segments (cells x segments of a cell); a file
    // may hold 10,000 segments a cell, which 4 million cells would make a hang.
    static constexpr double kMaxPlacedSegments = 1.6e7;
    // Spacings and cell sizes must be finite and above this.
    static constexpr double kMinStep = 1e-7;

    // No vertices, the hatch defaults, dirty.
    explicit CHatch(CDrawWnd* window);
    // Reads the record after the base record; a damaged record damages the stream.
    CHatch(ZEL_FILE& file, CDrawWnd* window);
    static std::unique_ptr<CDrawObject> ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                     int32_t typeCode);

    // ---- fields ----
    uint8_t GetKind() const { return m_kind; }
    void SetKind(uint8_t kind) { m_kind = kind; m_dirty = true; }
    int32_t GetBackgroundColour() const { return m_backgroundColour; }
    void SetBackgroundColour(int32_t colour) { m_backgroundColour = colour; }
    double GetCrossingAngle() const { return m_crossingAngle; }
    double GetFirstSpacing() const { return m_firstSpacing; }
    double GetSecondSpacing() const { return m_secondSpacing; }
    double GetAngle() const { return m_angle; }
    double GetScale() const { return m_scale; }
    double GetOffset() const { return m_offset; }
    // Each setter marks the lines for a rebuild at the next FinishGeometry.
    void SetParametric(double crossingAngle, double firstSpacing, double secondSpacing);
    void SetAngleAndScale(double angle, double scale);
    void SetOffset(double offset);
    const std::string& GetRequestedPattern() const { return m_requestedPattern; }
    int32_t GetBitmapPattern() const { return m_bitmapPattern; }
    void SetBitmapPattern(int32_t pattern) { m_bitmapPattern = pattern; }
    const HATCH_PATTERN& GetBasePattern() const { return m_basePattern; }
    const HATCH_PATTERN& GetTransformedPattern() const { return m_transformedPattern; }
    // Takes the pattern as the base pattern (as read from its file) and rebuilds the turned one.
    void SetBasePattern(const HATCH_PATTERN& pattern);
    // The pattern of that name from the HATCH folder, kept as the requested pattern too (a
    // name that is not bare reads as no pattern).
    void SetPatternByName(const std::string& name);
    const std::vector<SEGMENT2D>& GetSegments() const { return m_segments; }
    const HATCH_REGION& GetRegion() const { return m_region; }
    const std::vector<HATCH_POLYGON>& GetStoredHoles() const { return m_storedHoles; }
    void SetStoredHoles(std::vector<HATCH_POLYGON> holes) { m_storedHoles = std::move(holes); m_dirty = true; }
    bool IsDirty() const { return m_dirty; }
    // How often the lines were rebuilt (tests of the rebuild rule).
    int GetRebuildCount() const { return m_rebuilds; }

    // ---- the steps of an update ----
    void RebuildPattern();
    void BuildRegion(HATCH_REGION& region) const;
    void FillParametric();
    void FillPattern();
    void FillBitmap();

    // ---- CDrawObject ----
    void Disconnect() override;
    void Draw() override;
    void DrawRubberBand() override;
    void DrawGrips() override;
    std::unique_ptr<CDrawObject> Clone() const override;
    bool SnapEndpoint(POINT2D* point, bool createNode) override;
    void Erase() override;
    void FinishGeometry() override;
    void ConnectRestored() override;
    void StoreDefaults() override;
    void LoadDefaults() override;
    void Write(ZEL_FILE* file, GPD_FILE* text) const override;

private:
    void ReadRecord(ZEL_FILE& file);
    // The lines of one family: direction angle (degrees) through the box corner, spacing.
    void SweepFamily(double angleDegrees, double spacing, double xmin, double ymin);

    uint8_t m_kind = KIND_PARAMETRIC;
    int32_t m_backgroundColour = 7;
    double m_crossingAngle = 90.0;
    double m_firstSpacing = 0.4;
    double m_secondSpacing = 0.4;
    double m_angle = 0.0;
    double m_scale = 1.0;
    double m_offset = 0.0;
    std::string m_requestedPattern;
    int32_t m_bitmapPattern = 25005;
    HATCH_PATTERN m_basePattern;
    HATCH_PATTERN m_transformedPattern;
    std::vector<SEGMENT2D> m_segments;
    HATCH_REGION m_region;
    bool m_dirty = true;
    std::vector<HATCH_POLYGON> m_storedHoles;
    int m_rebuilds = 0;
};

// A bitmap hatch (kind 23, offset 0) in the window with the vertices, colours and pattern, a
// new id, added to the window's objects and brought up to date. The 2D-flatten device makes
// one for every bitmap hatch it is given.
CHatch* CreateHatchFromXY(CDrawWnd* window, const double* x, const double* y, int count,
                          int32_t backgroundColour, int32_t hatchColour, int32_t bitmapPattern);

// The outline of a library object that a hatch of its slab cuts out: the item's plan outline
// at the object's insertion point, or the corners of the object's box when the item has none.
std::vector<POINT2D> LibraryObjectOutline(const CDrawObject& object);
// True when a point of the polygon lies outside the object's vertex polygon (neither inside
// nor on an edge).
bool IsPolygonOutside(const CDrawObject& object, const std::vector<POINT2D>& polygon);

// The hatch settings dialog lives with the dialogs of the application, which installs it; the
// hatch command runs it through here. Run returns false (nothing changed) when none is
// installed.
using HatchSettingsDialog = bool (*)(CDrawWnd* window);
HatchSettingsDialog SetHatchSettingsDialog(HatchSettingsDialog dialog);
bool RunHatchSettingsDialog(CDrawWnd* window);
