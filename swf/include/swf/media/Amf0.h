#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace swf::media {

// One value of the AMF0 encoding that FLV script tags carry (onMetaData,
// onCuePoint, ...), as a tree that a script object can be built from.
struct AmfValue {
    enum class Type : uint8_t { Undefined, Null, Number, Boolean, String, Object, Array, Date };
    Type type = Type::Undefined;
    double number = 0; // numbers; dates as milliseconds since 1970
    bool boolean = false;
    std::string text; // UTF-8
    // Objects (anonymous, typed and the associative arrays): members in file order.
    std::vector<std::pair<std::string, AmfValue>> members;
    std::vector<AmfValue> items; // arrays
};

// A data message: the handler's name and its arguments.
struct AmfMessage {
    std::string name;
    std::vector<AmfValue> args;
};

struct Amf0 {
    // Nesting past this depth is refused: no metadata nests deeper, and the
    // reader recurses once per level.
    static constexpr int kMaxDepth = 32;
    // Values past this many in one message are refused, so a small tag that
    // claims huge arrays cannot make the reader build millions of nodes.
    static constexpr size_t kMaxValues = 100'000;

    // The name, then as many whole values as the bytes hold; none when the
    // name itself is missing or damaged.
    static std::optional<AmfMessage> readMessage(std::span<const uint8_t> bytes);
};

} // namespace swf::media
