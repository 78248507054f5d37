#pragma once
// CSholeCommand ("SHOLE"): draws an opening in a slab. The first click on a slab (or on a
// hatch that belongs to one) starts the polygon there; each further click on the same slab
// adds a corner; a click back near the first corner, once at least three corners stand,
// closes it: the opening joins the drawing as the slab's child with one undo step.

#include "model/Command.h"

#include <memory>

class CSlabHole;

class CSholeCommand : public CCommand {
public:
    enum : int32_t { ID_SHOLE = 13110, TOOLBAR_SLAB = 15123, CURSOR_SHOLE = 24140 };
    enum : int { IDS_PICK_SLAB_AND_POLYGON = 22680 };
    // Corners an opening needs before a click near the first one closes it.
    static constexpr int kMinCorners = 3;

    CSholeCommand(CDrawWnd* window, const std::string& name);
    ~CSholeCommand() override;

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void Cancel() override;
    void DrawRubberBand() override;

    CSlabHole* GetHole() const { return m_hole.get(); }
    CDrawObject* GetSlab() const { return m_slab; }

private:
    // The slab under the point (a slab's hatch stands for its slab); null for none.
    CDrawObject* FindSlabAt(const POINT2D& point) const;
    void Close();

    std::unique_ptr<CSlabHole> m_hole;
    CDrawObject* m_slab = nullptr;
};
