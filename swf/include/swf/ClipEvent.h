#pragma once

#include <cstdint>

namespace swf {

// Clip event flags as clip action records carry them (from version 6 on in
// 32 bits; before, the low 16). The timeline, the scripts and input dispatch
// all read them from here.
namespace ClipEvent {
inline constexpr uint32_t Load = 0x01;
inline constexpr uint32_t EnterFrame = 0x02;
inline constexpr uint32_t Unload = 0x04;
inline constexpr uint32_t MouseMove = 0x08;
inline constexpr uint32_t MouseDown = 0x10;
inline constexpr uint32_t MouseUp = 0x20;
inline constexpr uint32_t KeyDown = 0x40;
inline constexpr uint32_t KeyUp = 0x80;
inline constexpr uint32_t Data = 0x0100;
inline constexpr uint32_t Initialize = 0x0200;
inline constexpr uint32_t Press = 0x0400;
inline constexpr uint32_t Release = 0x0800;
inline constexpr uint32_t ReleaseOutside = 0x1000;
inline constexpr uint32_t RollOver = 0x2000;
inline constexpr uint32_t RollOut = 0x4000;
inline constexpr uint32_t DragOver = 0x8000;
inline constexpr uint32_t DragOut = 0x010000;
inline constexpr uint32_t KeyPress = 0x020000;
inline constexpr uint32_t Construct = 0x040000;
} // namespace ClipEvent

} // namespace swf
