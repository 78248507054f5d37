#pragma once
// CFastCopy: what "FASTCOPY" does once its dialog is closed: the objects of a story window
// (all, or the selected ones; all, or those shown in the working mode), with the objects they
// depend on, are copied into other stories' windows. In each target one undo step takes back
// everything: its layer table, the objects removed with the delete option, the copies, and
// its contour when that was copied too.

#include <cstdint>
#include <memory>
#include <vector>

class CDrawObject;
class CDrawWnd;

struct FASTCOPY_OPTIONS {
    bool deleteOld = false;         // the target's objects go first
    bool workingModeOnly = false;   // only objects shown in the working mode (and kept so)
    bool contour = false;           // the story contour goes along
    bool selectedOnly = false;      // only the selected objects (with their parents)
};

class CFastCopy {
public:
    enum : int { IDS_UNDO_FASTCOPY = 3780 };

    CFastCopy(CDrawWnd& source, const FASTCOPY_OPTIONS& options);
    ~CFastCopy();
    CFastCopy(const CFastCopy&) = delete;
    CFastCopy& operator=(const CFastCopy&) = delete;

    // Copies the sources into the target (another window of the project).
    void CopyInto(CDrawWnd& target);
    const std::vector<std::unique_ptr<CDrawObject>>& GetSources() const { return m_sources; }

private:
    bool HiddenInWorkingMode(const CDrawObject& object) const;

    CDrawWnd& m_source;
    FASTCOPY_OPTIONS m_options;
    std::vector<std::unique_ptr<CDrawObject>> m_sources;
    std::vector<CDrawObject*> m_sourceObjects;
};
