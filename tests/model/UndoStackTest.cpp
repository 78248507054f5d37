#include "model/DrawWnd.h"

#include "model/UndoRecord.h"
#include "support/WindowTestSupport.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

// Logs its undo and redo and counts the records alive.
class CLogRecord : public CUndoRecord {
public:
    CLogRecord(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name))
    {
        ++s_live;
    }
    ~CLogRecord() override { --s_live; }
    void Undo() override { m_log->push_back("undo " + m_name); }
    void Redo() override { m_log->push_back("redo " + m_name); }
    static inline int s_live = 0;

private:
    std::vector<std::string>* m_log;
    std::string m_name;
};

class UndoStackTest : public WindowTest {
protected:
    // A user step of the records named, as a command makes it.
    void Step(std::initializer_list<const char*> names)
    {
        window->DiscardRedo();
        for (const char* name : names)
            window->PushUndo(std::make_unique<CLogRecord>(&log, name));
        window->NumberUndoGroup(int32_t(names.size()));
    }
};

TEST_F(UndoStackTest, UndoOnANewWindowChangesNothing)
{
    window->Undo();
    EXPECT_EQ(status.messages, std::vector<std::string>{"Geri Alınacak Birşey Yok."});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    window->Redo();
    EXPECT_EQ(status.Last(), "İleri Alınacak Birşey Yok.");
    EXPECT_FALSE(window->HasUnsavedChanges());
}

TEST_F(UndoStackTest, AGroupIsUndoneAndRedoneAsOneStep)
{
    Step({"a"});
    Step({"b1", "b2", "b3"});
    EXPECT_EQ(window->GetUndoRecord(1)->GetGroupIndex(), 0);
    EXPECT_EQ(window->GetUndoRecord(3)->GetGroupIndex(), 2);
    window->Undo();
    EXPECT_EQ(log, (std::vector<std::string>{"undo b3", "undo b2", "undo b1"}));
    EXPECT_EQ(window->GetUndoCurrent(), 1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    log.clear();
    window->Redo();
    EXPECT_EQ(log, (std::vector<std::string>{"redo b1", "redo b2", "redo b3"}));
    EXPECT_EQ(window->GetUndoCurrent(), 4);
    EXPECT_EQ(window->GetChangeCounter(), 4);
    window->Redo();
    EXPECT_EQ(status.Last(), "Bir önceki komut \"geri al\" değildi.");
}

TEST_F(UndoStackTest, OnlyTheStepUndoneLastCanBeRedone)
{
    Step({"a"});
    Step({"b"});
    window->Undo();
    window->Undo();   // deletes the undone "b"
    EXPECT_EQ(window->GetUndoTop(), 1);
    EXPECT_EQ(CLogRecord::s_live, 1);
    log.clear();
    window->Redo();
    EXPECT_EQ(log, std::vector<std::string>{"redo a"});
    window->Redo();
    EXPECT_EQ(status.Last(), "Bir önceki komut \"geri al\" değildi.");
}

TEST_F(UndoStackTest, ANewChangeDiscardsTheUndoneStep)
{
    Step({"a"});
    Step({"b"});
    window->Undo();
    Step({"c"});
    EXPECT_EQ(window->GetUndoTop(), 2);
    window->Redo();
    EXPECT_EQ(status.Last(), "Bir önceki komut \"geri al\" değildi.");
}

TEST_F(UndoStackTest, DiscardingAtTheStartEmptiesTheHistory)
{
    Step({"a", "b"});
    window->Undo();
    window->DiscardRedo();
    EXPECT_EQ(window->GetUndoTop(), 0);
    EXPECT_EQ(window->GetUndoCurrent(), 0);
    EXPECT_EQ(window->GetChangeCounter(), 0);
    EXPECT_EQ(CLogRecord::s_live, 0);
    window->Redo();
    EXPECT_EQ(status.Last(), "İleri Alınacak Birşey Yok.");
}

TEST_F(UndoStackTest, GroupNumbering)
{
    Step({"a", "b"});
    EXPECT_EQ(window->NumberUndoGroup(0), 1);
    EXPECT_EQ(window->NumberUndoGroup(2), 3);
    // More than were pushed numbers only what is there.
    EXPECT_EQ(window->NumberUndoGroup(5), 6);
    EXPECT_EQ(window->GetUndoRecord(0)->GetGroupIndex(), 0);
    EXPECT_EQ(window->GetUndoRecord(1)->GetGroupIndex(), 1);
}

// The drawing counts as changed whenever it differs from the state it had when saved, also
// when the counter of changes happens to come back to its saved value.
TEST_F(UndoStackTest, UnsavedChangesFollowTheSavedState)
{
    EXPECT_FALSE(window->HasUnsavedChanges());
    Step({"a"});
    EXPECT_TRUE(window->HasUnsavedChanges());
    window->MarkSaved();
    EXPECT_FALSE(window->HasUnsavedChanges());
    EXPECT_EQ(window->GetSavedChangeCounter(), 1);

    window->Undo();
    EXPECT_TRUE(window->HasUnsavedChanges());
    window->Redo();
    EXPECT_FALSE(window->HasUnsavedChanges());

    // Save, undo, then a new change: the counter is back at 1 but the drawing differs.
    window->Undo();
    Step({"b"});
    EXPECT_EQ(window->GetChangeCounter(), window->GetSavedChangeCounter());
    EXPECT_TRUE(window->HasUnsavedChanges());

    // Undoing back to an empty history after a save at the start.
    window->ClearUndo();
    window->MarkSaved();
    EXPECT_FALSE(window->HasUnsavedChanges());
    Step({"c"});
    window->Undo();
    EXPECT_FALSE(window->HasUnsavedChanges());
    Step({"d"});   // discards everything at position 0
    EXPECT_TRUE(window->HasUnsavedChanges());

    // Clearing the history keeps the answer.
    window->ClearUndo();
    EXPECT_TRUE(window->HasUnsavedChanges());
    window->MarkSaved();
    window->ClearUndo();
    EXPECT_FALSE(window->HasUnsavedChanges());
}

TEST_F(UndoStackTest, RecordsBelongToTheWindow)
{
    Step({"a"});
    EXPECT_EQ(window->GetUndoRecord(0)->GetWindow(), window.get());
    // A push over an undone step discards it rather than losing it.
    Step({"b"});
    window->Undo();
    window->PushUndo(std::make_unique<CLogRecord>(&log, "c"));
    EXPECT_EQ(window->GetUndoTop(), 2);
    EXPECT_EQ(CLogRecord::s_live, 2);
    window.reset();
    EXPECT_EQ(CLogRecord::s_live, 0);
}

} // namespace
