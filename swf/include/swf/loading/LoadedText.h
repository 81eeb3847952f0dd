#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace swf::loading {

// A loaded text file as script text (UTF-8): a UTF-8 byte order mark is
// dropped, UTF-16 with its mark is converted, and bytes that are not UTF-8
// are read as Latin-1, as files saved by older editors are.
std::string decodeLoadedText(std::span<const uint8_t> bytes);

} // namespace swf::loading
