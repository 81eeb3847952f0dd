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

    double at(double x, double y) const {
        if (!m_radial)
            return (x + kHalf) / (2 * kHalf);
        x /= kHalf;
        y /= kHalf;
        if (m_focal == 0)
            return std::hypot(x, y);
        // The ray from the focal point through the point meets the circle
        // at distance s; the point's ratio is its share of that distance.
        const double dx = x - m_focal, dy = y;
        const double len = std::hypot(dx, dy);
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

} // namespace

bool paintGradientSpans(QPainter& painter, const std::vector<QRect>& spans, const QBrush& brush,
                        const QTransform& brushToDevice) {
    const QGradient* gradient = brush.gradient();
    if (!gradient || spans.empty())
        return false;
    if (gradient->type() != QGradient::LinearGradient && gradient->type() != QGradient::RadialGradient)
        return false;
    const QGradientStops& stops = gradient->stops();
    constexpr size_t kRamp = 256;
    if (stops.size() != kRamp || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QPaintDevice* device = painter.device();
    if (!device || device->devicePixelRatioF() != 1.0)
        return false;
    bool invertible = false;
    const QTransform toGradient = brushToDevice.inverted(&invertible);
    if (!invertible)
        return false;
    std::array<QRgb, kRamp> ramp;
    for (size_t i = 0; i < kRamp; ++i)
        ramp[i] = qPremultiply(stops[i].second.rgba());

    QRect box;
    for (const QRect& s : spans)
        box |= s;
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const GradientPosition position(*gradient);
    const QGradient::Spread mode = gradient->spread();
    for (const QRect& s : spans) {
        for (int y = s.top(); y <= s.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y - box.top()));
            for (int x = s.left(); x <= s.right(); ++x) {
                const QPointF g = toGradient.map(QPointF(x + 0.5, y + 0.5));
                const double t = spread(position.at(g.x(), g.y()), mode);
                // The ramp's 256 entries share the gradient's length evenly.
                const int index = std::clamp(static_cast<int>(t * kRamp), 0, static_cast<int>(kRamp - 1));
                line[x - box.left()] = ramp[static_cast<size_t>(index)];
            }
        }
    }
    painter.save();
    painter.resetTransform();
    painter.drawImage(box.topLeft(), image);
    painter.restore();
    return true;
}

} // namespace swf::render
