/*
 * Runs the modeless customisation sheet and keeps its catalogue of commands by category. Buttons
 * come in one by one or from toolbar resources, are cloned into their category and also collected
 * in a list of all commands. Open switches the frame into customising mode, and the destructor
 * switches it back, so closing the sheet leads to its deletion. The frame is held by reference and
 * must outlive the sheet.
 */
#include "app/toolbars/ZelToolbarCustomize.h"

#include "app/toolbars/ToolbarFrameHost.h"
#include "app/toolbars/ToolbarKit.h"
#include "app/toolbars/ToolbarSet.h"
#include "app/toolbars/ZelToolbarButton.h"
#include "platform/StringTable.h"

#include <QComboBox>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>

namespace {

constexpr int IDS_CUSTOMIZE = 103;
constexpr int IDS_CLOSE = 105;
constexpr int IDS_ALL_COMMANDS = 110;

// Drops the first '&' and cuts at the tab: "Save &As\tF12" becomes "Save As".
std::string WorkedText(const std::string& text)
{
    std::string out = text;
    if (size_t amp = out.find('&'); amp != std::string::npos)
        out.erase(amp, 1);
    return out.substr(0, out.find('\t'));
}

} // namespace

CZelToolbarCustomize::CZelToolbarCustomize(CToolbarFrameHost& frame, CShortcutManager& shortcuts)
    : CZelPropertySheet(IDS_CUSTOMIZE, nullptr, frame.FrameWindow()),
      m_frame(frame),
      m_strAllCommands(ResText(IDS_ALL_COMMANDS)),
      m_customizePage(*this),
      m_toolbarsPage(*this),
      m_shortcutPage(shortcuts)
{
    setObjectName("CZelToolbarCustomize");
    setModal(false);
    AddPage(&m_customizePage);
    AddPage(&m_toolbarsPage);
    AddPage(&m_shortcutPage);
}

// Only Open changes the frame, so a sheet that was never opened has nothing to undo. The active
// sheet is cleared only if it is still this one.
CZelToolbarCustomize::~CZelToolbarCustomize()
{
    if (!m_opened)
        return;
    if (ActiveCustomizeSheet() == this)
        SetActiveCustomizeSheet(nullptr);
    SetFrameCustomizing(false);
}

const CZelToolbarCustomize::ButtonList* CZelToolbarCustomize::Category(const std::string& name) const
{
    auto it = m_categories.find(name);
    return it == m_categories.end() ? nullptr : &it->second;
}

void CZelToolbarCustomize::AddButton(const std::string& category, const CZelToolbarButton& button, int index)
{
    AddButtonTo(category, button, index);
}

void CZelToolbarCustomize::AddButtonTo(const std::string& category, const CZelToolbarButton& button, int index)
{
    const bool all = category == m_strAllCommands;
    std::string text = button.m_strText.empty() ? CommandTipText(button.m_nID) : WorkedText(button.m_strText);
    // A command without text is left out of the full list, though a named category still takes it.
    if (text.empty() && all)
        return;

    auto found = m_categories.find(category);
    if (found != m_categories.end()) {
        // A command appears once per category. A repeat can only supply a missing text; it adds
        // nothing to the full list either.
        for (auto& existing : found->second)
            if (existing->m_nID == button.m_nID) {
                if (existing->m_strText.empty())
                    existing->m_strText = button.m_strText;
                return;
            }
    } else {
        found = m_categories.emplace(category, ButtonList{}).first;
        // Names keep the order of first use. The full list is left out here because
        // FillCategoryCombo appends it last, with data -1.
        if (!all)
            m_categoryNames.push_back(category);
    }
    std::unique_ptr<CZelToolbarButton> copy = button.Clone();
    copy->m_strText = text;
    // Taken before the move; the object keeps its address when the list grows.
    CZelToolbarButton* added = copy.get();
    ButtonList& list = found->second;
    // With 3 entries, index 3 inserts at the end, while -1 or 4 appends.
    if (index < 0 || index > int(list.size()))
        list.push_back(std::move(copy));
    else
        list.insert(list.begin() + index, std::move(copy));

    // The nested call runs with the full list as its category, so the recursion ends after one
    // level.
    if (!all)
        AddButtonTo(m_strAllCommands, button, -1);
    // Comes after insertion; a combo button uses this call to take over the items of a live box of
    // its command.
    added->OnAddedToCustomize();
}

void CZelToolbarCustomize::AddToolBar(int categoryStringId, int resourceId)
{
    AddToolBar(ResText(categoryStringId), resourceId);
}

void CZelToolbarCustomize::AddToolBar(const std::string& category, int resourceId)
{
    const std::vector<unsigned>* commands = FindToolbarResource(resourceId);
    if (!commands)
        return;
    for (unsigned command : *commands) {
        if (command == ID_SEPARATOR_COMMAND || command == ID_POPUP_COMMAND || IsExcludedCommand(command))
            continue;
        // Has neither text nor picture of its own: AddButtonTo takes the tip text, and the
        // constructor asks the image map.
        CZelToolbarButton temporary(command, -1);
        AddButton(category, temporary, -1);
    }
}

void CZelToolbarCustomize::EnableUserToolbars(bool enable)
{
    m_toolbarsPage.SetUserToolbarsAllowed(enable);
}

void CZelToolbarCustomize::FillCategoryCombo(QComboBox* combo) const
{
    combo->clear();
    for (size_t i = 0; i < m_categoryNames.size(); ++i)
        combo->addItem(QString::fromStdString(m_categoryNames[i]), int(i));
    combo->addItem(QString::fromStdString(m_strAllCommands), -1);
}

void CZelToolbarCustomize::ShowToolBar(QWidget* bar, bool shown)
{
    m_toolbarsPage.ShowToolBar(bar, shown);
}

void CZelToolbarCustomize::SetFrameCustomizing(bool on)
{
    // Only the bars stay usable while they are customised.
    if (QMainWindow* window = m_frame.FrameWindow()) {
        if (window->centralWidget())
            window->centralWidget()->setEnabled(!on);
        if (window->statusBar())
            window->statusBar()->setEnabled(!on);
    }
    if (CToolbarSet* set = m_frame.ToolbarSet())
        set->SetCustomizeMode(on);
    m_frame.OnCustomizeMode(on);
}

void CZelToolbarCustomize::Open()
{
    // Set before the frame is changed, so that the destructor knows it must restore it.
    m_opened = true;
    SetActiveCustomizeSheet(this);
    SetFrameCustomizing(true);
    PrepareModal();
    show();
}

bool CZelToolbarCustomize::OnInitDialog()
{
    CZelPropertySheet::OnInitDialog();
    // A modeless sheet: one "Kapat" button, which keeps every change.
    if (QWidget* ok = GetDlgItem(IDOK))
        ok->hide();
    if (auto* close = qobject_cast<QPushButton*>(GetDlgItem(IDCANCEL))) {
        close->setText(QString::fromStdString(ResText(IDS_CLOSE)));
        close->setEnabled(true);
        close->setDefault(true);
        close->show();
    }
    return true;
}

void CZelToolbarCustomize::reject()
{
    // No page is reset: what was changed stays. The sheet goes once its events are done.
    hide();
    // Deletion runs the destructor, which ends customising mode. An opened sheet must therefore be
    // allocated with new; one never opened stays with its creator.
    if (m_opened)
        deleteLater();
}
