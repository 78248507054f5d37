#pragma once
// The geometry check "Geometri Kontrolü", run as a wizard: the options page chooses the checks
// and the minimum object length, the results page runs them on the story (leaving the faulty
// objects selected) and shows a count per check. Back and Next run them again.

#include "editing/GeometryCheck.h"
#include "editing/dialogs/GeometryCheckOptionsPage.h"
#include "editing/dialogs/GeometryCheckResultsPage.h"
#include "widgets/ZelPropertySheet.h"

#include <array>
#include <cstdint>

class CDrawWnd;

class CGeometryCheckSheet : public CZelPropertySheet {
    Q_OBJECT
public:
    enum { IDS_CAPTION = 116 };

    explicit CGeometryCheckSheet(CDrawWnd& window, QWidget* parent = nullptr);

    CDrawWnd& Window() const { return m_window; }
    // The check switches (one byte each, in run order) and the minimum object length, as the
    // options page left them.
    std::array<uint8_t, CGeometryCheck::kCheckCount>& Switches() { return m_switches; }
    double& MinLength() { return m_minLength; }
    CGeometryCheck::OPTIONS Options() const;

    CGeometryCheckOptionsPage& OptionsPage() { return m_options; }
    CGeometryCheckResultsPage& ResultsPage() { return m_results; }

private:
    CDrawWnd& m_window;
    std::array<uint8_t, CGeometryCheck::kCheckCount> m_switches{};
    double m_minLength = CGeometryCheck::kDefaultMinLength;
    CGeometryCheckOptionsPage m_options;
    CGeometryCheckResultsPage m_results;
};

// Opens the geometry check on the window (the GCHECK keyword).
void RunGeometryCheckSheet(CDrawWnd& window);
