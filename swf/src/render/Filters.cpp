/*
 * Runs a list of bitmap effects over a rendered layer, each working on what the one before left.
 * applyFilters passes each filter to applyFilter, which picks the routine for its kind; the
 * shadow, glow and bevel routines blur a copy of the layer with blurImage, colour it by its alpha
 * and combine it with the object through painter composition modes. No routine enlarges the layer,
 * so whatever spreads past its edge is lost, and filterMargin estimates the room a list of filters
 * needs around the object.
 */
#include <swf/render/Filters.h>

#include <algorithm>
#include <array>
#include <cmath>

#include <QPainter>

namespace swf::render {

namespace {

// Filters stop at this many passes and this box size: enough for any look,
// and a bound on the work a file can ask for.
constexpr int kMaxPasses = 15;
constexpr int kMaxBox = 512;

// Replaces each pixel with the average of the box around it, using running sums so that the cost
// doesn't grow with the box. Pixels beyond either end count as transparent but the divisor stays
// the full box, so edges fade: alphas 0, 255, 0 with box 3 become 85, 85, 85.
void blurLine(QRgb* data, int count, int stride, int box, std::vector<QRgb>& scratch) {
    if (box <= 1 || count == 0)
        return;
    scratch.resize(count);
    // The line is written in place, yet the sums still have to drop pixels already overwritten, so
    // the originals are read from this copy.
    for (int i = 0; i < count; ++i)
        scratch[i] = data[static_cast<ptrdiff_t>(i) * stride];
    const int before = box / 2;
    const int after = box - before - 1;
    std::array<int, 4> sum{};
    auto add = [&](int index, int sign) {
        if (index < 0 || index >= count)
            return;
        QRgb p = scratch[index];
        sum[0] += sign * qAlpha(p);
        sum[1] += sign * qRed(p);
        sum[2] += sign * qGreen(p);
        sum[3] += sign * qBlue(p);
    };
    for (int i = -before; i <= after; ++i)
        add(i, 1);
    for (int i = 0; i < count; ++i) {
        data[static_cast<ptrdiff_t>(i) * stride] =
            qRgba(sum[1] / box, sum[2] / box, sum[3] / box, sum[0] / box);
        // Moves the window on to pixel i + 1 once pixel i is written: the oldest pixel leaves, the
        // next one enters, and add ignores indexes off the line.
        add(i - before, -1);
        add(i + after + 1, 1);
    }
}

// The source's alpha coloured with one colour, alpha scaled by strength.
QImage tinted(const QImage& alpha, QColor color, double strength) {
    QImage out(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    // Every source alpha maps to one output pixel; look them up.
    std::array<QRgb, 256> lut;
    for (int i = 0; i < 256; ++i) {
        // Strength is applied and capped before the colour's own alpha, so the result never gets
        // denser than the colour: alpha 100 at strength 2 with colour alpha 128 gives 200 * 128 /
        // 255 = 100.
        int a = std::clamp(static_cast<int>(i * strength), 0, 255) * color.alpha() / 255;
        lut[i] = qRgba(color.red() * a / 255, color.green() * a / 255, color.blue() * a / 255, a);
    }
    for (int y = 0; y < alpha.height(); ++y) {
        auto* src = reinterpret_cast<const QRgb*>(alpha.constScanLine(y));
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < alpha.width(); ++x)
            dst[x] = lut[qAlpha(src[x])];
    }
    return out;
}

// Makes the area outside the object the shape, which an inner shadow then blurs back into it.
// Black will do as the colour because tinted reads only the alpha.
QImage invertedAlpha(const QImage& src) {
    QImage out(src.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < src.height(); ++y) {
        auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            int a = 255 - qAlpha(s[x]);
            d[x] = qRgba(0, 0, 0, a);
        }
    }
    return out;
}

// Moves the image by whole pixels, so nothing is resampled. The size stays the same: what crosses
// an edge is dropped and the uncovered strip stays transparent.
QImage shifted(const QImage& image, double dx, double dy) {
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPointF(std::round(dx), std::round(dy)), image);
    return out;
}

