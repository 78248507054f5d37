#pragma once
// The application object: one per program, reachable from everywhere through TheApp().
// Later subsystems add their fields here (settings blocks, colour and pen tables,
// layer table, the open project).

#include <string>

class QWidget;
class CMainFrame;

class CDesignerApp {
public:
    CDesignerApp();
    ~CDesignerApp();
    CDesignerApp(const CDesignerApp&) = delete;
    CDesignerApp& operator=(const CDesignerApp&) = delete;

    // The text of a string id, at most 511 characters; empty for an unknown id.
    std::string LoadStringAlloc(int id) const;
    // Copies the text of a string id, at most 255 characters, into the buffer.
    void LoadStringTo(int id, std::string& buffer) const;

    // Message boxes and the progress dialog are owned by this window until reset.
    void SetMessageOwner(QWidget* window);
    // The owner becomes the main frame again.
    void ResetMessageOwner();

    CMainFrame* MainFrame() const { return m_pMainFrame; }
    // Set when the main frame is created, cleared when it is destroyed.
    void SetMainFrame(CMainFrame* frame);

private:
    CMainFrame* m_pMainFrame = nullptr;
};

// The application object; exactly one exists while the program runs.
CDesignerApp& TheApp();
bool HasApp();
