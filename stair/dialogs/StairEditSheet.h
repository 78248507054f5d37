#pragma once
// CStairEditSheet: "Merdiven Edit", where the user edits one stair's definition in place. The
// pages write their values into the definition on a 1.2 s tick while the user works, so that
// the plan and 3D previews follow; OK writes what is left. The sheet undoes nothing: on Cancel
// the opener puts back the copy it made before opening it, and after OK it regenerates the
// stair.

#include "widgets/ZelPropertySheet.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

class CDrawWnd;
class CStair3DPage;
class CStairArea;
class CStairDefinition;
class CStairAreasPage;
class CStairConstructionPage;
class CStairLineTypesPage;
class CStairParamsPage;
class CStairRailingPage;
class CStairTexturesPage;
class QTimer;

class CStairEditSheet : public CZelPropertySheet {
    Q_OBJECT
public:
    enum : int { IDS_CAPTION = 90, ID_TIMER = 5000, kTimerMs = 1200 };

    // window: the drawing window the stair lies in (may be null); definition: edited in
    // place, not owned.
    CStairEditSheet(CDrawWnd* window, CStairDefinition* definition, QWidget* parent = nullptr);
    ~CStairEditSheet() override;

    // Creates every page, then starts the tick with the changed flag clear.
    bool OnInitDialog() override;

    CDrawWnd* GetWindow() const { return m_window; }
    CStairDefinition* GetDefinition() const { return m_definition; }
    // The area the areas page shows; null for a definition without flights.
    CStairArea* GetCurrentArea() const { return m_currentArea; }
    void SetCurrentArea(CStairArea* area) { m_currentArea = area; }

    // Set by the pages when the user changed something; the next tick applies it.
    void SetChanged() { m_changed = 1; }
    bool IsChanged() const { return m_changed != 0; }
    bool IsTimerRunning() const;

    // The tick: when something changed, the pages' values go into the definition and the
    // previews are rebuilt. The timer is stopped meanwhile and a tick met inside a tick (a box
    // shown from it) does nothing.
    void OnTimer();
    // Every created page into the definition, the definition regenerated, the previews
    // redrawn. Messages that regeneration raises are shown afterwards, each text once per run
    // of the sheet.
    void RefreshPages();
    // OK: every created page's values into the definition, then the timer stops. Only the
    // first call after the sheet opened does anything; the caller regenerates the stair.
    void ApplyOnOK();
    // OK is refused, with its message, while a value of the definition lies beyond the model
    // limit or is not finite, or a flight's step rule asks for more risers than a flight has.
    void accept() override;
    // Cancel: the timer stops, the definition keeps what the ticks wrote.
    void StopTimer();
    // The construction method decides which riser options the areas page offers.
    void EnableRiserOptions(int32_t method);

    CStairParamsPage* ParamsPage() const { return m_params.get(); }
    CStair3DPage* View3DPage() const { return m_view3D.get(); }
    CStairConstructionPage* ConstructionPage() const { return m_construction.get(); }
    CStairAreasPage* AreasPage() const { return m_areas.get(); }
    CStairLineTypesPage* LineTypesPage() const { return m_lineTypes.get(); }
    CStairRailingPage* RailingPage() const { return m_railing.get(); }
    CStairTexturesPage* TexturesPage() const { return m_textures.get(); }

private:
    void RefreshWithoutMessages();
    // Every created page's values into the definition.
    void StorePages();
    // False, with the message shown, for values the stair cannot be built from.
    bool CheckValues();

    CDrawWnd* m_window;
    CStairDefinition* m_definition;
    CStairArea* m_currentArea = nullptr;
    uint8_t m_changed = 0;
    bool m_initialising = false;
    bool m_inTick = false;
    QTimer* m_timer = nullptr;
    // The texts of the boxes shown from ticks in this run.
    std::set<std::string> m_shownMessages;
    std::unique_ptr<CStairParamsPage> m_params;
    std::unique_ptr<CStair3DPage> m_view3D;
    std::unique_ptr<CStairConstructionPage> m_construction;
    std::unique_ptr<CStairAreasPage> m_areas;
    std::unique_ptr<CStairLineTypesPage> m_lineTypes;
    std::unique_ptr<CStairRailingPage> m_railing;
    std::unique_ptr<CStairTexturesPage> m_textures;
};
