#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <swf/Result.h>

namespace swf::input {

// The pointer transitions a button reacts to, one bit each. The low eight bits
// are the first byte of a DefineButton2 condition in the file's own order, so
// the parse stays a plain copy; the two menu transitions follow.
namespace ButtonCondition {
inline constexpr uint16_t IdleToOverUp = 0x0001;      // roll over
inline constexpr uint16_t OverUpToIdle = 0x0002;      // roll out
inline constexpr uint16_t OverUpToOverDown = 0x0004;  // press
inline constexpr uint16_t OverDownToOverUp = 0x0008;  // release
inline constexpr uint16_t OverDownToOutDown = 0x0010; // drag out
inline constexpr uint16_t OutDownToOverDown = 0x0020; // drag over
inline constexpr uint16_t OutDownToIdle = 0x0040;     // release outside
inline constexpr uint16_t IdleToOverDown = 0x0080;    // drag over, tracked as a menu
inline constexpr uint16_t OverDownToIdle = 0x0100;    // drag out, tracked as a menu
} // namespace ButtonCondition

// One condition action record: the transitions and the key (0: none) that
// run its actions. The actions point into the movie's bytes.
struct ButtonCondAction {
    uint16_t conditions = 0;
    uint8_t keyCode = 0;
    std::span<const uint8_t> actions;
};

// The actions part of a button tag: for DefineButton its one action block
// (which runs on release), for DefineButton2 the condition action records
// from the first one's size field on. A record that runs past the tag is an
// error; so is a tag that is no button.
Result<std::vector<ButtonCondAction>> parseButtonActions(uint16_t tagCode, std::span<const uint8_t> actions);

} // namespace swf::input
