#pragma once
// CMDIChildBase: the base of the program's MDI child windows (drawing windows and picture
// windows). It keeps the list of open child windows (in creation order, which the main
// frame's window cycling walks) and the active child window, carries the window kind that
// the main frame's enabling rules test, and can hold a window to a fixed client size.

#include <QMdiSubWindow>

#include <cstdint>
#include <vector>

class CMDIChildBase : public QMdiSubWindow {
    Q_OBJECT
public:
    enum : int32_t { KIND_STORY_PLAN = 0, KIND_PLAIN_2D = 1, KIND_PICTURE = 2 };

    explicit CMDIChildBase(QWidget* parent = nullptr);
    ~CMDIChildBase() override;

    int32_t GetKind() const { return m_kind; }
    void SetKind(int32_t kind) { m_kind = kind; }

    // Holds the window to at most this client size (also when maximised); off with
    // ClearFixedSize.
    void SetFixedClientSize(int32_t width, int32_t height);
    void ClearFixedSize();
    bool IsFixedSize() const { return m_fixedSize; }
    int32_t GetFixedClientWidth() const { return m_clientWidth; }
    int32_t GetFixedClientHeight() const { return m_clientHeight; }

    // Called by the creator once the window is in its MDI area: the window joins the list of
    // open child windows.
    void OnCreate();
    // The window is being activated: it becomes the active child, then OnActivateWindow.
    void OnMDIActivate();
    // What a kind of window does when it becomes the active one (nothing here).
    virtual void OnActivateWindow() {}

    // The open child windows in creation order, and the active one (null when none).
    static const std::vector<CMDIChildBase*>& OpenChildren();
    static CMDIChildBase* ActiveChild();

protected:
    // Leaves the list of open windows, then closes; subclasses that ask first call this only
    // when the window really closes.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The largest size: the frame around the fixed client size.
    void OnGetMinMaxInfo();
    void LeaveOpenList();

private:
    int32_t m_kind = KIND_STORY_PLAN;
    bool m_fixedSize = false;
    int32_t m_clientWidth = 0;
    int32_t m_clientHeight = 0;
};
