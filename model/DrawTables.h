#pragma once
// The drawing tables that every drawing window and the application own, modelled on the
// tables of a DXF drawing: the drawing settings record (extents, limits, ortho, grid lock),
// the line-type table (the 22 standard line types), the viewport list ("*ACTIVE") and the
// view record through which the window's view set-up and the line-type drawing work.
// The line-type table is only appended to while the set is built.

#include "geometry/Matrix4.h"
#include "geometry/Records.h"
#include "model/LineType.h"
#include "model/LineTypeState.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDrawTables;

struct DRAWING_SETTINGS {
    int32_t words[2] = {0, 0};
    POINT3D extentsMax{-1e20, -1e20, -1e20};   // "$EXTMAX"; below the minimum while empty
    POINT3D extentsMin{1e20, 1e20, 1e20};      // "$EXTMIN"
    POINT2D limitsMax{12.0, 9.0};              // "$LIMMAX": the window's view window
    POINT2D limitsMin{0.0, 0.0};               // "$LIMMIN"
    int32_t ortho = 0;                         // "$ORTHOMODE"
    int32_t gridLock = 0;                      // "$SNAPMODE"
};

// A viewport (DXF VPORT). The view set-up adds the values it computes.
struct VIEWPORT {
    std::string name = "*ACTIVE";   // at most 7 characters
    int32_t flags = 0;
    POINT2D lowerLeft{0.0, 0.0};
    POINT2D upperRight{1.0, 1.0};
    POINT2D viewCentre{6.243341, 4.5};
    POINT2D snapSpacing{1.0, 1.0};
    POINT2D gridSpacing{0.0, 0.0};
    POINT3D viewDirection{0.0, 0.0, 1.0};
    POINT3D viewTarget{0.0, 0.0, 0.0};
    double viewHeight = 9.0;
    double aspectRatio = 1.387409;
    double zoomFactor = 1.0;
    int32_t snapOn = 0;
    int32_t gridOn = 0;
    int32_t snapStyle = 0;

    // The view values of the view set-up (SetUpViewport, ApplyZoom).
    BOX2D zoomRect;                // the rectangle of the last zoom
    CMatrix4 zoomMatrix;           // zoom applied to world points, and its inverse
    CMatrix4 zoomInverse;
    int32_t zoomSet = 0;           // the zoom matrix is in force
    CMatrix4 viewMatrix;
    POINT3D projectedTarget{0.0, 0.0, 0.0};
    POINT3D projectedCorners[2]{};  // the view window's lower-left and upper-right corners
    int32_t pixelLeft = 0;
    int32_t pixelTop = 0;
    int32_t pixelRight = 0;
    int32_t pixelBottom = 0;
    int32_t pixelWidth = 0;
    int32_t pixelHeight = 0;
    double scaleX = 1.0;           // pixels per projected unit along x and y, and the smaller
    double scaleY = 1.0;
    double scale = 1.0;
    double offsetX = 0.0;          // centring offsets in pixels
    double offsetY = 0.0;
    double depthFactor = 0.0;      // depth of the projected target
};

struct VIEW_RECORD {
    static constexpr int kViewportSlots = 50;
    static constexpr int kLineTypeSlots = 48;

    CDrawTables* tables = nullptr;
    int32_t lineTypeCount = 0;
    int32_t curveMode = 64;
    int32_t currentLineType = 0;
    int32_t currentViewport = 0;
    LINETYPE_STATE lineTypeState;
    // The serial number of the device that loaded the line-type state last (0: none).
    uint64_t lineTypeLoadedBy = 0;
    std::array<VIEWPORT*, kViewportSlots> viewports{};
    std::array<const LINETYPE*, kLineTypeSlots> lineTypes{};
    POINT2D limitsMin{0.0, 0.0};
    POINT2D limitsMax{12.0, 9.0};
    POINT3D extentsMin{1e20, 1e20, 1e20};
    POINT3D extentsMax{-1e20, -1e20, -1e20};

    // The view set-up (SetViewWindow, SetUpViewport): the view window in world units, the
    // client area in pixels and the two axis scales with the smaller one.
    double viewX1 = 0.0;
    double viewY1 = 0.0;
    double viewX2 = 12.0;
    double viewY2 = 9.0;
    int32_t pixelLeft = 0;
    int32_t pixelTop = 0;
    int32_t pixelRight = 0;
    int32_t pixelBottom = 0;
    int32_t pixelWidth = 640;
    int32_t pixelHeight = 480;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double scaleMin = 1.0;
};

std::unique_ptr<DRAWING_SETTINGS> NewDrawingSettingsRecord();
std::unique_ptr<VIEW_RECORD> NewViewRecord();
std::unique_ptr<VIEWPORT> NewActiveViewport();

class CDrawTables {
public:
    // A complete set: "*ACTIVE" in viewport slot 0 and the 22 standard line types.
    CDrawTables();
    CDrawTables(const CDrawTables&) = delete;
    CDrawTables& operator=(const CDrawTables&) = delete;

    DRAWING_SETTINGS& GetDrawingSettings() { return *m_settings; }
    const DRAWING_SETTINGS& GetDrawingSettings() const { return *m_settings; }
    const CLineTypeList& GetLineTypes() const { return m_lineTypes; }
    const std::vector<std::unique_ptr<VIEWPORT>>& GetViewports() const { return m_viewports; }
    VIEW_RECORD& GetView() { return *m_view; }
    const VIEW_RECORD& GetView() const { return *m_view; }

    // The model extents ("$EXTMIN", "$EXTMAX") and the drawing limits ("$LIMMIN", "$LIMMAX").
    void SetExtents(const POINT3D& min, const POINT3D& max);
    void SetLimits(const POINT2D& min, const POINT2D& max);

    // Appends the record to the list and to the view record's slots; returns the new count,
    // or 0 (record not taken) when all slots are used or the name is already in the table.
    int UpdateLineTypeTable(std::unique_ptr<LINETYPE> record);

private:
    std::unique_ptr<DRAWING_SETTINGS> m_settings;
    CLineTypeList m_lineTypes;
    std::vector<std::unique_ptr<VIEWPORT>> m_viewports;
    std::unique_ptr<VIEW_RECORD> m_view;
};

// The application's own drawing tables, built on first use and kept to the end.
CDrawTables& ApplicationDrawTables();

// Builds a line type from the given element lengths (the record keeps their halves) and
// appends it; returns the new count, 0 when refused (more than 12 elements, no free slot).
int AddLineType(CDrawTables& tables, const std::string& name, const std::string& description,
                const double* given, int n);
// Appends "CONTINUOUS" and the 21 patterned standard types, in table order.
void AddStandardLineTypes(CDrawTables& tables);
