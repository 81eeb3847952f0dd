#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <swf/Types.h>
#include <swf/testing/ShapeBuilder.h>
#include <swf/testing/TagWriter.h>

namespace swf::testing {

// The tags of a DefineSprite's own timeline.
class SpriteWriter : public TagWriter {};

// Builds whole movie files from code, for tests and generated movies:
//   SwfWriter w;
//   w.setBackgroundColor({255, 255, 255});
//   ShapeBuilder box; box.rectangle({0, 2000, 0, 2000}, box.addSolidFill({255, 0, 0}));
//   w.defineShape(1, box);
//   w.placeObject({.depth = 1, .characterId = 1});
//   w.showFrame();
//   auto bytes = w.build();
class SwfWriter : public TagWriter {
  public:
    enum class Container { Fws, Cws, Zws };

    explicit SwfWriter(int version = 10, Rect stage = {0, 11000, 0, 8000}, double frameRate = 24);

    SwfWriter& setBackgroundColor(Rgba color);
    // DefineShape (1), DefineShape2, 3 or 4 by shapeVersion.
    SwfWriter& defineShape(uint16_t id, const ShapeBuilder& shape, int shapeVersion = 1);
    // A filled rectangle as its own shape, the commonest fixture.
    SwfWriter& defineRectangle(uint16_t id, const Rect& r, Rgba fill, int shapeVersion = 3);
    SwfWriter& defineSprite(uint16_t id, const SpriteWriter& sprite,
                            std::optional<uint16_t> frameCount = std::nullopt);

    // The file. frameCount overrides the header's frame count, which is
    // otherwise the number of ShowFrame tags (at least 1).
    std::vector<uint8_t> build(Container container = Container::Fws,
                               std::optional<uint16_t> frameCount = std::nullopt) const;

  private:
    int m_version;
    Rect m_stage;
    double m_frameRate;
};

} // namespace swf::testing
