#pragma once
// The stored Windows font record mapped to a font of this system. Face names of the
// Windows fonts are replaced by installed look-alikes with the same metrics where there
// are some ("Times New Roman" -> "Liberation Serif", "Arial" -> "Liberation Sans",
// "Courier New" -> "Liberation Mono").

#include "platform/LogFont.h"

#include <QFont>

#include <string>

// The installed face that stands in for a Windows face name (the name itself when there
// is no look-alike).
std::string LookAlikeFace(const std::string& windowsFace);

// The font of a record: |height| pixels, weight, italic, underline and strike-out.
QFont LogFontToQFont(const LOGFONT& font);
