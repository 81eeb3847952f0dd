/*
 * Encodes button and edit text definitions into a byte body, then hands it to a TagWriter, which
 * adds the tag to its stream.
 */
#include <swf/testing/BitWriter.h>
#include <swf/testing/InteractiveTags.h>

namespace swf::testing {

namespace {
constexpr uint16_t kDefineButton2 = 34;
constexpr uint16_t kDefineEditText = 37;
} // namespace

void defineButton2(TagWriter& w, uint16_t id, const ButtonSpec& button) {
    BitWriter records;
    for (const ButtonSpec::Record& r : button.records) {
        records.u8(r.states).u16(r.characterId).u16(r.depth).matrix(r.matrix);
        records.colorTransform(ColorTransform{}, true);
    }
    // A zero state byte ends the character list. It also leaves the writer aligned, so size()
    // below counts everything.
    records.u8(0);
    BitWriter body;
    body.u16(id).u8(button.trackAsMenu ? 1 : 0);
    // The offset counts from its own field, hence the 2 added; a list holding just the terminator
    // gives 3. 0 means no actions.
    body.u16(button.actions.empty() ? 0 : static_cast<uint16_t>(2 + records.size()));
    body.bytes(records.data());
    for (size_t i = 0; i < button.actions.size(); ++i) {
        const ButtonSpec::Action& a = button.actions[i];
        bool last = i + 1 == button.actions.size();
        // Distance to the next action: 2 bytes for this field, 2 for the conditions, then the
        // code. 10 bytes of code give 14, and 0 marks the last.
        body.u16(last ? 0 : static_cast<uint16_t>(4 + a.actions.size()));
        body.u8(static_cast<uint8_t>(a.conditions & 0xFF));
        // The key code takes the upper 7 bits, with condition bit 0x100 moved down to bit 0.
        body.u8(static_cast<uint8_t>((a.keyCode << 1) | ((a.conditions >> 8) & 1)));
        body.bytes(a.actions);
    }
    w.tag(kDefineButton2, body.data());
}

void defineEditText(TagWriter& w, uint16_t id, const EditTextSpec& t) {
    BitWriter body;
    body.u16(id).rect(t.bounds);
    bool hasText = !t.initialText.empty();
    // These bits announce which optional fields follow, so the writes below must test the same
    // conditions; 0x04 is the colour, which is always written.
    uint8_t f1 = (hasText ? 0x80 : 0) | (t.multiline ? 0x20 : 0) | (t.password ? 0x10 : 0) |
                 (t.readOnly ? 0x08 : 0) | 0x04 | (t.maxLength ? 0x02 : 0);
    uint8_t f2 = (t.border ? 0x08 : 0) | (t.selectable ? 0 : 0x10);
    body.u8(f1).u8(f2);
    body.rgba(t.color);
    if (t.maxLength)
        body.u16(t.maxLength);
    body.cString(t.variable);
    if (hasText)
        body.cString(t.initialText);
    w.tag(kDefineEditText, body.data());
}

} // namespace swf::testing
