// A field as its definition starts it, and its markup read by the rules of
// the movie's version.
#include <gtest/gtest.h>
#include <swf/text/FieldSetup.h>

#include <string>

namespace {

using namespace swf;

// Version 8 keeps the definition's centred alignment for non-empty markup and falls back to left
// for an empty source. Version 7 starts markup from the left either way. An align attribute wins
// in both, and a field that is not HTML keeps its centring.
TEST(FieldSetup, MarkupParagraphsAreSetFromTheLeftByTheVersionsRule) {
    struct Case {
        int version;
        bool html;
        const char* source;
        const char* align; // of the new text and of the first character
    } cases[] = {
        {8, false, "text", "center"},
        {7, false, "text", "center"},
        {8, true, "text", "center"},
        {8, true, "", "left"},
        {7, true, "text", "left"},
        {7, true, "", "left"},
        {8, true, "<p align=\"right\">a</p>", "right"},
        {7, true, "<p align=\"right\">a</p>", "right"},
    };
    for (const Case& c : cases) {
        geometry::EditText def;
        def.swfVersion = c.version;
        def.multiline = true;
        def.html = c.html;
        def.align = 2;
        // Twips: 200 / 20 gives the 10 pixels expected below in every case.
        def.indent = 200;
        def.source = c.source;
        def.text = c.source;
        auto field = text::makeEditField(def, nullptr);
        const std::string context = std::to_string(c.version) + " " + c.source;
        // Only the alignment changes: the definition's other layout stays.
        EXPECT_EQ(field->text.newFormat.indent, 10) << context;
        // An empty field has no character whose format could be read, so its case looks at the
        // format that new text would take.
        if (field->editor.text().empty()) {
            EXPECT_EQ(field->text.newFormat.align, c.align) << context;
        } else {
            ASSERT_GT(field->text.formats.size(), 0u) << context;
            EXPECT_EQ(field->text.formats.at(0).align, c.align) << context;
        }
    }
}

// Halves round to the even pixel: 150 / 20 = 7.5 gives 8, and 170 / 20 = 8.5 gives 8 too. The
// lowest 16-bit indent, -32768 / 20 = -1638.4, gives -1638. Leading is divided but not rounded, so
// 533 stays 26.65.
TEST(FieldSetup, TheTagsMarginsAndIndentAreWholePixelsAndItsLeadingKeepsItsTwips) {
    geometry::EditText def;
    def.leftMargin = 150;
    def.rightMargin = 170;
    def.indent = -32768;
    def.leading = 533;
    auto field = text::makeEditField(def, nullptr);
    const text::TextFormat& f = field->text.newFormat;
    EXPECT_EQ(f.leftMargin, 8);
    EXPECT_EQ(f.rightMargin, 8);
    EXPECT_EQ(f.indent, -1638);
    EXPECT_DOUBLE_EQ(f.leading.value_or(0), 26.65);
}

} // namespace
