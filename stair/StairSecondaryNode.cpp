/*
 * Keeps a node whose place is derived from primary nodes and expressions, and reads, writes and
 * copies its record. The method decides how many references and expressions count, and
 * ComputePosition works the point out anew on each call from the current nodes and values. Text
 * records name the primary nodes while memory and binary records hold their ids, so the primary
 * nodes must be in the definition before a text record that refers to them is read.
 */
#include "stair/StairSecondaryNode.h"

#include "geometry/Intersections.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"
#include "model/ZelFile.h"
#include "platform/Cp1254.h"
#include "stair/StairDefinition.h"
#include "stair/StairPrimaryNode.h"
#include "stair/StairText.h"
#include "stair/UstairFile.h"

#include <cmath>
#include <utility>

namespace {

// The position in this table is the method's value: ReadMethod stores the index it finds and
// WriteText looks the word up by it. The order must therefore match the STAIR_NODE constants.
const char* const kMethodWords[] = {"OFFSET", "RATIO", "INTOFFSET", "FREE"};

// The count of reference names a method reads and writes.
int RefCount(int32_t method)
{
    // An intersection needs two segments and so four names, a free node needs none, and the other
    // methods use the two ends of one segment.
    return method == STAIR_NODE_INTOFFSET ? 4 : method == STAIR_NODE_FREE ? 0 : 2;
}

constexpr double kDegreesToRadians = 0.017453292519943295;

} // namespace

CStairSecondaryNode::CStairSecondaryNode(CStairDefinition& owner, int32_t id, std::string name)
    : m_name(std::move(name)), m_owner(&owner), m_id(id)
{
}

std::unique_ptr<CStairSecondaryNode> CStairSecondaryNode::ReadText(CStairDefinition& owner,
                                                                   USTAIR_FILE& reader)
{
    // The text record holds no id, so a fresh one is taken from the definition; ReadBinary
    // restores the stored id instead.
    const int32_t id = owner.TakeNextRecordId();
    std::string name;
    reader.ReadString("NAME", name, true, USTAIR_FILE::kNameChars);
    auto node = std::make_unique<CStairSecondaryNode>(owner, id, std::move(name));
    // The method has to be known first, as it sets how many names ReadRefNodes expects. A free
    // node has no REFNODES line, and WriteText leaves it out in the same way.
    node->ReadMethod(reader);
    if (node->m_method != STAIR_NODE_FREE)
        node->ReadRefNodes(reader);
    reader.ReadDouble("DX", node->m_dx);
    reader.ReadDouble("DY", node->m_dy);
    return node;
}

void CStairSecondaryNode::ReadMethod(USTAIR_FILE& reader)
{
    // The line holds one or two expressions: each has its own field width.
    std::string value, word;
    reader.ReadString("METHOD", value, true, USTAIR_FILE::kMaxLineBytes);
    for (int field = 1; USTAIR_FILE::GetField(value, word, field, '|'); ++field)
        if (Utf8Length(word) > USTAIR_FILE::kValueChars)
            reader.Fail(IDS_STAIR_KEY_MISSING, "METHOD");
    // Field 0 is the method word and the expressions follow it: "RATIO | 0.5" gives method 1 with
    // "0.5" as the first expression.
    USTAIR_FILE::GetField(value, word, 0, '|');
    int32_t method = -1;
    for (int32_t i = 0; i < 4; ++i)
        if (word == kMethodWords[i])
            method = i;
    // A record without a known method could never be placed or written back.
    if (method < 0)
        reader.Fail(IDS_STAIR_KEY_MISSING, "METHOD");
    m_method = method;
    m_expression1 = std::make_unique<CStairExpression>(*m_owner, value, 1);
    // WriteText puts out a second field for these same two methods, so the two conditions must
    // change together.
    if (method == STAIR_NODE_INTOFFSET || method == STAIR_NODE_FREE)
        m_expression2 = std::make_unique<CStairExpression>(*m_owner, value, 2);
}

