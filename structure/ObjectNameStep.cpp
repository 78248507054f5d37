/*
 * Edits an object's short name key by key. The name is UTF-8, so its length is counted in
 * characters and Backspace removes a whole character.
 */
#include "structure/ObjectNameStep.h"

#include "model/Settings.h"
#include "platform/Cp1254.h"
#include "platform/StatusBar.h"
#include "utilities/MessageBoxes.h"

namespace {

// Counts the bytes that are not continuation bytes: "Ş1" has three bytes but two characters.
size_t CharCount(const std::string& utf8)
{
    size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}


}  // namespace

bool FastDrawingMode()
{
    return TheSettings().Record(DRAFTING_DEFAULTS).GetByte(DraftingField::FastDrawing) != 0;
}

void ShowObjectNamePrompt(const std::string& name)
{
    constexpr int kObjectNamePrompt = 20940;
    std::string text;
    LoadResString(text, kObjectNamePrompt);
    ShowStatusMessage(text + name);
}

NAME_KEY ApplyNameKey(std::string& name, uint32_t ch)
{
    const size_t chars = CharCount(name);
    if (ch == 8) {
        if (chars <= 1)
            return NAME_KEY::Unchanged;
        size_t end = name.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
            --end;
        name.erase(end);
        return NAME_KEY::Changed;
    }
    if (ch < 32 || ch == 127 || ch > 255)
        return NAME_KEY::Unchanged;
    // Only a length of exactly four stops here: a five-character name takes a sixth, but cut back
    // to four by Backspace it takes no more.
    if (chars == kShortNameChars)
        return NAME_KEY::Unchanged;
    if (chars >= kMaxObjectNameChars)
        return NAME_KEY::Refused;
    name += Cp1254ToUtf8(std::string(1, char(ch)));
    return NAME_KEY::Changed;
}
