/*
 * Turns the body of a DefineButton or DefineButton2 tag into a Button: its records ordered by
 * depth, and the bytes of its actions. The two formats share the record loop and differ in where
 * the colour transform and the actions come from. Actions are set only when the record list
 * reached its end marker.
 */
#include <swf/geometry/Button.h>

#include <algorithm>

#include <swf/FilterList.h>
#include <swf/Reader.h>
#include <swf/Tag.h>

namespace swf::geometry {

// The pointers lead into records, so they hold only while that vector is left unchanged.
std::vector<const ButtonRecord*> Button::recordsFor(ButtonState state) const {
    std::vector<const ButtonRecord*> out;
    for (const ButtonRecord& record : records)
        if (record.shows(state))
            out.push_back(&record);
    return out;
}

Button parseButton(uint16_t tagCode, std::span<const uint8_t> body, std::span<const uint8_t> colorTransform) {
    Button button;
    Reader reader(body);
    reader.u16(); // character id
    const bool two = tagCode == TagCode::DefineButton2;
    size_t actionsAt = 0;
    if (two) {
        button.trackAsMenu = reader.u8() & 0x01;
        const size_t offsetAt = reader.position();
        // With the id in bytes 0 and 1 and the flags in byte 2, the field is at 3, and an offset
        // of 40 puts the actions at 43.
        const uint16_t offset = reader.u16();
        // The offset counts from its own field; 0 means no actions.
        if (offset != 0)
            actionsAt = offsetAt + offset;
    }
    ColorTransform shared;
    if (!two && !colorTransform.empty()) {
        Reader cx(colorTransform);
        cx.u16(); // button id
        ColorTransform read = cx.colorTransform(false);
        if (!cx.failed())
            shared = read;
    }
    button.complete = false;
    while (!reader.failed()) {
        const uint8_t flags = reader.u8();
        if (reader.failed())
            break;
        if (flags == 0) {
            button.complete = true;
            break;
        }
        ButtonRecord record;
        record.states = flags & 0x0f;
        record.characterId = reader.u16();
        record.depth = reader.u16();
        record.matrix = reader.matrix();
        record.colorTransform = two ? reader.colorTransform(true) : shared;
        if (two && (flags & 0x10))
            record.filters = readFilterList(reader);
        if (two && (flags & 0x20)) {
            uint8_t mode = reader.u8();
            record.blendMode = mode >= 1 && mode <= 14 ? static_cast<BlendMode>(mode) : BlendMode::Normal;
        }
        // A record cut short is dropped; those before it stay, and complete remains false.
        if (reader.failed())
            break;
        button.records.push_back(std::move(record));
    }
    if (button.complete) {
        if (!two)
            button.actions = body.subspan(reader.position());
        else if (actionsAt != 0 && actionsAt < body.size())
            button.actions = body.subspan(actionsAt);
    }
    // Stable, so records of equal depth keep their order in the tag.
    std::stable_sort(button.records.begin(), button.records.end(),
                     [](const ButtonRecord& a, const ButtonRecord& b) { return a.depth < b.depth; });
    return button;
}

} // namespace swf::geometry
