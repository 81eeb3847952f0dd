#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <swf/text/FormatMap.h>
#include <swf/text/TextFormat.h>

namespace swf::text {

// The format a style sheet gives a selector ("p", ".note"); none when it has no such style.
using StyleLookup = std::function<std::optional<TextFormat>(const std::string& selector)>;

struct HtmlOptions {
    bool condenseWhite = false; // runs of white space (line breaks too) show as one space
    bool keepWhiteRuns = true;  // false: text between tags that is only white space is dropped
    bool multiline = true;      // false: paragraphs run on in one line (line breaks in the text stay)
    bool readKerning = true;    // false: FONT's KERNING is ignored (movies before version 8)
    StyleLookup styles;         // empty: no style sheet
};

// Text fields' HTML subset (UTF-8) as styled text: p, br, b, i, u, font
// (face, size, color, letterSpacing, kerning), a (href, target), li,
// textformat, span (class) and the common entities. Unknown tags are
// dropped with their markup; their text stays. Line breaks in the markup,
// <br> and (in a multiline field) each paragraph's end are the field's line
// break '\r'. `base` is the format text outside any tag has.
StyledText parseHtml(const std::string& html, const TextFormat& base, const HtmlOptions& options = {});

// A field's text and formats as the HTML a script reads back: one
// paragraph (P or LI, inside TEXTFORMAT when it has margins, indents,
// leading or tab stops) per line, with FONT, A, B, I and U where the
// formats say (a line's break counts as its last run). Empty text is empty HTML.
std::string toHtml(const std::u32string& text, const FormatMap& formats, const TextFormat& fallback);

// Attribute and style values: the number a text starts with ("12px" is 12),
// and a colour written "#RRGGBB"; none when the text holds no such thing.
std::optional<double> leadingNumber(const std::string& text);
std::optional<uint32_t> hexColour(const std::string& text);

} // namespace swf::text
