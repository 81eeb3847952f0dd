// The HTML subset of text fields: what markup reads as (text and formats)
// and what a field's text and formats write back.
#include <gtest/gtest.h>
#include <swf/text/Html.h>

#include <optional>
#include <string>

namespace {

using swf::text::FormatMap;
using swf::text::HtmlOptions;
using swf::text::parseHtml;
using swf::text::TextFormat;
using swf::text::toHtml;

// Turns a field's text into something a literal can hold, with '|' for each carriage return. The
// cast keeps only a char's worth of each code point, so the cases must stay within ASCII and
// should not use '|' as text of their own.
std::string narrow(const std::u32string& s) {
    std::string out;
    for (char32_t c : s)
        out += c == U'\r' ? '|' : static_cast<char>(c);
    return out;
}

// The format around the markup in these tests. Its font name differs from those in the markup, so
// a run that falls back to it can be told from one that kept a tag's font. The expectations below
// also rely on its size 12, black colour and left alignment.
TextFormat base() {
    TextFormat f = TextFormat::fieldDefault();
    f.font = "Base";
    return f;
}

struct TextCase {
    const char* html;
    const char* text; // '|' stands for the field's line break
};

// A closing P or LI adds a break after its text. An opening LI also breaks a line that already
// holds text, while an opening P does not: "text<li>item</li>" reads "text|item|", but
// "text<p>para</p>" reads "textpara|". Unknown tags vanish around their content, and a tag cut off
// by the end of the source is dropped. A bare ampersand that starts no entity stays as it is.
TEST(Html, MarkupReadsAsText) {
    const TextCase cases[] = {
        {"plain", "plain"},
        {"<p>one</p><p>two</p>", "one|two|"},
        {"<p>one</p>", "one|"},
        {"a<br>b<br/>c", "a|b|c"},
        {"<b>bold</b> and <i>it</i>", "bold and it"},
        {"&lt;tag&gt; &amp; &quot;q&quot; &#65;&#x42;", "<tag> & \"q\" AB"},
        {"a & b", "a & b"},
        {"<unknown>kept</unknown>", "kept"},
        {"<li>one</li><li>two</li>", "one|two|"},
        {"text<p>para</p>", "textpara|"},
        {"text<li>item</li>", "text|item|"},
        {"<p>a</p><p></p>", "a||"},
        {"cut <b", "cut "},
        {"<!-- note -->x", "x"},
        {"<textformat leading='2'><p>x</p></textformat>", "x|"},
        // Paragraphs do not nest: only an end after a paragraph opened since
        // the last end breaks the line.
        {"<p>a<p>b</p></p>", "ab|"},
        {"<p>a<p>b</p><font><p>c</p></font>", "ab|c|"},
        {"<p></p><p></p>a<p></p>", "||a|"},
        {"<li>a<li>b</li></li>", "a|b||"},
    };
    for (const auto& c : cases) {
        auto styled = parseHtml(c.html, base());
        EXPECT_EQ(narrow(styled.text), c.text) << c.html;
        // Breaks count as characters here, so each of them needs a format of its own as well.
        EXPECT_EQ(styled.formats.size(), styled.text.size()) << c.html;
    }
}

// Each tag encloses one letter, so an index into the formats names a tag. The paragraph's break
// takes index 7, which puts the list item's letter at 8 rather than 7.
TEST(Html, TagsSetFormats) {
    auto styled = parseHtml("<font face='Mono' size='20' color='#FF0000'>r</font><b>b</b><i>i</i><u>u</u>"
                            "<a href='http://x' target='_blank'>a</a><font size='+2'>s</font>"
                            "<p align='center'>c</p><li>l</li>",
                            base());
    ASSERT_EQ(narrow(styled.text), "rbiuasc|l|");
    const auto& f = styled.formats;
    EXPECT_EQ(f.at(0).font, "Mono");
    EXPECT_EQ(f.at(0).size, 20);
    EXPECT_EQ(f.at(0).color, 0xff0000u);
    EXPECT_EQ(f.at(1).bold, true);
    EXPECT_EQ(f.at(1).font, "Base"); // outside the font tag again
    EXPECT_EQ(f.at(2).italic, true);
    EXPECT_EQ(f.at(2).bold, false);
    EXPECT_EQ(f.at(3).underline, true);
    EXPECT_EQ(f.at(4).url, "http://x");
    EXPECT_EQ(f.at(4).target, "_blank");
    EXPECT_EQ(f.at(5).size, 14); // relative to the 12 around it
    EXPECT_EQ(f.at(6).align, "center");
    EXPECT_EQ(f.at(8).bullet, true);
}

// Sizes lose their fraction before they are used or added to, then are held between 1 and 127. In
// the nested case 1.9 becomes 1, and 1 + 0.2 = 1.2 becomes 1 again; had the outer fraction been
// kept, 2.1 would have given 2. Likewise 2 - 5 = -3 is raised to 1. An alignment name is matched
// in whatever case it is written and stored in lower case, and an unknown one leaves the
// surrounding alignment.
TEST(Html, FontSizesAreWholeFrom1To127AndOnlyKnownAlignmentsAreTaken) {
    struct Case {
        const char* html;
        double size;
        const char* align;
    } cases[] = {
        {"<font size='1.9'>x</font>", 1, "left"},
        {"<font size='1.9'><font size='+0.2'>x</font></font>", 1, "left"},
        {"<font size='200'>x</font>", 127, "left"},
        {"<font size='0'>x</font>", 1, "left"},
        {"<font size='2'><font size='-5'>x</font></font>", 1, "left"},
        {"<p align='unknown'>x</p>", 12, "left"},
        {"<p align='Right'>x</p>", 12, "right"},
    };
    for (const Case& c : cases) {
        auto styled = parseHtml(c.html, base());
        ASSERT_GT(styled.formats.size(), 0u) << c.html;
        EXPECT_EQ(styled.formats.at(0).size, c.size) << c.html;
        EXPECT_EQ(styled.formats.at(0).align, c.align) << c.html;
    }
}

// A closing tag closes only the innermost element open; one for an outer
// element is dropped.
TEST(Html, OnlyTheInnermostElementCloses) {
    auto styled = parseHtml("<b>a<i>b</b>c</i>d</b>e", base());
    ASSERT_EQ(narrow(styled.text), "abcde");
    const bool bold[] = {true, true, true, true, false};
    const bool italic[] = {false, true, true, false, false};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(styled.formats.at(i).bold.value_or(false), bold[i]) << i;
        EXPECT_EQ(styled.formats.at(i).italic.value_or(false), italic[i]) << i;
    }
}

