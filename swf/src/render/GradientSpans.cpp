#include <swf/render/GradientSpans.h>

#include <algorithm>
#include <array>
#include <cmath>

#include <QGradient>
#include <QImage>
#include <QPaintDevice>

#include <swf/render/Paint.h>

namespace swf::render {

namespace {

// The gradient square spans -16384..16384 before its matrix.
constexpr double kHalf = 16384.0;

// Where along the gradient a point of its square lies, before spreading:
// 0 at the start (the left edge, or the focal point), 1 at the end.
class GradientPosition {
  public:
    explicit GradientPosition(const QGradient& g) : m_radial(g.type() == QGradient::RadialGradient) {
        if (m_radial) {
            const auto& r = static_cast<const QRadialGradient&>(g);
            m_focal = focalRatioDrawn(r.focalPoint().x() / kHalf);
        }
    }

    // x and y in units of the square's half width.
    double at(double x, double y) const {
        if (!m_radial)
            return (x + 1) * 0.5;
        if (m_focal == 0)
            return std::sqrt(x * x + y * y);
        // The ray from the focal point through the point meets the circle
        // at distance s; the point's ratio is its share of that distance.
        const double dx = x - m_focal, dy = y;
        const double len = std::sqrt(dx * dx + dy * dy);
        if (len == 0)
            return 0;
        const double along = m_focal * dx / len;
        const double s = -along + std::sqrt(std::max(0.0, along * along - m_focal * m_focal + 1));
        return s > 0 ? len / s : 1;
    }

  private:
    bool m_radial;
    double m_focal = 0;
};

double spread(double t, QGradient::Spread mode) {
    switch (mode) {
    case QGradient::RepeatSpread:
        return t - std::floor(t);
    case QGradient::ReflectSpread: {
        const double m = t - 2 * std::floor(t / 2);
        return m > 1 ? 2 - m : m;
    }
    default:
        return std::clamp(t, 0.0, 1.0);
    }
}

// Premultiplied source over destination, rounded as the painter rounds.
QRgb sourceOver(QRgb src, QRgb dst) {
    const uint32_t alpha = qAlpha(src);
    if (alpha == 255)
        return src;
    if (alpha == 0)
        return dst;
    const uint32_t keep = 255 - alpha;
    auto scaled = [keep](uint32_t v) {
        const uint32_t p = v * keep + 0x80;
        return (p + (p >> 8)) >> 8;
    };
    return qRgba(
        static_cast<int>(qRed(src) + scaled(qRed(dst))), static_cast<int>(qGreen(src) + scaled(qGreen(dst))),
        static_cast<int>(qBlue(src) + scaled(qBlue(dst))), static_cast<int>(alpha + scaled(qAlpha(dst))));
}

} // namespace

bool paintGradientSpans(QPainter& painter, const std::vector<QRect>& spans, const QBrush& brush,
                        const QTransform& brushToDevice) {
    const QGradient* gradient = brush.gradient();
    if (!gradient || spans.empty())
        return false;
    if (gradient->type() != QGradient::LinearGradient && gradient->type() != QGradient::RadialGradient)
        return false;
    // Only the gradient square makeBrush builds: a line across it, or a
    // circle filling it.
    if (gradient->type() == QGradient::LinearGradient) {
        const auto* g = static_cast<const QLinearGradient*>(gradient);
        if (g->start() != QPointF(-kHalf, 0) || g->finalStop() != QPointF(kHalf, 0))
            return false;
    } else {
        const auto* g = static_cast<const QRadialGradient*>(gradient);
        if (g->center() != QPointF(0, 0) || g->radius() != kHalf || g->focalPoint().y() != 0)
            return false;
    }
    const QGradientStops& stops = gradient->stops();
    constexpr size_t kRamp = 256;
    if (stops.size() != kRamp || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QPaintDevice* device = painter.device();
    if (!device || device->devicePixelRatioF() != 1.0)
        return false;
    bool invertible = false;
    const QTransform toGradient =
        brushToDevice.inverted(&invertible) * QTransform::fromScale(1 / kHalf, 1 / kHalf);
    if (!invertible)
        return false;
    std::array<QRgb, kRamp> ramp;
    for (size_t i = 0; i < kRamp; ++i)
        ramp[i] = qPremultiply(stops[i].second.rgba());

    const GradientPosition position(*gradient);
    const QGradient::Spread mode = gradient->spread();
    // The gradient square's point at a pixel centre moves by a fixed step
    // from one pixel to the next along a row.
    const double stepX = toGradient.m11(), stepY = toGradient.m12();
    // out holds the row from column left on.
    auto paintRow = [&](QRgb* out, int left, int from, int to, int y, bool blend) {
        const QPointF start = toGradient.map(QPointF(from + 0.5, y + 0.5));
        double gx = start.x(), gy = start.y();
        for (int x = from; x <= to; ++x, gx += stepX, gy += stepY) {
            const double t = spread(position.at(gx, gy), mode);
            // The ramp's 256 entries share the gradient's length evenly. A
            // point past any number (a matrix far out of range) starts it.
            const double entry = t >= 0 ? std::min(t * kRamp, kRamp - 1.0) : 0;
            const QRgb c = ramp[static_cast<size_t>(entry)];
            QRgb& d = out[x - left];
            d = blend ? sourceOver(c, d) : c;
        }
    };

    // Straight onto an image with nothing to clip; through a layer of
    // the spans' size otherwise.
    auto* target = device->devType() == QInternal::Image ? static_cast<QImage*>(painter.device()) : nullptr;
    if (target && target->format() == QImage::Format_ARGB32_Premultiplied && !painter.hasClipping() &&
        painter.opacity() == 1.0) {
        const QRect bounds = target->rect();
        for (const QRect& span : spans) {
            const QRect r = span.intersected(bounds);
            for (int y = r.top(); y <= r.bottom(); ++y)
                paintRow(reinterpret_cast<QRgb*>(target->scanLine(y)), 0, r.left(), r.right(), y, true);
        }
        return true;
    }
    QRect box;
    for (const QRect& span : spans)
        box |= span;
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (const QRect& span : spans)
        for (int y = span.top(); y <= span.bottom(); ++y)
            paintRow(reinterpret_cast<QRgb*>(image.scanLine(y - box.top())), box.left(), span.left(),
                     span.right(), y, false);
    painter.save();
    painter.resetTransform();
    painter.drawImage(box.topLeft(), image);
    painter.restore();
    return true;
}

} // namespace swf::render
