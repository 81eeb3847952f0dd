#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <swf/Types.h>

namespace swf::testing {

// What a PlaceObject2 or PlaceObject3 sets; unset fields are left out of the
// record. PlaceObject3 is written when any of its own fields is set.
struct Place {
    uint16_t depth = 1;
    std::optional<uint16_t> characterId{};
    bool move = false;
    std::optional<Matrix> matrix{};
    std::optional<ColorTransform> colorTransform{};
    std::optional<uint16_t> ratio{};
    std::optional<std::string> name{};
    std::optional<uint16_t> clipDepth{};
    // PlaceObject3 only.
    std::optional<uint8_t> blendMode{};
    std::optional<std::vector<uint8_t>> filterList{}; // a whole FILTERLIST, see Filters.h
    std::optional<bool> cacheAsBitmap{};
    std::optional<bool> visible{};
    std::optional<std::string> className{};
};

// A tag stream under construction: the part a movie and a sprite share.
class TagWriter {
  public:
    // Any tag. longHeader forces the 6-byte header even for short bodies.
    TagWriter& tag(uint16_t code, std::span<const uint8_t> body, bool longHeader = false);

    TagWriter& showFrame();
    TagWriter& placeObject(const Place& place); // PlaceObject2 or 3
    TagWriter& placeObject1(uint16_t characterId, uint16_t depth, const Matrix& matrix = {},
                            std::optional<ColorTransform> colorTransform = std::nullopt);
    TagWriter& removeObject(uint16_t depth); // RemoveObject2
    TagWriter& removeObject1(uint16_t characterId, uint16_t depth);
    TagWriter& frameLabel(const std::string& name);
    TagWriter& doAction(std::span<const uint8_t> actions);

    // ShowFrame tags written so far.
    int frames() const { return m_frames; }
    // The tags written so far, optionally followed by End.
    std::vector<uint8_t> streamBytes(bool withEnd = true) const;

  private:
    std::vector<uint8_t> m_stream;
    int m_frames = 0;
};

} // namespace swf::testing
