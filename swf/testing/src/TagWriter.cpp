/*
 * Encodes timeline tags and collects them in one growing byte stream. The methods for single tags
 * build a body and end in tag(), the one place that writes record headers, appends to m_stream and
 * counts frames. streamBytes() hands out the result, closed by an End tag on request, for use as a
 * sprite's or a movie's tag list.
 */
#include <swf/testing/BitWriter.h>
#include <swf/testing/TagWriter.h>

namespace swf::testing {
namespace {

constexpr uint16_t kShowFrame = 1;
constexpr uint16_t kPlaceObject = 4;
constexpr uint16_t kRemoveObject = 5;
constexpr uint16_t kDoAction = 12;
constexpr uint16_t kPlaceObject2 = 26;
constexpr uint16_t kRemoveObject2 = 28;
constexpr uint16_t kFrameLabel = 43;
constexpr uint16_t kPlaceObject3 = 70;

} // namespace

TagWriter& TagWriter::tag(uint16_t code, std::span<const uint8_t> body, bool longHeader) {
    BitWriter w;
    // The low 6 bits of the header hold the length, and 63 there means that a 32-bit length
    // follows. So 62 bytes is the longest short form: code 9 with 3 bytes gives 9 * 64 + 3 = 579.
    // longHeader forces the long form on small bodies.
    if (body.size() < 0x3f && !longHeader) {
        w.u16(static_cast<uint16_t>(code << 6 | body.size()));
    } else {
        w.u16(static_cast<uint16_t>(code << 6 | 0x3f));
        w.u32(static_cast<uint32_t>(body.size()));
    }
    w.bytes(body);
    const auto& bytes = w.data();
    m_stream.insert(m_stream.end(), bytes.begin(), bytes.end());
    // Counted here rather than in showFrame(), so a ShowFrame passed straight to tag() counts as
    // well.
    if (code == kShowFrame)
        ++m_frames;
    return *this;
}

TagWriter& TagWriter::showFrame() {
    return tag(kShowFrame, {});
}

TagWriter& TagWriter::placeObject(const Place& p) {
    // Tests whether a field is set, not its value: visible = false still needs PlaceObject3, the
    // form with the second flag byte.
    bool three = p.blendMode || p.filterList || p.cacheAsBitmap || p.visible || p.className;
    BitWriter w;
    // A place with characterId and name but no move gives 0x02 | 0x20 = 0x22.
    uint8_t flags =
        static_cast<uint8_t>((p.clipDepth ? 0x40 : 0) | (p.name ? 0x20 : 0) | (p.ratio ? 0x10 : 0) |
                             (p.colorTransform ? 0x08 : 0) | (p.matrix ? 0x04 : 0) |
                             (p.characterId ? 0x02 : 0) | (p.move ? 0x01 : 0));
    w.u8(flags);
    if (three) {
        uint8_t flags2 = static_cast<uint8_t>((p.visible ? 0x20 : 0) | (p.className ? 0x08 : 0) |
                                              (p.cacheAsBitmap ? 0x04 : 0) | (p.blendMode ? 0x02 : 0) |
                                              (p.filterList ? 0x01 : 0));
        w.u8(flags2);
    }
    // Optional fields carry no markers of their own; a reader finds them by the flags and this
    // fixed order, so each write must match its flag bit and keep its position.
    w.u16(p.depth);
    if (three && p.className)
        w.cString(*p.className);
    if (p.characterId)
        w.u16(*p.characterId);
    if (p.matrix)
        w.matrix(*p.matrix);
    if (p.colorTransform)
        w.colorTransform(*p.colorTransform, true);
    if (p.ratio)
        w.u16(*p.ratio);
    if (p.name)
        w.cString(*p.name);
    if (p.clipDepth)
        w.u16(*p.clipDepth);
    if (three) {
        if (p.filterList)
            w.bytes(*p.filterList);
        if (p.blendMode)
            w.u8(*p.blendMode);
        if (p.cacheAsBitmap)
            w.u8(*p.cacheAsBitmap ? 1 : 0);
        if (p.visible)
            w.u8(*p.visible ? 1 : 0);
    }
    return tag(three ? kPlaceObject3 : kPlaceObject2, w.data());
}

TagWriter& TagWriter::placeObject1(uint16_t characterId, uint16_t depth, const Matrix& matrix,
                                   std::optional<ColorTransform> colorTransform) {
    BitWriter w;
    w.u16(characterId).u16(depth).matrix(matrix);
    // This older tag has no flags; a reader knows of the color transform because bytes remain
    // after the matrix.
    if (colorTransform)
        w.colorTransform(*colorTransform, false);
    return tag(kPlaceObject, w.data());
}

TagWriter& TagWriter::removeObject(uint16_t depth) {
    BitWriter w;
    w.u16(depth);
    return tag(kRemoveObject2, w.data());
}

TagWriter& TagWriter::removeObject1(uint16_t characterId, uint16_t depth) {
    BitWriter w;
    w.u16(characterId).u16(depth);
    return tag(kRemoveObject, w.data());
}

TagWriter& TagWriter::frameLabel(const std::string& name) {
    BitWriter w;
    w.cString(name);
    return tag(kFrameLabel, w.data());
}

// The actions go in unchanged, so the caller supplies the closing End action, as
// ActionAssembler::end() does.
TagWriter& TagWriter::doAction(std::span<const uint8_t> actions) {
    return tag(kDoAction, actions);
}

std::vector<uint8_t> TagWriter::streamBytes(bool withEnd) const {
    // Works on a copy, so m_stream never holds the End tag and more tags can follow a call.
    auto bytes = m_stream;
    if (withEnd) {
        // Two zero bytes are a short header with code 0 and length 0: the End tag.
        bytes.push_back(0);
        bytes.push_back(0);
    }
    return bytes;
}

} // namespace swf::testing
