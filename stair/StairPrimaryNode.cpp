/*
 * Holds a plan point as two expressions plus a drag offset and works out its place on request: the
 * expression value, negated for x in a mirrored definition, then the offset. The point is loaded
 * from template text or from a binary stream, and Copy carries it over to another definition. The
 * text form merges the offset into the expressions and drops the id, while the binary form keeps
 * expressions, offsets and id apart. Each writer must keep the field order of its reader.
 */
#include "stair/StairPrimaryNode.h"

#include "model/ZelFile.h"
#include "stair/StairDefinition.h"
#include "stair/StairText.h"
#include "stair/UstairFile.h"

#include <cmath>

CStairPrimaryNode::CStairPrimaryNode(CStairDefinition& owner, int32_t id, std::string name)
    : m_name(std::move(name)), m_owner(&owner), m_id(id)
{
}

std::unique_ptr<CStairPrimaryNode> CStairPrimaryNode::ReadText(CStairDefinition& owner,
                                                               USTAIR_FILE& reader)
{
    // The text carries no id, so the order in which records are read decides it.
    const int32_t id = owner.TakeNextRecordId();
    std::string name;
    reader.ReadString("NAME", name, true, USTAIR_FILE::kNameChars);
    auto node = std::make_unique<CStairPrimaryNode>(owner, id, std::move(name));
    node->m_x = std::make_unique<CStairExpression>(owner, reader, "X", 0);
    node->m_y = std::make_unique<CStairExpression>(owner, reader, "Y", 0);
    return node;
}

namespace {

// "X=text", with a drag offset beyond 1e-7 appended ("+0.25" or "-0.25").
void WriteCoordinate(std::string& out, const char* key, const CStairExpression* expression,
                     double offset)
{
    out += key;
    out += '=';
    if (expression)
        out += expression->GetText();
    // Smaller offsets are dropped and leave the expression text as it was. A positive number needs
    // its plus sign written here; a negative one brings its own minus.
    if (std::fabs(offset) > 1e-7) {
        if (offset > 0.0)
            out += '+';
        out += FormatExpressionNumber(offset);
    }
    out += '\n';
}

} // namespace

// Mirrored example: expression 2 with drag 0.5 puts the node at -2 + 0.5 = -1.5. The text becomes
// 2-0.5, which is 1.5 and mirrors to -1.5 again, now without a separate offset.
void CStairPrimaryNode::WriteText(std::string& out) const
{
    out += "@PRIMARY_NODE\n";
    out += "NAME=" + m_name + "\n";
    // The drag offset is added after the mirror negates x: folded into the expression of a
    // mirrored definition it keeps the node in place only with its sign turned.
    WriteCoordinate(out, "X", m_x.get(), m_owner->IsMirrored() ? -m_dragX : m_dragX);
    WriteCoordinate(out, "Y", m_y.get(), m_dragY);
}

std::unique_ptr<CStairPrimaryNode> CStairPrimaryNode::ReadBinary(CStairDefinition& owner, ZEL_FILE& file)
{
    std::string name;
    int32_t id = 0;
    if (!file.ReadString(name, USTAIR_FILE::kNameChars + 1) || !file.ReadInt(id))
        return nullptr;
    auto node = std::make_unique<CStairPrimaryNode>(owner, id, std::move(name));
    // The reads run in the order of WriteBinary and stop at the first failure, which discards the
    // half-filled node.
    if (!ReadExpressionRef(file, owner, node->m_x) || !ReadExpressionRef(file, owner, node->m_y) ||
        !file.ReadDouble(node->m_dragX) || !file.ReadDouble(node->m_dragY))
        return nullptr;
    return node;
}

void CStairPrimaryNode::WriteBinary(ZEL_FILE& file) const
{
    file.WriteString(m_name, USTAIR_FILE::kNameChars + 1);
    file.WriteInt(m_id);
    WriteExpressionRef(file, m_x.get());
    WriteExpressionRef(file, m_y.get());
    file.WriteDouble(m_dragX);
    file.WriteDouble(m_dragY);
}

std::unique_ptr<CStairPrimaryNode> CStairPrimaryNode::Copy(CStairDefinition& target) const
{
    auto node = std::make_unique<CStairPrimaryNode>(target, m_id, m_name);
    if (m_x)
        node->m_x = m_x->Copy(target);
    if (m_y)
        node->m_y = m_y->Copy(target);
    node->m_dragX = m_dragX;
    node->m_dragY = m_dragY;
    return node;
}

// The offset joins after the mirror and so keeps its sign: expression 3 with drag 0.5 gives 3.5,
// or -2.5 when mirrored.
double CStairPrimaryNode::GetX(bool applyMirror)
{
    double x = m_x ? m_x->Evaluate() : 0.0;
    if (applyMirror && m_owner->IsMirrored())
        x = -x;
    return x + m_dragX;
}

double CStairPrimaryNode::GetY()
{
    return (m_y ? m_y->Evaluate() : 0.0) + m_dragY;
}

double CStairPrimaryNode::GetExprX()
{
    const double x = m_x ? m_x->Evaluate() : 0.0;
    return m_owner->IsMirrored() ? -x : x;
}

double CStairPrimaryNode::GetExprY()
{
    return m_y ? m_y->Evaluate() : 0.0;
}

// The drag offsets survive this; only the expressions are reset.
void CStairPrimaryNode::Reset()
{
    if (m_x)
        m_x->Reset();
    if (m_y)
        m_y->Reset();
}
