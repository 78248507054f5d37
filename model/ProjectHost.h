#pragma once
// What the project needs of the application around it without knowing it: the
// application's pen-thickness and layer tables (stored in every project file), the main
// frame's active drawing window and title, and the windows' on-screen frames. The
// application installs its own host; until then (and in model tests) a plain host keeps its
// own tables and has no frames.

#include <array>
#include <cstdint>
#include <memory>

class CDrawWnd;
class CLayerTable;

class CProjectHost {
public:
    static constexpr int kPenCount = 501;
    using PEN_TABLE = std::array<double, kPenCount>;

    virtual ~CProjectHost() = default;

    // The application's pen thickness of every colour index, millimetres.
    virtual PEN_TABLE& PenThicknessTable() = 0;
    // The application's layer table (null while it has none) and its replacement.
    virtual CLayerTable* GetLayerTable() = 0;
    virtual void SetLayerTable(std::unique_ptr<CLayerTable> table) = 0;

    // The application's colour of a colour index 0..500 (0x00BBGGRR); the palette's own
    // colour unless the application keeps a table.
    virtual uint32_t GetColorRef(int index);

    // The main frame's active drawing window; null when none is active.
    virtual CDrawWnd* GetActiveDrawWnd() { return nullptr; }
    // Creates the window's on-screen frame (sets its frame-exists flag).
    virtual void CreateFrame(CDrawWnd& /*window*/, bool /*maximise*/) {}
    // Brings the window's frame to the front.
    virtual void ActivateFrame(CDrawWnd& /*window*/) {}
    // Closes the window's frame and takes it off the main frame's window list.
    virtual void CloseFrame(CDrawWnd& /*window*/) {}
    // Refreshes the main frame's title (project name, working mode).
    virtual void UpdateTitle() {}
    // The main frame refreshes its windows at the next idle time (an object was added
    // outside a command's own redraw).
    virtual void RequestIdleRefresh() {}
};

// A host with its own tables (pens 0.5 mm, a default layer table) and no frames.
class CPlainProjectHost : public CProjectHost {
public:
    CPlainProjectHost();
    ~CPlainProjectHost() override;
    PEN_TABLE& PenThicknessTable() override { return m_pens; }
    CLayerTable* GetLayerTable() override { return m_layers.get(); }
    void SetLayerTable(std::unique_ptr<CLayerTable> table) override;

private:
    PEN_TABLE m_pens;
    std::unique_ptr<CLayerTable> m_layers;
};

// The installed host; never null.
CProjectHost& ProjectHost();
// Installs a host (not owned) and returns the previous one; nullptr restores the plain one.
CProjectHost* SetProjectHost(CProjectHost* host);

// Installs a host for the lifetime of the scope.
class CProjectHostScope {
public:
    explicit CProjectHostScope(CProjectHost& host) : m_previous(SetProjectHost(&host)) {}
    ~CProjectHostScope() { SetProjectHost(m_previous); }
    CProjectHostScope(const CProjectHostScope&) = delete;
    CProjectHostScope& operator=(const CProjectHostScope&) = delete;

private:
    CProjectHost* m_previous;
};