void compose(QImage& dst, const QImage& src, QPainter::CompositionMode mode) {
    QPainter p(&dst);
    p.setCompositionMode(mode);
    p.drawImage(0, 0, src);
}

int boxSize(double pixels, double scale) {
    return std::clamp(static_cast<int>(std::lround(pixels * scale)), 0, kMaxBox);
}

// Drop shadow and glow: a blurred, coloured copy of the object's alpha,
// offset for shadows, put under the object (or inside it for inner ones).
void shadowFilter(QImage& layer, const Filter& f, double scale, double distance) {
    // QImage shares its pixels until one copy is written to, so this cheaply keeps the untouched
    // object while layer is replaced below.
    QImage source = layer;
    QImage shape = f.inner ? invertedAlpha(source) : source;
    QImage shadow = shape.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    blurImage(shadow, boxSize(f.blurX, scale), boxSize(f.blurY, scale), f.passes);
    QColor color(f.color.r, f.color.g, f.color.b, f.color.a);
    shadow = tinted(shadow, color, f.strength);
    // Glow passes a distance of 0 and skips the shift, so its angle has no effect.
    if (distance != 0)
        shadow = shifted(shadow, std::cos(f.angle) * distance * scale, std::sin(f.angle) * distance * scale);
    if (f.inner) {
        // Trims the blurred outside to the object's alpha, leaving only the part that falls inside
        // it.
        compose(shadow, source, QPainter::CompositionMode_DestinationIn);
        if (f.knockout || !f.compositeSource) {
            layer = shadow;
        } else {
            compose(layer, shadow, QPainter::CompositionMode_SourceAtop);
        }
        return;
    }
    // Knockout is tested before compositeSource and wins over it: the object's shape is cut out of
    // the shadow. With both unset, the shadow stays whole, including the part the object would
    // have covered.
    if (f.knockout) {
        compose(shadow, source, QPainter::CompositionMode_DestinationOut);
        layer = shadow;
    } else if (!f.compositeSource) {
        layer = shadow;
    } else {
        compose(shadow, source, QPainter::CompositionMode_SourceOver);
        layer = shadow;
    }
}

// Finds edges by comparing two shifted copies of the blurred alpha. In a flat area both agree and
// nothing is drawn. At angle 0 the left edge finds the object in ahead but not in behind and takes
// the highlight, while the right edge takes the shadow colour.
void bevelFilter(QImage& layer, const Filter& f, double scale) {
    QImage source = layer;
    QImage blurred = source;
    blurImage(blurred, boxSize(f.blurX, scale), boxSize(f.blurY, scale), f.passes);
    double dx = std::cos(f.angle) * f.distance * scale;
    double dy = std::sin(f.angle) * f.distance * scale;
    // The light falls against the angle: the side facing it gets the highlight.
    QImage ahead = shifted(blurred, -dx, -dy);
    QImage behind = shifted(blurred, dx, dy);
    QImage bevel(source.size(), QImage::Format_ARGB32_Premultiplied);
    QColor hi(f.highlightColor.r, f.highlightColor.g, f.highlightColor.b, f.highlightColor.a);
    QColor sh(f.color.r, f.color.g, f.color.b, f.color.a);
    for (int y = 0; y < source.height(); ++y) {
        auto* a = reinterpret_cast<const QRgb*>(ahead.constScanLine(y));
        auto* b = reinterpret_cast<const QRgb*>(behind.constScanLine(y));
        auto* s = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* d = reinterpret_cast<QRgb*>(bevel.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            // The sign picks the colour and the size sets the opacity: alphas 200 ahead and 80
            // behind at strength 1 give 120, and a highlight alpha of 128 brings that down to 60.
            double v = (static_cast<int>(qAlpha(a[x])) - static_cast<int>(qAlpha(b[x]))) * f.strength;
            const QColor& c = v >= 0 ? hi : sh;
            double amount = std::min(255.0, std::abs(v));
            // Inner bevels are laid atop the object below; outer ones stay
            // outside it.
            if (!f.inner && !f.onTop)
                amount *= 1.0 - qAlpha(s[x]) / 255.0;
            int alpha = static_cast<int>(amount * c.alpha() / 255.0);
            d[x] = qRgba(c.red() * alpha / 255, c.green() * alpha / 255, c.blue() * alpha / 255, alpha);
        }
    }
    if (f.knockout) {
        if (f.inner)
            compose(bevel, source, QPainter::CompositionMode_DestinationIn);
        layer = bevel;
    } else {
        // Atop: an inner bevel tints the object but leaves its alpha as it was.
        compose(layer, bevel,
                f.inner ? QPainter::CompositionMode_SourceAtop : QPainter::CompositionMode_SourceOver);
    }
}

