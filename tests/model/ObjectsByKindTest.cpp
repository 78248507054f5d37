#include "model/ObjectsByKind.h"

#include "model/DrawWnd.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "support/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The window's lists of one kind follow the set's changes instead of walking it: after any
// sequence of additions, removals, undo and redo and kind changes, each list must hold
// exactly the objects a walk of the set finds, in the walk's order.

namespace {

class ObjectsByKindTest : public WindowTest {
protected:
    std::vector<CDrawObject*> Walked(int32_t type) const
    {
        std::vector<CDrawObject*> found;
        for (CDrawObject* object : window->GetObjects())
            if (object->GetType() == type)
                found.push_back(object);
        return found;
    }
    // Takes the object out of the set and deletes it.
    void Erase(CDrawObject* object)
    {
        std::unique_ptr<CDrawObject> gone(window->GetObjects().RemoveByKey(object->GetId()));
        ASSERT_EQ(gone.get(), object);
    }
    void PushCreation(CDrawObject* object)
    {
        window->DiscardRedo();
        window->PushUndo(std::make_unique<CCreateUndoRecord>(object, false));
        window->NumberUndoGroup(1);
    }
    CProbeObject* AddAt(int32_t type, double x) { return Add(type, {{x, 0.0}, {x + 1.0, 1.0}}); }

    // Every probe object erased and the history cleared: a seed starts from an empty set.
    void EraseAllProbes()
    {
        for (CProbeObject* object : objects)
            if (window->GetObjects().Lookup(object->GetId()) == object)
                Erase(object);
        objects.clear();
        window->ClearUndo();
    }

