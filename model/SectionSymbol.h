#pragma once
// CSectionSymbol: how a section line shows on a plan: its legs in the section's line type, an
// end mark at each end pointing to the kept side and the section's description beside each
// mark. Made for one drawing and one section line when it draws, never stored; it draws only
// through the window's current output device, so painting, printing, DXF export and the
// transfer to 2D all show the same symbol.

#include "geometry/Records.h"
#include "platform/LogFont.h"

#include <string>

class CDrawWnd;
class COutputDevice;
struct SECTION_LINE;

class CSectionSymbol {
public:
    CSectionSymbol(CDrawWnd& window, const SECTION_LINE& line);

    // The whole symbol; nothing in a plain 2D window or when the section hides its line.
    void Draw();
    // Its two halves, for drawing many symbols a half at a time.
    void DrawLegs();
    void DrawMarksAndLabels();
    // The legs only, as solid lines in the device's current pen (the SECTION command's
    // rubber band).
    void DrawRubberBand();

private:
    bool IsShown() const;
    // A point of the end mark's frame at the line end: x along the section angle, y to its
    // left.
    POINT2D ToPlan(const POINT2D& end, double x, double y) const;
    void DrawEndMark0(const POINT2D& end);
    void DrawEndMark1(const POINT2D& end, double a);
    void DrawEndMark2(const POINT2D& end, double a);
    void DrawLabel(const POINT2D& end, double x, bool first);

    CDrawWnd& m_window;
    const SECTION_LINE& m_line;
    COutputDevice* m_device = nullptr;
    double m_angle = 0.0;
    // Negative when the direction flag is clear, so the marks lie on the kept side.
    double m_markSize = 0.0;
    double m_textHeight = 0.0;
    double m_textOffset = 0.0;
    int32_t m_markStyle = 1;
    int32_t m_lineColour = 5;
    int32_t m_textColour = 5;
    bool m_keepLeft = true;
    bool m_lineShown = true;
    LOGFONT m_font;
    std::string m_description;
    std::string m_lineType;
};

// Draws every section line of the current project into the window's current device, after
// the objects (painting, printing, DXF export, transfer to 2D).
void DrawSectionSymbols(CDrawWnd& window);
