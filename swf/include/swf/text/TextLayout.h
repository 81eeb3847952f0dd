#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <swf/geometry/Font.h>
#include <swf/text/FormatMap.h>

namespace swf::text {

// One line of laid-out text; positions in pixels from the text area's
// top left (inside the field's 2-pixel gutter).
struct LayoutLine {
    size_t begin = 0; // characters [begin, end), the line break excluded
    size_t end = 0;
    double x = 0; // where the first character starts
    double top = 0;
    double width = 0;
    double ascent = 0;
    double descent = 0;
    double leading = 0;
    double baseline() const { return top + ascent; }
    double height() const { return ascent + descent + leading; }
};

struct TextLayout {
    std::vector<LayoutLine> lines; // never empty: an empty text has one empty line
    std::vector<double> charX;     // per character: its left edge
    std::vector<double> advances;  // per character
    double textWidth = 0;          // the widest line's characters, margins and indents left out
    double marginWidth = 0;        // the widest line with its margins and indents
    double textHeight = 0; // every line's height, the last one's leading only when it is the only line

    // The line a character is on (the last line for the end of the text).
    size_t lineOf(size_t charIndex) const;
};

// Where the glyphs of a format come from: an embedded font, or null for
// the device font table of our own.
using FontFor = std::function<const geometry::Font*(const TextFormat&)>;

struct LayoutParams {
    double width = 0; // the text area, pixels
    bool wordWrap = false;
    bool password = false;
    FontFor fontFor; // empty: every format is a device font
    // Text in a font fontFor does not find takes no room and shows nothing,
    // as in a field that only draws embedded fonts.
    bool embeddedOnly = false;
};

// Lays text out into lines: '\r' and '\n' break lines, word wrap breaks at
// spaces (inside a word when one word is wider than the field), alignment,
// margins, indents, letter spacing and leading come from the formats.
TextLayout layoutText(const std::u32string& text, const FormatMap& formats, const TextFormat& fallback,
                      const LayoutParams& params);

// The advance of one character of a device font, in pixels, from our own
// table of proportional widths; and the font's ascent and descent.
double deviceAdvance(char32_t c, const TextFormat& format);
double deviceAscent(const TextFormat& format);
double deviceDescent(const TextFormat& format);

} // namespace swf::text
