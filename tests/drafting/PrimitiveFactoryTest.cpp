/*
 * Checks the five drafting primitives through the object registry and through the binary object
 * list. One test looks each class up by type code and some of them by keyword. The other writes
 * one object of each class as a single list, reads it back and compares type, id and the bytes of
 * a second writing. That list comparison needs ids assigned and objects drawn before the first
 * writing.
 */
#include "DraftingTestSupport.h"

#include "drafting/Arc.h"
#include "drafting/Circle.h"
#include "drafting/Curve.h"
#include "drafting/FreehandLine.h"
#include "drafting/Line.h"
#include "model/ObjectFactory.h"

namespace {
using PrimitiveFactoryTest = DraftingTest;
}

TEST_F(PrimitiveFactoryTest, ClassesAreRegisteredByTypeCode)
{
    // On failure the trace names the code, since the loop runs the same checks for five classes.
    for (int32_t code : {OBJ_LINE, OBJ_ARC, OBJ_CIRCLE, OBJ_CURVE, OBJ_FREEHAND_LINE}) {
        SCOPED_TRACE(code);
        const OBJECT_CLASS_REGISTRATION* registration = FindObjectClass(code);
        ASSERT_NE(registration, nullptr);
        EXPECT_EQ(std::string(registration->className), GetTypeCodeInfo(code)->className);
        EXPECT_NE(registration->readFromFile, nullptr);
    }
    // Only three of the five classes are looked up by keyword here.
    for (const char* keyword : {"LINE", "ARC", "CIRCLE"})
        EXPECT_NE(FindGpdCreator(keyword), nullptr) << keyword;
}

TEST_F(PrimitiveFactoryTest, AMixedListReadsBackWhole)
{
    std::vector<std::unique_ptr<CDrawObject>> objects;
    objects.push_back(std::make_unique<CLine>(&window));
    objects.push_back(std::make_unique<CArc>(&window));
    objects.push_back(std::make_unique<CCircle>(&window));
    auto curve = std::make_unique<CCurve>(&window, CURVE_BEZIER);
    curve->AppendVertex(3, 4, 0);
    curve->AddNodeSlots(1);
    objects.push_back(std::move(curve));
    auto stroke = std::make_unique<CFreehandLine>(&window);
    stroke->AppendPoint(1, 2);
    objects.push_back(std::move(stroke));
    std::vector<const CDrawObject*> list;
    for (auto& object : objects) {
        object->AssignNewId();
        // A curve writes the sample count of its last drawing.
        object->Draw();
        // The list borrows its pointers, so `objects` has to outlive both the writing and the
        // comparison.
        list.push_back(object.get());
    }
    const auto bytes = WrittenBody([&](ZEL_FILE& f) { WriteObjectList(f, list); });

    ZEL_FILE in = ReaderOver(bytes);
    std::vector<std::unique_ptr<CDrawObject>> back;
    ASSERT_TRUE(ReadObjectList(in, &window, back));
    // This stops the test on a wrong count, as the loop below indexes `objects` by positions in
    // `back`.
    ASSERT_EQ(back.size(), 5u);
    std::vector<const CDrawObject*> backList;
    for (size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i]->GetType(), objects[i]->GetType());
        EXPECT_EQ(back[i]->GetId(), objects[i]->GetId());
        backList.push_back(back[i].get());
    }
    // Type and id cover little of an object, so writing the read objects again must give the same
    // bytes.
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { WriteObjectList(f, backList); }), bytes);
}
