#pragma once

#include <cstdint>

namespace swf::input {

// Key codes as movies see them (Key.getCode(), Key.isDown()).
namespace KeyCode {
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Shift = 16;
inline constexpr int Control = 17;
inline constexpr int Alt = 18;
inline constexpr int CapsLock = 20;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
} // namespace KeyCode

// The code a button's key condition waits for, for a pressed key: the
// special keys have small codes of their own, printable ASCII characters are
// themselves; 0 when the key has none.
uint8_t buttonKeyCode(int keyCode, char32_t character);

} // namespace swf::input
