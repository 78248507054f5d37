#pragma once
// A small frame for the toolbar kit's tests: a main window with the kit's menu bar, toolbar
// set and shortcut manager, a profile in a temporary folder, a main menu and toolbar
// resources of its own, and a record of the commands the kit sends.

#include "app/toolbars/ShortcutManager.h"
#include "app/toolbars/ToolbarFrameHost.h"
#include "app/toolbars/ToolbarKit.h"
#include "app/toolbars/ToolbarSet.h"
#include "app/toolbars/ZelMenuBar.h"
#include "app/toolbars/ZelToolBar.h"
#include "app/toolbars/ZelToolbarCustomize.h"
#include "platform/Profile.h"
#include "support/TestEnvironment.h"

#include <QMainWindow>
#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QTextEdit>

#include <map>
#include <memory>
#include <string>
#include <vector>

// The main menu of the tests: every command with a default shortcut, a command listed twice
// (13600), a sub-menu, a one-character label and the window-management command 57648.
inline MENU_TEMPLATE TestMainMenu()
{
    auto popup = [](const char* text, std::vector<MENU_TEMPLATE> items) {
        return MENU_TEMPLATE{ID_POPUP_COMMAND, text, std::move(items)};
    };
    auto item = [](unsigned id, const char* text) { return MENU_TEMPLATE{id, text, {}}; };
    MENU_TEMPLATE menu;
    menu.items = {
        popup("&Proje", {item(11300, "&Proje Yükle"), item(11320, "Projeyi &Kaydet"), item(0, ""),
                         popup("&Son", {item(11700, "&Özelleştir")}), item(11380, "Kalı&p Planı Modu")}),
        popup("&Düzen", {item(13600, "U&ndo"), item(11210, "&Hepsini seç"), item(11220, "H&içbirisini Seçme"),
                         item(13260, "&Sil"), item(13470, "&Genel Obje Edit"), item(12490, "&Kopyala"),
                         item(12540, "&Yapıştır"), item(13100, "Yeniden &Oluştur"), item(13600, "&Geri Al"),
                         item(4444, "X")}),
        popup("&Görüntü", {item(13020, "&Zoom Pencere"), item(13030, "Zoom &Çizim"), item(11250, "&Orta Nokta"),
                           item(11280, "&En Yakın Nokta"), item(11260, "U&ç Nokta"), item(11270, "&Kesişim")}),
        popup("&Pencere", {item(57648, "&Yan Yana"), item(14310, "&Sonraki Pencere"), item(14320, "Önceki Pencere")}),
        popup("&Yardım", {item(14270, "&İçerik"), item(14280, "&Iskala"), item(14290, "&Hakkında")}),
    };
    return menu;
}

// Command texts of the tests: a status prompt and a tool tip.
inline std::string TestCommandString(unsigned command)
{
    static const std::map<unsigned, std::string> texts = {
        {11300, "Bir proje yükler\nProje Yükle"},
        {11320, "Projeyi kaydeder\nProjeyi Kaydet"},
        {12490, "Seçilenleri kopyalar\nKopyala"},
        {12540, "Kopyalananları yapıştırır\nYapıştır"},
        {13260, "Seçilenleri siler\nSil"},
        {17031, "Aktif Katman\nAktif Katman"},
        {20001, "Bir şey yapar"}, // a prompt without a tool tip
        {20002, "Bir şey daha yapar\nİkinci"},
        {20003, "Yasak komut\nYasak"},
    };
    auto it = texts.find(command);
    return it == texts.end() ? std::string() : it->second;
}

// The profile, resources and kit options of one test, put back when it ends.
class CKitTestEnvironment {
public:
    CKitTestEnvironment()
    {
        SetProfileFilePath(m_dir.File("profile.ini"));
        ResetToolbarImages();
        SetMenuResource(IDR_MAINFRAME_MENU, TestMainMenu());
        SetToolbarResource(15001, {11300, 11320, 0, 12490, 12540, 20003, 13260});
        SetToolbarResource(15013, {11300, 11320, 0, 20001, 20002, 20003, 12490});
        SetCommandStringSource(TestCommandString);
        SetExcludedCommandFilter([](unsigned id) { return id == 20003; });
        EnableToolTips(true);
    }
    ~CKitTestEnvironment()
    {
        SetProfileFilePath({});
        SetCommandStringSource(nullptr);
        SetExcludedCommandFilter(nullptr);
        CZelToolBar::SetResourceLoadedHook(nullptr);
        EnableToolTips(true);
    }
    const CTempDir& Dir() const { return m_dir; }

private:
    CTempDir m_dir;
};

class CTestKitFrame : public QMainWindow, public CToolbarFrameHost {
public:
    CTestKitFrame() : m_set(this)
    {
        setCentralWidget(new QTextEdit(this));
        resize(800, 600);
        SetToolbarFrameHost(this);
        m_menuBar = new CZelMenuBar(this);
        m_set.SetMenuBar(m_menuBar, IDR_MAINFRAME_MENU);
        m_main = new CZelToolBar(15001, this);
        m_main->SetTitle("Genel");
        m_main->LoadFromResource(15001);
        addToolBar(Qt::TopToolBarArea, m_main);
        m_set.SetProfile("Custom Toolbars", 59432, 59441);
        m_shortcuts = std::make_unique<CShortcutManager>();
        m_shortcuts->SetFrame(this, m_menuBar);
        m_shortcuts->LoadFromProfile();
        m_set.LoadUserToolbars();
    }
    ~CTestKitFrame() override
    {
        delete ActiveCustomizeSheet();
        m_shortcuts.reset(); // saves the shortcuts
        SetToolbarFrameHost(nullptr);
    }

    // The frame's closing as the program does it: the bars' contents go to the profile.
    void SaveBars()
    {
        m_main->SaveState("Custom Toolbars");
        m_set.SaveUserToolbars();
    }

    QMainWindow* FrameWindow() override { return this; }
    CToolbarSet* ToolbarSet() override { return &m_set; }
    CShortcutManager* ShortcutManager() override { return m_shortcuts.get(); }
    void OnKitCommand(unsigned command) override { commands.push_back(command); }
    void PassCommand(unsigned command, const std::string& text) override { passed.push_back({command, text}); }
    void ShowCommandPrompt(unsigned command) override { prompts.push_back(command); }
    CHILD_WINDOW_LIST ChildWindows() override { return windows; }

    CZelMenuBar* MenuBar() const { return m_menuBar; }
    CZelToolBar* MainBar() const { return m_main; }

    std::vector<unsigned> commands;
    std::vector<std::pair<unsigned, std::string>> passed;
    std::vector<unsigned> prompts;
    CHILD_WINDOW_LIST windows;

private:
    CToolbarSet m_set;
    CZelMenuBar* m_menuBar = nullptr;
    CZelToolBar* m_main = nullptr;
    std::unique_ptr<CShortcutManager> m_shortcuts;
};
