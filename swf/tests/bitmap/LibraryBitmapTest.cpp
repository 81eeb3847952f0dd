// Bitmap characters of a movie's library as scripts get them
// (BitmapData.loadBitmap): every lossless pixel format, straight colours
// from premultiplied data, and broken data kept inside the bitmap.
#include <gtest/gtest.h>
#include <swf/Tag.h>
#include <swf/testing/SwfWriter.h>
#include <zlib.h>

#include <optional>
#include <string>
#include <vector>

#include "../ActionAssembler.h"
#include "../ScriptHarness.h"
#include "AllPixels.h"
#include "bitmap/LibraryBitmap.h"

namespace {

using swf::bitmap::test::all;

using swf::bitmap::libraryBitmap;
using swf::bitmap::Pixels;
namespace TagCode = swf::TagCode;

// Packs bytes as the zlib stream a lossless tag holds. compressBound gives the worst-case length,
// so compress has room even for empty input, and the buffer is then cut to the length written.
std::vector<uint8_t> deflate(const std::vector<uint8_t>& data) {
    uLongf size = compressBound(data.size());
    std::vector<uint8_t> out(size);
    EXPECT_EQ(compress(out.data(), &size, data.data(), data.size()), Z_OK);
    out.resize(size);
    return out;
}

// A DefineBitsLossless(2) body of character 1: format, size, the colour
// table's size for format 3, then the pixel data compressed.
std::vector<uint8_t> losslessBody(uint8_t format, int w, int h, const std::vector<uint8_t>& data,
                                  int tableEntries = 0) {
    std::vector<uint8_t> body{1, 0, format, uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8)};
    // The byte holds the count less one, so 2 entries are stored as 1. A format 3 caller must pass
    // tableEntries, since the default 0 would wrap to 255.
    if (format == 3)
        body.push_back(uint8_t(tableEntries - 1));
    std::vector<uint8_t> packed = deflate(data);
    body.insert(body.end(), packed.begin(), packed.end());
    return body;
}

// In the first case the table is red, then blue, and a row is two indices plus two padding bytes,
// so 0, 1 and 1, 0 read as red, blue, blue, red. In the 15-bit case two bytes make a pixel, high
// byte first, with five bits a channel: 0x7c00 is full red.
TEST(LibraryBitmap, LosslessFormatsGiveTheirPixels) {
    struct Case {
        const char* what;
        uint16_t tag;
        std::vector<uint8_t> body;
        bool transparent;
        // For premultiplied input this is the channel divided back by alpha: the bytes 51, 51, 0,
        // 0 mean alpha 51 and red 51 * 255 / 51 = 255, hence 0x33ff0000.
        std::vector<uint32_t> pixels; // 2 x 2, straight ARGB
    } cases[] = {
        {"colour-mapped RGB, rows padded to 4 bytes",
         TagCode::DefineBitsLossless,
         losslessBody(3, 2, 2, {255, 0, 0, 0, 0, 255, /**/ 0, 1, 0, 0, /**/ 1, 0, 0, 0}, 2),
         false,
         {0xffff0000, 0xff0000ff, 0xff0000ff, 0xffff0000}},
        {"colour-mapped RGBA, premultiplied",
         TagCode::DefineBitsLossless2,
         losslessBody(3, 2, 2, {128, 0, 0, 128, 0, 0, 0, 0, /**/ 0, 1, 0, 0, /**/ 1, 1, 0, 0}, 2),
         true,
         {0x80ff0000, 0x00000000, 0x00000000, 0x00000000}},
        {"15-bit RGB",
         TagCode::DefineBitsLossless,
         losslessBody(4, 2, 2, {0x7c, 0x00, 0x03, 0xe0, /**/ 0x00, 0x1f, 0x7f, 0xff}),
         false,
         {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff}},
        {"32-bit RGB",
         TagCode::DefineBitsLossless,
         losslessBody(5, 2, 2, {0, 1, 2, 3, 0, 4, 5, 6, /**/ 0, 7, 8, 9, 0, 10, 11, 12}),
         false,
         {0xff010203, 0xff040506, 0xff070809, 0xff0a0b0c}},
        {"32-bit ARGB, premultiplied",
         TagCode::DefineBitsLossless2,
         losslessBody(5, 2, 2, {255, 10, 20, 30, 0, 0, 0, 0, /**/ 51, 51, 0, 0, 128, 64, 0, 128}),
         true,
         {0xff0a141e, 0x00000000, 0x33ff0000, 0x807f00ff}},
        {"data that stops short keeps the fill",
         TagCode::DefineBitsLossless,
         losslessBody(5, 2, 2, {0, 1, 2, 3}),
         false,
         {0xff010203, 0xff000000, 0xff000000, 0xff000000}},
        {"an index past the table is black",
         TagCode::DefineBitsLossless,
         losslessBody(3, 2, 2, {255, 255, 255, /**/ 0, 9, 0, 0, /**/ 9, 0, 0, 0}, 1),
         false,
         {0xffffffff, 0xff000000, 0xff000000, 0xffffffff}},
    };
    for (const Case& c : cases) {
        std::optional<Pixels> p = libraryBitmap(c.tag, c.body);
        ASSERT_TRUE(p.has_value()) << c.what;
        EXPECT_EQ(p->width(), 2) << c.what;
        EXPECT_EQ(p->height(), 2) << c.what;
        EXPECT_EQ(p->transparent(), c.transparent) << c.what;
        // Translucent pixels come back through premultiplied storage, as movies see them.
        std::vector<uint32_t> got = all(*p);
        // A wrong width or height above is recorded without ending the test, so the loop is
        // bounded by both lengths.
        for (size_t i = 0; i < got.size() && i < c.pixels.size(); ++i) {
            // Channels are compared one by one with a tolerance of 2, as dividing by alpha rounds:
            // red 64 under alpha 128 is 127.5.
            uint32_t want = c.pixels[i];
            for (int shift = 0; shift < 32; shift += 8)
                EXPECT_NEAR(int((got[i] >> shift) & 0xff), int((want >> shift) & 0xff), 2)
                    << c.what << " pixel " << i;
        }
    }
}

