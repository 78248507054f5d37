#pragma once
// The name step of placing commands (columns, beams, foundations, footings): after the
// object is placed and before it is committed, typed keys edit its short name. Backspace
// removes the last character while more than one is left; any other character is appended
// unless the name holds exactly four characters (the fourth ends the typing). A name that
// is already longer than four characters takes characters up to 39; beyond that the key is
// refused.

#include <cstdint>
#include <string>

enum class NAME_KEY { Changed, Unchanged, Refused };

inline constexpr size_t kShortNameChars = 4;
inline constexpr size_t kMaxObjectNameChars = 39;

// The fast drawing mode: the click that places an object commits it, with no name step.
bool FastDrawingMode();
// The prompt of the name step: "OBJENİN ADI:" followed by the name.
void ShowObjectNamePrompt(const std::string& name);

// Applies one typed character, a code page 1254 byte as the window passes it (Enter, Esc and
// Ctrl+C are the caller's), to the UTF-8 name. Control characters other than Backspace leave
// the name as it is.
NAME_KEY ApplyNameKey(std::string& name, uint32_t ch);
