#pragma once

#include <cstdint>

namespace swf::input {

// The code a button's key condition waits for, for a pressed key: the
// special keys have small codes of their own, printable ASCII characters are
// themselves; 0 when the key has none.
uint8_t buttonKeyCode(int keyCode, char32_t character);

} // namespace swf::input
