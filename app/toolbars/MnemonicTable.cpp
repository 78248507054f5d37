/*
 * Finds a bar's buttons by the letter marked in their texts. Rebuild stores one normalised
 * character per marked button, and lookups normalise the typed character the same way before
 * comparing. The entries hold plain pointers, so the table must be rebuilt when the bar's buttons
 * change.
 */
#include "app/toolbars/MnemonicTable.h"

#include "app/toolbars/ZelToolbarButton.h"
#include "platform/Cp1254.h"

#include <QList>
#include <QString>

namespace {

std::string Utf8Of(char32_t c)
{
    return QString::fromUcs4(&c, 1).toStdString();
}

char32_t FirstCodePoint(const std::string& utf8)
{
    const QList<uint> points = QString::fromStdString(utf8).toUcs4();
    return points.isEmpty() ? 0 : char32_t(points.first());
}

} // namespace

char32_t CMnemonicTable::Normalize(char32_t character)
{
    if (character == 0)
        return 0;
    return FirstCodePoint(ToUpperTurkish(Utf8Of(character)));
}

char32_t CMnemonicTable::MnemonicOf(std::string_view utf8)
{
    // Searching code points rather than bytes keeps the character after "&" whole, even when it
    // takes several bytes in UTF-8.
    const QList<uint> points = QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toUcs4();
    const qsizetype amp = points.indexOf('&');
    // "&" as the last character marks nothing.
    if (amp < 0 || amp + 1 >= points.size())
        return 0;
    return Normalize(char32_t(points[amp + 1]));
}

void CMnemonicTable::Rebuild(const std::vector<CZelToolbarButton*>& buttons)
{
    m_entries.clear();
    for (CZelToolbarButton* button : buttons) {
        if (!button || button->IsSeparator())
            continue;
        if (char32_t c = MnemonicOf(button->m_strText))
            m_entries.push_back({button, c});
    }
}

bool CMnemonicTable::Lookup(char32_t character, CZelToolbarButton*& button) const
{
    const char32_t c = Normalize(character);
    // The first button in bar order wins, and the output stays untouched without a match.
    // Character 0 finds nothing, because Rebuild stores no entry for it.
    for (const Entry& e : m_entries)
        if (e.mnemonic == c) {
            button = e.button;
            return true;
        }
    return false;
}

int CMnemonicTable::Count(char32_t character) const
{
    const char32_t c = Normalize(character);
    int n = 0;
    for (const Entry& e : m_entries)
        n += e.mnemonic == c ? 1 : 0;
    return n;
}

char32_t CMnemonicTable::GetChar(const CZelToolbarButton* button) const
{
    for (const Entry& e : m_entries)
        if (e.button == button)
            return e.mnemonic;
    return 0;
}