TEST(LibraryBitmap, NonBitmapsAndUnsizableBodiesGiveNothing) {
    EXPECT_FALSE(libraryBitmap(TagCode::DefineSprite, losslessBody(5, 2, 2, {})).has_value());
    // These four bytes end after the low half of the width. With no size there is no bitmap to
    // fill, unlike pixel data that stops short behind a full header.
    EXPECT_FALSE(libraryBitmap(TagCode::DefineBitsLossless, std::vector<uint8_t>{1, 0, 5, 2}).has_value());
}

// ExportAssets naming character 1 "pic".
std::vector<uint8_t> exportPic() {
    // Count 1 and character id 1, both 16 bits with the low byte first, then the name closed by a
    // zero. The id must match the one losslessBody writes.
    return {1, 0, 1, 0, 'p', 'i', 'c', 0};
}

TEST(LibraryBitmap, LoadBitmapCopiesAnExportedBitmap) {
    using swf::avm1::ActionCode;
    swf::testing::SwfWriter w(8);
    w.tag(TagCode::DefineBitsLossless, losslessBody(5, 2, 1, {0, 1, 2, 3, 0, 4, 5, 6}));
    w.tag(TagCode::ExportAssets, exportPic());
    swf::tests::ActionAssembler a;
    // CallMethod pops the method name, the object, the argument count and then the arguments, so
    // they are pushed in the opposite order. The result stays on the stack for the code after the
    // call.
    auto load = [&](const char* name) {
        a.str(name).i32(1).str("flash").op(ActionCode::GetVariable).str("display").op(ActionCode::GetMember);
        a.str("BitmapData").op(ActionCode::GetMember).str("loadBitmap").op(ActionCode::CallMethod);
    };
    // b = loadBitmap("pic"); trace(b.width); trace(b.height); trace(b.getPixel(1, 0));
    a.str("b");
    // The name "b" already lies under the result, the order SetVariable needs.
    load("pic");
    a.op(ActionCode::SetVariable);
    for (const char* p : {"width", "height"})
        a.str("b").op(ActionCode::GetVariable).str(p).op(ActionCode::GetMember).trace();
    // Arguments go on last first: y = 0, x = 1, then their count. Pixel (1, 0) is 0x040506, traced
    // as 263430.
    a.i32(0)
        .i32(1)
        .i32(2)
        .str("b")
        .op(ActionCode::GetVariable)
        .str("getPixel")
        .op(ActionCode::CallMethod)
        .trace();
    // Each call gives a copy of its own.
    a.i32(0)
        .i32(0)
        .i32(0)
        .i32(3)
        .str("b")
        .op(ActionCode::GetVariable)
        .str("setPixel")
        .op(ActionCode::CallMethod);
    // CallMethod pushes a result for setPixel too, which is dropped here to keep the stack level.
    a.op(ActionCode::Pop);
    a.str("c");
    // The first pixel of b is now 0, so 66051 (0x010203) read from c shows that the write stayed
    // in b.
    load("pic");
    a.op(ActionCode::SetVariable);
    a.i32(0)
        .i32(0)
        .i32(2)
        .str("c")
        .op(ActionCode::GetVariable)
        .str("getPixel")
        .op(ActionCode::CallMethod)
        .trace();
    // No such export, or one that is no bitmap.
    load("nothing");
    a.trace();
    w.doAction(a.end());
    w.showFrame();
    EXPECT_EQ(swf::tests::traceFirstFrame(w),
              (std::vector<std::string>{"2", "1", "263430", "66051", "undefined"}));
}

} // namespace
