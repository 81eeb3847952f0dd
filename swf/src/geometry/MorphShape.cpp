/*
 * Reads a morph tag into a start and an end outline with paired styles, then builds the shape in
 * between for a ratio t. parseMorphShape keeps both record lists as the tag gives them. buildMorph
 * walks the two lists in step, blends each pair of edges and hands the result to buildShape as a
 * single style set. Fill and line indices come from the start outline; the end outline supplies
 * positions and curve controls.
 */
#include <swf/geometry/MorphShape.h>

#include <swf/Tag.h>

namespace swf::geometry {

namespace {

Point lerp(Point a, Point b, double t) {
    return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Point middle(Point a, Point b) {
    return Point{(a.x + b.x) / 2, (a.y + b.y) / 2};
}

Box boxOf(const Rect& r) {
    return r.xMax > r.xMin && r.yMax > r.yMin ? Box::of(r) : Box{};
}

} // namespace

MorphShape parseMorphShape(uint16_t tagCode, std::span<const uint8_t> body) {
    MorphShape morph;
    int version = tagCode == TagCode::DefineMorphShape2 ? 2 : 1;
    Reader reader(body);
    reader.u16(); // character id
    morph.startBounds = boxOf(reader.rect());
    morph.endBounds = boxOf(reader.rect());
    if (version == 2) {
        reader.rect();
        reader.rect();
        reader.u8();
    }
    uint32_t offset = reader.u32();
    // The offset counts from the byte after its own field, so the position must be taken once
    // u32() has moved past it. If the field ends at byte 40 and holds 100, the end edges begin at
    // 140.
    size_t endEdgesAt = reader.position() + offset;
    readStyleArrays(reader, 4, version, morph.styles);
    if (reader.failed())
        return morph;
    ShapeRecords start;
    readShapeRecords(reader, 4, start);
    morph.start = std::move(start.records);
    // With a zero offset, or one past the body, the reader stays where the start edges stopped and
    // the end edges are read from there.
    if (endEdgesAt <= reader.size() && offset != 0)
        reader.seek(endEdgesAt);
    if (!reader.failed()) {
        ShapeRecords end;
        readShapeRecords(reader, 4, end);
        morph.end = std::move(end.records);
    }
    // New styles have no place in a morph: drop any such records' meaning.
    for (auto& rec : morph.start)
        rec.newStyles = -1;
    // Set once the styles have been read, even if the edges broke off early; buildMorph copes with
    // an end list that is short or empty.
    morph.valid = true;
    return morph;
}

Shape buildMorph(const MorphShape& morph, double t) {
    StyleSet styles;
    const StyleSet& a = morph.styles.start;
    const StyleSet& b = morph.styles.end;
    for (size_t i = 0; i < a.fills.size(); ++i)
        styles.fills.push_back(i < b.fills.size() ? interpolate(a.fills[i], b.fills[i], t) : a.fills[i]);
    for (size_t i = 0; i < a.lines.size(); ++i)
        styles.lines.push_back(i < b.lines.size() ? interpolate(a.lines[i], b.lines[i], t) : a.lines[i]);

    std::vector<ShapeRecord> out;
    out.reserve(morph.start.size());
    size_t j = 0;
    Point startPos;
    Point endPos;
    for (const ShapeRecord& s : morph.start) {
        if (s.kind == ShapeRecord::Kind::Style) {
            ShapeRecord r = s;
            if (j < morph.end.size() && morph.end[j].kind == ShapeRecord::Kind::Style) {
                if (morph.end[j].hasMove)
                    endPos = morph.end[j].to;
                ++j;
            }
            if (s.hasMove) {
                startPos = s.to;
                r.to = lerp(s.to, endPos, t);
            }
            out.push_back(r);
            continue;
        }
        // The end outline may have style records with no partner in the start. They are stepped
        // over so that edge meets edge, but their moves still count.
        while (j < morph.end.size() && morph.end[j].kind == ShapeRecord::Kind::Style) {
            if (morph.end[j].hasMove)
                endPos = morph.end[j].to;
            ++j;
        }
        // Once the end edges run out, the start edge is its own partner and stays where it is.
        const ShapeRecord& e = j < morph.end.size() ? morph.end[j++] : s;
        Point eFrom = j <= morph.end.size() && &e != &s ? endPos : startPos;
        bool curve = s.kind == ShapeRecord::Kind::Curve || e.kind == ShapeRecord::Kind::Curve;
        // A line paired with a curve becomes a curve with its control at the midpoint, which draws
        // the same line: (0,0) to (100,0) gets control (50,0).
        Point sControl = s.kind == ShapeRecord::Kind::Curve ? s.control : middle(startPos, s.to);
        Point eControl = e.kind == ShapeRecord::Kind::Curve ? e.control : middle(eFrom, e.to);
        ShapeRecord r;
        r.kind = curve ? ShapeRecord::Kind::Curve : ShapeRecord::Kind::Line;
        r.control = lerp(sControl, eControl, t);
        r.to = lerp(s.to, e.to, t);
        out.push_back(r);
        startPos = s.to;
        endPos = e.to;
    }
    Shape shape = buildShape({styles}, out);
    if (!morph.startBounds.empty && !morph.endBounds.empty) {
        shape.bounds.add(lerp(Point{morph.startBounds.xMin, morph.startBounds.yMin},
                              Point{morph.endBounds.xMin, morph.endBounds.yMin}, t));
        shape.bounds.add(lerp(Point{morph.startBounds.xMax, morph.startBounds.yMax},
                              Point{morph.endBounds.xMax, morph.endBounds.yMax}, t));
    } else {
        shape.bounds = measureShape(shape);
    }
    return shape;
}

} // namespace swf::geometry