// Maps each pixel through four rows of five numbers: weights for red, green, blue and alpha, then
// an offset in 0 to 255 units. A red row of 0.5, 0, 0, 0, 10 turns 200 into 110. The layer must
// already be premultiplied 32-bit, as nothing here converts it.
void colorMatrixFilter(QImage& layer, const Filter& f) {
    const auto& m = f.colorMatrix;
    for (int y = 0; y < layer.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < layer.width(); ++x) {
            // The weights apply to straight colour, so premultiplication is undone first and
            // redone with the new alpha.
            QRgb p = qUnpremultiply(line[x]);
            double in[4] = {double(qRed(p)), double(qGreen(p)), double(qBlue(p)), double(qAlpha(p))};
            int out[4];
            for (int row = 0; row < 4; ++row) {
                const float* r = &m[row * 5];
                double v = r[0] * in[0] + r[1] * in[1] + r[2] * in[2] + r[3] * in[3] + r[4];
                out[row] = std::clamp(static_cast<int>(std::lround(v)), 0, 255);
            }
            line[x] = qPremultiply(qRgba(out[0], out[1], out[2], out[3]));
        }
    }
}

void convolutionFilter(QImage& layer, const Filter& f) {
    const int mx = f.matrixX;
    const int my = f.matrixY;
    // A table that doesn't match its stated size, or a side above 15, leaves the layer unchanged.
    // This keeps the index j * mx + i in range and the work at 225 samples a pixel or fewer.
    if (mx <= 0 || my <= 0 || static_cast<size_t>(mx) * my != f.convolution.size() || mx > 15 || my > 15)
        return;
    QImage source = layer.convertToFormat(QImage::Format_ARGB32);
    QImage out(layer.size(), QImage::Format_ARGB32);
    const float divisor = f.divisor == 0 ? 1.0f : f.divisor;
    const QRgb fallback = qRgba(f.defaultColor.r, f.defaultColor.g, f.defaultColor.b, f.defaultColor.a);
    const int w = layer.width();
    const int h = layer.height();
    for (int y = 0; y < h; ++y) {
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            double sum[4] = {0, 0, 0, 0};
            for (int j = 0; j < my; ++j) {
                for (int i = 0; i < mx; ++i) {
                    // The kernel is centred on mx / 2 and my / 2: width 3 reaches from -1 to 1,
                    // width 4 from -2 to 1.
                    int sx = x + i - mx / 2;
                    int sy = y + j - my / 2;
                    QRgb p;
                    if (sx >= 0 && sy >= 0 && sx < w && sy < h)
                        p = reinterpret_cast<const QRgb*>(source.constScanLine(sy))[sx];
                    else if (f.clamp)
                        p = reinterpret_cast<const QRgb*>(
                            source.constScanLine(std::clamp(sy, 0, h - 1)))[std::clamp(sx, 0, w - 1)];
                    else
                        p = fallback;
                    double k = f.convolution[static_cast<size_t>(j) * mx + i];
                    sum[0] += k * qRed(p);
                    sum[1] += k * qGreen(p);
                    sum[2] += k * qBlue(p);
                    sum[3] += k * qAlpha(p);
                }
            }
            // Bias is added after the division and the fraction is dropped: a sum of 1000 with
            // divisor 9 and no bias gives 111.
            auto ch = [&](double v) { return std::clamp(static_cast<int>(v / divisor + f.bias), 0, 255); };
            int alpha = f.preserveAlpha ? qAlpha(reinterpret_cast<const QRgb*>(source.constScanLine(y))[x])
                                        : ch(sum[3]);
            dst[x] = qRgba(ch(sum[0]), ch(sum[1]), ch(sum[2]), alpha);
        }
    }
    layer = out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Gradient glow: the blurred alpha picks its colour from the gradient.
