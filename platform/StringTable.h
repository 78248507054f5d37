#pragma once
// The program's string table: every text the user sees, fetched by id.
// Texts are UTF-8 in memory; the table is compiled in from resources/strings.txt.

#include <string>
#include <unordered_map>

class CStringTable {
public:
    // Longer texts are cut: callers size their buffers for 511 characters and a NUL.
    static constexpr size_t kMaxTextChars = 511;

    // The table compiled into the program.
    static const CStringTable& Builtin();

    // Parses the text of a strings file: one "id<TAB>text" per line, "#" comments,
    // "\n", "\t" and "\\" escapes in the text.
    explicit CStringTable(const char* text);

    // The text of an id, or an empty text when the table has no such id.
    const std::string& Get(int id) const;
    bool Contains(int id) const { return m_texts.count(id) != 0; }
    size_t Size() const { return m_texts.size(); }

private:
    std::unordered_map<int, std::string> m_texts;
};

// Shorthand for CStringTable::Builtin().Get(id).
const std::string& ResText(int id);
