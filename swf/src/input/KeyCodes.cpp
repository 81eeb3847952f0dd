#include <swf/input/KeyCodes.h>

namespace swf::input {

uint8_t buttonKeyCode(int keyCode, char32_t character) {
    switch (keyCode) {
    case KeyCode::Left:
        return 1;
    case KeyCode::Right:
        return 2;
    case KeyCode::Home:
        return 3;
    case KeyCode::End:
        return 4;
    case KeyCode::Insert:
        return 5;
    case KeyCode::Delete:
        return 6;
    case KeyCode::Backspace:
        return 8;
    case KeyCode::Enter:
        return 13;
    case KeyCode::Up:
        return 14;
    case KeyCode::Down:
        return 15;
    case KeyCode::PageUp:
        return 16;
    case KeyCode::PageDown:
        return 17;
    case KeyCode::Tab:
        return 18;
    case KeyCode::Escape:
        return 19;
    default:
        break;
    }
    if (character >= 32 && character <= 126)
        return static_cast<uint8_t>(character);
    return 0;
}

} // namespace swf::input
