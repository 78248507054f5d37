/*
 * Parses a tab-separated table of ids and texts, and looks up the built-in texts through ResText.
 */
#include "platform/StringTable.h"

#include <gtest/gtest.h>

TEST(StringTable, ParsesIdsEscapesAndComments)
{
    // "bad line" has no tab and adds no entry, while id 12 with an empty text does, hence a size
    // of 3.
    CStringTable table("# comment\n10\tbir\\niki\r\n11\ta\\tb\\\\c\nbad line\n12\t\n");
    EXPECT_EQ(table.Get(10), "bir\niki");
    EXPECT_EQ(table.Get(11), "a\tb\\c");
    EXPECT_TRUE(table.Contains(12));
    EXPECT_EQ(table.Get(12), "");
    EXPECT_EQ(table.Size(), 3u);
}

TEST(StringTable, MissingIdGivesEmptyText)
{
    EXPECT_EQ(ResText(999999), "");
    EXPECT_EQ(ResText(20100), "Tessaro");
    EXPECT_EQ(ResText(23730), "Yeni değeri girin:");
}

TEST(StringTable, LongTextsAreCutTo511Characters)
{
    std::string line = "1\t" + std::string(600, 'x') + "\n";
    CStringTable table(line.c_str());
    EXPECT_EQ(table.Get(1).size(), 511u);
}
