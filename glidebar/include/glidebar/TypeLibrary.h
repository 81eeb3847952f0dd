/*
 * Supplies two compile-time tables, one for properties and one for events, that pair a member's
 * published name with its description text. Nothing here runs: a host walks a table or searches it
 * by name and shows the text it finds. Both tables are inline constants in a header, so the
 * library and its hosts can include them without duplicate definitions. Their entries follow the
 * declaration order of SliderPic and SliderEvents.
 */
#pragma once

#include <array>
#include <string_view>

namespace glidebar {

// The description attributes that the published type information carries,
// for a host that shows them in a designer. Empty text: no description.
struct MemberDescription {
    // Both views point at string literals in the tables below, so they stay valid for the whole
    // run and need no copying.
    std::string_view name;
    std::string_view description;
};

// The size is written out, so an extra entry fails to compile, while a forgotten one leaves a
// blank entry at the end.
inline constexpr std::array<MemberDescription, 13> kPropertyDescriptions{{
    {"Enabled",
     "Returns/sets a value that determines whether an object can respond to user-generated events."},
    {"Orientation", ""},
    {"CurPosition", "Sets or returns current pointer's position"},
    {"Min", "Sets or returns minimum pointer's position"},
    {"Max", "Sets or returns maximum pointer's position"},
    {"ImageSlider", "Sets picture for slider"},
    {"ImageLeft", "Sets picture to show on the left of pointer"},
    {"ImagePointer", "Sets pipcture for pointer. Use icon to make it transparent"},
    {"Style", "Sets pointer behavior"},
    {"BackStyle", "Indicates whether a Label or the background of a Shape is transparent or opaque."},
    {"MaskColor", "Returns/sets the color that specifies transparent areas."},
    {"DisabledStyle", "Sets how to show disabled image"},
    {"DisabledIntense",
     "Sets the value to be added/subtracted from each pixel color when draw disabled control"},
}};

// Events that are never raised are listed too, because the table describes the published interface
// rather than what the control does.
inline constexpr std::array<MemberDescription, 9> kEventDescriptions{{
    {"PositionChanged", "Fired when position of pointer is changed"},
    {"Click", "Occurs when the user presses and then releases a mouse button over an object."},
    {"DblClick", "Occurs when the user presses and releases a mouse button and then presses and releases it "
                 "again over an object."},
    {"KeyDown", "Occurs when the user presses a key while an object has the focus."},
    {"KeyPress", "Occurs when the user presses and releases an ANSI key."},
    {"KeyUp", "Occurs when the user releases a key while an object has the focus."},
    {"MouseDown", "Occurs when the user presses the mouse button while an object has the focus."},
    {"MouseMove", "Occurs when the user moves the mouse."},
    {"MouseUp", "Occurs when the user releases the mouse button while an object has the focus."},
}};

} // namespace glidebar
