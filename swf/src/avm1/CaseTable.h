#pragma once

#include <cstdint>

namespace swf::avm1 {

// The String case methods' own table: the simple one-to-one mappings of the
// basic plane as they stood when the script engine was made. Characters
// added to the standard later keep their case.
uint32_t toLowerChar(uint32_t c);
uint32_t toUpperChar(uint32_t c);

} // namespace swf::avm1
