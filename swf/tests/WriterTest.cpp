/*
 * Checks the test encoders by decoding their output with the engine's own reader and loader, so
 * the two sides must agree on the layout. Single records go from BitWriter straight into a Reader,
 * whole movies from SwfWriter through Movie::load, and shape data is read field by field in stream
 * order. Many fields have a width given by an earlier one, so one wrong width upsets what is read
 * after it.
 */
#include <gtest/gtest.h>
#include <swf/Movie.h>
#include <swf/Reader.h>
#include <swf/testing/BitWriter.h>
#include <swf/testing/ShapeBuilder.h>
#include <swf/testing/SwfWriter.h>

namespace {

using swf::testing::BitWriter;
using swf::testing::SwfWriter;

// Every record the writer packs must read back through the engine's reader.
TEST(BitWriter, RecordsRoundTripThroughTheReader) {
    // The sides differ in sign and size, down to a rectangle of zeros, so the shared field width
    // has to suit the widest value.
    const swf::Rect rects[] = {{0, 11000, 0, 8000}, {-20, 20, -1, 1}, {0, 0, 0, 0}, {-70000, 3, 5, 900000}};
    // The fractions are exact in binary fixed point, so the matrices can be compared for equality
    // without a tolerance.
    const swf::Matrix matrices[] = {
        {}, {2, 0, 0, 0.5, 100, -200}, {0.5, -0.25, 0.25, 1.5, 0, 7}, {1, 0, 0, 1, -3, 0}};
    const swf::ColorTransform transforms[] = {
        {}, {128, 256, 64, 200, 0, 0, 0, 0}, {256, 256, 256, 256, -255, 12, 0, 255}};
    for (const auto& r : rects) {
        BitWriter w;
        w.rect(r);
        swf::Reader reader(w.data());
        auto back = reader.rect();
        EXPECT_EQ(back.xMin, r.xMin);
        EXPECT_EQ(back.xMax, r.xMax);
        EXPECT_EQ(back.yMin, r.yMin);
        EXPECT_EQ(back.yMax, r.yMax);
        // Reading the right values is not enough: bytes left over would mean the writer packed
        // more than the reader expects.
        EXPECT_TRUE(reader.atEnd());
    }
    for (const auto& m : matrices) {
        BitWriter w;
        w.matrix(m);
        swf::Reader reader(w.data());
        EXPECT_EQ(reader.matrix(), m);
        EXPECT_TRUE(reader.atEnd());
    }
    for (const auto& t : transforms) {
        for (bool alpha : {false, true}) {
            BitWriter w;
            w.colorTransform(t, alpha);
            swf::Reader reader(w.data());
            auto back = reader.colorTransform(alpha);
            auto expected = t;
            // Without alpha the record has no alpha terms, and the reader fills in the neutral
            // ones. The second transform's multiplier of 200 comes back as 256 and the third's
            // added 255 as 0.
            if (!alpha) {
                expected.aMult = 256;
                expected.aAdd = 0;
            }
            EXPECT_EQ(back, expected);
            EXPECT_TRUE(reader.atEnd());
        }
    }
}

TEST(BitWriter, SignedBitsCoverTheRange) {
    EXPECT_EQ(BitWriter::signedBits({0}), 1u);
    EXPECT_EQ(BitWriter::signedBits({-1}), 1u);
    EXPECT_EQ(BitWriter::signedBits({1}), 2u);
    EXPECT_EQ(BitWriter::signedBits({-2, 1}), 2u);
    // 11000 lies between 8192 and 16384, so it takes 14 bits, and the sign makes 15. A signed zero
    // still takes one bit, while an unsigned zero takes none.
    EXPECT_EQ(BitWriter::signedBits({11000}), 15u);
    EXPECT_EQ(BitWriter::unsignedBits({0}), 0u);
    EXPECT_EQ(BitWriter::unsignedBits({255}), 8u);
}

TEST(SwfWriter, WritesMoviesTheLoaderReadsInEveryContainer) {
    for (auto container : {SwfWriter::Container::Fws, SwfWriter::Container::Cws, SwfWriter::Container::Zws}) {
        SwfWriter w(8, {0, 4000, 0, 2000}, 12.5);
        w.setBackgroundColor({1, 2, 3});
        w.defineRectangle(1, {0, 200, 0, 200}, {255, 0, 0});
        w.placeObject({.depth = 1, .characterId = 1});
        w.showFrame();
        w.frameLabel("two").showFrame();
        auto movie = swf::Movie::load(w.build(container));
        ASSERT_TRUE(movie.ok()) << movie.error().message;
        EXPECT_EQ((*movie)->version(), 8);
        EXPECT_EQ((*movie)->frameSize().width(), 4000);
        EXPECT_DOUBLE_EQ((*movie)->frameRate(), 12.5);
        EXPECT_EQ((*movie)->frameCount(), 2);
        EXPECT_TRUE((*movie)->hasEndTag());
        EXPECT_FALSE((*movie)->lengthMismatch());
        std::vector<uint16_t> codes;
        for (const auto& t : (*movie)->tags())
            codes.push_back(t.code);
        // In order: background colour, shape, placement, show frame, label, show frame. The end
        // tag is not in the list and is reported by hasEndTag instead.
        EXPECT_EQ(codes, (std::vector<uint16_t>{9, 32, 26, 1, 43, 1}));
    }
}

TEST(SwfWriter, LongTagHeadersAreUsedWhenAskedOrNeeded) {
    SwfWriter w;
    std::vector<uint8_t> small(3, 7), large(100, 9);
    // Three bytes would fit a short header, so the flag forces the long form; 100 bytes need it,
    // as a short header holds lengths up to 62.
    w.tag(200, small, true).tag(201, large);
    auto movie = swf::Movie::load(w.build());
    ASSERT_TRUE(movie.ok());
    ASSERT_EQ((*movie)->tags().size(), 2u);
    EXPECT_EQ((*movie)->tags()[0].body.size(), 3u);
    // A long header is 2 bytes of code and marker plus a 4-byte length, so the tags lie 9 bytes
    // apart; a short header would give 5.
    EXPECT_EQ((*movie)->tags()[1].offset - (*movie)->tags()[0].offset, 6u + 3u);
    EXPECT_EQ((*movie)->tags()[1].body.size(), 100u);
}

// The shape records decode edge by edge back to the points drawn.
TEST(ShapeBuilder, EncodesStylesAndEdges) {
    swf::testing::ShapeBuilder shape;
    int fill = shape.addSolidFill({10, 20, 30, 40});
    int line = shape.addLineStyle(40, {1, 2, 3, 4});
    // The outline ends where it began, at (-100, 0), which is where the curve then starts.
    shape.rectangle({-100, 300, 0, 50}, fill, line);
    shape.curveTo(0, 0, 100, 100);
    auto bytes = shape.encode(3);
    swf::Reader r(bytes);
    EXPECT_EQ(r.u8(), 1);    // one fill
    EXPECT_EQ(r.u8(), 0x00); // solid
    EXPECT_EQ(r.rgba(), (swf::Rgba{10, 20, 30, 40}));
    EXPECT_EQ(r.u8(), 1); // one line style
    EXPECT_EQ(r.u16(), 40);
    EXPECT_EQ(r.rgba(), (swf::Rgba{1, 2, 3, 4}));
    unsigned fillBits = r.ub(4), lineBits = r.ub(4);
    EXPECT_EQ(fillBits, 1u);
    EXPECT_EQ(lineBits, 1u);
    // Style change: flags line, fill1, fill0.
    EXPECT_EQ(r.ub(6), 0b001110u);
    EXPECT_EQ(r.ub(fillBits), 0u);
    EXPECT_EQ(r.ub(fillBits), 1u);
    EXPECT_EQ(r.ub(lineBits), 1u);
    // Move to (-100, 0).
    EXPECT_EQ(r.ub(6), 0b000001u);
    unsigned bits = r.ub(5);
    EXPECT_EQ(r.sb(bits), -100);
    EXPECT_EQ(r.sb(bits), 0);
    // Four straight edges: +400 across, +50 down, -400 across, -50 up.
    const int32_t expected[4][2] = {{400, 0}, {0, 50}, {-400, 0}, {0, -50}};
    for (const auto& e : expected) {
        EXPECT_EQ(r.ub(2), 0b11u);
        // Edge widths are stored less 2. A clear general flag means the edge runs along one axis,
        // and the next bit says which, so a single delta follows.
        unsigned n = r.ub(4) + 2;
        bool general = r.ub(1);
        ASSERT_FALSE(general);
        bool vertical = r.ub(1);
        int32_t d = r.sb(n);
        EXPECT_EQ(vertical ? 0 : d, e[0]);
        EXPECT_EQ(vertical ? d : 0, e[1]);
    }
    // Curve from (-100, 0) through (0, 0) to (100, 100).
    EXPECT_EQ(r.ub(2), 0b10u);
    unsigned n = r.ub(4) + 2;
    // The control point is relative to the start and the end point relative to the control point:
    // (100, 0), then (100, 100).
    EXPECT_EQ(r.sb(n), 100);
    EXPECT_EQ(r.sb(n), 0);
    EXPECT_EQ(r.sb(n), 100);
    EXPECT_EQ(r.sb(n), 100);
    EXPECT_EQ(r.ub(6), 0u); // end
    EXPECT_FALSE(r.failed());
    auto b = shape.bounds();
    // Bounds include half the 40-twip line on each side: -100 - 20, 300 + 20, and 100 + 20 at the
    // curve's end.
    EXPECT_EQ(b.xMin, -120);
    EXPECT_EQ(b.xMax, 320);
    EXPECT_EQ(b.yMax, 120);
}

} // namespace
