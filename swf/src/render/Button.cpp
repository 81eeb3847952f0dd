#include <swf/render/Button.h>

#include <algorithm>

#include <swf/Reader.h>

namespace swf::render {

ButtonDef parseButton(uint16_t tagCode, std::span<const uint8_t> body) {
    ButtonDef button;
    Reader reader(body);
    reader.u16(); // character id
    bool two = tagCode == 34;
    if (two) {
        reader.u8();  // track as menu
        reader.u16(); // action offset
    }
    while (!reader.failed()) {
        uint8_t flags = reader.u8();
        if (flags == 0 || reader.failed())
            break;
        ButtonDef::Part part;
        part.characterId = reader.u16();
        part.depth = reader.u16();
        part.matrix = reader.matrix();
        if (two)
            part.colorTransform = reader.colorTransform(true);
        if (two && (flags & 0x10)) {
            // FIXME: button records with filter lists are not read; the parts after one are not shown.
            if (flags & 0x01)
                button.up.push_back(part);
            break;
        }
        if (two && (flags & 0x20))
            reader.u8(); // blend mode
        if (reader.failed())
            break;
        if (flags & 0x01)
            button.up.push_back(part);
    }
    std::stable_sort(button.up.begin(), button.up.end(),
                     [](const ButtonDef::Part& a, const ButtonDef::Part& b) { return a.depth < b.depth; });
    return button;
}

} // namespace swf::render
