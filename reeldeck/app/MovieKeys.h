#pragma once

#include <optional>

#include <swf/InputEvent.h>

class QKeyEvent;

// Keys as the movie knows them: its key codes (Key.getCode), and the editing
// commands an editable text field in the movie takes from key presses.
namespace MovieKeys {

// The movie's key code of a key press, or 0 for a key it has no code for.
int keyCode(const QKeyEvent& event);
// The character a key press types (0: none), as the movie's Key.getAscii sees it.
char32_t character(const QKeyEvent& event);
// The editing command of a key press (arrows, Home/End, Backspace, Delete,
// Enter, the clipboard and select-all shortcuts), if it is one.
std::optional<swf::InputEvent::Control> textControl(const QKeyEvent& event);

} // namespace MovieKeys
