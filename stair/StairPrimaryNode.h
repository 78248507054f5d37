#pragma once
// A named point of a stair definition placed by two expressions (X, Y) in the definition's
// local plan coordinates. Dragging a node keeps an offset on top of its expressions; the
// template writer folds the offset into the expression texts.

#include <cstdint>
#include <memory>
#include <string>

#include "stair/StairExpression.h"

class CStairDefinition;
class USTAIR_FILE;
class ZEL_FILE;

class CStairPrimaryNode {
public:
    CStairPrimaryNode(CStairDefinition& owner, int32_t id, std::string name);

    // Takes the definition's next record id, then "NAME", "X" and "Y" (field 0 at "|").
    static std::unique_ptr<CStairPrimaryNode> ReadText(CStairDefinition& owner, USTAIR_FILE& reader);
    void WriteText(std::string& out) const;
    // Name, id, X and Y (expression references), drag offsets; none when the stream failed.
    static std::unique_ptr<CStairPrimaryNode> ReadBinary(CStairDefinition& owner, ZEL_FILE& file);
    void WriteBinary(ZEL_FILE& file) const;
    // The same node (id included) owned by the target, with empty caches.
    std::unique_ptr<CStairPrimaryNode> Copy(CStairDefinition& target) const;

    const std::string& GetName() const { return m_name; }
    int32_t GetId() const { return m_id; }
    const CStairExpression* GetXExpression() const { return m_x.get(); }
    const CStairExpression* GetYExpression() const { return m_y.get(); }

    // X (negated in a mirrored definition when applyMirror) plus the drag offset.
    double GetX(bool applyMirror = true);
    double GetY();
    // The bare expression values; x with the mirror sign.
    double GetExprX();
    double GetExprY();

    double GetDragX() const { return m_dragX; }
    double GetDragY() const { return m_dragY; }
    void SetDragOffset(double dx, double dy)
    {
        m_dragX = dx;
        m_dragY = dy;
    }

    void Reset();
    // Whether snap tracking offers the node: no template or project sets it, so none is.
    bool IsSnapPoint() const { return m_snap != 0; }

private:
    uint8_t m_snap = 0;
    double m_dragX = 0.0;
    double m_dragY = 0.0;
    std::string m_name;
    std::unique_ptr<CStairExpression> m_x;
    std::unique_ptr<CStairExpression> m_y;
    CStairDefinition* m_owner;
    int32_t m_id;
};
