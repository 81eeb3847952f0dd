#include <gtest/gtest.h>
#include <swf/FilterList.h>
#include <swf/PlaceObject.h>

#include <vector>

namespace {

swf::Tag tag(uint16_t code, const std::vector<uint8_t>& body) {
    return swf::Tag{code, body, 0};
}

TEST(PlaceObject, ReadsPlaceObject2Fields) {
    const std::vector<uint8_t> body{
        0x7f,          // flags: clip depth, name, ratio, colour transform, matrix, character, move
        0x05, 0x00,    // depth 5
        0x07, 0x00,    // character 7
        0x00,          // MATRIX: no scale, no rotate, 0 translate bits
        0x00,          // CXFORMWITHALPHA: no add, no mult, 0 bits
        0x10, 0x00,    // ratio 16
        'h',  'i',  0, // name
        0x09, 0x00,    // clip depth 9
    };
    auto p = swf::PlaceObjectRecord::parse(tag(26, body));
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p->depth, 5);
    EXPECT_TRUE(p->move);
    EXPECT_EQ(p->characterId, 7);
    EXPECT_EQ(p->matrix, swf::Matrix{});
    EXPECT_TRUE(p->colorTransform.has_value());
    EXPECT_EQ(p->ratio, 16);
    EXPECT_EQ(p->name, "hi");
    EXPECT_EQ(p->clipDepth, 9);
    EXPECT_FALSE(p->filters.has_value());
}

TEST(PlaceObject, ACutRecordKeepsTheFieldsBeforeTheCut) {
    const std::vector<uint8_t> body{
        0x26,       // flags: name, matrix, character
        0x02, 0x00, // depth 2
        0x03, 0x00, // character 3
        0x00,       // MATRIX: identity
        'a',  'b',  // name without its NUL
    };
    auto p = swf::PlaceObjectRecord::parse(tag(26, body));
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p->characterId, 3);
    EXPECT_TRUE(p->matrix.has_value());
    EXPECT_FALSE(p->name.has_value());
}

TEST(PlaceObject, RejectsRecordsTooShortForTheirDepth) {
    const std::vector<std::pair<uint16_t, std::vector<uint8_t>>> cases{
        {4, {0x01, 0x00, 0x02}},       // PlaceObject: id and half a depth
        {26, {0x02, 0x01}},            // PlaceObject2: flags and half a depth
        {70, {0x02, 0x00, 0x01}},      // PlaceObject3: two flag bytes and half a depth
        {5, {0x01, 0x00, 0x01, 0x00}}, // not a PlaceObject at all
    };
    for (const auto& [code, body] : cases)
        EXPECT_FALSE(swf::PlaceObjectRecord::parse(tag(code, body)).ok()) << code;
}

TEST(PlaceObject, ReadsPlaceObject3ExtrasAndSkipsTheClassName) {
    const std::vector<uint8_t> body{
        0x02,                   // flags: character
        0x2f,                   // flags2: visible, class name, cache as bitmap, blend mode, filters
        0x01, 0x00,             // depth 1
        'C',  0,                // class name
        0x04, 0x00,             // character 4
        0x01,                   // one filter
        0x06,                   // colour matrix
        0,    0,    0x80, 0x3f, // 1.0f, then 19 zeros
        0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, //
        0x0e, // blend mode 14: hardlight
        0x01, // cache as bitmap
        0x00, // invisible
    };
    auto p = swf::PlaceObjectRecord::parse(tag(70, body));
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p->characterId, 4);
    ASSERT_TRUE(p->filters.has_value());
    ASSERT_EQ(p->filters->size(), 1u);
    EXPECT_EQ((*p->filters)[0].kind, swf::Filter::Kind::ColorMatrix);
    EXPECT_FLOAT_EQ((*p->filters)[0].colorMatrix[0], 1.0f);
    EXPECT_EQ(p->blendMode, swf::BlendMode::Hardlight);
    EXPECT_EQ(p->cacheAsBitmap, true);
    EXPECT_EQ(p->visible, false);
}

TEST(PlaceObject, ReadsTheOpaqueBackgroundAfterTheVisibleFlag) {
    const std::vector<uint8_t> body{
        0x02,                   // flags: character
        0x60,                   // flags2: opaque background, visible
        0x01, 0x00,             // depth 1
        0x04, 0x00,             // character 4
        0x01,                   // visible
        0x00, 0xff, 0x20, 0x80, // green, half alpha
    };
    auto p = swf::PlaceObjectRecord::parse(tag(70, body));
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p->visible, true);
    ASSERT_TRUE(p->opaqueBackground.has_value());
    EXPECT_EQ(p->opaqueBackground->g, 0xff);
    EXPECT_EQ(p->opaqueBackground->b, 0x20);
    EXPECT_EQ(p->opaqueBackground->a, 0x80);
    // Cut inside the colour: the colour is not kept, what came before is.
    auto cut = swf::PlaceObjectRecord::parse(tag(70, std::vector<uint8_t>(body.begin(), body.end() - 2)));
    ASSERT_TRUE(cut.ok());
    EXPECT_EQ(cut->visible, true);
    EXPECT_FALSE(cut->opaqueBackground.has_value());
}