// The style lookup is a callback: it gets a tag's name, or a class name with a dot before it, and
// returns nullopt where the sheet has no such style. Styles add up through nesting, so "b" has the
// paragraph's size 30 as well as its own class's colour. A tag with no meaning of its own, such as
// "custom", can still be styled by name.
TEST(Html, StyleSheetStylesTagsAndClasses) {
    HtmlOptions options;
    options.styles = [](const std::string& selector) -> std::optional<TextFormat> {
        TextFormat f;
        if (selector == "p")
            f.size = 30;
        else if (selector == ".warn")
            f.color = 0x00ff00;
        else if (selector == "custom")
            f.bold = true;
        else
            return std::nullopt;
        return f;
    };
    auto styled = parseHtml("<p>a<span class='warn'>b</span></p><custom>c</custom>", base(), options);
    ASSERT_EQ(narrow(styled.text), "ab|c");
    EXPECT_EQ(styled.formats.at(0).size, 30);
    EXPECT_EQ(styled.formats.at(1).color, 0x00ff00u);
    EXPECT_EQ(styled.formats.at(1).size, 30);
    // Index 2 is the paragraph's break, so "c" is at 3.
    EXPECT_EQ(styled.formats.at(3).bold, true);
}

// The sheet offers the same blue, centred style for each selector it knows, so a case shows
// whether the style was taken at all. P and A take the style of their name, while FONT, SPAN and
// TEXTFORMAT ignore it and stay black and left. A class still works on a FONT: the last FONT case
// is centred by its class, but green by its own attribute.
TEST(Html, ATagsAttributesWinOverItsStylesAndSomeTagsTakeNoStyleOfTheirName) {
    HtmlOptions options;
    options.styles = [](const std::string& selector) -> std::optional<TextFormat> {
        TextFormat f;
        f.color = 0x0000ff;
        f.align = "center";
        // FONT, SPAN and TEXTFORMAT are answered on purpose: if the reader did use their names,
        // their cases would turn blue and centred and fail.
        if (selector == "p" || selector == "a" || selector == "font" || selector == "span" ||
            selector == "textformat" || selector == ".c")
            return f;
        return std::nullopt;
    };
    struct Case {
        const char* html;
        uint32_t color;
        const char* align;
    } cases[] = {
        {"<p>x</p>", 0x0000ff, "center"},
        {"<p align='right'>x</p>", 0x0000ff, "right"},
        {"<p class='c' align='justify'>x</p>", 0x0000ff, "justify"},
        {"<a>x</a>", 0x0000ff, "center"},
        {"<font>x</font>", 0, "left"},
        {"<font color='#00ff00' class='c'>x</font>", 0x00ff00, "center"},
        {"<span>x</span>", 0, "left"},
        {"<textformat>x</textformat>", 0, "left"},
    };
    for (const Case& c : cases) {
        auto styled = parseHtml(c.html, base(), options);
        ASSERT_GT(styled.formats.size(), 0u) << c.html;
        EXPECT_EQ(styled.formats.at(0).color.value_or(0), c.color) << c.html;
        EXPECT_EQ(styled.formats.at(0).align, c.align) << c.html;
    }
}