void gradientGlowFilter(QImage& layer, const Filter& f, double scale) {
    if (f.gradientColors.empty() || f.gradientColors.size() != f.gradientRatios.size())
        return;
    std::array<QRgb, 256> lut{};
    for (int i = 0; i < 256; ++i) {
        // With rising ratios, k ends at the last stop at or below i. Levels under the first ratio
        // take the first colour and those past the last hold the last one. Between stops the
        // straight colours are mixed: ratios 0 and 200 with alphas 0 and 200 give alpha 50 at
        // level 50.
        size_t k = 0;
        while (k + 1 < f.gradientRatios.size() && f.gradientRatios[k + 1] <= i)
            ++k;
        Rgba c = f.gradientColors[k];
        if (k + 1 < f.gradientRatios.size() && f.gradientRatios[k] <= i) {
            double span = std::max(1, f.gradientRatios[k + 1] - f.gradientRatios[k]);
            double t = (i - f.gradientRatios[k]) / span;
            Rgba n = f.gradientColors[k + 1];
            auto mix = [t](int a, int b) { return static_cast<uint8_t>(a + (b - a) * t); };
            c = Rgba{mix(c.r, n.r), mix(c.g, n.g), mix(c.b, n.b), mix(c.a, n.a)};
        }
        lut[i] = qPremultiply(qRgba(c.r, c.g, c.b, c.a));
    }
    QImage source = layer;
    QImage glow = source;
    blurImage(glow, boxSize(f.blurX, scale), boxSize(f.blurY, scale), f.passes);
    double dx = std::cos(f.angle) * f.distance * scale;
    double dy = std::sin(f.angle) * f.distance * scale;
    glow = shifted(glow, dx, dy);
    // The blurred alpha serves only as an index, and the blurred colours are discarded. Where it
    // is 0 the pixel takes entry 0, so that entry also colours empty parts of the layer.
    for (int y = 0; y < glow.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(glow.scanLine(y));
        for (int x = 0; x < glow.width(); ++x)
            line[x] = lut[std::clamp(static_cast<int>(qAlpha(line[x]) * f.strength), 0, 255)];
    }
    if (f.inner)
        compose(glow, source, QPainter::CompositionMode_DestinationIn);
    if (!f.knockout)
        compose(glow, source,
                f.inner ? QPainter::CompositionMode_DestinationOver : QPainter::CompositionMode_SourceOver);
    layer = glow;
}

} // namespace