TEST(FilterList, ReadsEachKindsFields) {
    const std::vector<uint8_t> bytes{
        0x03, // three filters
        // Drop shadow: colour, blur x 2.0, blur y 1.5, angle 0.5, distance 4.0, strength 1.0, flags
        0x00, 0x10, 0x20, 0x30, 0x40, //
        0x00, 0x00, 0x02, 0x00,       // 2.0
        0x00, 0x80, 0x01, 0x00,       // 1.5
        0x00, 0x80, 0x00, 0x00,       // 0.5
        0x00, 0x00, 0x04, 0x00,       // 4.0
        0x00, 0x01,                   // 1.0 (8.8)
        0xa3,                         // inner, composite, passes 3
        // Bevel: highlight, shadow, blur 1, 1, angle 0, distance 0, strength 2, flags
        0x03, 1, 2, 3, 4, 5, 6, 7, 8,                   //
        0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, //
        0x00, 0x02,                                     // 2.0
        0x51,                                           // knockout, on top, passes 1
        // Convolution 2 x 1: divisor 1, bias 0, two values, default colour, clamp
        0x05, 0x02, 0x01,                //
        0, 0, 0x80, 0x3f, 0, 0, 0, 0,    //
        0, 0, 0x80, 0x3f, 0, 0, 0, 0x40, // 1.0, 2.0
        9, 9, 9, 9,                      //
        0x02,                            // clamp
    };
    swf::Reader r(bytes);
    auto filters = swf::readFilterList(r);
    EXPECT_FALSE(r.failed());
    EXPECT_TRUE(r.atEnd());
    ASSERT_EQ(filters.size(), 3u);
    EXPECT_EQ(filters[0].kind, swf::Filter::Kind::DropShadow);
    EXPECT_EQ(filters[0].color, (swf::Rgba{0x10, 0x20, 0x30, 0x40}));
    EXPECT_DOUBLE_EQ(filters[0].blurX, 2.0);
    EXPECT_DOUBLE_EQ(filters[0].blurY, 1.5);
    EXPECT_DOUBLE_EQ(filters[0].angle, 0.5);
    EXPECT_DOUBLE_EQ(filters[0].distance, 4.0);
    EXPECT_DOUBLE_EQ(filters[0].strength, 1.0);
    EXPECT_TRUE(filters[0].inner);
    EXPECT_FALSE(filters[0].knockout);
    EXPECT_TRUE(filters[0].compositeSource);
    EXPECT_EQ(filters[0].passes, 3);
    EXPECT_EQ(filters[1].kind, swf::Filter::Kind::Bevel);
    EXPECT_EQ(filters[1].highlightColor, (swf::Rgba{1, 2, 3, 4}));
    EXPECT_EQ(filters[1].color, (swf::Rgba{5, 6, 7, 8}));
    EXPECT_DOUBLE_EQ(filters[1].strength, 2.0);
    EXPECT_FALSE(filters[1].inner);
    EXPECT_TRUE(filters[1].knockout);
    EXPECT_TRUE(filters[1].onTop);
    EXPECT_EQ(filters[1].passes, 1);
    EXPECT_EQ(filters[2].kind, swf::Filter::Kind::Convolution);
    EXPECT_EQ(filters[2].matrixX, 2);
    EXPECT_EQ(filters[2].convolution, (std::vector<float>{1.0f, 2.0f}));
    EXPECT_TRUE(filters[2].clamp);
    EXPECT_FALSE(filters[2].preserveAlpha);
}

TEST(FilterList, AHugeConvolutionThatIsNotThereAllocatesNothing) {
    const std::vector<uint8_t> bytes{
        0x02,                                     // two filters
        0x01,                                     // blur
        0,    0,    1,    0,    0, 0, 1, 0, 0x08, // 1.0, 1.0, passes 1
        0x05, 0xff, 0xff,                         // convolution 255 x 255
        0,    0,    0x80, 0x3f, 0, 0, 0, 0,       // divisor, bias; no values follow
    };
    swf::Reader r(bytes);
    auto filters = swf::readFilterList(r);
    EXPECT_TRUE(r.failed());
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_EQ(filters[0].kind, swf::Filter::Kind::Blur);
}

TEST(FilterList, AnUnknownKindStopsTheList) {
    const std::vector<uint8_t> bytes{0x02, 0x09, 0x01};
    swf::Reader r(bytes);
    EXPECT_TRUE(swf::readFilterList(r).empty());
    EXPECT_TRUE(r.failed());
}

} // namespace
