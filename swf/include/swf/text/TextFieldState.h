#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <swf/geometry/Box.h>
#include <swf/text/FormatMap.h>
#include <swf/text/TextFormat.h>

namespace swf::text {

enum class AutoSize : uint8_t { None, Left, Center, Right };

// What a text field shows besides its characters: its box, its look and
// the format of every character. Both the field's definition and scripts
// set it; the layout and the renderer read it.
struct TextFieldState {
    geometry::Box bounds; // twips, in the field's own space
    // How far auto-sizing has moved the box right of where it was placed, in
    // twips: the field reads its position with the box, a copy starts without.
    double autoShift = 0;
    AutoSize autoSize = AutoSize::None;
    bool wordWrap = false;
    bool border = false;
    uint32_t borderColor = 0x000000;
    bool background = false;
    uint32_t backgroundColor = 0xffffff;
    bool html = false;
    bool condenseWhite = false;
    bool embedFonts = false;
    bool mouseWheelEnabled = true;
    uint16_t fontId = 0;                     // the definition's font; 0 when none
    std::optional<std::string> restrictText; // as a script set it; none: no rules
    // The format of each character and the one new text takes.
    FormatMap formats;
    TextFormat newFormat = TextFormat::fieldDefault();
    // The first line shown (1-based) and the horizontal scroll in pixels.
    int scroll = 1;
    double hscroll = 0;
};

} // namespace swf::text
