#pragma once
// CLine: the straight drafting line (type 8) from vertex 0 to vertex 1, each end on a joint
// (joint slot i belongs to vertex i), drawn in a colour, a line type of the application's
// table and a pen width. Its binary record follows the base record with the line-type name
// and the thickness; its GPD2 block is "LINE".

#include "drafting/PrimitiveObjects.h"

#include <memory>

// Final: a kind derived from it could add steps that IsFinalAfterRegenerate rules out.
class CLine final : public CPrimitiveObject {
public:
    // A new line at the origin with the primitive defaults, two empty joint slots and draw
    // priority 2; no id yet (AssignNewId).
    explicit CLine(CDrawWnd* window);
    // Reads the record that follows the type code; on a damaged record the stream is left
    // damaged (ReadFromFile returns null then).
    CLine(ZEL_FILE& file, CDrawWnd* window);
    static std::unique_ptr<CDrawObject> ReadFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                     int32_t typeCode);
    // The "LINE" block that is the file's current block: keys read, added to the window,
    // attached to the joints at its ends.
    static CDrawObject* CreateFromGpd(GPD_FILE& file, CDrawWnd* window);

    // The common keys, then "LINETYPE" and "LINETHICKNESS".
    void ReadKeywords(const GPD_FILE& file);
    // The joint at vertex i, found or made, stored in slot i; the line is not attached.
    CNode* ConnectVertexToNode(int i);

    // Takes the line type current in the application's drawing tables (lines made by the
    // section generator).
    void UseCurrentLineType();

    void Draw() override;
    void DrawRubberBand() override;
    void DrawGrips() override;
    std::unique_ptr<CDrawObject> Clone() const override;
    void FollowNodes() override;
    bool IsFinalAfterRegenerate() const override { return true; }
    bool SnapMidpoint(POINT2D* point, bool createNode) override;
    bool SnapEndpoint(POINT2D* point, bool createNode) override;
    bool SnapNearest(POINT2D* point, bool createNode) override;
    void ConnectRestored() override;
    void ConnectToNodes() override;
    void ConnectNew() override;
    void Reconnect() override;
    void Rejoin() override;
    bool GetSegment(SEGMENT2D* segment) const override;
    // False, the record untouched, for a line whose ends coincide.
    bool GetLine(LINE2D* line) const override;
    void Write(ZEL_FILE* file, GPD_FILE* text) const override;
};
