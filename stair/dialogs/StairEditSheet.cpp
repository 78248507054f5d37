#include "stair/dialogs/StairEditSheet.h"

#include "geometry/Tolerance.h"
#include "platform/ModalDriver.h"
#include "platform/WaitCursor.h"
#include "stair/StairArea.h"
#include "stair/StairDefinition.h"
#include "stair/StairRailing.h"
#include "stair/StairRailing3D.h"
#include "stair/dialogs/Stair3DPage.h"
#include "stair/dialogs/StairAreasPage.h"
#include "stair/dialogs/StairConstructionPage.h"
#include "stair/dialogs/StairLineTypesPage.h"
#include "stair/dialogs/StairParamsPage.h"
#include "stair/dialogs/StairRailingPage.h"
#include "stair/dialogs/StairTexturesPage.h"
#include "utilities/MessageBoxes.h"

#include <QTimer>

#include <vector>

namespace {

// The remembered page of the sheet while the program runs.
int g_lastPage = 0;

// Holds back the boxes that regeneration shows inside a tick: a box opened there would run
// an event loop in which the next tick fires while the definition is half rebuilt. Dialogs
// and inputs go to the driver underneath.
class CHeldBoxes : public CModalDriver {
public:
    explicit CHeldBoxes(CModalDriver& next) : m_next(next) {}

    int MessageBox(QWidget*, const std::string& text, const std::string&, unsigned flags) override
    {
        m_texts.push_back({text, flags});
        const unsigned buttons = flags & 0x0f;
        return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
    }
    int RunModal(QDialog& dialog) override { return m_next.RunModal(dialog); }
    bool InputText(QWidget* owner, int promptId, std::string& text, int maxChars) override
    {
        return m_next.InputText(owner, promptId, text, maxChars);
    }
    void Beep() override { m_next.Beep(); }

    struct HELD {
        std::string text;
        unsigned flags;
    };
    const std::vector<HELD>& Held() const { return m_texts; }

private:
    CModalDriver& m_next;
    std::vector<HELD> m_texts;
};

} // namespace

CStairEditSheet::CStairEditSheet(CDrawWnd* window, CStairDefinition* definition, QWidget* parent)
    : CZelPropertySheet(IDS_CAPTION, &g_lastPage, parent ? parent : MainFrameWindow()),
      m_window(window),
      m_definition(definition)
{
    m_params = std::make_unique<CStairParamsPage>(*this);
    m_view3D = std::make_unique<CStair3DPage>(*this);
    m_construction = std::make_unique<CStairConstructionPage>(*this);
    AddPage(m_params.get());
    AddPage(m_view3D.get());
    m_areas = std::make_unique<CStairAreasPage>(*this);
    AddPage(m_construction.get());
    m_lineTypes = std::make_unique<CStairLineTypesPage>(*this);
    m_railing = std::make_unique<CStairRailingPage>(*this);
    m_textures = std::make_unique<CStairTexturesPage>(*this);
    AddPage(m_areas.get());
    AddPage(m_lineTypes.get());
    AddPage(m_railing.get());
    AddPage(m_textures.get());
    if (m_definition && !m_definition->Areas().empty())
        m_currentArea = m_definition->Areas().front().get();
    m_timer = new QTimer(this);
    m_timer->setInterval(kTimerMs);
    connect(m_timer, &QTimer::timeout, this, &CStairEditSheet::OnTimer);
}

CStairEditSheet::~CStairEditSheet()
{
    // The pages go before the sheet's widgets: they hold previews of the definition.
    m_timer->stop();
}

bool CStairEditSheet::OnInitDialog()
{
    // The pages each refresh the others when they open; one refresh after all of them is the
    // same picture for a seventh of the work.
    m_initialising = true;
    CZelPropertySheet::OnInitDialog();
    m_initialising = false;
    RefreshPages();
    m_timer->start();
    m_changed = 0;
    return true;
}

bool CStairEditSheet::IsTimerRunning() const
{
    return m_timer->isActive();
}