    std::vector<CProbeObject*> objects;
};

// The seeded random choices of the step sequences: a number below n.
struct SEEDED_CHOICE {
    uint32_t state;
    uint32_t operator()(uint32_t n)
    {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    }
};

TEST_F(ObjectsByKindTest, EachKindListIsWhatAWalkOfTheSetFinds)
{
    const std::vector<int32_t> kinds = {OBJ_AXIS, OBJ_LINE, OBJ_TEXT};
    // The lists are asked for before anything changes, so that every step below is followed.
    for (int32_t type : kinds)
        EXPECT_TRUE(window->GetObjectsOfType(type).empty());

    struct STEP {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<STEP> steps = {
        {"2,500 objects, ids past the bucket count (buckets hold several each)",
         [&] {
             for (int i = 0; i < 2500; ++i)
                 objects.push_back(AddAt(kinds[size_t(i % 7 == 0 ? 0 : i % 2 + 1)], i));
         }},
        {"an axis added into a bucket that holds lines", [&] { objects.push_back(AddAt(OBJ_AXIS, 0)); }},
        {"the first and the last of a bucket erased",
         [&] {
             // Ids 2000 apart share a bucket.
             Erase(objects[1]);
             Erase(objects[2001]);
         }},
        // Erasing two of a bucket's three objects closes its holes: the one moved within the
        // bucket must not be taken for an addition.
        {"a bucket's holes closed, then an addition",
         [&] {
             Erase(objects[4]);
             Erase(objects[1004]);
             objects.push_back(Add(OBJ_AXIS, {{-1.0, 0.0}, {-1.0, 5.0}}));
         }},
        {"an erased object's memory possibly reused by the next addition",
         [&] {
             Erase(objects[10]);
             objects.push_back(AddAt(OBJ_TEXT, -3));
             objects.push_back(AddAt(OBJ_AXIS, -4));
         }},
        {"placement undone", [&] {
             CProbeObject* axis = AddAt(OBJ_AXIS, -5);
             PushCreation(axis);
             ASSERT_EQ(window->GetObjectsOfType(OBJ_AXIS), Walked(OBJ_AXIS));
             window->Undo();
         }},
        {"placement redone", [&] { window->Redo(); }},
        {"placement undone and redone without a query between",
         [&] {
             window->Undo();
             window->Redo();
             window->Undo();
         }},
        // A kind change cannot tell where the object goes among the new kind's objects of
        // its bucket: that list must be found again, the old one must lose it.
        {"a line turned into an axis", [&] { objects[2]->SetType(OBJ_AXIS); }},
        {"an axis turned into a text, a line into an axis, without a query between",
         [&] {
             objects[7]->SetType(OBJ_TEXT);
             objects[1006]->SetType(OBJ_AXIS);
         }},
        {"a kind changed, then the object erased and re-added",
         [&] {
             CProbeObject* text = objects[5];
             text->SetType(OBJ_LINE);
             std::unique_ptr<CDrawObject> out(window->GetObjects().RemoveByKey(text->GetId()));
             window->GetObjects().Add(out.release());
         }},
        // More changes than a walk costs: the lists are found again by a walk.
        {"20,000 more objects at once",
         [&] {
             for (int i = 0; i < 20000; ++i)
                 AddAt(kinds[size_t(i % 3)], -10.0 - i);
         }},
        {"one axis after the bulk", [&] { AddAt(OBJ_AXIS, 7); }},
    };
    for (const STEP& step : steps) {
        step.run();
        for (int32_t type : kinds)
            EXPECT_EQ(window->GetObjectsOfType(type), Walked(type))
                << step.name << ", kind " << type;
    }
}

// The count of each kind follows every change from the set's start, whether its list was ever
// asked for or not, and whether the counts are asked after each change or only at the end.
// Seeded random additions, removals, kind changes, undo and redo of placements, over kinds
// with and without lists; each count must be what a walk of the set counts.
TEST_F(ObjectsByKindTest, EachKindCountIsWhatAWalkOfTheSetCounts)
{
    const std::vector<int32_t> kinds = {OBJ_AXIS, OBJ_LINE, OBJ_TEXT, OBJ_LEVEL_MARK, OBJ_WALL};
    auto walkedCounts = [&]() {
        std::map<int32_t, size_t> counts;
        for (const CDrawObject* object : window->GetObjects())
            ++counts[object->GetType()];
        return counts;
    };
    auto expectCounts = [&](const std::string& where) {
        std::map<int32_t, size_t> walked = walkedCounts();
        for (int32_t type : kinds)
            if (window->GetObjects().CountOfKind(type) != walked[type])
                return ::testing::AssertionFailure()
                       << where << ", kind " << type << ": " << window->GetObjects().CountOfKind(type)
                       << " counted, " << walked[type] << " walked";
        return ::testing::AssertionSuccess();
    };
    for (const uint32_t seed : {1u, 7u, 42u, 2024u}) {
        EraseAllProbes();
        SEEDED_CHOICE next{seed};
        // Asking for the list of axes (only) on one seed in two: the counts must not depend
        // on which lists exist.
        const bool listAxes = seed % 2 == 0;
        // Asked after every step, but on one seed only every 500 steps (many changes between).
        const bool askOften = seed != 42;
        for (int step = 0; step < 3000; ++step) {
            const uint32_t what = next(10);
            if (what < 5 || objects.empty()) {
                objects.push_back(AddAt(kinds[next(uint32_t(kinds.size()))], double(step)));
            } else if (what < 7) {
                const size_t at = next(uint32_t(objects.size()));
                Erase(objects[at]);
                objects.erase(objects.begin() + ptrdiff_t(at));
            } else if (what < 9) {
                objects[next(uint32_t(objects.size()))]->SetType(kinds[next(uint32_t(kinds.size()))]);
            } else {
                // A placement put in the history, undone and maybe redone.
                CProbeObject* placed = AddAt(kinds[next(uint32_t(kinds.size()))], -double(step));
                PushCreation(placed);
                window->Undo();
                if (next(2) == 0) {
                    window->Redo();
                    window->ClearUndo();
                    objects.push_back(placed);
                }
            }
            if (listAxes && step % 7 == 0)
                window->GetObjectsOfType(OBJ_AXIS);
            if (askOften || step % 500 == 499) {
                ASSERT_TRUE(expectCounts("seed " + std::to_string(seed) + ", step " + std::to_string(step)));
            }
        }
    }
}

// A kind the set lacks gets its list from the counts, without a walk: the list must still be
// what a walk finds once objects of that kind come, go and change kind, also when the lists
// were dropped for a walk in between (many changes without a query). Seeded random steps in
// which kinds appear one after another, kinds empty out again, and every kind's list, present
// or absent, is asked for at random.
TEST_F(ObjectsByKindTest, AListOfAKindTheSetLacksIsWhatAWalkFinds)
{
    const std::vector<int32_t> kinds = {OBJ_LINE, OBJ_AXIS, OBJ_TEXT, OBJ_LEVEL_MARK, OBJ_WALL};
    for (const uint32_t seed : {3u, 11u, 99u, 512u}) {
        EraseAllProbes();
        SEEDED_CHOICE next{seed};
        for (int step = 0; step < 1500; ++step) {
            // Kinds come into use one after another; before that they are only asked for.
            const uint32_t inUse = std::min(uint32_t(kinds.size()), 1u + uint32_t(step) / 250u);
            const uint32_t what = next(20);
            if (what < 8 || objects.empty()) {
                objects.push_back(AddAt(kinds[next(inUse)], double(step)));
            } else if (what < 13) {
                const size_t at = next(uint32_t(objects.size()));
                Erase(objects[at]);
                objects.erase(objects.begin() + ptrdiff_t(at));
            } else if (what < 16) {
                objects[next(uint32_t(objects.size()))]->SetType(kinds[next(uint32_t(kinds.size()))]);
            } else if (what < 17) {
                // Every object of one kind erased: that kind is absent again.
                const int32_t gone = kinds[next(uint32_t(kinds.size()))];
                for (size_t i = objects.size(); i-- > 0;)
                    if (objects[i]->GetType() == gone) {
                        Erase(objects[i]);
                        objects.erase(objects.begin() + ptrdiff_t(i));
                    }
            } else if (what < 18) {
                // More changes than a walk costs, without a query: the lists are dropped.
                if (objects.size() < 200) {
                    const size_t bulk = objects.size() + 140;
                    for (size_t i = 0; i < bulk; ++i)
                        objects.push_back(AddAt(kinds[next(inUse)], -double(step) - double(i) / bulk));
                }
            } else {
                CProbeObject* placed = AddAt(kinds[next(uint32_t(kinds.size()))], -0.5 - step);
                PushCreation(placed);
                window->Undo();
                window->ClearUndo();
            }
            if (next(3) == 0) {
                const int32_t type = kinds[next(uint32_t(kinds.size()))];
                ASSERT_EQ(window->GetObjectsOfType(type), Walked(type))
                    << "seed " << seed << ", step " << step << ", kind " << type;
            }
        }
        for (int32_t type : kinds)
            ASSERT_EQ(window->GetObjectsOfType(type), Walked(type)) << "seed " << seed << ", kind " << type;
    }
}

TEST_F(ObjectsByKindTest, AListStaysAsItIsUntilTheNextQuery)
{
    CProbeObject* a = AddAt(OBJ_AXIS, 0);
    const std::vector<CDrawObject*>& axes = window->GetObjectsOfType(OBJ_AXIS);
    ASSERT_EQ(axes.size(), 1u);
    // A caller walking the list may add or erase axes: the vector in its hands holds still.
    CProbeObject* b = AddAt(OBJ_AXIS, 1);
    Erase(a);
    EXPECT_EQ(axes.size(), 1u);
    EXPECT_EQ(window->GetObjectsOfType(OBJ_AXIS), std::vector<CDrawObject*>{b});
}

}  // namespace
