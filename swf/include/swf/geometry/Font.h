#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <swf/geometry/Path.h>

namespace swf::geometry {

// An embedded font: glyph outlines in font units plus, where the tag has
// them, the character codes and advances.
struct Font {
    std::vector<Path> glyphs;
    std::vector<uint16_t> codes;  // per glyph; empty without a code table
    std::vector<double> advances; // per glyph, font units; empty without layout
    double emSize = 1024;         // font units per em (DefineFont3: 20480)
    double ascent = 0;            // font units
    double descent = 0;
    std::string name; // UTF-8
    bool bold = false;
    bool italic = false;

    // Glyph index of a character, or -1.
    int glyphFor(char32_t code) const;
};

// DefineFont, DefineFont2, DefineFont3; the character id included in body.
// A broken table gives the glyphs read before it.
Font parseFont(uint16_t tagCode, std::span<const uint8_t> body);

bool isFontTag(uint16_t tagCode);

} // namespace swf::geometry
