#include <swf/input/ButtonActions.h>

#include <swf/Reader.h>
#include <swf/Tag.h>

namespace swf::input {

namespace {

// A button with more records than this is not a button anyone drew; the cap
// keeps a hostile tag from making a huge list.
constexpr size_t kMaxActionRecords = 4096;

} // namespace

Result<std::vector<ButtonCondAction>> parseButtonActions(uint16_t tagCode, std::span<const uint8_t> actions) {
    std::vector<ButtonCondAction> out;
    if (tagCode == TagCode::DefineButton) {
        if (!actions.empty())
            out.push_back({ButtonCondition::OverDownToOverUp, 0, actions});
        return out;
    }
    if (tagCode != TagCode::DefineButton2)
        return Error{"not a button tag"};
    Reader reader(actions);
    while (!reader.atEnd()) {
        if (out.size() >= kMaxActionRecords)
            return Error{"too many button action records"};
        size_t start = reader.position();
        uint16_t size = reader.u16();
        uint8_t transitions = reader.u8();
        uint8_t keyAndMenu = reader.u8();
        if (reader.failed())
            return Error{"button action record runs past the end of the tag"};
        ButtonCondAction record;
        record.conditions = transitions;
        if (keyAndMenu & 0x01)
            record.conditions |= ButtonCondition::OverDownToIdle;
        record.keyCode = keyAndMenu >> 1;
        // The last record (size 0) runs to the end of the tag.
        if (size == 0) {
            record.actions = reader.take(reader.remaining());
            out.push_back(record);
            break;
        }
        if (size < 4)
            return Error{"button action record shorter than its header"};
        record.actions = reader.take(start + size - reader.position());
        if (reader.failed())
            return Error{"button action record runs past the end of the tag"};
        out.push_back(record);
    }
    return out;
}

} // namespace swf::input