void CStairSecondaryNode::ReadRefNodes(USTAIR_FILE& reader)
{
    std::string value, name;
    reader.ReadString("REFNODES", value, true);
    for (int i = 0; i < RefCount(m_method); ++i) {
        USTAIR_FILE::GetField(value, name, i, ',');
        const CStairPrimaryNode* node = m_owner->FindPrimaryNodeByName(name);
        if (!node)
            reader.Fail(IDS_STAIR_NODE_MISSING, name);
        // Holding the id instead of the name lets WriteText put out whatever name the node has by
        // then.
        m_refs[i] = node->GetId();
    }
}

void CStairSecondaryNode::WriteText(std::string& out) const
{
    const auto text = [](const std::unique_ptr<CStairExpression>& e) {
        return e ? e->GetText() : std::string();
    };
    out += "@SECONDARY_NODE\n";
    out += "NAME=" + m_name + "\n";
    out += "METHOD=";
    if (m_method >= 0 && m_method < 4)
        out += kMethodWords[m_method];
    out += " | " + text(m_expression1);
    if (m_method == STAIR_NODE_INTOFFSET || m_method == STAIR_NODE_FREE)
        out += " | " + text(m_expression2);
    out += '\n';
    const int refs = RefCount(m_method);
    if (refs > 0) {
        out += "REFNODES=";
        for (int i = 0; i < refs; ++i) {
            const CStairPrimaryNode* node = m_owner->FindPrimaryNodeById(m_refs[i]);
            // The comma is written even when the node is not found, so an empty field holds its
            // place and the names after it keep their positions.
            if (i > 0)
                out += ',';
            if (node)
                out += node->GetName();
        }
        out += '\n';
    }
    out += "DX=" + FormatTemplateNumber(m_dx) + "\n";
    out += "DY=" + FormatTemplateNumber(m_dy) + "\n";
}

std::unique_ptr<CStairSecondaryNode> CStairSecondaryNode::ReadBinary(CStairDefinition& owner,
                                                                     ZEL_FILE& file)
{
    std::string name;
    int32_t id = 0;
    if (!file.ReadString(name, USTAIR_FILE::kNameChars + 1) || !file.ReadInt(id))
        return nullptr;
    auto node = std::make_unique<CStairSecondaryNode>(owner, id, std::move(name));
    if (!file.ReadInt(node->m_method) || !ReadExpressionRef(file, owner, node->m_expression1) ||
        !ReadExpressionRef(file, owner, node->m_expression2))
        return nullptr;
    // All four references are stored whatever the method uses, so this part of the record has a
    // fixed size. The reading order must stay that of WriteBinary.
    for (int32_t& ref : node->m_refs)
        if (!file.ReadInt(ref))
            return nullptr;
    if (!file.ReadDouble(node->m_dx) || !file.ReadDouble(node->m_dy))
        return nullptr;
    return node;
}

void CStairSecondaryNode::WriteBinary(ZEL_FILE& file) const
{
    file.WriteString(m_name, USTAIR_FILE::kNameChars + 1);
    file.WriteInt(m_id);
    file.WriteInt(m_method);
    WriteExpressionRef(file, m_expression1.get());
    WriteExpressionRef(file, m_expression2.get());
    for (const int32_t ref : m_refs)
        file.WriteInt(ref);
    file.WriteDouble(m_dx);
    file.WriteDouble(m_dy);
}

std::unique_ptr<CStairSecondaryNode> CStairSecondaryNode::Copy(CStairDefinition& target) const
{
    // The id is kept, so whatever refers to this node by id finds its counterpart in the target.
    // The references are plain ids and can be copied as they are, but the expressions are copied
    // for the target because they are made for one definition.
    auto node = std::make_unique<CStairSecondaryNode>(target, m_id, m_name);
    node->m_method = m_method;
    if (m_expression1)
        node->m_expression1 = m_expression1->Copy(target);
    if (m_expression2)
        node->m_expression2 = m_expression2->Copy(target);
    node->m_refs = m_refs;
    node->m_dx = m_dx;
    node->m_dy = m_dy;
    return node;
}

