#pragma once
// CSlabCommand: the slab command's walk round a room or bay. From a click inside it, the
// nearest member of the slab's family, the side of it the click lies on, and the closed chain
// of members round the region, each next member taken from the joint's direction-ordered list
// (the sharpest turn towards the slab). After the click the label box follows the cursor; a
// click places it, typed keys name the slab, and Enter or a further click puts the slab into
// the drawing with its members as parents, as one undo step. "SLAB SETTINGS" first opens the
// settings sheet of the working mode's slab kind and then goes on (and repeats) as "SLAB".

#include "model/Command.h"

#include <memory>
#include <string>
#include <vector>

class CNode;
class CSlab;

class CSlabCommand : public CCommand {
public:
    // A walk that has not come round to its first member after this many steps fails.
    static constexpr int kMaxWalkSteps = 1000;
    static constexpr size_t kMaxMembers = 500;
    static constexpr size_t kMaxSlabNameChars = 38;
    enum : int32_t { ID_SLAB = 12570, ID_SLAB_SETTINGS = 13120, TOOLBAR_SLAB = 15123,
                     CURSOR_SLAB = 24140 };
    enum : int {
        IDS_CLICK_INTO_BAY = 24840,
        IDS_PLACE_LABEL = 24850,
        IDS_SLAB_HERE_ASK = 24880,
        IDS_SLAB_HERE = 24890,
        IDS_NO_SLAB_MADE = 24900,
    };

    CSlabCommand(CDrawWnd* window, const std::string& name);
    ~CSlabCommand() override;

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void OnKey(uint32_t ch) override;
    void Cancel() override;
    void DrawRubberBand() override;
    // "SLAB SETTINGS": the settings sheet of the working mode's slab kind on its defaults.
    void OpenSettings();

    CSlab* GetPendingSlab() const { return m_slab.get(); }
    const std::vector<int32_t>& GetMembers() const { return m_members; }

    // The member of the pair of types nearest to the point; a beam only when its depth range
    // holds the slab's level. Null for none.
    static CDrawObject* FindFirstMember(CDrawWnd* window, const POINT2D& point, const CSlab& slab,
                                        int32_t typeA, int32_t typeB);
    // 3 when the point lies on the left of the member's axis direction, else 4.
    static int ChooseSide(const CDrawObject& member, const POINT2D& point);
    // The member after cur at the joint, turning towards the slab's side; null for none.
    static CDrawObject* NextMember(const CNode& node, const CDrawObject& current, const CSlab& slab,
                                   int side);
    // The closed chain from the first member; false (list emptied) when it does not close
    // within kMaxWalkSteps steps or holds fewer than two members.
    static bool WalkBoundary(CDrawObject& first, const CSlab& slab, int side,
                             std::vector<CDrawObject*>* members);
    // The beam passes the level test for the slab (other members always do).
    static bool HoldsSlabLevel(const CDrawObject& member, const CSlab& slab);
    // The slab's label box from the point, as inverted lines (drawn twice it is gone).
    static void DrawLabelBox(CDrawWnd* window, const CSlab& slab, const POINT2D& at);

private:
    bool FormworkMode() const;
    // Label point fixed: the label is drawn and the name step starts.
    void PlaceLabel();
    void Commit();
    // Draws the pending slab's label in the background colour.
    void EraseLabel();
    void Fail();

    std::unique_ptr<CSlab> m_slab;
    int32_t m_memberType = 0;
    int32_t m_edgeType = 0;
    std::vector<int32_t> m_members;
    bool m_nameTyped = false;
};
