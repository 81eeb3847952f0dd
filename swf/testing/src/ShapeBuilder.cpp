/*
 * Records fills, lines and path steps in absolute coordinates, then turns them into packed shape
 * data. Adding a style returns the index that later style changes refer to. The path calls only
 * append records; encode() replays them in order, tracking the pen to derive deltas, and bounds()
 * scans the same records. Neither changes the builder, so one shape can be encoded for several
 * versions.
 */
#include <swf/testing/BitWriter.h>
#include <swf/testing/ShapeBuilder.h>

#include <algorithm>
#include <limits>

namespace swf::testing {

int ShapeBuilder::addSolidFill(Rgba color) {
    m_fills.push_back(color);
    // The size after the push is the new style's 1-based index; equal colours are not merged.
    return static_cast<int>(m_fills.size());
}

int ShapeBuilder::addLineStyle(uint16_t widthTwips, Rgba color) {
    m_lines.push_back({widthTwips, color});
    return static_cast<int>(m_lines.size());
}

ShapeBuilder& ShapeBuilder::setStyles(int fill0, int fill1, int line) {
    Record r{Record::Kind::Style};
    r.fill0 = fill0;
    r.fill1 = fill1;
    r.line = line;
    m_records.push_back(r);
    return *this;
}

ShapeBuilder& ShapeBuilder::moveTo(int32_t x, int32_t y) {
    m_records.push_back(Record{Record::Kind::Move, x, y});
    return *this;
}

ShapeBuilder& ShapeBuilder::lineTo(int32_t x, int32_t y) {
    m_records.push_back(Record{Record::Kind::Line, x, y});
    return *this;
}

ShapeBuilder& ShapeBuilder::curveTo(int32_t controlX, int32_t controlY, int32_t x, int32_t y) {
    m_records.push_back(Record{Record::Kind::Curve, x, y, controlX, controlY});
    return *this;
}

ShapeBuilder& ShapeBuilder::rectangle(const Rect& r, int fill, int line) {
    // Going right, down, left and up keeps the inside on the right of each edge, which is the fill
    // 1 side.
    setStyles(0, fill, line);
    moveTo(r.xMin, r.yMin);
    lineTo(r.xMax, r.yMin);
    lineTo(r.xMax, r.yMax);
    lineTo(r.xMin, r.yMax);
    // The closing edge is explicit so that the outline covers all four sides.
    return lineTo(r.xMin, r.yMin);
}

namespace {

void writeCount(BitWriter& w, size_t count, int shapeVersion) {
    // 0xff is the escape for a 16-bit count, so 255 itself needs the long form, ff ff 00. Version
    // 1 has only the single byte.
    if (count >= 0xff && shapeVersion >= 2)
        w.u8(0xff).u16(static_cast<uint16_t>(count));
    else
        w.u8(static_cast<uint8_t>(count));
}

} // namespace

std::vector<uint8_t> ShapeBuilder::encode(int shapeVersion) const {
    BitWriter w;
    bool alpha = shapeVersion >= 3;
    writeCount(w, m_fills.size(), shapeVersion);
    for (Rgba c : m_fills) {
        w.u8(0x00); // solid
        alpha ? w.rgba(c) : w.rgb(c);
    }
    writeCount(w, m_lines.size(), shapeVersion);
    for (const auto& l : m_lines) {
        w.u16(l.width);
        // The flag fields add up to 16 bits, so the colour that follows is already byte-aligned.
        if (shapeVersion >= 4) {
            // Round caps and joins, no fill, scaling normally, closed.
            w.ub(0, 2).ub(0, 2).ub(0, 1).ub(0, 1).ub(0, 1).ub(0, 1).ub(0, 5).ub(0, 1).ub(0, 2);
            w.rgba(l.color);
        } else {
            alpha ? w.rgba(l.color) : w.rgb(l.color);
        }
    }
    // Wide enough for the highest index: 3 fills need 2 bits. With no styles the width is 0 and
    // the index fields vanish.
    unsigned fillBits = BitWriter::unsignedBits({static_cast<uint32_t>(m_fills.size())});
    unsigned lineBits = BitWriter::unsignedBits({static_cast<uint32_t>(m_lines.size())});
    w.ub(fillBits, 4).ub(lineBits, 4);

    int32_t penX = 0, penY = 0;
    for (const auto& r : m_records) {
        switch (r.kind) {
        case Record::Kind::Style:
            // Non-edge record: no new styles, line, fill1, fill0, no move.
            w.ub(0, 1).ub(0, 1).ub(1, 1).ub(1, 1).ub(1, 1).ub(0, 1);
            // The index must be one handed out by this builder or 0, as higher bits are cut off.
            w.ub(static_cast<uint32_t>(r.fill0), fillBits);
            w.ub(static_cast<uint32_t>(r.fill1), fillBits);
            w.ub(static_cast<uint32_t>(r.line), lineBits);
            break;
        case Record::Kind::Move: {
            unsigned bits = BitWriter::signedBits({r.x, r.y});
            // Unlike edges, a move stores the absolute position, so the pen plays no part in its
            // width.
            w.ub(0, 1).ub(0, 4).ub(1, 1).ub(bits, 5).sb(r.x, bits).sb(r.y, bits);
            penX = r.x;
            penY = r.y;
            break;
        }
        case Record::Kind::Line: {
            int32_t dx = r.x - penX, dy = r.y - penY;
            // The format stores the width minus 2 in 4 bits, which limits it to 2..17 bits and a
            // delta to about 65535 either way. A delta of (2000, 0) needs 12 and stores 10.
            unsigned bits = std::max(2u, BitWriter::signedBits({dx, dy}));
            w.ub(1, 1).ub(1, 1).ub(bits - 2, 4);
            // Only a slanted line carries both deltas; straight ones store a direction bit and one
            // delta. A zero-length line counts as vertical.
            if (dx != 0 && dy != 0)
                w.ub(1, 1).sb(dx, bits).sb(dy, bits);
            else if (dx == 0)
                w.ub(0, 1).ub(1, 1).sb(dy, bits);
            else
                w.ub(0, 1).ub(0, 1).sb(dx, bits);
            penX = r.x;
            penY = r.y;
            break;
        }
        case Record::Kind::Curve: {
            // The control point is relative to the pen, the end point to the control point. From
            // (0, 0) through (100, 0) to (100, 100) the deltas are 100, 0, 0, 100.
            int32_t cdx = r.cx - penX, cdy = r.cy - penY, adx = r.x - r.cx, ady = r.y - r.cy;
            unsigned bits = std::max(2u, BitWriter::signedBits({cdx, cdy, adx, ady}));
            w.ub(1, 1).ub(0, 1).ub(bits - 2, 4).sb(cdx, bits).sb(cdy, bits).sb(adx, bits).sb(ady, bits);
            penX = r.x;
            penY = r.y;
            break;
        }
        }
    }
    // A style change with no flag set means the end; the records above always set at least one.
    w.ub(0, 6); // end of shape
    return w.data();
}

Rect ShapeBuilder::bounds() const {
    if (m_records.empty())
        return {};
    int32_t xMin = std::numeric_limits<int32_t>::max(), yMin = xMin;
    int32_t xMax = std::numeric_limits<int32_t>::min(), yMax = xMax;
    for (const auto& r : m_records) {
        if (r.kind == Record::Kind::Style)
            continue;
        xMin = std::min(xMin, r.x);
        xMax = std::max(xMax, r.x);
        yMin = std::min(yMin, r.y);
        yMax = std::max(yMax, r.y);
        // A quadratic curve stays within the hull of its points, so including the control point
        // encloses it, though perhaps loosely.
        if (r.kind == Record::Kind::Curve) {
            xMin = std::min(xMin, r.cx);
            xMax = std::max(xMax, r.cx);
            yMin = std::min(yMin, r.cy);
            yMax = std::max(yMax, r.cy);
        }
    }
    // Still inverted when only style changes were recorded.
    if (xMin > xMax)
        return {};
    int32_t half = 0;
    // Considers every line style added, used or not. A 20 wide line turns 0..2000 into -10..2010.
    for (const auto& l : m_lines)
        half = std::max<int32_t>(half, l.width / 2);
    return Rect{xMin - half, xMax + half, yMin - half, yMax + half};
}

} // namespace swf::testing
