// Stair nodes: the construction methods of secondary nodes, mirroring, drags and picks.
#include "stair/StairPrimaryNode.h"
#include "stair/StairSecondaryNode.h"
#include "stair/StairTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Primary nodes P (0,0), Q (4,0), R (0,2), S (4,2), U (4,4), then the given records.
std::string NodeTemplate(const std::string& records)
{
    std::string text = "TREADWRIGHT\n1\n";
    const char* const nodes[][3] = {{"P", "0", "0"}, {"Q", "4", "0"}, {"R", "0", "2"}, {"S", "4", "2"},
                                    {"U", "4", "4"}};
    for (const auto& n : nodes)
        text += std::string("@PRIMARY_NODE\nNAME=") + n[0] + "\nX=" + n[1] + "\nY=" + n[2] + "\n";
    return text + records;
}

std::string Secondary(const std::string& method, const std::string& refs, const std::string& dx = "0")
{
    std::string text = "@SECONDARY_NODE\nNAME=N\nMETHOD=" + method + "\n";
    if (!refs.empty())
        text += "REFNODES=" + refs + "\n";
    return text + "DX=" + dx + "\nDY=0\n";
}

TEST(StairNodeTest, SecondaryNodeMethods)
{
    struct Case {
        const char* name;
        std::string method;
        std::string refs;
        double x, y;
    };
    const Case cases[] = {
        {"offset", "OFFSET|1", "P,Q", 1.0, 0.0},
        {"offset 0", "OFFSET|0", "P,Q", 0.0001, 0.0},
        {"offset 0 upwards", "OFFSET|0", "P,R", 0.0, 0.0001},
        {"ratio half", "RATIO|0.5", "P,Q", 2.0, 0.0},
        // The two stand-ins of a zero ratio differ in x and y.
        {"ratio 0", "RATIO|0", "P,U", 0.00004, 0.0004},
        {"ratio beyond", "RATIO|1.5", "P,U", 6.0, 6.0},
        {"intoffset", "INTOFFSET|1|99", "P,Q,P,R", -1.0, 1.0},
        {"intoffset 0", "INTOFFSET|0|0", "P,Q,P,R", -0.0001, 0.0001},
        {"intoffset parallel", "INTOFFSET|1|0", "P,Q,R,S", 0.0, 3.0},
        {"intoffset coincident", "INTOFFSET|1|0", "P,Q,P,Q", 0.0, 1.0},
        {"free", "FREE|1.5|2.5", "", 1.5, 2.5},
        {"extra names ignored", "RATIO|0.25", "P,Q,R", 1.0, 0.0},
    };
    for (const Case& c : cases) {
        READ_TEMPLATE read = ReadTemplateText(NodeTemplate(Secondary(c.method, c.refs)));
        ASSERT_FALSE(read.definition->HasReadError()) << c.name;
        ASSERT_EQ(read.definition->SecondaryNodes().size(), 1u) << c.name;
        CStairSecondaryNode& node = *read.definition->SecondaryNodes()[0];
        EXPECT_NEAR(node.ComputeX(), c.x, 1e-9) << c.name;
        EXPECT_NEAR(node.ComputeY(), c.y, 1e-9) << c.name;
        EXPECT_TRUE(read.boxes.empty()) << c.name;
    }
    // Two expressions of full width make a line longer than one expression's field.
    const std::string wide = "0." + std::string(250, '0') + "1/1";   // 255 characters
    READ_TEMPLATE longLine = ReadTemplateText(NodeTemplate(Secondary("FREE|" + wide + "|" + wide, "")));
    EXPECT_FALSE(longLine.definition->HasReadError());
    EXPECT_EQ(longLine.definition->SecondaryNodes()[0]->GetExpression2()->GetText(), wide);
    // DX and DY shift the computed position.
    READ_TEMPLATE shifted = ReadTemplateText(NodeTemplate(Secondary("FREE|1|2", "", "0.5")));
    EXPECT_NEAR(shifted.definition->SecondaryNodes()[0]->GetX(), 1.5, 1e-12);
}

TEST(StairNodeTest, BadSecondaryRecordsFailTheRead)
{
    struct Case {
        const char* name;
        std::string record;
        std::string message;
    };
    const Case cases[] = {
        {"unknown method", Secondary("ROTATE|1", "P,Q"), "Veri \"METHOD\" bulunamadı."},
        {"unknown node", Secondary("OFFSET|1", "P,X"), "Düğüm noktası X bulunamadı."},
        {"missing node", Secondary("INTOFFSET|1|0", "P,Q,R"), "Düğüm noktası  bulunamadı."},
        // FREE has no REFNODES line: one there stands where DX belongs.
        {"free with refnodes", Secondary("FREE|1|2", "P,Q"), "Veri \"DX\" bulunamadı."},
        {"expression too long", Secondary("FREE|1|" + std::string(256, '2'), ""), "Veri \"METHOD\" bulunamadı."},
    };
    for (const Case& c : cases) {
        READ_TEMPLATE read = ReadTemplateText(NodeTemplate(c.record));
        EXPECT_TRUE(read.definition->HasReadError()) << c.name;
        EXPECT_TRUE(read.definition->SecondaryNodes().empty()) << c.name;
        // The records read before the failing one stay.
        EXPECT_EQ(read.definition->PrimaryNodes().size(), 5u) << c.name;
        ASSERT_EQ(read.boxes.size(), 1u) << c.name;
        EXPECT_NE(read.boxes[0].find(c.message), std::string::npos) << c.name << ": " << read.boxes[0];
    }
}

