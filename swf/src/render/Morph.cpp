/*
 * Reads a morph tag into start and end records with paired styles, then blends the two sides at t
 * into one drawable shape. parseMorphShape sets valid only after the styles have been read.
 * buildMorph walks both record lists with a separate pen position for each, because their style
 * records need not line up.
 */
#include <swf/render/Morph.h>

namespace swf::render {

namespace {

QPointF lerp(const QPointF& a, const QPointF& b, double t) {
    return a + (b - a) * t;
}

} // namespace

MorphShape parseMorphShape(uint16_t tagCode, std::span<const uint8_t> body) {
    MorphShape morph;
    int version = tagCode == 84 ? 2 : 1;
    Reader reader(body);
    reader.u16(); // character id
    reader.rect();
    reader.rect();
    if (version == 2) {
        reader.rect();
        reader.rect();
        reader.u8();
    }
    uint32_t offset = reader.u32();
    // The offset counts from just behind its own field: 40 read with the reader then at 30 puts
    // the end edges at 70.
    size_t endEdgesAt = reader.position() + offset;
    readStyleArrays(reader, 4, version, morph.styles);
    if (reader.failed())
        return morph;
    ShapeRecords start;
    readShapeRecords(reader, 4, start);
    morph.start = std::move(start.records);
    // With a zero offset or one past the body, reading goes on where the start records stopped.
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
    morph.valid = true;
    return morph;
}

PreparedShape buildMorph(const MorphShape& morph, double t) {
    // Styles pair up by index. A start style without a partner stays unblended, and surplus end
    // styles are dropped, so the start records' style numbers remain right.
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
    QPointF startPos;
    QPointF endPos;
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
        // End style records are skipped before an edge is paired, but their moves still count, or
        // the end edge would start from the wrong point.
        while (j < morph.end.size() && morph.end[j].kind == ShapeRecord::Kind::Style) {
            if (morph.end[j].hasMove)
                endPos = morph.end[j].to;
            ++j;
        }
        // When the end list runs out, the start edge is its own partner and stays still.
        const ShapeRecord& e = j < morph.end.size() ? morph.end[j++] : s;
        QPointF eFrom = j <= morph.end.size() && &e != &s ? endPos : startPos;
        bool curve = s.kind == ShapeRecord::Kind::Curve || e.kind == ShapeRecord::Kind::Curve;
        // A line paired with a curve becomes a curve with its control point halfway, which draws
        // the same line: (5, 0) for (0, 0) to (10, 0).
        QPointF sControl = s.kind == ShapeRecord::Kind::Curve ? s.control : (startPos + s.to) / 2;
        QPointF eControl = e.kind == ShapeRecord::Kind::Curve ? e.control : (eFrom + e.to) / 2;
        ShapeRecord r;
        r.kind = curve ? ShapeRecord::Kind::Curve : ShapeRecord::Kind::Line;
        r.control = lerp(sControl, eControl, t);
        r.to = lerp(s.to, e.to, t);
        out.push_back(r);
        startPos = s.to;
        endPos = e.to;
    }
    return buildShape({styles}, out);
}

} // namespace swf::render
