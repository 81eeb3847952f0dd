#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <swf/Types.h>
#include <swf/geometry/Box.h>

namespace swf::geometry {

// A run of glyphs of one font, colour and height (DefineText records).
struct TextRun {
    uint16_t fontId = 0;
    Rgba color;
    double x = 0; // twips, of the first glyph's origin
    double y = 0;
    double height = 0; // twips
    struct Glyph {
        uint32_t index = 0;
        double advance = 0; // twips
    };
    std::vector<Glyph> glyphs;
};

// DefineText and DefineText2.
struct StaticText {
    Box bounds;
    Matrix matrix;
    std::vector<TextRun> runs;
};

StaticText parseStaticText(uint16_t tagCode, std::span<const uint8_t> body);

// DefineEditText, the parts that drawing its initial text needs.
struct EditText {
    int swfVersion = 0; // of the movie that defines it: its HTML reads by that version's rules
    Box bounds;
    bool wordWrap = false;
    bool multiline = false;
    bool password = false;
    bool border = false;
    bool html = false;
    bool useOutlines = false;
    bool readOnly = false;
    bool noSelect = false;
    bool autoSize = false;
    bool hasFont = false;
    uint16_t fontId = 0;
    uint16_t maxLength = 0; // 0: no limit
    std::string variable;   // the bound variable's path, UTF-8; empty when none
    std::string fontClass;
    double height = 240; // twips
    Rgba color{0, 0, 0, 255};
    int align = 0; // 0 left, 1 right, 2 centre, 3 justify
    double leftMargin = 0;
    double rightMargin = 0;
    double indent = 0;
    double leading = 0;
    std::string text;   // UTF-8 plain text, HTML markup removed, line breaks as '\n'
    std::string source; // UTF-8 text as the tag holds it (HTML when html is set)
};

EditText parseEditText(std::span<const uint8_t> body, int swfVersion = 8);

// The plain text of an HTML fragment (UTF-8) as text fields take it: tags
// dropped, <br> and paragraph ends as line breaks, the common entities decoded.
std::string htmlToPlain(const std::string& html);

} // namespace swf::geometry
