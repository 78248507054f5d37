#pragma once
// The mnemonics of a bar: for every button whose text holds "&" before its last character,
// the character after the first "&", upper-cased the Turkish way. Typed characters are
// upper-cased the same way before they are looked up, so "i" finds "&İçerik" and "ı" finds
// "&Iskala".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CZelToolbarButton;

class CMnemonicTable {
public:
    // Rebuilds the table from the bar's buttons, in their order.
    void Rebuild(const std::vector<CZelToolbarButton*>& buttons);
    // The button of the first entry with the character; false when none.
    bool Lookup(char32_t character, CZelToolbarButton*& button) const;
    int Count(char32_t character) const;
    // The mnemonic of a button, 0 when it has none.
    char32_t GetChar(const CZelToolbarButton* button) const;
    size_t Size() const { return m_entries.size(); }

    // A character as the table compares it: upper-cased the Turkish way.
    static char32_t Normalize(char32_t character);
    // The mnemonic of a text, already normalised; 0 when it has none.
    static char32_t MnemonicOf(std::string_view utf8);

private:
    struct Entry {
        CZelToolbarButton* button;
        char32_t mnemonic;
    };
    std::vector<Entry> m_entries;
};
