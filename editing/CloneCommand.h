#pragma once
// CCloneCommand: "CLONE" places copies of the selected objects again and again: the first click
// gives the origin, every later pair of clicks a base point and the place where the set lands,
// each set relative to that first origin and each one undo step. Copies carry no links, and a
// copy equal to an object already there is dropped.

#include "editing/EditingCommand.h"

#include <memory>
#include <vector>

class CCloneCommand : public CEditingCommand {
public:
    enum : int32_t { ID_CLONE = 13670 };
    enum : int {
        IDS_SELECT = 22370,
        IDS_TARGET_POINT = 20480,
        IDS_UNDO_CLONE = 3580,
        CURSOR_POINT = 24100,
    };

    CCloneCommand(CDrawWnd* window, const std::string& name);
    ~CCloneCommand() override;

    void Start() override;
    void ObjectsSelected() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void Cancel() override;

    // The copies waiting to be placed.
    const std::vector<std::unique_ptr<CDrawObject>>& GetClones() const { return m_clones; }

private:
    void DrawObjectBands() override;

    std::vector<int32_t> m_sourceIds;
    std::vector<std::unique_ptr<CDrawObject>> m_clones;
    POINT2D m_origin{0.0, 0.0};
    bool m_originGiven = false;
};
