#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <swf/DisplayList.h>
#include <swf/Types.h>

namespace swf::geometry {

// A button's four states as the record flags name them.
enum class ButtonState : uint8_t { Up = 0x01, Over = 0x02, Down = 0x04, Hit = 0x08 };

// One BUTTONRECORD: a character the button shows in some of its states.
struct ButtonRecord {
    uint8_t states = 0; // ButtonState bits
    uint16_t characterId = 0;
    uint16_t depth = 0;
    Matrix matrix;
    ColorTransform colorTransform;
    std::vector<Filter> filters;
    BlendMode blendMode = BlendMode::Normal;

    bool shows(ButtonState state) const { return states & static_cast<uint8_t>(state); }
};

// DefineButton or DefineButton2: its records in depth order (records of one
// depth keep file order) and where its actions are.
struct Button {
    std::vector<ButtonRecord> records;
    bool trackAsMenu = false;
    // DefineButton: the one action list; DefineButton2: the condition
    // action records, from the first one's offset field on. Points into the
    // movie's bytes; empty when there are none.
    std::span<const uint8_t> actions;
    bool complete = true; // false when the records ended early or were malformed

    // The records of one state, in depth order.
    std::vector<const ButtonRecord*> recordsFor(ButtonState state) const;
};

// body is the tag's whole body, character id included. colorTransform is
// the body of a DefineButtonCxform for the same id (empty when there is
// none); it colours a DefineButton's records, which have no transform of
// their own.
Button parseButton(uint16_t tagCode, std::span<const uint8_t> body,
                   std::span<const uint8_t> colorTransform = {});

} // namespace swf::geometry
