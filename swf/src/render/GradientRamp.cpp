#include <swf/render/GradientRamp.h>

#include <algorithm>
#include <cmath>

#include <QColor>

#include <swf/render/Paint.h>

namespace swf::render {

namespace {

// Linear-light gradients work on 8-bit linear values: each stop's channels
// are taken to linear light and truncated to a step of 1/255, mixed there,
// and brought back to the nearest sRGB value. Dark channels lose detail on
// the way (20 comes back as 13), as the reference images show.
int toLinear(int c) {
    const double v = c / 255.0;
    const double linear = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    return std::clamp(static_cast<int>(linear * 255.0 + 1e-9), 0, 255);
}

int fromLinear(double c) {
    c /= 255.0;
    c = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
    return std::clamp(static_cast<int>(std::lround(c * 255.0)), 0, 255);
}

int mixChannel(int a, int b, double t, bool linear) {
    if (linear)
        return fromLinear(std::floor(toLinear(a) + (toLinear(b) - toLinear(a)) * t));
    // Truncated, not rounded: the reference images' ramps are one lower
    // wherever the mix falls between two values.
    return std::clamp(static_cast<int>(std::floor(a + (b - a) * t)), 0, 255);
}

QRgb mix(QRgb a, QRgb b, double t, bool linear) {
    return qRgba(mixChannel(qRed(a), qRed(b), t, linear), mixChannel(qGreen(a), qGreen(b), t, linear),
                 mixChannel(qBlue(a), qBlue(b), t, linear), mixChannel(qAlpha(a), qAlpha(b), t, false));
}

} // namespace

GradientRamp makeGradientRamp(const Gradient& gradient, const ColorTransform& ct) {
    GradientRamp ramp;
    const auto& stops = gradient.stops;
    if (stops.empty()) {
        ramp.fill(qRgba(0, 0, 0, 0));
        return ramp;
    }
    std::vector<QRgb> colors;
    colors.reserve(stops.size());
    for (const geometry::GradientStop& s : stops)
        colors.push_back(transformColor(s.color, ct).rgba());
    for (int r = 0; r < 256; ++r) {
        size_t i = 0;
        while (i < stops.size() && stops[i].ratio < r)
            ++i;
        if (i == stops.size()) {
            ramp[r] = mix(colors.back(), colors.back(), 0, gradient.linearRgb);
        } else if (i == 0 || stops[i].ratio <= stops[i - 1].ratio) {
            // At or below the first stop, or at the end of a span that runs
            // backwards or has no width: the stop's own colour.
            ramp[r] = mix(colors[i], colors[i], 0, gradient.linearRgb);
        } else {
            double t = static_cast<double>(r - stops[i - 1].ratio) / (stops[i].ratio - stops[i - 1].ratio);
            ramp[r] = mix(colors[i - 1], colors[i], std::clamp(t, 0.0, 1.0), gradient.linearRgb);
        }
    }
    return ramp;
}

QGradientStops rampStops(const GradientRamp& ramp) {
    QGradientStops out;
    out.reserve(ramp.size());
    for (size_t i = 0; i < ramp.size(); ++i)
        out.push_back({static_cast<double>(i) / (ramp.size() - 1), QColor::fromRgba(ramp[i])});
    return out;
}

} // namespace swf::render
