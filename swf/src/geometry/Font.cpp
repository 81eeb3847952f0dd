/*
 * Reads font tags into glyph outlines, character codes and layout metrics. parseFont cuts the body
 * into glyphs by the offset table and passes each slice to parseGlyph, then reads the code and
 * advance tables where the format has them. Glyphs, codes and advances share one index. Damaged
 * input gives a partly filled Font rather than an error, so users of an index must check it
 * against the vector they read.
 */
#include <swf/geometry/Font.h>

#include <algorithm>

#include <swf/Reader.h>
#include <swf/Tag.h>
#include <swf/geometry/Shape.h>

namespace swf::geometry {

namespace {

// A glyph is a SHAPE whose edges use fill style 1 (on either side).
Path parseGlyph(std::span<const uint8_t> bytes) {
    Reader reader(bytes);
    ShapeRecords parsed;
    readShapeRecords(reader, 1, parsed);
    StyleSet set;
    set.fills.push_back(FillStyle{});
    // buildShape is given a single style set, so no record may switch to another.
    for (auto& rec : parsed.records)
        rec.newStyles = -1;
    Shape shape = buildShape({set}, parsed.records);
    // A glyph without outlines, such as a space, gives an empty path that still takes its slot,
    // keeping later indices right.
    if (shape.layers.empty() || shape.layers.front().fills.empty())
        return {};
    return std::move(shape.layers.front().fills.front());
}

} // namespace

bool isFontTag(uint16_t tagCode) {
    return tagCode == TagCode::DefineFont || tagCode == TagCode::DefineFont2 ||
           tagCode == TagCode::DefineFont3;
}

// The first match wins, and -1 means the font has no such code. The index can lie past the end of
// glyphs when outline parsing stopped early.
int Font::glyphFor(char32_t code) const {
    for (size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] == code)
            return static_cast<int>(i);
    }
    return -1;
}

Font parseFont(uint16_t tagCode, std::span<const uint8_t> body) {
    Font font;
    Reader reader(body);
    reader.u16(); // character id
    const size_t base = reader.position();
    if (tagCode == TagCode::DefineFont) {
        // FIXME: DefineFontInfo codes are not joined to DefineFont glyphs (the dictionary does not keep
        // that tag), so edit text in such fonts falls back to device fonts.
        size_t first = reader.u16();
        // The first glyph starts right after the table of two-byte offsets, so its offset gives
        // the count: 20 means 10 glyphs.
        size_t count = first / 2;
        if (reader.failed() || count == 0 || first > reader.size() - base)
            return font;
        std::vector<size_t> offsets{first};
        for (size_t i = 1; i < count; ++i)
            offsets.push_back(reader.u16());
        // An end mark, so that the last glyph also has a following offset to stop at.
        offsets.push_back(body.size() - base);
        for (size_t i = 0; i < count; ++i) {
            size_t from = base + offsets[i];
            size_t to = base + offsets[i + 1];
            // Stops rather than skips, since skipping would shift each later glyph to a wrong
            // index.
            if (from > body.size() || to > body.size() || from > to)
                break;
            font.glyphs.push_back(parseGlyph(body.subspan(from, to - from)));
        }
        return font;
    }

    uint8_t flags = reader.u8();
    bool hasLayout = flags & 0x80;
    bool wideOffsets = flags & 0x08;
    bool wideCodes = flags & 0x04;
    font.italic = flags & 0x02;
    font.bold = flags & 0x01;
    reader.u8(); // language
    size_t nameLength = reader.u8();
    font.name = reader.fixedString(nameLength);
    // find gives npos when there is no null character, and min then keeps the whole name.
    font.name.resize(std::min(font.name.size(), font.name.find('\0')));
    size_t count = reader.u16();
    // DefineFont3 outlines are 20 times finer: 1024 * 20 units to the em.
    if (tagCode == TagCode::DefineFont3)
        font.emSize = 20480;
    const size_t tableStart = reader.position();
    std::vector<size_t> offsets;
    for (size_t i = 0; i < count && !reader.failed(); ++i)
        offsets.push_back(wideOffsets ? reader.u32() : reader.u16());
    size_t codeTableOffset = wideOffsets ? reader.u32() : reader.u16();
    if (reader.failed())
        return font;
    // The code table follows the last glyph, so its offset serves as that glyph's end.
    offsets.push_back(codeTableOffset);
    for (size_t i = 0; i < count; ++i) {
        size_t from = tableStart + offsets[i];
        size_t to = tableStart + offsets[i + 1];
        if (offsets[i] > body.size() || offsets[i + 1] > body.size() || from > to || to > body.size())
            break;
        font.glyphs.push_back(parseGlyph(body.subspan(from, to - from)));
    }
    if (tableStart + codeTableOffset > body.size())
        return font;
    reader.seek(tableStart + codeTableOffset);
    for (size_t i = 0; i < count && !reader.failed(); ++i)
        font.codes.push_back(wideCodes ? reader.u16() : reader.u8());
    // A partial table is dropped, leaving codes either complete or empty.
    if (reader.failed()) {
        font.codes.clear();
        return font;
    }
    if (hasLayout) {
        font.ascent = reader.u16();
        font.descent = reader.u16();
        reader.s16(); // leading
        for (size_t i = 0; i < count && !reader.failed(); ++i)
            font.advances.push_back(reader.s16());
        if (reader.failed())
            font.advances.clear();
    }
    return font;
}

} // namespace swf::geometry
