/*
 * Captures a plan as text and numbers per object and joint, and checks two captures against each
 * other inside a test. SnapshotDrawnPlan draws the objects one by one into a recording device and
 * adds the geometry they hold; ExpectDrawnPlansAlike compares the text exactly and the numbers
 * within a tolerance. The device is shared by all the objects of a snapshot and is emptied before
 * each one draws.
 */
#include "support/DrawnPlan.h"

#include "architecture/Wall.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "support/RecordingOutputDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

DRAWN_PLAN SnapshotDrawnPlan(CDrawWnd& window, CRecordingOutputDevice& device, const CDrawObject* leftOut)
{
    DRAWN_PLAN shot;
    for (CDrawObject* object : window.GetObjects()) {
        if (object == leftOut)
            continue;
        // Creates the entry even if the object draws nothing, so its absence from another snapshot
        // shows.
        DRAWN_SHOT& one = shot[object->GetId()];
        // Draw takes no device and nothing here ties the two together, so the caller must already
        // have the window drawing into this one.
        device.Clear();
        object->Draw();
        // What is drawn, with its pen: the device's state changes depend on what was drawn
        // before.
        for (const RECORDED_CALL& call : device.Calls())
            if (call.op.rfind("Draw", 0) == 0 || call.op.rfind("Fill", 0) == 0) {
                // The coordinates go into numbers and not into the text, because rounding would
                // otherwise break the exact comparison of the words.
                one.words += call.op + " pen " + std::to_string(call.penColour) + " " + call.text + "\n";
                one.numbers.insert(one.numbers.end(), call.args.begin(), call.args.end());
            }
        const BOX2D& box = object->GetBox();
        one.Add("box", {box.xmin, box.ymin, box.xmax, box.ymax});
        for (int i = 0; i < object->GetVertexCount(); ++i)
            one.Add("vertex", {object->X(i), object->Y(i)});
        // Outlines and plaster of walls, beams and columns.
        for (int which : {0, 1})
            if (const OUTLINE_LIST* list = GetOutlineList(*object, which))
                for (const OUTLINE_SEGMENT& piece : *list)
                    one.Add("edge " + std::to_string(which) + " " + std::to_string(piece.edge) + " " +
                                std::to_string(piece.visible),
                            {piece.segment.start.x, piece.segment.start.y, piece.segment.end.x,
                             piece.segment.end.y});
        if (const auto* wall = dynamic_cast<const CWall*>(object)) {
            for (const WALL_FILL_POLYGON& polygon : wall->GetHatchPolygons())
                for (const POINT2D& p : polygon.points)
                    one.Add("hatch", {p.x, p.y});
        }
    }
    for (const CNode* node : window.GetNodes()) {
        // Negating the id lets joints share the map with objects of the same number: joint 7 is
        // stored under -7.
        DRAWN_SHOT& one = shot[-node->GetId()];
        one.Add("joint", {node->GetX(), node->GetY()});
        for (int list = 0; list < NODE_LIST_COUNT; ++list)
            for (int32_t id : node->GetList(list))
                one.words += "member " + std::to_string(list) + " " + std::to_string(id) + "\n";
    }
    return shot;
}

void ExpectDrawnPlansAlike(const CDrawWnd& window, const DRAWN_PLAN& after, const DRAWN_PLAN& full,
                      const std::string& when, double tolerance)
{
    // The loop below follows the full plan only, so an extra entry in the other one is noticed
    // through this count.
    EXPECT_EQ(after.size(), full.size()) << when;
    for (const auto& [id, shot] : full) {
        const CDrawObject* shown = id > 0 ? window.FindObjectById(id) : nullptr;
        const std::string what = when + ": " + (id < 0 ? "joint " : "object ") + std::to_string(std::abs(id)) +
                                 (shown ? " of type " + std::to_string(shown->GetType()) : "");
        const auto found = after.find(id);
        // A fatal check, because found is used right after; it leaves the function, so later
        // entries are not compared.
        ASSERT_NE(found, after.end()) << what;
        EXPECT_EQ(found->second.words, shot.words) << what;
        ASSERT_EQ(found->second.numbers.size(), shot.numbers.size()) << what;
        for (size_t i = 0; i < shot.numbers.size(); ++i) {
            const double a = found->second.numbers[i];
            const double b = shot.numbers[i];
            // Two not-a-numbers are let through here, since EXPECT_NEAR would fail on them.
            if (!(std::isnan(a) && std::isnan(b))) {
                // Adding 1 keeps the margin from vanishing near zero: with the default tolerance
                // it is 1e-12 for an expected 0 and about 1e-9 for 1000.
                EXPECT_NEAR(a, b, tolerance * (1.0 + std::fabs(b))) << what << ", number " << i;
            }
        }
    }
}
