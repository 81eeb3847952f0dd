#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace swf::avm1 {

// Script text is UTF-8; these count characters (code points).
std::vector<uint32_t> decodeUtf8(std::string_view text);
std::string encodeUtf8(const std::vector<uint32_t>& chars, size_t from = 0, size_t count = SIZE_MAX);
void appendUtf8(std::string& out, uint32_t c);
// Text of a version 5 movie is in the system's code page, read as Latin-1
// (as the text fields' variable names are).
std::string latin1ToUtf8(std::string_view raw);
// A text from a script's action records as the engine keeps it.
std::string scriptText(int version, std::string raw);
size_t utf8Length(std::string_view text);

// The String methods count UTF-16 units as movies do: a character past
// U+FFFF is two units (a surrogate pair). Encoding joins pairs again; a
// surrogate left alone is kept in its three-byte form, so that text cut
// between the halves joins again when put back together.
std::vector<uint32_t> toUtf16Units(std::string_view text);
std::string fromUtf16Units(const std::vector<uint32_t>& units, size_t from = 0, size_t count = SIZE_MAX);
size_t utf16Length(std::string_view text);
// Appends `tail`, joining a high half at the end of `out` with a low half at
// the start of `tail` into the character they make.
void appendText(std::string& out, std::string_view tail);
// The text for the world outside scripts: a half left alone is U+FFFD.
std::string wellFormedUtf8(std::string_view text);

} // namespace swf::avm1