void CStairEditSheet::OnTimer()
{
    if (m_inTick || !m_changed)
        return;
    m_inTick = true;
    const bool running = m_timer->isActive();
    m_timer->stop();
    // Cleared first: a change the user makes while the tick runs waits for the next one.
    m_changed = 0;
    RefreshPages();
    if (running)
        m_timer->start();
    m_inTick = false;
}

void CStairEditSheet::RefreshPages()
{
    if (m_initialising || !m_definition)
        return;
    CHeldBoxes held(ModalDriver());
    {
        CModalDriverScope scope(held);
        CWaitCursor wait;
        RefreshWithoutMessages();
    }
    for (const CHeldBoxes::HELD& box : held.Held())
        if (m_shownMessages.insert(box.text).second)
            MessageBoxTextFor(this, box.text, box.flags);
}

void CStairEditSheet::RefreshWithoutMessages()
{
    if (m_params->IsCreated())
        m_params->ReadBack();
    if (m_construction->IsCreated())
        m_construction->Apply();
    if (m_areas->IsCreated())
        m_areas->Refresh();
    if (m_lineTypes->IsCreated())
        m_lineTypes->Apply();
    if (m_railing->IsCreated())
        m_railing->LoadPickedProfiles();
    m_definition->SetRegenerating(true);
    m_definition->Regenerate2D(true);
    m_definition->Regenerate3D(false);
    m_definition->SetRegenerating(false);
    if (m_params->IsCreated())
        m_params->InvalidatePreview();
    if (m_view3D->IsCreated())
        m_view3D->InvalidatePreview();
    if (m_railing->IsCreated())
        m_railing->InvalidatePreviews();
}

void CStairEditSheet::ApplyOnOK()
{
    if (!m_timer->isActive() || !m_definition)
        return;
    StorePages();
    m_timer->stop();
}

void CStairEditSheet::accept()
{
    if (m_timer->isActive() && m_definition) {
        StorePages();
        if (!CheckValues())
            return;
    }
    CZelPropertySheet::accept();
}

bool CStairEditSheet::CheckValues()
{
    if (!m_definition->EvaluateAll()) {
        MessageBoxOutOfRange(-kModelCoordinateLimit, kModelCoordinateLimit, this);
        return false;
    }
    for (const auto& area : m_definition->Areas()) {
        if (!area->HasTooManyRisers())
            continue;
        std::string text;
        FormatResString(text, IDS_STAIR_TOO_MANY_RISERS, area->GetName().c_str(), int(CStairArea::kMaxRisers));
        MessageBoxTextFor(this, text, MB_ICONINFORMATION);
        return false;
    }
    // A baluster profile or facet count picked here can make a line's balusters more than the
    // stair's 3D holds; the rest of the railing would vanish from it without a word.
    // The count named is that of the line with the most balusters, measured with the others
    // as they stand.
    m_definition->Regenerate3D(false);
    if (!m_definition->IsFaceListFull())
        return true;
    CStairRailingLine* most = nullptr;
    for (const auto& railing : m_definition->Railings())
        for (const auto& line : railing->Lines())
            if (!most || line->GetBalusterCount() > most->GetBalusterCount())
                most = line.get();
    if (!most)
        return true;
    const int32_t largest = LargestBalusterCount(*m_definition, *most);
    if (most->GetBalusterCount() > largest) {
        MessageBoxOutOfRange(0, largest, this);
        return false;
    }
    return true;
}

void CStairEditSheet::StorePages()
{
    if (m_params->IsCreated()) {
        // OK reached without the editor losing the focus (a shortcut, a scripted accept) still
        // takes the typed value; the tick leaves a running edit alone.
        m_params->EndCellEdit();
        m_params->ReadBack();
    }
    if (m_construction->IsCreated())
        m_construction->Apply();
    if (m_areas->IsCreated())
        m_areas->StoreCurrentArea();
    if (m_lineTypes->IsCreated())
        m_lineTypes->Apply();
    if (m_railing->IsCreated())
        m_railing->LoadPickedProfiles();
    if (m_textures->IsCreated())
        m_textures->Apply();
}

void CStairEditSheet::StopTimer()
{
    m_timer->stop();
}

void CStairEditSheet::EnableRiserOptions(int32_t method)
{
    m_areas->EnableRiserOptions(method);
}
