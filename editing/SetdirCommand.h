#pragma once
// CSetdirCommand: "SETDIR" tells a beam or a strip foundation in which direction it is read.
// The user picks the member near one end, then near the other; the member keeps its
// geometry, only its reversed flag changes, and its offset is mirrored across its width when
// the flag changes so that the body stays where it was. Every member set in one run is one
// undo step, pushed when the command ends.

#include "editing/EditingCommand.h"

#include <memory>
#include <vector>

class CSetdirCommand : public CEditingCommand {
public:
    enum : int32_t { ID_SETDIR = 13930, CURSOR_FIRST_END = 24540, CURSOR_SECOND_END = 24550 };
    enum : int {
        IDS_PICK_MEMBER = 25060,
        IDS_SECOND_END = 25070,
        IDS_UNDO_SETDIR = 4100,
    };

    CSetdirCommand(CDrawWnd* window, const std::string& name);
    ~CSetdirCommand() override;

    void Start() override;
    void FirstPoint() override;
    void NextPoint() override;
    void Cancel() override;
    bool OnRightButton() override;

    // The reversed flag a member drawn from the first end to the second gets.
    static bool ReversedForDirection(const POINT2D& first, const POINT2D& second);

private:
    // The vertex (0 or 1) of the member nearer to the point; vertex 1 on a tie.
    static int NearerEnd(const CDrawObject& member, const POINT2D& point);

    int32_t m_memberId = 0;
    int32_t m_lastPickedId = 0;
    int m_firstEnd = 0;
    bool m_hasUndoList = false;
    std::vector<std::unique_ptr<CDrawObject>> m_copies;
};
