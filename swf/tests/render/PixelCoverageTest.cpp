#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include <swf/render/PixelCoverage.h>

namespace swf::render::test {
namespace {

const QRect kClip(0, 0, 64, 64);

// How many times each pixel of the clip is painted by the given fills.
std::vector<int> paintCounts(const std::vector<QPainterPath>& fills, const QTransform& t = QTransform()) {
    std::vector<int> counts(static_cast<size_t>(kClip.width() * kClip.height()), 0);
    for (const QPainterPath& path : fills) {
        for (const QRect& r : coveredSpans(path, t, kClip)) {
            EXPECT_TRUE(kClip.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    ++counts[static_cast<size_t>(y * kClip.width() + x)];
        }
    }
    return counts;
}

// Two fills meeting along an edge, as the two sides of one shape edge: every
// pixel of the square they make up is painted exactly once, whatever the
// edge's slope or curve and wherever it falls between pixel centres.
TEST(PixelCoverage, FillsSharingAnEdgeMeetWithoutSeamOrOverlap) {
    struct Case {
        const char* name;
        QPainterPath edge; // from the square's top side to its bottom side
    };
    auto edge = [](QPointF from, auto&& build) {
        QPainterPath p(from);
        build(p);
        return p;
    };
    const Case cases[] = {
        {"vertical between centres", edge({20.3, 8}, [](QPainterPath& p) { p.lineTo(20.3, 56); })},
        {"vertical through centres", edge({20.5, 8}, [](QPainterPath& p) { p.lineTo(20.5, 56); })},
        {"diagonal", edge({12.25, 8}, [](QPainterPath& p) { p.lineTo(49.75, 56); })},
        {"curve", edge({30, 8}, [](QPainterPath& p) { p.quadTo(-10, 32, 40.4, 56); })},
        {"s-curve", edge({30, 8}, [](QPainterPath& p) { p.cubicTo(60, 20, 0, 44, 30.5, 56); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Left part: down the square's left side, then back up the edge.
        QPainterPath left(QPointF(8, 8));
        left.lineTo(8, 56);
        left.connectPath(c.edge.toReversed());
        left.closeSubpath();
        // Right part: down the edge, then up the square's right side.
        QPainterPath right(c.edge);
        right.lineTo(56, 56);
        right.lineTo(56, 8);
        right.closeSubpath();
        for (const QTransform& t : {QTransform(), QTransform::fromTranslate(0.37, 0.61)}) {
            const std::vector<int> counts = paintCounts({left, right}, t);
            int wrong = 0;
            for (int y = 0; y < kClip.height(); ++y) {
                for (int x = 0; x < kClip.width(); ++x) {
                    const QPointF centre(x + 0.5 - t.dx(), y + 0.5 - t.dy());
                    const bool inSquare =
                        centre.x() >= 8 && centre.x() < 56 && centre.y() >= 8 && centre.y() < 56;
                    wrong += counts[static_cast<size_t>(y * kClip.width() + x)] != (inSquare ? 1 : 0);
                }
            }
            EXPECT_EQ(wrong, 0) << "translated by " << t.dx();
        }
    }
}

// Pixels are taken by their centres: a centre on a left or top edge is in,
// one on a right or bottom edge is out.
TEST(PixelCoverage, CentresOnEdgesBelongRightAndBelow) {
    struct Case {
        QRectF rect;
        QRect pixels;
    } cases[] = {
        {QRectF(2.5, 3.5, 4, 2), QRect(2, 3, 4, 2)},     // edges through centres
        {QRectF(2.51, 3.49, 4, 2), QRect(3, 3, 4, 2)},   // just past them
        {QRectF(2.0, 3.0, 4.0, 2.0), QRect(2, 3, 4, 2)}, // on pixel boundaries
        {QRectF(2.6, 3.6, 0.8, 0.8), QRect(3, 4, 0, 0)}, // covers no centre
        {QRectF(2.4, 3.4, 0.2, 0.2), QRect(2, 3, 1, 1)}, // tiny, around one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect.x());
        QPainterPath path;
        path.addRect(c.rect);
        const std::vector<int> counts = paintCounts({path});
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                EXPECT_EQ(counts[static_cast<size_t>(y * kClip.width() + x)], c.pixels.contains(x, y) ? 1 : 0)
                    << x << "," << y;
    }
}

// The flattened curve stays within a fraction of a pixel of the true one:
// centres clearly inside a parabola's arch are painted, those clearly
// outside are not, at any scale.
TEST(PixelCoverage, CurvedEdgesFollowTheCurve) {
    for (double scale : {0.5, 1.0, 4.0}) {
        SCOPED_TRACE(scale);
        // y = 60 - 2x + x^2/30 for x in [0, 60]: the quadratic from (0,60)
        // through the control point (30,0) to (60,60), closed along y = 60.
        QPainterPath arch(QPointF(0, 60));
        arch.quadTo(30, 0, 60, 60);
        arch.closeSubpath();
        const QTransform t = QTransform::fromScale(scale / 4, scale / 4);
        const std::vector<int> counts = paintCounts({arch}, t);
        for (int py = 0; py < kClip.height(); ++py) {
            for (int px = 0; px < kClip.width(); ++px) {
                const double x = (px + 0.5) * 4 / scale, y = (py + 0.5) * 4 / scale;
                if (x >= 60 || y >= 60)
                    continue;
                const double curveY = 60 - 2 * x + x * x / 30;
                const double slope = std::abs(-2 + x / 15);
                // Distance from the curve in device pixels, near enough.
                const double distance = (y - curveY) * scale / 4 / std::sqrt(1 + slope * slope);
                const bool painted = counts[static_cast<size_t>(py * kClip.width() + px)] == 1;
                if ((distance > 0.15 && !painted) || (distance < -0.15 && painted))
                    ADD_FAILURE() << "pixel " << px << "," << py << " is " << distance << " inside the curve";
            }
        }
    }
}

TEST(PixelCoverage, EvenOddAndNonZeroRules) {
    for (Qt::FillRule rule : {Qt::OddEvenFill, Qt::WindingFill}) {
        QPainterPath path;
        path.setFillRule(rule);
        path.addRect(0, 0, 20, 20);
        path.addRect(10, 10, 20, 20);
        const std::vector<int> counts = paintCounts({path});
        EXPECT_EQ(counts[5 * 64 + 5], 1);
        EXPECT_EQ(counts[25 * 64 + 25], 1);
        EXPECT_EQ(counts[15 * 64 + 15], rule == Qt::WindingFill ? 1 : 0);
    }
}

// Rows spanning the same columns come out as one rectangle.
TEST(PixelCoverage, EqualRowsJoinIntoOneRectangle) {
    QPainterPath path;
    path.addRect(4, 4, 30, 20);
    const std::vector<QRect> spans = coveredSpans(path, QTransform(), kClip);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0], QRect(4, 4, 30, 20));
}

// Coordinates no file should hold (huge, infinite, not numbers) give some
// pixels within the clip or none, never a crash or a hang.
TEST(PixelCoverage, HostileCoordinatesStayInsideTheClip) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::vector<QPointF>> polygons = {
        {{-1e30, -1e30}, {1e30, -1e30}, {1e30, 1e30}, {-1e30, 1e30}},
        {{0, 0}, {inf, 10}, {10, inf}},
        {{nan, 0}, {10, nan}, {20, 20}},
        {{5, 5}},
        {},
    };
    for (const auto& points : polygons) {
        QPainterPath path;
        for (size_t i = 0; i < points.size(); ++i)
            i == 0 ? path.moveTo(points[i]) : path.lineTo(points[i]);
        for (const QRect& r : coveredSpans(path, QTransform(), kClip))
            EXPECT_TRUE(kClip.contains(r));
        QPainterPath curved(QPointF(0, 0));
        curved.quadTo(QPointF(1e30, nan), QPointF(30, 30));
        for (const QRect& r : coveredSpans(curved, QTransform::fromScale(1e20, 1e20), kClip))
            EXPECT_TRUE(kClip.contains(r));
    }
}

} // namespace
} // namespace swf::render::test
