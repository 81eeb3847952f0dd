/*
 * Builds character bodies with ShapeBuilder, BitWriter or literal bytes, hands them to the parsers
 * and checks the structures that come back. Several tests also feed shortened prefixes of a body,
 * since a parser has to return from any cut; for shapes the result must say it is incomplete. The
 * bodies begin with the two-byte character id, so the helpers write that before the part under
 * test. Helpers whose tags carry a length or an offset build the measured part first and write its
 * size ahead of it.
 */
#include <gtest/gtest.h>

#include <swf/geometry/BitmapSize.h>
#include <swf/geometry/Button.h>
#include <swf/geometry/Font.h>
#include <swf/geometry/MorphShape.h>
#include <swf/geometry/Text.h>

#include "StageFixture.h"

namespace swf::geometry::test {
namespace {

// The red rectangle has fill and line, the blue one a fill alone, so one layer must come back with
// two fills but a single line path. The same builder is encoded for the four shape tags in turn,
// and the parse must not depend on which.
TEST(ShapeParse, FillsAndLinesByStyleIndexWithDeclaredBounds) {
    ShapeBuilder b;
    const int red = b.addSolidFill(kRed);
    const int blue = b.addSolidFill(Rgba{0, 0, 255, 255});
    const int line = b.addLineStyle(60, kRed);
    b.rectangle({0, 1000, 0, 1000}, red, line).rectangle({2000, 3000, 0, 1000}, blue);
    for (int version = 1; version <= 4; ++version) {
        const Shape shape = parseShape(version == 1   ? TagCode::DefineShape
                                       : version == 2 ? TagCode::DefineShape2
                                       : version == 3 ? TagCode::DefineShape3
                                                      : TagCode::DefineShape4,
                                       shapeBody(1, b, version));
        SCOPED_TRACE(version);
        EXPECT_TRUE(shape.complete);
        // An assertion that stops the test, because the next line indexes the first layer; the two
        // size checks below guard their indexes likewise.
        ASSERT_EQ(shape.layers.size(), 1u);
        const ShapeLayer& layer = shape.layers[0];
        ASSERT_EQ(layer.fills.size(), 2u);
        ASSERT_EQ(layer.lines.size(), 1u);
        EXPECT_EQ(layer.fills[0].controlBox().xMax, 1000);
        // Shows that edges went to their own style: had the second rectangle been added to the
        // first fill, that fill would reach 3000 instead of 1000.
        EXPECT_EQ(layer.fills[1].controlBox().xMin, 2000);
        EXPECT_EQ(layer.lines[0].controlBox().xMax, 1000);
        EXPECT_EQ(layer.styles.lines[0].width, 60);
        EXPECT_EQ(shape.bounds.xMin, b.bounds().xMin);
        EXPECT_EQ(shape.bounds.xMax, b.bounds().xMax);
    }
}

TEST(ShapeParse, EdgesBoundTheirLeftAndRightFillsIntoClosedContours) {
    // One square drawn with fill 1 on the left of each edge (fillStyle0)
    // counter-clockwise: the same area as fillStyle1 clockwise.
    ShapeBuilder b;
    b.setStyles(b.addSolidFill(kRed), 0, 0)
        .moveTo(0, 0)
        .lineTo(0, 1000)
        .lineTo(1000, 1000)
        .lineTo(1000, 0)
        .lineTo(0, 0);
    const Shape shape = parseShape(TagCode::DefineShape3, shapeBody(1, b));
    ASSERT_EQ(shape.layers.size(), 1u);
    EXPECT_TRUE(shape.contains({500, 500}));
    EXPECT_FALSE(shape.contains({1500, 500}));
    // A filled path has to begin with a move and end with a close, whatever order the edge records
    // came in; a walker of the elements can count on both.
    const auto& elements = shape.layers[0].fills[0].elements();
    ASSERT_FALSE(elements.empty());
    EXPECT_EQ(elements.front().op, Path::Op::Move);
    EXPECT_EQ(elements.back().op, Path::Op::Close);
}

TEST(ShapeParse, EveryTruncationIsSafeAndMarkedIncomplete) {
    ShapeBuilder b;
    // Straight edges, a curve and both kinds of style are present, so the cuts below fall inside
    // differing records.
    b.rectangle({0, 1000, 0, 1000}, b.addSolidFill(kRed), b.addLineStyle(20, kRed));
    b.curveTo(500, 1500, 0, 0);
    const auto full = shapeBody(1, b);
    EXPECT_TRUE(parseShape(TagCode::DefineShape3, full).complete);
    // Runs from an empty body to one byte short of the whole. Losing the last byte already cuts
    // the shape's end, so even that prefix must be marked.
    for (size_t n = 0; n < full.size(); ++n) {
        const Shape shape = parseShape(TagCode::DefineShape3, std::span(full).first(n));
        EXPECT_FALSE(shape.complete) << n;
    }
}

TEST(MorphParse, BoundsAndEdgesFollowTheRatio) {
    // A 1000-twip square at the origin growing to 2000 twips, built by hand:
    // the ShapeBuilder writes plain shapes only.
    BitWriter w;
    // The body opens with the id and then two bounds, start before end; parsing keeps them apart
    // so that a ratio can blend them.
    w.u16(1).rect({0, 1000, 0, 1000}).rect({0, 2000, 0, 2000});
    auto edges = [](int size) {
        BitWriter e;
        // One fill index bit and no line index bits. The style change after this must therefore
        // write its fill index in exactly one bit.
        e.ub(1, 4).ub(0, 4);
        // Style change: fill1 = 1, move to (0, 0).
        e.ub(0, 1).ub(0b00101, 5).ub(1, 5).sb(0, 1).sb(0, 1).ub(1, 1);
        // Fourteen signed bits hold -8192..8191, enough for 2000 either way. The record stores the
        // width less two, so 12 goes into its four-bit field.
        const int bits = 14;
        for (auto [dx, dy] : {std::pair{size, 0}, {0, size}, {-size, 0}, {0, -size}}) {
            // Written as a general line with both deltas even where one is zero, which gives the
            // four sides the same layout and length.
            e.ub(1, 1).ub(1, 1).ub(bits - 2, 4).ub(1, 1).sb(dx, bits).sb(dy, bits);
        }
        // Six zero bits end the shape: a record type of 0 with no state flag set.
        e.ub(0, 6);
        return std::vector<uint8_t>(e.data());
    };
    BitWriter styles;
    styles.u8(1).u8(0).rgba(kRed).rgba(kRed).u8(0); // one solid fill, no lines
    const auto start = edges(1000);
    const auto end = edges(2000);
    // The offset counts from just after this field to the end edges: 11 bytes of styles plus 21 of
    // start edges (168 bits) gives 32. A wrong sum would make the parser read the end shape from
    // the middle of other data.
    w.u32(static_cast<uint32_t>(styles.data().size() + start.size()));
    w.bytes(styles.data()).bytes(start).bytes(end);
    const MorphShape morph = parseMorphShape(TagCode::DefineMorphShape, w.data());
    ASSERT_TRUE(morph.valid);
    // Halfway, the side is 1000 + 0.5 * 1000 = 1500. The first point lies outside the start square
    // and the second inside the end square, so neither end shape alone would pass both checks.
    const Shape half = buildMorph(morph, 0.5);
    EXPECT_EQ(half.bounds.xMax, 1500);
    EXPECT_TRUE(half.contains({1400, 1400}));
    EXPECT_FALSE(half.contains({1600, 100}));
    GeometryCache cache;
    const CharacterDef def{1, TagCode::DefineMorphShape, w.data()};
    // The cache takes the ratio as a 16-bit number instead of a fraction; 32768 is about half of
    // its range, hence the same 1500 as above.
    EXPECT_EQ(cache.morph(def, 0).bounds.xMax, 1000);
    EXPECT_EQ(cache.morph(def, 32768).bounds.xMax, 1500);
}

// Writes a DefineButton2 body with id 4. The flag byte carries the menu bit, and the actions are
// optional so that both meanings of the offset field get read.
std::vector<uint8_t> button2Body(bool trackAsMenu, bool withActions) {
    BitWriter w;
    w.u16(4).u8(trackAsMenu ? 1 : 0);
    // Kept in a writer of their own because the offset, which precedes the records, depends on
    // their length.
    BitWriter records;
    // Two records, the deeper one first in the file.
    records.u8(0x08).u16(1).u16(5).matrix(translate(100, 0)).colorTransform(ColorTransform{}, true);
    records.u8(0x03).u16(2).u16(2).matrix(Matrix{}).colorTransform(
        ColorTransform{128, 256, 256, 256, 0, 0, 0, 0}, true);
    records.u8(0);
    const auto& r = records.data();
    // The offset is measured from its own first byte, hence the 2 added to the records and their
    // closing zero. A value of 0 says that no actions follow.
    w.u16(withActions ? static_cast<uint16_t>(2 + r.size()) : 0).bytes(r);
    if (withActions)
        w.u16(0).u16(0x0008).u8(0x07).u8(0); // one condition record: release, Play, end
    return w.data();
}

TEST(ButtonParse, RecordsByStateInDepthOrderWithTheirActions) {
    for (bool withActions : {false, true}) {
        const auto body = button2Body(true, withActions);
        const Button button = parseButton(TagCode::DefineButton2, body);
        EXPECT_TRUE(button.complete);
        EXPECT_TRUE(button.trackAsMenu);
        ASSERT_EQ(button.records.size(), 2u);
        // The file holds depth 5 before depth 2; the parser has sorted them, so the first is the
        // up and over record with its halved red (128 of 256).
        EXPECT_EQ(button.records[0].depth, 2);
        EXPECT_EQ(button.records[0].colorTransform.rMult, 128);
        EXPECT_EQ(button.recordsFor(ButtonState::Hit).size(), 1u);
        EXPECT_EQ(button.recordsFor(ButtonState::Hit)[0]->matrix.tx, 100);
        EXPECT_EQ(button.recordsFor(ButtonState::Over).size(), 1u);
        EXPECT_TRUE(button.recordsFor(ButtonState::Down).empty());
        // The six bytes are the condition record whole: size, condition, Play and end. The header
        // is kept, not just the code behind it.
        EXPECT_EQ(button.actions.size(), withActions ? 6u : 0u);
    }
    const auto body = button2Body(false, true);
    // The result is dropped on purpose: what counts here is that the parse returns for every
    // prefix.
    for (size_t n = 0; n < body.size(); ++n)
        parseButton(TagCode::DefineButton2, std::span(body).first(n));
}

TEST(ButtonParse, FirstFormTakesItsColourTransformFromItsAttachment) {
    BitWriter w;
    // The first form has no flag byte, no offset and no colour transform in its records; the
    // actions start right behind the zero that ends them.
    w.u16(3).u8(0x01).u16(1).u16(1).matrix(Matrix{}).u8(0).u8(0x07).u8(0);
    BitWriter cx;
    // The attachment repeats the button's id and then holds one transform without alpha. Its blue
    // multiplier of 0 is what tells the two parses apart; without it 256 leaves the colour as it
    // is.
    cx.u16(3).colorTransform(ColorTransform{256, 256, 0, 256, 0, 0, 0, 0}, false);
    const Button plain = parseButton(TagCode::DefineButton, w.data());
    const Button coloured = parseButton(TagCode::DefineButton, w.data(), cx.data());
    ASSERT_EQ(coloured.records.size(), 1u);
    EXPECT_EQ(plain.records[0].colorTransform.bMult, 256);
    EXPECT_EQ(coloured.records[0].colorTransform.bMult, 0);
    EXPECT_EQ(coloured.actions.size(), 2u); // Play, end
}

// Puts id 9 in front, low byte first. The prefix goes between id and image, where some of the tags
// keep a length or a format.
std::vector<uint8_t> withId(std::vector<uint8_t> data, std::vector<uint8_t> prefix = {}) {
    std::vector<uint8_t> out{9, 0};
    out.insert(out.end(), prefix.begin(), prefix.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

TEST(BitmapSize, ReadFromEachKindOfHeader) {
    // A JPEG with a table segment before its frame header (SOF0: 40 x 30).
    const std::vector<uint8_t> jpeg{0xff, 0xd8, 0xff, 0xdb, 0x00, 0x04, 0x00, 0x00, 0xff, 0xc0, 0x00, 0x0b,
                                    0x08, 0x00, 0x1e, 0x00, 0x28, 0x01, 0x01, 0x11, 0x00, 0xff, 0xd9};
    // The doubled header some movies carry before the same stream.
    std::vector<uint8_t> doubled{0xff, 0xd9, 0xff, 0xd8};
    doubled.insert(doubled.end(), jpeg.begin(), jpeg.end());
    const std::vector<uint8_t> png{0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13,
                                   'I',  'H', 'D', 'R', 0,    0,    1,    0,    0, 0, 0, 7};
    // The same two sizes differ in byte order by format: here 3, 1 reads low byte first as 3 + 256
    // = 259, while the PNG above has its high bytes first.
    const std::vector<uint8_t> gif{'G', 'I', 'F', '8', '9', 'a', 3, 1, 2, 0};
    struct Case {
        uint16_t tag;
        std::vector<uint8_t> body;
        int width;
        int height;
    } cases[] = {
        {TagCode::DefineBitsJpeg2, withId(jpeg), 40, 30},
        {TagCode::DefineBits, withId(doubled), 40, 30},
        {TagCode::DefineBitsJpeg2, withId(png), 256, 7},
        {TagCode::DefineBitsJpeg2, withId(gif), 259, 2},
        {TagCode::DefineBitsJpeg3, withId(jpeg, {static_cast<uint8_t>(jpeg.size()), 0, 0, 0}), 40, 30},
        {TagCode::DefineBitsJpeg4, withId(jpeg, {static_cast<uint8_t>(jpeg.size()), 0, 0, 0, 0, 0}), 40, 30},
        {TagCode::DefineBitsLossless, withId({3, 5, 0, 6, 0}), 5, 6},
        {TagCode::DefineBitsLossless2, withId({5, 0, 1, 2, 0}), 256, 2},
    };
    for (const Case& c : cases) {
        auto size = readBitmapSize(c.tag, c.body);
        // Stops on an error result, because the size is dereferenced right after.
        ASSERT_TRUE(size.ok()) << c.tag << ": " << size.error().message;
        EXPECT_EQ(size->width, c.width) << c.tag;
        EXPECT_EQ(size->height, c.height) << c.tag;
        for (size_t n = 0; n < c.body.size(); ++n)
            (void)readBitmapSize(c.tag, std::span(c.body).first(n));
    }
    // From here on each body must be refused: a width of 0, a JPEG with no frame header, a claimed
    // length of 200 over 23 bytes, and a tag that is no bitmap.
    EXPECT_FALSE(readBitmapSize(TagCode::DefineBitsLossless, withId({3, 0, 0, 6, 0})).ok()); // no pixels
    EXPECT_FALSE(readBitmapSize(TagCode::DefineBitsJpeg2, withId({0xff, 0xd8, 0xff, 0xd9})).ok());
    EXPECT_FALSE(readBitmapSize(TagCode::DefineBitsJpeg3, withId(jpeg, {200, 0, 0, 0})).ok());
    EXPECT_FALSE(readBitmapSize(TagCode::DefineShape, withId(jpeg)).ok());
}

TEST(TextParse, EditTextKeepsItsTextAsUtf8) {
    BitWriter w;
    // The flag 0x80 announces initial text, which follows the variable name "v". Both parts of the
    // line break become one newline in the result.
    w.u16(1).rect({0, 100, 0, 100}).u8(0x80).u8(0).cString("v").cString("caf\xe9\r\nbar");
    EXPECT_EQ(parseEditText(w.data(), 5).text, "caf\xc3\xa9\nbar"); // Latin-1 before version 6
    // An unknown entity stays as written and a tag in capitals still breaks the line. The expected
    // literal is split because "\xa0b" would read the b as another hex digit.
    EXPECT_EQ(htmlToPlain("a&nbsp;b&bogus;<BR/>c"), "a\xc2\xa0"
                                                    "b&bogus;\nc");
}

TEST(TextParse, EditTextLayoutIndentAndLeadingAreSigned) {
    // The stored 16 bits wrap at 32768: 32768 - 65536 = -32768 and 65336 - 65536 = -200. The
    // leading goes the same way, 65496 - 65536 = -40, whereas the right margin stays at 65535.
    struct Case {
        uint16_t indent; // as stored
        double expected;
    } cases[] = {{40, 40}, {32767, 32767}, {32768, -32768}, {65336, -200}};
    for (const Case& c : cases) {
        BitWriter w;
        // HasLayout only: align, left and right margins, indent, leading.
        w.u16(1).rect({0, 100, 0, 100}).u8(0).u8(0x20).u8(0).u16(160).u16(65535).u16(c.indent).u16(65496);
        w.cString("");
        EditText e = parseEditText(w.data(), 8);
        EXPECT_EQ(e.indent, c.expected) << c.indent;
        EXPECT_EQ(e.leftMargin, 160);
        EXPECT_EQ(e.rightMargin, 65535); // margins are not
        EXPECT_EQ(e.leading, -40);
    }
}

} // namespace
} // namespace swf::geometry::test
