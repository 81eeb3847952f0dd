#include <swf/render/PixelCoverage.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace swf::render {

namespace {

// Positions are kept in 256ths of a device pixel, the precision at which the
// reference images decide which pixels an edge takes.
constexpr int64_t kSub = 256;
constexpr int64_t kHalf = kSub / 2;
// Largest distance in device pixels between a curve and its flattened form.
constexpr double kFlatness = 0.1;
constexpr int kMaxSegments = 256;
// Device coordinates are clamped to this many pixels either way, which keeps
// the crossing products within 64 bits; far beyond any screen.
constexpr double kMaxCoordinate = 1 << 21;

int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if (a % b != 0 && ((a < 0) != (b < 0)))
        --q;
    return q;
}

struct Edge {
    int64_t x0, y0, x1, y1; // y0 < y1
    int winding;
    // While active: the crossing at the current row, less half a pixel, is
    // (q * d + r) / d with 0 <= r < d, d = kSub * (y1 - y0); each row adds
    // stepQ and stepR. Stepping keeps it exact without a division per row.
    int64_t q = 0, r = 0, d = 1, stepQ = 0, stepR = 0;

    void start(int64_t yc) {
        const int64_t den = y1 - y0;
        d = kSub * den;
        const int64_t v = x0 * den + (yc - y0) * (x1 - x0) - kHalf * den;
        q = floorDiv(v, d);
        r = v - q * d;
        const int64_t step = kSub * (x1 - x0);
        stepQ = floorDiv(step, d);
        stepR = step - stepQ * d;
    }
    // The first pixel whose centre lies at or right of the crossing.
    int64_t firstPixel() const { return q + (r > 0 ? 1 : 0); }
    void advance() {
        q += stepQ;
        r += stepR;
        if (r >= d) {
            r -= d;
            ++q;
        }
    }
};

int64_t toSub(double v) {
    if (!std::isfinite(v))
        v = 0;
    return std::llround(std::clamp(v, -kMaxCoordinate, kMaxCoordinate) * kSub);
}

QPointF bezierPoint(QPointF p0, QPointF c1, QPointF c2, QPointF p3, double t) {
    const double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p3;
}

// Adds the lines of one cubic curve. The points are computed from whichever
// end comes first in a fixed order, so a curve two fills share comes out the
// same whichever way each fill runs along it.
void flattenCurve(QPainterPath& out, QPointF p0, QPointF c1, QPointF c2, QPointF p3) {
    // How far the curve strays from its chord, from its second differences;
    // n segments bring that down by n squared.
    const QPointF d1 = p0 - 2 * c1 + c2;
    const QPointF d2 = c1 - 2 * c2 + p3;
    const double dev = 3 * std::max(std::hypot(d1.x(), d1.y()), std::hypot(d2.x(), d2.y())) / 4;
    const int n = std::isfinite(dev)
                      ? std::clamp(static_cast<int>(std::ceil(std::sqrt(dev / kFlatness))), 1, kMaxSegments)
                      : 1;
    const bool reversed = std::make_pair(p3.x(), p3.y()) < std::make_pair(p0.x(), p0.y());
    for (int k = 1; k < n; ++k) {
        const double t = static_cast<double>(k) / n;
        out.lineTo(reversed ? bezierPoint(p3, c2, c1, p0, 1 - t) : bezierPoint(p0, c1, c2, p3, t));
    }
    out.lineTo(p3);
}

std::vector<Edge> edgesOf(const QPainterPath& polygon) {
    std::vector<Edge> edges;
    int64_t sx = 0, sy = 0, lx = 0, ly = 0;
    bool open = false;
    auto add = [&](int64_t ax, int64_t ay, int64_t bx, int64_t by) {
        if (ay < by)
            edges.push_back({ax, ay, bx, by, 1});
        else if (ay > by)
            edges.push_back({bx, by, ax, ay, -1});
    };
    for (int i = 0; i < polygon.elementCount(); ++i) {
        const QPainterPath::Element& e = polygon.elementAt(i);
        const int64_t x = toSub(e.x), y = toSub(e.y);
        if (e.type == QPainterPath::MoveToElement) {
            // Every fill's area is closed, whether the path says so or not.
            if (open)
                add(lx, ly, sx, sy);
            sx = lx = x;
            sy = ly = y;
            open = true;
        } else {
            add(lx, ly, x, y);
            lx = x;
            ly = y;
        }
    }
    if (open)
        add(lx, ly, sx, sy);
    return edges;
}

} // namespace

