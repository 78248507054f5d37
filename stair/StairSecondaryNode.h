#pragma once
// A named point of a stair definition derived from primary nodes: at a distance along a line
// (OFFSET), at a ratio along it (RATIO), at the crossing of two lines moved sideways
// (INTOFFSET), or free by two expressions (FREE). Lines of travel and railings run through
// secondary nodes. DX and DY shift the computed position.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "geometry/Records.h"
#include "stair/StairExpression.h"

class CStairDefinition;
class USTAIR_FILE;
class ZEL_FILE;

enum : int32_t {
    STAIR_NODE_OFFSET = 0,
    STAIR_NODE_RATIO = 1,
    STAIR_NODE_INTOFFSET = 2,
    STAIR_NODE_FREE = 3,
};

class CStairSecondaryNode {
public:
    // The reference ids: P, Q, and R, S for INTOFFSET.
    enum : int { REF_P = 0, REF_Q = 1, REF_R = 2, REF_S = 3 };

    CStairSecondaryNode(CStairDefinition& owner, int32_t id, std::string name);

    // Takes the next record id, then "NAME", "METHOD", "REFNODES" (not for FREE), "DX", "DY".
    static std::unique_ptr<CStairSecondaryNode> ReadText(CStairDefinition& owner, USTAIR_FILE& reader);
    void WriteText(std::string& out) const;
    static std::unique_ptr<CStairSecondaryNode> ReadBinary(CStairDefinition& owner, ZEL_FILE& file);
    void WriteBinary(ZEL_FILE& file) const;
    std::unique_ptr<CStairSecondaryNode> Copy(CStairDefinition& target) const;

    const std::string& GetName() const { return m_name; }
    int32_t GetId() const { return m_id; }
    int32_t GetMethod() const { return m_method; }
    int32_t GetRefId(int index) const { return m_refs[index]; }
    const CStairExpression* GetExpression1() const { return m_expression1.get(); }
    const CStairExpression* GetExpression2() const { return m_expression2.get(); }
    double GetDX() const { return m_dx; }
    double GetDY() const { return m_dy; }
    void SetShift(double dx, double dy)
    {
        m_dx = dx;
        m_dy = dy;
    }

    // The position by the method, without DX and DY.
    POINT2D ComputePosition();
    double ComputeX() { return ComputePosition().x; }
    double ComputeY() { return ComputePosition().y; }
    double GetX() { return ComputeX() + m_dx; }
    double GetY() { return ComputeY() + m_dy; }

    // Evaluates both expressions (INTOFFSET's second takes no part in the position).
    void EvaluateExpressions();
    // Swaps P with Q and R with S (mirroring an INTOFFSET node keeps its offsets' side).
    void SwapReferences();
    void Reset();
    // Whether snap tracking offers the node: no template or project sets it, so none is.
    bool IsSnapPoint() const { return m_snap != 0; }

private:
    uint8_t m_snap = 0;
    void ReadMethod(USTAIR_FILE& reader);
    void ReadRefNodes(USTAIR_FILE& reader);
    // The referenced primary node's position (mirror applied); (0, 0) when it is missing.
    POINT2D RefPoint(int index);

    std::string m_name;
    int32_t m_method = STAIR_NODE_OFFSET;
    std::unique_ptr<CStairExpression> m_expression1;
    std::unique_ptr<CStairExpression> m_expression2;
    std::array<int32_t, 4> m_refs{};
    double m_dx = 0.0;
    double m_dy = 0.0;
    CStairDefinition* m_owner;
    int32_t m_id;
};
