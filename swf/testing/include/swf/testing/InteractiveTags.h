#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <swf/Types.h>
#include <swf/testing/TagWriter.h>

namespace swf::testing {

// A DefineButton2 under construction: the characters of its states and its
// condition actions.
struct ButtonSpec {
    // State bits of a record, as the format numbers them.
    static constexpr uint8_t kUp = 0x01, kOver = 0x02, kDown = 0x04, kHit = 0x08;
    struct Record {
        uint8_t states = kUp | kOver | kDown | kHit;
        uint16_t characterId = 0;
        uint16_t depth = 1;
        Matrix matrix{};
    };
    struct Action {
        uint16_t conditions = 0; // the transition bits, low byte in file order, 0x100 drag out as a menu
        uint8_t keyCode = 0;
        std::vector<uint8_t> actions; // with their End action
    };
    bool trackAsMenu = false;
    std::vector<Record> records;
    std::vector<Action> actions;
};

// A DefineEditText under construction; an input field unless readOnly.
struct EditTextSpec {
    Rect bounds{0, 2000, 0, 400};
    std::string variable;
    std::string initialText;
    bool readOnly = false;
    bool multiline = false;
    bool password = false;
    bool border = true;
    bool selectable = true;
    uint16_t maxLength = 0; // 0: none
    uint16_t fontHeight = 240;
    Rgba color{0, 0, 0, 255};
};

void defineButton2(TagWriter& w, uint16_t id, const ButtonSpec& button);
void defineEditText(TagWriter& w, uint16_t id, const EditTextSpec& text);

} // namespace swf::testing