TEST(StairNodeTest, MirroringNegatesPrimaryXAndKeepsOffsetSides)
{
    READ_TEMPLATE read = ReadTemplateText(NodeTemplate(Secondary("INTOFFSET|1|0", "P,Q,P,R")));
    CStairDefinition& definition = *read.definition;
    CStairSecondaryNode& node = *definition.SecondaryNodes()[0];
    const std::array<int32_t, 4> refs{node.GetRefId(0), node.GetRefId(1), node.GetRefId(2), node.GetRefId(3)};

    definition.ToggleMirror();
    definition.Reset();
    EXPECT_TRUE(definition.IsMirrored());
    EXPECT_EQ(definition.FindPrimaryNodeByName("Q")->GetX(), -4.0);
    // The crossing is the mirror image of the unmirrored one (-1, 1).
    EXPECT_NEAR(node.GetX(), 1.0, 1e-12);
    EXPECT_NEAR(node.GetY(), 1.0, 1e-12);
    EXPECT_EQ(node.GetRefId(0), refs[1]);
    EXPECT_EQ(node.GetRefId(2), refs[3]);

    definition.ToggleMirror();
    EXPECT_FALSE(definition.IsMirrored());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(node.GetRefId(i), refs[i]) << i;
}

TEST(StairNodeTest, ADragIsWrittenIntoTheExpression)
{
    READ_TEMPLATE read = ReadTemplateText(
        "TREADWRIGHT\n1\n@MIRROR\nMIRRORED=1\n@VARIABLE\nNAME=W\nDEFINITION=w\nDEFAULT=3\n"
        "@PRIMARY_NODE\nNAME=P1\nX=W/2\nY=W\n");
    CStairPrimaryNode& node = *read.definition->PrimaryNodes()[0];
    EXPECT_EQ(node.GetX(), -1.5);
    struct Case {
        double dx, dy;
        double x;            // mirrored x after the drag
        const char* text;    // the written record
    };
    const Case cases[] = {
        // Mirrored, the expression's x is negated: the offset goes in with its sign turned.
        {0.25, 0.0, -1.25, "@PRIMARY_NODE\nNAME=P1\nX=W/2-0.25\nY=W\n"},
        {-0.25, -1.0, -1.75, "@PRIMARY_NODE\nNAME=P1\nX=W/2+0.25\nY=W-1\n"},
        {5e-8, -5e-8, -1.5 + 5e-8, "@PRIMARY_NODE\nNAME=P1\nX=W/2\nY=W\n"},   // within 1e-7
    };
    for (const Case& c : cases) {
        node.SetDragOffset(c.dx, c.dy);
        EXPECT_DOUBLE_EQ(node.GetX(), c.x) << c.text;
        EXPECT_EQ(node.GetExprX(), -1.5) << c.text;
        std::string text;
        node.WriteText(text);
        EXPECT_EQ(text, c.text);
    }
    // Read back, the dragged node stands where it was dragged, with no drag offset.
    node.SetDragOffset(0.25, 0.0);
    READ_TEMPLATE again = ReadTemplateText(read.definition->FormatText("d"));
    CStairPrimaryNode& back = *again.definition->PrimaryNodes()[0];
    EXPECT_EQ(back.GetDragX(), 0.0);
    EXPECT_DOUBLE_EQ(back.GetX(), -1.25);
    EXPECT_DOUBLE_EQ(back.GetY(), 3.0);

    // Unmirrored the offset goes in as it is.
    read.definition->ToggleMirror();
    read.definition->Reset();
    node.SetDragOffset(0.25, 0.0);
    std::string text;
    node.WriteText(text);
    EXPECT_EQ(text, "@PRIMARY_NODE\nNAME=P1\nX=W/2+0.25\nY=W\n");
}

TEST(StairNodeTest, PicksAndIndexedCoordinates)
{
    READ_TEMPLATE read = ReadTemplateText(NodeTemplate(Secondary("RATIO|0.5", "P,Q")));
    CStairDefinition& definition = *read.definition;
    // P (0,0) and Q (4,0) lie equally far from (2, 1): the first wins.
    EXPECT_EQ(definition.FindNearestPrimaryNode(2.0, 1.0)->GetName(), "P");
    EXPECT_EQ(definition.FindNearestPrimaryNode(3.9, 3.8)->GetName(), "U");
    EXPECT_EQ(definition.FindNearestSecondaryNode(100, 100)->GetName(), "N");
    CStairDefinition empty;
    EXPECT_EQ(empty.FindNearestPrimaryNode(0, 0), nullptr);
    EXPECT_EQ(empty.GetPrimaryNodeX(3), 0.0);
    // Indexes wrap around the five nodes.
    EXPECT_EQ(definition.GetPrimaryNodeX(1), 4.0);
    EXPECT_EQ(definition.GetPrimaryNodeX(6), 4.0);
    EXPECT_EQ(definition.GetPrimaryNodeY(4), 4.0);
}

} // namespace
