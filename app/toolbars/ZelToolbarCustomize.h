#pragma once
// The modeless customisation sheet: commands by category (dragged from here onto the bars),
// the list of toolbars (show, hide, new, rename, delete, reset) and the keyboard shortcuts.
// While it is open the bars are in customisation mode; closing it keeps every change.

#include "widgets/ZelPropertySheet.h"
#include "app/toolbars/CustomizePage.h"
#include "app/toolbars/ShortcutPage.h"
#include "app/toolbars/ToolbarsPage.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QToolBar;
class CShortcutManager;
class CToolbarFrameHost;
class CZelToolbarButton;

class CZelToolbarCustomize : public CZelPropertySheet {
    Q_OBJECT
public:
    using ButtonList = std::vector<std::unique_ptr<CZelToolbarButton>>;

    CZelToolbarCustomize(CToolbarFrameHost& frame, CShortcutManager& shortcuts);
    ~CZelToolbarCustomize() override;

    void AddButton(const std::string& category, const CZelToolbarButton& button, int index = -1);
    // Adds every command of a toolbar resource to a category (named by a string id or given).
    void AddToolBar(int categoryStringId, int resourceId);
    void AddToolBar(const std::string& category, int resourceId);
    void EnableUserToolbars(bool enable);
    // Every category in order (item data: its index), then the all-commands category.
    void FillCategoryCombo(QComboBox* combo) const;
    // A bar was shown or hidden: the toolbars page follows.
    void ShowToolBar(QWidget* bar, bool shown);

    // Opens the sheet modeless: the bars enter customisation mode until it closes ("Kapat"
    // deletes it). A frame that goes away first deletes the open sheet before it.
    void Open();
    bool OnInitDialog() override;
    void reject() override;

    const std::string& AllCommandsName() const { return m_strAllCommands; }
    const std::vector<std::string>& CategoryNames() const { return m_categoryNames; }
    // The buttons of a category; null when there is no such category.
    const ButtonList* Category(const std::string& name) const;
    CToolbarFrameHost& Frame() const { return m_frame; }

    CCustomizePage& CustomizePage() { return m_customizePage; }
    CToolbarsPage& ToolbarsPage() { return m_toolbarsPage; }
    CShortcutPage& ShortcutPage() { return m_shortcutPage; }

private:
    void AddButtonTo(const std::string& category, const CZelToolbarButton& button, int index);
    void SetFrameCustomizing(bool on);

    CToolbarFrameHost& m_frame;
    std::map<std::string, ButtonList> m_categories;
    std::vector<std::string> m_categoryNames;
    std::string m_strAllCommands;
    CCustomizePage m_customizePage;
    CToolbarsPage m_toolbarsPage;
    CShortcutPage m_shortcutPage;
    bool m_opened = false;
};
