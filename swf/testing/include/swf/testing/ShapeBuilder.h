#pragma once

#include <cstdint>
#include <vector>

#include <swf/Types.h>

namespace swf::testing {

// Builds the SHAPEWITHSTYLE part of a DefineShape: solid fills, line styles and
// paths of straight and curved edges. Coordinates are absolute twips; edges
// are stored as deltas the way the format wants them.
class ShapeBuilder {
  public:
    // 1-based style indices, as the records use them (0 means "none").
    int addSolidFill(Rgba color);
    int addLineStyle(uint16_t widthTwips, Rgba color);

    // A style change: the fills and line used by the edges that follow.
    ShapeBuilder& setStyles(int fill0, int fill1, int line);
    ShapeBuilder& moveTo(int32_t x, int32_t y);
    ShapeBuilder& lineTo(int32_t x, int32_t y);
    ShapeBuilder& curveTo(int32_t controlX, int32_t controlY, int32_t x, int32_t y);
    // A closed clockwise rectangle, filled on its inside with fill (fill style 1
    // side) and outlined with line when it is not 0.
    ShapeBuilder& rectangle(const Rect& r, int fill, int line = 0);

    // The encoded styles and records for DefineShape, DefineShape2, 3 or 4
    // (version 1..4): colours are RGB before version 3, line styles are
    // LINESTYLE2 in version 4.
    std::vector<uint8_t> encode(int shapeVersion) const;
    // The bounds of every point, widened by half the widest line.
    Rect bounds() const;

  private:
    struct Record {
        enum class Kind { Style, Move, Line, Curve } kind;
        int32_t x = 0, y = 0, cx = 0, cy = 0;
        int fill0 = 0, fill1 = 0, line = 0;
    };
    struct LineStyle {
        uint16_t width;
        Rgba color;
    };
    std::vector<Rgba> m_fills;
    std::vector<LineStyle> m_lines;
    std::vector<Record> m_records;
};

} // namespace swf::testing