// Blurs in place, each pass averaging along rows and then columns; repeated passes bring the box
// closer to a smooth bell curve. Sizes are in pixels, and a pass count below 1 becomes 1. A size
// of 2 is narrowed to 1, which leaves that axis unblurred.
void blurImage(QImage& image, double width, double height, int passes) {
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int bw = std::clamp(static_cast<int>(std::lround(width)), 0, kMaxBox);
    int bh = std::clamp(static_cast<int>(std::lround(height)), 0, kMaxBox);
    passes = std::clamp(passes, 1, kMaxPasses);
    // Boxes are odd, so that each pixel's box is centred on it: an even
    // width is narrowed by one.
    if (bw > 1 && bw % 2 == 0)
        --bw;
    if (bh > 1 && bh % 2 == 0)
        --bh;
    std::vector<QRgb> scratch;
    // Taken after the conversion, which can replace the buffer. bits() also detaches the image, so
    // copies sharing its pixels, such as the source images kept by the filters, don't change.
    auto* bits = reinterpret_cast<QRgb*>(image.bits());
    const int stride = static_cast<int>(image.bytesPerLine() / 4);
    for (int pass = 0; pass < passes; ++pass) {
        if (bw > 1) {
            for (int y = 0; y < image.height(); ++y)
                blurLine(bits + static_cast<ptrdiff_t>(y) * stride, image.width(), 1, bw, scratch);
        }
        if (bh > 1) {
            for (int x = 0; x < image.width(); ++x)
                blurLine(bits + x, image.height(), stride, bh, scratch);
        }
    }
}

void applyFilter(QImage& layer, const Filter& f, double scale) {
    switch (f.kind) {
    case Filter::Kind::Blur:
        blurImage(layer, f.blurX * scale, f.blurY * scale, f.passes);
        break;
    case Filter::Kind::DropShadow:
        shadowFilter(layer, f, scale, f.distance);
        break;
    case Filter::Kind::Glow:
        shadowFilter(layer, f, scale, 0);
        break;
    case Filter::Kind::Bevel:
        bevelFilter(layer, f, scale);
        break;
    case Filter::Kind::ColorMatrix:
        colorMatrixFilter(layer, f);
        break;
    case Filter::Kind::Convolution:
        convolutionFilter(layer, f);
        break;
    case Filter::Kind::GradientGlow:
        gradientGlowFilter(layer, f, scale);
        break;
    case Filter::Kind::DisplacementMap:
        // FIXME: displacement maps are kept on clips but not drawn.
        break;
    case Filter::Kind::GradientBevel:
        // FIXME: gradient bevels are drawn as plain bevels with the end colours of their gradient.
        {
            // Works on a copy because f is const; without gradient colours the filter's own two
            // colours are used.
            Filter plain = f;
            if (!f.gradientColors.empty()) {
                plain.highlightColor = f.gradientColors.front();
                plain.color = f.gradientColors.back();
            }
            bevelFilter(layer, plain, scale);
        }
        break;
    }
}

// Adds up how far each filter can spread, in pixels. Two passes of a 10 pixel blur reach 2 * (10 /
// 2 + 1) = 12, and a shadow distance of 4 at scale 2 makes that 20. Glow leaves distance out, as
// it is drawn without a shift.
int filterMargin(const std::vector<Filter>& filters, double scale) {
    double margin = 0;
    for (const Filter& f : filters) {
        const int passes = std::clamp(f.passes, 1, kMaxPasses);
        const double blur = std::max(boxSize(f.blurX, scale), boxSize(f.blurY, scale));
        double reach = passes * (blur / 2 + 1);
        if (f.kind == Filter::Kind::DropShadow || f.kind == Filter::Kind::Bevel ||
            f.kind == Filter::Kind::GradientGlow || f.kind == Filter::Kind::GradientBevel)
            reach += std::abs(f.distance) * scale;
        // These two kinds replace the blur estimate: a convolution reaches no further than its
        // matrix, unscaled, and a colour matrix doesn't spread at all.
        if (f.kind == Filter::Kind::Convolution)
            reach = std::max(f.matrixX, f.matrixY);
        if (f.kind == Filter::Kind::ColorMatrix)
            reach = 0;
        // Later filters spread what earlier ones spread.
        margin += std::min(reach, 4.0 * kMaxBox);
    }
    return static_cast<int>(std::ceil(margin));
}

// The order matters, since each filter takes the previous result as its object: a glow after a
// shadow surrounds the shadow too.
void applyFilters(QImage& layer, const std::vector<Filter>& filters, double scale) {
    for (const Filter& f : filters)
        applyFilter(layer, f, scale);
}

} // namespace swf::render