POINT2D CStairSecondaryNode::RefPoint(int index)
{
    // If the referenced node is not found, the point keeps its default value and the caller goes
    // on with that.
    POINT2D point;
    if (CStairPrimaryNode* node = m_owner->FindPrimaryNodeById(m_refs[index]))
        point.Set(node->GetX(true), node->GetY());
    return point;
}

POINT2D CStairSecondaryNode::ComputePosition()
{
    const auto value = [](const std::unique_ptr<CStairExpression>& e) {
        return e ? e->Evaluate() : 0.0;
    };
    POINT2D result;
    switch (m_method) {
    case STAIR_NODE_FREE:
        result.Set(value(m_expression1), value(m_expression2));
        break;
    case STAIR_NODE_OFFSET: {
        // The distance runs from P towards Q: with P at (0,0), Q at (10,0) and a value of 3 the
        // node lands at (3,0), and a negative value goes away from Q. A value within 1e-7 of zero
        // becomes 0.0001, its sign dropped, so the node stays just off P.
        double d = value(m_expression1);
        if (std::fabs(d) <= 1e-7)
            d = 0.0001;
        const POINT2D p = RefPoint(REF_P), q = RefPoint(REF_Q);
        const double a = LineAngle(p.x, p.y, q.x, q.y) * kDegreesToRadians;
        result.Set(p.x + d * std::cos(a), p.y + d * std::sin(a));
        break;
    }
    case STAIR_NODE_RATIO: {
        const double r = value(m_expression1);
        // The two stand-ins for a zero ratio differ on purpose: stored stairs rely on them.
        const bool zero = std::fabs(r) <= 1e-7;
        // The ratio is a share of the length from P to Q: 0.25 of a 200 unit segment along x lands
        // 50 units from P. With a zero ratio, a 100 unit segment gives a shift of 0.001 along x
        // but 0.01 along y.
        const double rx = zero ? 0.00001 : r;
        const double ry = zero ? 0.0001 : r;
        const POINT2D p = RefPoint(REF_P), q = RefPoint(REF_Q);
        const double a = LineAngle(p.x, p.y, q.x, q.y) * kDegreesToRadians;
        const double length = VectorLength2D(q.x - p.x, q.y - p.y);
        result.Set(p.x + length * rx * std::cos(a), p.y + length * ry * std::sin(a));
        break;
    }
    case STAIR_NODE_INTOFFSET: {
        double d = value(m_expression1);
        if (std::fabs(d) <= 1e-7)
            d = 0.0001;
        SEGMENT2D first, second;
        // P and Q are the ends of the first base segment, R and S those of the second.
        first.start = RefPoint(REF_P);
        first.end = RefPoint(REF_Q);
        second.start = RefPoint(REF_R);
        second.end = RefPoint(REF_S);
        OffsetSegment(first, d);
        OffsetSegment(second, d);
        LINE2D a, b;
        POINT2D crossing;
        // A base segment without length has no line: treated like parallel lines.
        if (SegmentLine(first, a) == GEO_OK && SegmentLine(second, b) == GEO_OK &&
            IntersectLines(a, b, crossing) != 0)
            result = crossing;
        else
            result = second.start;
        break;
    }
    // An unknown method leaves the result at its default value.
    default:
        break;
    }
    return result;
}

void CStairSecondaryNode::SwapReferences()
{
    // Both base segments change direction, so offsets and ratios are then measured from the other
    // end: 0.25 lands where 0.75 did before. For methods with two references the second swap has
    // no effect on the position.
    std::swap(m_refs[REF_P], m_refs[REF_Q]);
    std::swap(m_refs[REF_R], m_refs[REF_S]);
}

void CStairSecondaryNode::EvaluateExpressions()
{
    // Either expression may be absent: a text record with OFFSET or RATIO creates just the first.
    if (m_expression1)
        m_expression1->Evaluate();
    if (m_expression2)
        m_expression2->Evaluate();
}

void CStairSecondaryNode::Reset()
{
    if (m_expression1)
        m_expression1->Reset();
    if (m_expression2)
        m_expression2->Reset();
}
