#pragma once
// Code page 1254 (Turkish) <-> UTF-8. Strings are UTF-8 in memory and code page 1254 bytes
// in the files of the formats; the streams convert in one place through these routines.
// The bytes that the code page leaves undefined map to the C1 controls of the same value,
// so that every byte survives a round trip.

#include <cstddef>
#include <string>
#include <string_view>

std::string Cp1254ToUtf8(std::string_view bytes);

// Characters the code page cannot hold become '?'.
std::string Utf8ToCp1254(std::string_view utf8);

// Number of characters (code points) of a UTF-8 text; a malformed byte counts as one.
// Equals the length in code page 1254 bytes.
size_t Utf8Length(std::string_view utf8);

// The text cut to at most maxChars characters, never inside a character.
std::string Utf8Truncate(std::string_view utf8, size_t maxChars);

// Turkish upper-casing: "i" becomes the dotted capital, the dotless "ı" a plain "I".
std::string ToUpperTurkish(std::string_view utf8);
// The same for one code page 1254 character (menu and toolbar mnemonics): the upper-case
// byte, or the byte itself when its capital is not one character of the code page.
unsigned char ToUpperTurkish(unsigned char c);
