#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <swf/InputEvent.h>
#include <swf/Result.h>

namespace swf {

// Scripted user input in the form conformance tests keep beside a movie
// (input.json): a JSON array of events such as
//   {"type": "MouseDown", "pos": [10, 20], "btn": "Left"}
//   {"type": "KeyDown", "key": "Tab"}  or  {"key": {"Char": "a"}}
//   {"type": "TextInput", "codepoint": "a"}
//   {"type": "TextControl", "code": "Paste"}
//   {"type": "SetClipboardText", "text": "..."}, {"type": "FocusGained"}
// where each {"type": "Wait"} ends a frame. Positions are stage pixels in the
// file and twips in the events.
struct InputScript {
    // Events delivered after each frame: frames[0] after the first frame
    // shown, frames[1] after the second, and so on.
    std::vector<std::vector<InputEvent>> frames;

    // A whole script is refused on the first event it cannot read, with the
    // event's number and why.
    static Result<InputScript> parse(std::string_view json);
    static Result<InputScript> readFile(const std::string& path);

    // The events after a frame (1-based); none past the script's end.
    const std::vector<InputEvent>& after(int frame) const;
    // Moves every pointer position, for a run whose view is not the stage's
    // own size (the script's pixels are the view's).
    void mapPointer(const std::function<void(int32_t& x, int32_t& y)>& map);
};

// The movie's key code and character for a key the way scripts name it
// ("Tab", "ArrowLeft", "LeftShift", "F5", ...); false for a name it does not know.
bool keyByName(std::string_view name, int& keyCode, char32_t& character);
// The key code and character of a key that types one character.
bool keyForCharacter(char32_t c, int& keyCode, char32_t& character);

} // namespace swf
