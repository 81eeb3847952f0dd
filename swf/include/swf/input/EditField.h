#pragma once

#include <cstdint>
#include <string>

#include <swf/input/TextEditor.h>
#include <swf/text/TextFieldState.h>

namespace swf::input {

// The live state of one placed edit text: what it holds now (its editor), the
// variable it is bound to and whether the user may change it. The renderer
// draws the editor's text; scripts and the keyboard change it.
struct EditField {
    TextEditor editor;
    std::string variable; // empty: not bound
    bool editable = false;
    bool selectable = true;
    bool focused = false;
    // Its box, look and formats.
    text::TextFieldState text;
    std::string boundHtml; // an HTML field's bound variable as last read
    // Grows with every change of text, caret or focus, so views redraw.
    uint64_t revision = 0;
};

} // namespace swf::input