QPainterPath flattenedDevicePath(const QPainterPath& path, const QTransform& shapeToDevice) {
    QPainterPath out;
    out.setFillRule(path.fillRule());
    QPointF last;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        const QPointF p = shapeToDevice.map(QPointF(e.x, e.y));
        if (e.type == QPainterPath::MoveToElement) {
            out.moveTo(p);
        } else if (e.type == QPainterPath::LineToElement) {
            out.lineTo(p);
        } else if (e.type == QPainterPath::CurveToElement && i + 2 < path.elementCount()) {
            const QPainterPath::Element& e2 = path.elementAt(i + 1);
            const QPainterPath::Element& e3 = path.elementAt(i + 2);
            const QPointF p3 = shapeToDevice.map(QPointF(e3.x, e3.y));
            flattenCurve(out, last, p, shapeToDevice.map(QPointF(e2.x, e2.y)), p3);
            i += 2;
            last = p3;
            continue;
        }
        last = p;
    }
    return out;
}

std::vector<QRect> coveredSpans(const QPainterPath& path, const QTransform& shapeToDevice,
                                const QRect& clip) {
    std::vector<QRect> spans;
    if (clip.isEmpty())
        return spans;
    std::vector<Edge> edges = edgesOf(flattenedDevicePath(path, shapeToDevice));
    if (edges.empty())
        return spans;
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    const bool nonZero = path.fillRule() == Qt::WindingFill;
    // Rows whose centres some edge spans: y0 <= centre < y1.
    int64_t yMax = edges.front().y1;
    for (const Edge& e : edges)
        yMax = std::max(yMax, e.y1);
    const int64_t firstRow =
        std::max<int64_t>(clip.top(), floorDiv(edges.front().y0 - kHalf + kSub - 1, kSub));
    const int64_t lastRow = std::min<int64_t>(clip.bottom(), floorDiv(yMax - kHalf - 1, kSub));
    std::vector<Edge*> active;
    std::vector<std::pair<int64_t, int>> crossings;
    size_t next = 0;
    size_t band = 0; // first span of the rows above that share their spans
    for (int64_t row = firstRow; row <= lastRow; ++row) {
        const size_t rowStart = spans.size();
        const int64_t yc = row * kSub + kHalf;
        std::erase_if(active, [yc](const Edge* e) { return e->y1 <= yc; });
        for (Edge* e : active)
            e->advance();
        while (next < edges.size() && edges[next].y0 <= yc) {
            Edge& e = edges[next++];
            if (e.y1 > yc) {
                e.start(yc);
                active.push_back(&e);
            }
        }
        crossings.clear();
        for (const Edge* e : active)
            crossings.push_back({e->firstPixel(), e->winding});
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        for (size_t k = 0; k + 1 < crossings.size(); ++k) {
            winding += nonZero ? crossings[k].second : 1;
            const bool inside = nonZero ? winding != 0 : (winding & 1) != 0;
            const int64_t from = std::max<int64_t>(crossings[k].first, clip.left());
            const int64_t to = std::min<int64_t>(crossings[k + 1].first, clip.right() + 1);
            if (!inside || to <= from)
                continue;
            // Neighbouring spans of one row join, as QRegion wants.
            if (spans.size() > rowStart && spans.back().right() + 1 >= from)
                spans.back().setRight(static_cast<int>(std::max<int64_t>(spans.back().right(), to - 1)));
            else
                spans.emplace_back(static_cast<int>(from), static_cast<int>(row), static_cast<int>(to - from),
                                   1);
        }
        // A row spanning the same columns as the band above joins it: a
        // rectangle is one span however tall (and QRegion keeps its bands).
        const bool same = rowStart > band && spans.size() - rowStart == rowStart - band &&
                          spans[rowStart - 1].bottom() + 1 == row &&
                          std::equal(spans.begin() + static_cast<std::ptrdiff_t>(band),
                                     spans.begin() + static_cast<std::ptrdiff_t>(rowStart),
                                     spans.begin() + static_cast<std::ptrdiff_t>(rowStart),
                                     [](const QRect& a, const QRect& b) {
                                         return a.left() == b.left() && a.right() == b.right();
                                     });
        if (same) {
            spans.resize(rowStart);
            for (size_t i = band; i < rowStart; ++i)
                spans[i].setBottom(static_cast<int>(row));
        } else {
            band = rowStart;
        }
    }
    return spans;
}

} // namespace swf::render
