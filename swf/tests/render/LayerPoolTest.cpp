/*
 * Tests the recycling of layer images: what is released can come back from a later acquire of the
 * same pixel size, wiped and with the new device pixel ratio. They also cover the limit on kept
 * images and emptying the pool.
 */
#include <gtest/gtest.h>

#include <swf/render/LayerPool.h>

namespace swf::render::test {
namespace {

TEST(LayerPool, ReleasedImageOfTheSameSizeIsReusedCleared) {
    LayerPool pool;
    QImage first = pool.acquire(QSize(30, 20), 1.0);
    first.fill(Qt::red);
    // constBits does not detach, so the address stays that of the buffer handed back and can show
    // that it was reused.
    const uchar* bits = first.constBits();
    pool.release(std::move(first));
    QImage again = pool.acquire(QSize(30, 20), 2.0);
    EXPECT_EQ(again.constBits(), bits);
    EXPECT_EQ(again.pixel(5, 5), qRgba(0, 0, 0, 0));
    EXPECT_DOUBLE_EQ(again.devicePixelRatio(), 2.0);
    EXPECT_EQ(pool.kept(), 0u);
}

TEST(LayerPool, OtherSizesGetTheirOwnImage) {
    LayerPool pool;
    pool.release(pool.acquire(QSize(30, 20), 1.0));
    QImage other = pool.acquire(QSize(20, 30), 1.0);
    EXPECT_EQ(other.size(), QSize(20, 30));
    EXPECT_EQ(other.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(pool.kept(), 1u);
}

TEST(LayerPool, KeepsOnlySoManyAndIgnoresOtherFormats) {
    LayerPool pool;
    // Widths 10 to 29 are all different, so no two of these images share a size.
    for (int i = 0; i < 20; ++i)
        pool.release(QImage(10 + i, 10, QImage::Format_ARGB32_Premultiplied));
    EXPECT_EQ(pool.kept(), LayerPool::kMaxKept);
    pool.release(QImage(10, 10, QImage::Format_RGB32));
    pool.release(QImage());
    EXPECT_EQ(pool.kept(), LayerPool::kMaxKept);
    pool.clear();
    EXPECT_EQ(pool.kept(), 0u);
}

} // namespace
} // namespace swf::render::test