// With multiline off, the breaks that P, LI and BR would make are left out, but the text between
// the tags stays. The space between two list items survives, and the blanks on both sides of a BR
// meet as two spaces. In the last case the '|' comes from the newline after the paragraph, not
// from its closing tag.
TEST(Html, AOneLineFieldRunsParagraphsOn) {
    HtmlOptions options;
    options.multiline = false;
    const TextCase cases[] = {
        {"<p>one</p><p>two</p>", "onetwo"},
        {"<li>one</li> <li>two</li>", "one two"},
        {"line 1 <br> line 2", "line 1  line 2"},
        {"a\nb", "a|b"}, // breaks written in the markup stay
        {"<p>test</p>\n", "test|"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(narrow(parseHtml(c.html, base(), options).text), c.text) << c.html;
}

// The break after the bold "x" is made by the opening LI and ends the line before the item, so it
// is no bullet. The break at index 2 is made by the closing LI.
TEST(Html, AParagraphsEndTakesTheFormatOfItsLastText) {
    TextFormat f = base();
    // The end of the list item is the item's own (a bullet), not the bold text's before it.
    auto item = parseHtml("<b>x</b><li></li>", f);
    ASSERT_EQ(narrow(item.text), "x||");
    EXPECT_FALSE(item.formats.at(1).bullet.value_or(false));
    EXPECT_TRUE(item.formats.at(2).bullet.value_or(false));
    EXPECT_FALSE(item.formats.at(2).bold.value_or(false));
    // A paragraph's end after coloured text is coloured, though the FONT closed first.
    auto para = parseHtml("<p><font color='#ff0000'>r</font></p>", f);
    ASSERT_EQ(narrow(para.text), "r|");
    EXPECT_EQ(para.formats.at(1).color, 0xff0000u);
}

// Each case names the position of one break in the text and the format expected there. In the
// second case the text reads "a|b|", so position 3 is the end of the later paragraph, which still
// takes the colour of the empty FONT in the first.
TEST(Html, ParagraphEndsTakeEmptyFontsButNotTheStylesAroundAnEmptyParagraph) {
    struct Case {
        const char* html;
        size_t at; // the break
        uint32_t color;
        bool bold;
        bool bullet;
    } cases[] = {
        // An empty FONT colours the paragraph ends after it, later paragraphs' too.
        {"<p><font color='#111111'></font></p>", 0, 0x111111, false, false},
        {"<p>a<font color='#121212'></font></p><p>b</p>", 3, 0x121212, false, false},
        // A FONT with text in it does not.
        {"<p>a<font color='#121212'></font><p>b</p><font color='#131313'><p>c</p></font>", 4, 0x121212, false,
         false},
        {"<p><font color='#111111'><b></b></font></p>", 0, 0x111111, false, false},
        // An empty paragraph's end keeps no style from around it.
        {"<b><p></p></b>", 0, 0, false, false},
        {"<b><p>x</p></b>", 1, 0, true, false},
        {"<font color='#010101'><p></p></font>", 0, 0, false, false},
        // A list item ending inside a paragraph leaves the paragraph's end no item.
        {"<p><li>x</li></p>", 2, 0, false, false},
        {"<p><li>x</li></p>", 1, 0, false, true},
        // A list item's end is the item's own format, not its last text's.
        {"<li><font color='#010101'>x</font></li>", 1, 0, false, true},
    };
    for (const Case& c : cases) {
        auto styled = parseHtml(c.html, base());
        // The position must lie within the text before it is indexed. The next check makes sure
        // that it really is a break, so that a shift in the text is not mistaken for a wrong
        // format.
        ASSERT_LT(c.at, styled.text.size()) << c.html;
        ASSERT_EQ(styled.text[c.at], U'\r') << c.html;
        const TextFormat& f = styled.formats.at(c.at);
        // An unset member counts as black or false here, so these checks do not tell "unset" from
        // "set to the default".
        EXPECT_EQ(f.color.value_or(0), c.color) << c.html;
        EXPECT_EQ(f.bold.value_or(false), c.bold) << c.html;
        EXPECT_EQ(f.bullet.value_or(false), c.bullet) << c.html;
    }
}

TEST(Html, NestedFontsAndPerRunStyles) {
    TextFormat f = base();
    struct Case {
        const char* html;
        const char* colour; // of the paragraph's FONT: its first character's
        const char* body;   // inside the paragraph's FONT
    } cases[] = {
        {"a<font color='#aaaaaa'>b<font color='#bbbbbb'>c</font></font>", "000000",
         "a<FONT COLOR=\"#AAAAAA\">b<FONT COLOR=\"#BBBBBB\">c</FONT></FONT>"},
        {"a<font color='#aaaaaa'>b <font size='16'>c</font></font> d", "000000",
         "a<FONT COLOR=\"#AAAAAA\">b <FONT SIZE=\"16\">c</FONT></FONT> d"},
        {"<b><i>x</i> y</b>", "000000", "<B><I>x</I></B><B> y</B>"},
        {"<b>x</b>\n", "000000", "<B>x</B>"},
        // The line's break is its last run.
        {"<font color='#111111'>x</font>\n", "111111", "x<FONT COLOR=\"#000000\"></FONT>"},
        {"<b>\n</b>", "000000", "<B></B>"},
    };
    // The paragraph's own FONT describes its first character, not the field's default. In the case
    // that starts with coloured text, the outer FONT therefore carries 111111, and the black break
    // after it needs an empty FONT to switch back.
    for (const Case& c : cases) {
        auto styled = parseHtml(c.html, f);
        EXPECT_EQ(toHtml(styled.text, styled.formats, f),
                  std::string("<P ALIGN=\"LEFT\"><FONT FACE=\"Base\" SIZE=\"12\" COLOR=\"#") + c.colour +
                      "\" LETTERSPACING=\"0\" KERNING=\"0\">" + c.body + "</FONT></P>")
            << c.html;
    }
}

// A run of blanks, tabs and newlines becomes one space, and one at the start of the text or after
// a break disappears. The blanks before the BR therefore leave a space, while those after it leave
// nothing. Without the option a newline is a line break, as the second check shows.
TEST(Html, CondenseWhiteFoldsRuns) {
    HtmlOptions options;
    options.condenseWhite = true;
    EXPECT_EQ(narrow(parseHtml("  a \n\t b  <br>  c", base(), options).text), "a b |c");
    EXPECT_EQ(narrow(parseHtml("a\nb", base()).text), "a|b");
}

// A carriage return in the text splits the output into two P elements, each with a full FONT of
// its own. A link without a target is still written with an empty TARGET.
TEST(Html, WritesParagraphsAndInlineTags) {
    TextFormat f = base();
    auto styled = parseHtml("x<b>y</b>\r<a href='u'>z</a>", f);
    std::string html = toHtml(styled.text, styled.formats, f);
    const std::string font =
        "<FONT FACE=\"Base\" SIZE=\"12\" COLOR=\"#000000\" LETTERSPACING=\"0\" KERNING=\"0\">";
    EXPECT_EQ(html, "<P ALIGN=\"LEFT\">" + font + "x<B>y</B></FONT></P><P ALIGN=\"LEFT\">" + font +
                        "<A HREF=\"u\" TARGET=\"\">z</A></FONT></P>");
}

// Runs that differ only in paragraph members write as one.
TEST(Html, RunsSplitOnlyWhereTheirInlineTagsDiffer) {
    // Two italic characters are followed by two that are also list items. The bullet is a
    // paragraph member, and the paragraph takes such members from its first character. It is
    // therefore written as a P and not an LI, and the four letters share one I.
    TextFormat f = base();
    FormatMap formats;
    TextFormat italic = f;
    italic.italic = true;
    TextFormat item = italic;
    item.bullet = true;
    formats.assign(2, italic);
    formats.append(2, item);
    const std::string font =
        "<FONT FACE=\"Base\" SIZE=\"12\" COLOR=\"#000000\" LETTERSPACING=\"0\" KERNING=\"0\">";
    EXPECT_EQ(toHtml(U"abcd", formats, f), "<P ALIGN=\"LEFT\">" + font + "<I>abcd</I></FONT></P>");
}

// The face is the same as around it and is left out. The attributes come in the writer's own
// order, SIZE before COLOR, although the markup gave the colour first.
TEST(Html, ARunsOwnFontNamesOnlyWhatItChanges) {
    TextFormat f = base();
    auto styled = parseHtml("a<font color='#ff0000' size='20'>b</font>c", f);
    std::string html = toHtml(styled.text, styled.formats, f);
    EXPECT_EQ(html, "<P ALIGN=\"LEFT\"><FONT FACE=\"Base\" SIZE=\"12\" COLOR=\"#000000\" LETTERSPACING=\"0\" "
                    "KERNING=\"0\">a<FONT SIZE=\"20\" COLOR=\"#FF0000\">b</FONT>c</FONT></P>");
}

// A break ends a paragraph and opens the next only if more text follows. "a" and a break write one
// P, two breaks write two empty ones, and an empty text writes nothing at all.
TEST(Html, AFinalLineBreakOpensNoParagraph) {
    TextFormat f = base();
    FormatMap formats;
    formats.assign(3, f);
    const std::string p = "<P ALIGN=\"LEFT\"><FONT FACE=\"Base\" SIZE=\"12\" COLOR=\"#000000\" "
                          "LETTERSPACING=\"0\" KERNING=\"0\">";
    EXPECT_EQ(toHtml(U"a\r", formats, f), p + "a</FONT></P>");
    EXPECT_EQ(toHtml(U"\r\r", formats, f), p + "</FONT></P>" + p + "</FONT></P>");
    EXPECT_EQ(toHtml(U"", FormatMap(), f), "");
}

// With keepWhiteRuns off, a stretch between tags that holds only white space is dropped, newlines
// included. In " <b> </b> " that removes all three spaces. A stretch with other text in it is kept
// whole, so "\ntest\n" keeps both breaks and " x " both blanks. The last check shows the default,
// which keeps the three spaces.
TEST(Html, WhiteRunsBetweenTagsAreDroppedWhenAsked) {
    HtmlOptions options;
    options.keepWhiteRuns = false;
    struct Case {
        const char* html;
        const char* text;
    } cases[] = {
        {"\n", ""}, {" <b> </b> ", ""}, {"a\nb<br>c", "a|b|c"}, {"\ntest\n", "|test|"}, {" x ", " x "}};
    for (const Case& c : cases)
        EXPECT_EQ(narrow(parseHtml(c.html, base(), options).text), c.text) << c.html;
    EXPECT_EQ(narrow(parseHtml(" <b> </b> ", base()).text), "   ");
}

// A colour needs '#' as its first character and at least one hex digit after optional blanks.
// Reading stops at the first character that is no digit, so "#2 34567" gives 2. Of more than six
// digits the last six count: "#23456789a" gives 0x56789a.
TEST(Html, AttributeValues) {
    EXPECT_EQ(swf::text::leadingNumber("12px"), 12);
    EXPECT_EQ(swf::text::leadingNumber("-1.5"), -1.5);
    EXPECT_FALSE(swf::text::leadingNumber("px").has_value());
    struct Case {
        const char* text;
        std::optional<uint32_t> colour;
    } cases[] = {
        {"#A0b1C2", 0xa0b1c2u},      {"#12x", 0x12u},       {"#23456789a", 0x56789au},
        {"#   234567  ", 0x234567u}, {"#2 34567", 0x2u},    {"202020", std::nullopt},
        {" #234567", std::nullopt},  {"#g1", std::nullopt}, {"#", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(swf::text::hexColour(c.text), c.colour) << c.text;
}

// The format is passed both for the characters and as the field's own, yet its margin and leading
// are still written: members with a value get into the TEXTFORMAT even where they equal the
// field's. A bullet makes the paragraph an LI in place of the P, and with it the alignment is not
// written.
TEST(Html, BlockFormatsWriteATextFormatTag) {
    TextFormat f = base();
    f.leading = 2;
    f.rightMargin = 3;
    f.bullet = true;
    FormatMap formats;
    formats.assign(2, f);
    std::string html = toHtml(U"<&", formats, f);
    EXPECT_EQ(html, "<TEXTFORMAT RIGHTMARGIN=\"3\" LEADING=\"2\"><LI><FONT FACE=\"Base\" SIZE=\"12\" "
                    "COLOR=\"#000000\" LETTERSPACING=\"0\" KERNING=\"0\">&lt;&amp;</FONT></LI></TEXTFORMAT>");
}

// The writer leaves out the last break, but the closing P brings it back when read, so "ab|c|"
// keeps its length. The texts are compared first because the loop indexes both format maps by the
// same position.
TEST(Html, ReadingWhatWasWrittenKeepsTextAndFormats) {
    TextFormat f = base();
    auto first = parseHtml("<p align='right'><font color='#123456'>a<i>b</i></font></p><p>c</p>", f);
    auto again = parseHtml(toHtml(first.text, first.formats, f), f);
    ASSERT_EQ(narrow(again.text), narrow(first.text));
    for (size_t i = 0; i < first.text.size(); ++i)
        EXPECT_EQ(again.formats.at(i), first.formats.at(i)) << i;
}

} // namespace
