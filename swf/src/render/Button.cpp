/*
 * Reads a button tag into the list of parts shown in its up state, ordered by depth. Records are
 * read until a zero flags byte or the data runs out, and the parts completed by then are kept.
 */
#include <swf/render/Button.h>

#include <algorithm>

#include <swf/FilterList.h>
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
        if (two && (flags & 0x10))
            part.filters = readFilterList(reader);
        if (two && (flags & 0x20)) {
            uint8_t mode = reader.u8();
            part.blendMode = mode >= 1 && mode <= 14 ? static_cast<BlendMode>(mode) : BlendMode::Normal;
        }
        if (reader.failed())
            break;
        // Tested only after the optional fields: a record for another state must still be read
        // through, or the next would start in the wrong place.
        if (flags & 0x01)
            button.up.push_back(part);
    }
    // Stable, so parts at equal depth keep their order in the tag.
    std::stable_sort(button.up.begin(), button.up.end(),
                     [](const ButtonDef::Part& a, const ButtonDef::Part& b) { return a.depth < b.depth; });
    return button;
}

} // namespace swf::render
