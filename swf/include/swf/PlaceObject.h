#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <swf/DisplayList.h>
#include <swf/Result.h>
#include <swf/Tag.h>
#include <swf/Types.h>

namespace swf {

// A PlaceObject, PlaceObject2 or PlaceObject3 tag as read; fields the tag does
// not set stay empty. A record cut short keeps the fields read before the cut.
struct PlaceObjectRecord {
    uint16_t depth = 0;
    bool move = false; // modify (or replace) the object at depth
    std::optional<uint16_t> characterId;
    std::optional<Matrix> matrix;
    std::optional<ColorTransform> colorTransform;
    std::optional<uint16_t> ratio;
    std::optional<std::string> name;
    std::optional<uint16_t> clipDepth;
    std::optional<std::vector<Filter>> filters;
    std::optional<BlendMode> blendMode;
    std::optional<bool> cacheAsBitmap;
    std::optional<bool> visible;
    std::optional<Rgba> opaqueBackground;
    // The raw clip action records (PlaceObject2 and 3), empty when there are
    // none; their layout depends on the movie's version, so scripts read them.
    std::span<const uint8_t> clipActions;

    // An Error when the tag is no PlaceObject or too short for its depth (and,
    // for PlaceObject, its character).
    static Result<PlaceObjectRecord> parse(const Tag& tag);
};

} // namespace swf
