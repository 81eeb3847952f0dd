/*
 * Feeds swf::Reader short byte arrays and checks the values it returns together with its failure
 * state. A read past the end gives zero or something empty and sets failed(), and a later read
 * still gives zero, so the tests check both the value and the flag.
 */
#include <gtest/gtest.h>
#include <swf/Reader.h>

#include <array>

namespace {

TEST(Reader, ReadsLittleEndianAndFailsPastTheEnd) {
    const std::array<uint8_t, 5> bytes{0x34, 0x12, 0x78, 0x56, 0xff};
    swf::Reader r(bytes);
    EXPECT_EQ(r.u16(), 0x1234);
    EXPECT_EQ(r.u16(), 0x5678);
    EXPECT_FALSE(r.failed());
    EXPECT_EQ(r.u16(), 0); // only one byte left
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.u8(), 0); // stays failed
    // After the failure the unread 0xff no longer counts as remaining.
    EXPECT_EQ(r.remaining(), 0u);
}

TEST(Reader, ReadsRectBitFields) {
    // nbits = 15, xMin 0, xMax 11000, yMin 0, yMax 8000: the usual 550 x 400 stage.
    const std::array<uint8_t, 9> bytes{0x78, 0x00, 0x05, 0x5f, 0x00, 0x00, 0x0f, 0xa0, 0x00};
    swf::Reader r(bytes);
    auto rect = r.rect();
    EXPECT_FALSE(r.failed());
    EXPECT_EQ(rect.xMin, 0);
    EXPECT_EQ(rect.xMax, 11000);
    EXPECT_EQ(rect.yMin, 0);
    EXPECT_EQ(rect.yMax, 8000);
    // 5 + 4 * 15 = 65 bits, so the last bit opens a ninth byte, which counts as read.
    EXPECT_EQ(r.position(), 9u);
}

TEST(Reader, SignedBitFieldsExtendTheSign) {
    const std::array<uint8_t, 1> bytes{0xe0}; // 111 00000
    swf::Reader r(bytes);
    EXPECT_EQ(r.sb(3), -1);
}

TEST(Reader, CStringNeedsItsTerminator) {
    const std::array<uint8_t, 3> bytes{'a', 'b', 'c'};
    swf::Reader r(bytes);
    EXPECT_EQ(r.cString(), "");
    EXPECT_TRUE(r.failed());
}

TEST(Reader, TakeNeverReturnsMoreThanIsThere) {
    const std::array<uint8_t, 4> bytes{1, 2, 3, 4};
    swf::Reader r(bytes);
    EXPECT_EQ(r.take(3).size(), 3u);
    EXPECT_TRUE(r.take(2).empty());
    EXPECT_TRUE(r.failed());
}

} // namespace
