/*
 * Tests the decoding of lossless and JPEG bitmap tags, and how the results look as shape fills and
 * as placed characters. The helpers build tag bodies in memory: losslessBody packs raw pixels with
 * zlib, while jpegOf, splitTables and withId produce JPEG data in the arrangements the tags use.
 * Decoder tests pass these bodies straight to decodeBitmap and look at pixels or at the error.
 * Drawing tests define them in a Scene, render it and sample points well inside the expected
 * areas.
 */
#include "RenderFixture.h"

#include <QBuffer>
#include <zlib.h>

#include <swf/render/Bitmap.h>
#include <swf/render/CharacterCache.h>

namespace swf::render::test {
namespace {

// compressBound gives the worst-case size for the buffer. compress then overwrites size with the
// real length, and the resize cuts the unused tail.
std::vector<uint8_t> deflate(const std::vector<uint8_t>& data) {
    uLongf size = compressBound(data.size());
    std::vector<uint8_t> out(size);
    compress(out.data(), &size, data.data(), data.size());
    out.resize(size);
    return out;
}

// The stated size and the raw bytes are not checked against each other, which lets tests build
// bodies whose data is too short. colors matters for format 3 alone, where the table size is
// stored minus one.
std::vector<uint8_t> losslessBody(uint8_t format, uint16_t w, uint16_t h, const std::vector<uint8_t>& raw,
                                  int colors = 0) {
    BitWriter b;
    b.u16(1).u8(format).u16(w).u16(h);
    if (format == 3)
        b.u8(static_cast<uint8_t>(colors - 1));
    b.bytes(deflate(raw));
    return b.data();
}

// Even at quality 95 JPEG is lossy, so the tests compare these colours with a tolerance.
std::vector<uint8_t> jpegOf(QColor color, int w = 16, int h = 16) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Splits a JPEG into its table segments (between SOI and EOI, as the movie's
// JPEGTables tag holds them) and the rest (SOI, frame, scan).
std::pair<std::vector<uint8_t>, std::vector<uint8_t>> splitTables(const std::vector<uint8_t>& jpeg) {
    // Both halves get their own SOI marker, so each starts as a JPEG stream does.
    std::vector<uint8_t> tables{0xff, 0xd8};
    std::vector<uint8_t> image{0xff, 0xd8};
    size_t i = 2;
    // A segment's big-endian length counts its own two bytes but not the marker, hence the step of
    // 2 + length: a length of 67 moves 69 bytes. The walk stops at the scan (0xda), because the
    // compressed data after it has no lengths to follow.
    while (i + 4 <= jpeg.size() && jpeg[i] == 0xff && jpeg[i + 1] != 0xda) {
        size_t length = (jpeg[i + 2] << 8) | jpeg[i + 3];
        // 0xdb marks quantization tables and 0xc4 Huffman tables; other segments stay with the
        // image.
        auto& target = (jpeg[i + 1] == 0xdb || jpeg[i + 1] == 0xc4) ? tables : image;
        target.insert(target.end(), jpeg.begin() + i, jpeg.begin() + i + 2 + length);
        i += 2 + length;
    }
    // The scan is copied to the end unchanged, with the EOI that closes it.
    image.insert(image.end(), jpeg.begin() + i, jpeg.end());
    tables.insert(tables.end(), {0xff, 0xd9});
    return {tables, image};
}

// Puts character id 1, low byte first, in front of the data.
std::vector<uint8_t> withId(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> body{1, 0};
    body.insert(body.end(), data.begin(), data.end());
    return body;
}

// One row of the table below: a tag and format, the pixel data before compression, and the two
// colours expected in straight alpha.
struct LosslessCase {
    const char* name;
    uint16_t tag;
    uint8_t format;
    // Entries in the colour table; 0 for the formats that have none.
    int colors;
    std::vector<uint8_t> raw; // 2x1 image, rows padded to 4 bytes
    QColor left;
    QColor right;
};

class LosslessTest : public ::testing::TestWithParam<LosslessCase> {};

TEST_P(LosslessTest, DecodesPixels) {
    const LosslessCase& c = GetParam();
    auto image = decodeBitmap(c.tag, losslessBody(c.format, 2, 1, c.raw, c.colors), {});
    ASSERT_TRUE(image.ok()) << image.error().message;
    ASSERT_EQ(image->size(), QSize(2, 1));
    // Straight alpha makes the cases comparable whatever format the decoder returns. Premultiplied
    // (128, 128, 0, 0) becomes red 128 * 255 / 128 = 255 at alpha 128; the tolerance of 2 absorbs
    // rounding.
    QImage straight = image->convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(pixelNear(straight, 0, 0, c.left, 2));
    EXPECT_TRUE(pixelNear(straight, 1, 0, c.right, 2));
}

// Tag 20 is the lossless bitmap without alpha, tag 36 the one with it. In ColorMapped the table is
// red, blue and the indices are 1, 0, so the left pixel is blue; reading the indices in the wrong
// order would swap the two.
INSTANTIATE_TEST_SUITE_P(
    Formats, LosslessTest,
    ::testing::Values(
        // Colour table of two RGB entries, then indices padded to 4 bytes.
        LosslessCase{"ColorMapped", 20, 3, 2, {255, 0, 0, 0, 0, 255, 1, 0, 0, 0}, QColor(0, 0, 255), Qt::red},
        // 15-bit pixels, big-endian: 0x7c00 red, 0x001f blue.
        LosslessCase{"FifteenBit", 20, 4, 0, {0x7c, 0x00, 0x00, 0x1f}, Qt::red, QColor(0, 0, 255)},
        LosslessCase{"TwentyFourBit",
                     20,
                     5,
                     0,
                     {0, 10, 20, 30, 0, 200, 100, 50},
                     QColor(10, 20, 30),
                     QColor(200, 100, 50)},
        // Colour table with alpha: straight alpha in the table.
        LosslessCase{"ColorMappedAlpha",
                     36,
                     3,
                     2,
                     {255, 0, 0, 128, 0, 255, 0, 255, 0, 1, 0, 0},
                     QColor(255, 0, 0, 128),
                     Qt::green},
        // ARGB, premultiplied: half-transparent red is (128, 128, 0, 0).
        LosslessCase{"PremultipliedArgb",
                     36,
                     5,
                     0,
                     {128, 128, 0, 0, 255, 0, 0, 255},
                     QColor(255, 0, 0, 128),
                     QColor(0, 0, 255)}),
    [](const auto& info) { return std::string(info.param.name); });

// Each body breaks one rule. The short one declares 100 x 100 pixels, 40000 bytes at four a pixel,
// but holds 400. The truncated header has four bytes, where id, format, width and height take
// seven.
TEST(Bitmap, LosslessRefusesHugeAndBrokenImages) {
    // Larger than the cap: refused before anything is inflated.
    EXPECT_FALSE(decodeBitmap(20, losslessBody(5, 65535, 65535, {0, 0, 0, 0}), {}).ok());
    // Zero size.
    EXPECT_FALSE(decodeBitmap(20, losslessBody(5, 0, 10, {}), {}).ok());
    // Data that ends early.
    EXPECT_FALSE(decodeBitmap(20, losslessBody(5, 100, 100, std::vector<uint8_t>(400, 7)), {}).ok());
    // Unknown format.
    EXPECT_FALSE(decodeBitmap(20, losslessBody(9, 2, 1, {0, 0, 0, 0, 0, 0, 0, 0}), {}).ok());
    // Truncated header.
    EXPECT_FALSE(decodeBitmap(20, std::vector<uint8_t>{1, 0, 5, 2}, {}).ok());
}

TEST(Bitmap, InflateStopsAtTheExpectedSize) {
    // A stream of a megabyte of zeros asked for only 100 bytes yields exactly those.
    auto packed = deflate(std::vector<uint8_t>(1 << 20, 0));
    // Reaching the limit counts as success, even though the stream has far more to give. Bytes
    // that are no zlib stream are an error.
    auto out = inflateBounded(packed, 100);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out->size(), 100u);
    EXPECT_FALSE(inflateBounded(std::vector<uint8_t>{1, 2, 3}, 10).ok());
}

TEST(Bitmap, Jpeg2WithErroneousHeaderDecodes) {
    // An EOI and SOI pair stands before the real SOI. The decoder has to get past it instead of
    // taking the first EOI for the end of the image.
    std::vector<uint8_t> data{0xff, 0xd9, 0xff, 0xd8};
    auto jpeg = jpegOf(Qt::red);
    data.insert(data.end(), jpeg.begin(), jpeg.end());
    auto image = decodeBitmap(21, withId(data), {});
    ASSERT_TRUE(image.ok()) << image.error().message;
    EXPECT_TRUE(pixelNear(image->convertToFormat(QImage::Format_ARGB32), 8, 8, Qt::red, 8));
}

TEST(Bitmap, DefineBitsUsesTheSharedTables) {
    auto [tables, rest] = splitTables(jpegOf(Qt::blue));
    // Without the third argument this stream would lack the tables its scan needs.
    auto image = decodeBitmap(6, withId(rest), tables);
    ASSERT_TRUE(image.ok()) << image.error().message;
    EXPECT_TRUE(pixelNear(image->convertToFormat(QImage::Format_ARGB32), 8, 8, Qt::blue, 8));
    // Tables glued to the image in one stream, with the seam between them.
    std::vector<uint8_t> glued = tables;
    // The tables end in EOI and the image starts with SOI, so ff d9 ff d8 now lies in the middle
    // of the stream.
    glued.insert(glued.end(), rest.begin(), rest.end());
    auto joined = decodeBitmap(21, withId(glued), {});
    ASSERT_TRUE(joined.ok()) << joined.error().message;
    EXPECT_TRUE(pixelNear(joined->convertToFormat(QImage::Format_ARGB32), 8, 8, Qt::blue, 8));
}

TEST(Bitmap, Jpeg3AppliesTheAlphaPlane) {
    auto jpeg = jpegOf(Qt::green);
    for (uint16_t tag : {uint16_t{35}, uint16_t{90}}) {
        BitWriter b;
        // The 32-bit field is the length of the JPEG data, which tells where the alpha plane
        // begins. Tag 90 has two more bytes after it, and they are not counted in that length.
        b.u16(1).u32(static_cast<uint32_t>(jpeg.size()));
        if (tag == 90)
            b.u16(0); // deblocking
        // The alpha plane is one byte a pixel, 256 for 16 x 16, compressed with zlib.
        b.bytes(jpeg).bytes(deflate(std::vector<uint8_t>(16 * 16, 64)));
        auto image = decodeBitmap(tag, b.data(), {});
        ASSERT_TRUE(image.ok()) << image.error().message;
        // Converted to straight alpha, green stays near 255; premultiplied by alpha 64 it would be
        // near 64 and miss the check.
        QColor c = image->convertToFormat(QImage::Format_ARGB32).pixelColor(8, 8);
        EXPECT_EQ(c.alpha(), 64) << tag;
        EXPECT_GT(c.green(), 240) << tag;
    }
}

// The inputs are a frame header segment with no content, a body with nothing after the id, and an
// alpha offset of 65535 with no data behind it.
TEST(Bitmap, JpegGarbageIsAnError) {
    EXPECT_FALSE(decodeBitmap(21, withId({0xff, 0xd8, 0xff, 0xc0, 0, 2}), {}).ok());
    EXPECT_FALSE(decodeBitmap(21, withId({}), {}).ok());
    // An alpha offset past the end.
    EXPECT_FALSE(decodeBitmap(35, std::vector<uint8_t>{1, 0, 0xff, 0xff, 0, 0}, {}).ok());
}

// A 2x2 checker: red, green / blue, white.
std::vector<uint8_t> checkerBody() {
    // Four bytes a pixel, the first one unused under tag 20. Two pixels fill a row of 8 bytes, so
    // no row padding is needed.
    return losslessBody(5, 2, 2, {0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 255, 255, 255});
}

TEST(Bitmap, BitmapFillMapsPixelsThroughItsMatrix) {
    for (uint8_t type : {uint8_t{0x42}, uint8_t{0x43}}) {
        SCOPED_TRACE(type);
        Scene scene;
        scene.define(5, 20, checkerBody());
        ShapeBody shape;
        // Each bitmap pixel 25 stage pixels (500 twips) wide.
        shape.fills = {bitmapFill(type, 5, scale(500, 500))};
        // 1000 twips are 50 stage pixels, exactly one copy of the checker, so the repeating type
        // 0x42 and the clipped type 0x43 must look the same. Points 12 and 37 lie near the middle
        // of the 25-pixel cells.
        shape.rect(0, 0, 1000, 1000, 1);
        scene.define(1, 32, shape.body(1, Rect{0, 1000, 0, 1000}));
        scene.place(1, 1);
        QImage image = scene.render();
        EXPECT_TRUE(pixelNear(image, 12, 12, Qt::red));
        EXPECT_TRUE(pixelNear(image, 37, 12, Qt::green));
        EXPECT_TRUE(pixelNear(image, 12, 37, Qt::blue));
        EXPECT_TRUE(pixelNear(image, 37, 37, Qt::white));
        EXPECT_TRUE(pixelNear(image, 75, 75, Qt::white)); // outside the shape
    }
}

TEST(Bitmap, RepeatingFillTiles) {
    Scene scene;
    scene.define(5, 20, checkerBody());
    ShapeBody shape;
    shape.fills = {bitmapFill(0x42, 5, scale(500, 500))};
    // The shape is 100 pixels wide and a tile 50, so 62 and 87 fall at 12 and 37 of the second
    // tile in each direction.
    shape.rect(0, 0, 2000, 2000, 1);
    scene.define(1, 32, shape.body(1, Rect{0, 2000, 0, 2000}));
    scene.place(1, 1);
    QImage image = scene.render();
    EXPECT_TRUE(pixelNear(image, 62, 62, Qt::red));
    EXPECT_TRUE(pixelNear(image, 87, 62, Qt::green));
}

TEST(Bitmap, MissingBitmapLeavesTheFillEmpty) {
    Scene scene;
    ShapeBody shape;
    // No character 77 is defined. The shape must still draw without failing, and the white
    // background shows through.
    shape.fills = {bitmapFill(0x41, 77, scale(20, 20))};
    shape.rect(0, 0, 2000, 2000, 1);
    scene.define(1, 32, shape.body(1, Rect{0, 2000, 0, 2000}));
    scene.place(1, 1);
    EXPECT_TRUE(pixelNear(scene.render(), 50, 50, Qt::white));
}

TEST(Bitmap, PlacedBitmapIsOnePixelPerTwentyTwips) {
    Scene scene;
    scene.define(5, 20, checkerBody());
    // The offset of 200 twips is 10 stage pixels, so the bitmap covers 10 to 50. Point 45 is (45 -
    // 10) / 20 = 1.75, in the second pixel, and 70 is outside.
    scene.place(1, 5, scale(20, 20, 200, 200)); // 20x: each pixel 20 stage pixels
    QImage image = scene.render();
    EXPECT_TRUE(pixelNear(image, 20, 20, Qt::red, 30));
    EXPECT_TRUE(pixelNear(image, 45, 45, Qt::white, 30));
    EXPECT_TRUE(pixelNear(image, 15, 45, Qt::blue, 30));
    EXPECT_TRUE(pixelNear(image, 70, 70, Qt::white));
}

TEST(Bitmap, SharedCacheDecodesOnce) {
    Scene scene;
    scene.define(5, 20, checkerBody());
    CharacterCache cache;
    const CharacterDef* def = scene.dictionary().find(5);
    const QImage* first = cache.bitmap(*def, {});
    ASSERT_NE(first, nullptr);
    // Comparing pointers shows that the second call hands back the stored image; equal pixels
    // alone would not rule out a second decode.
    EXPECT_EQ(cache.bitmap(*def, {}), first);
}

} // namespace
} // namespace swf::render::test
