/*
 * Turns fill and line styles into Qt brushes and pens, with the colour transform already worked
 * into their colours, so the painter needs no further colour step. makeBrush handles solid,
 * gradient and bitmap fills, and makePen calls it for lines that have a fill, then settles the
 * width from the scale of the drawing.
 */
#include <swf/render/Paint.h>

#include <algorithm>
#include <cmath>

#include <QLinearGradient>
#include <QRadialGradient>

#include <swf/render/GradientRamp.h>

namespace swf::render {

namespace {

// The gradient square spans -16384..16384 twips before its matrix.
constexpr double kGradientHalf = 16384.0;
int clampChannel(double v) {
    return static_cast<int>(std::clamp(v, 0.0, 255.0));
}

QGradient::Spread toSpread(Gradient::Spread s) {
    switch (s) {
    case Gradient::Spread::Reflect:
        return QGradient::ReflectSpread;
    case Gradient::Spread::Repeat:
        return QGradient::RepeatSpread;
    default:
        return QGradient::PadSpread;
    }
}

Qt::PenCapStyle toCap(LineStyle::Cap cap) {
    switch (cap) {
    case LineStyle::Cap::None:
        return Qt::FlatCap;
    case LineStyle::Cap::Square:
        return Qt::SquareCap;
    default:
        return Qt::RoundCap;
    }
}

} // namespace

// makeBrush and GradientPosition both use this limit, so the two ways of drawing a focal gradient
// agree on the focal point.
double focalRatioDrawn(double focal) {
    return std::clamp(focal, -kMaxFocalRatio, kMaxFocalRatio);
}

QTransform toQTransform(const Matrix& m) {
    return QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty);
}

// A multiplier of 256 means unchanged, and the addend comes after it: 200 with multiplier 128 and
// addend 20 gives 120. Results are cut to 0 to 255 and lose their fraction.
QColor transformColor(const Rgba& c, const ColorTransform& ct) {
    if (ct.isIdentity())
        return QColor(c.r, c.g, c.b, c.a);
    return QColor(
        clampChannel(c.r * ct.rMult / 256.0 + ct.rAdd), clampChannel(c.g * ct.gMult / 256.0 + ct.gAdd),
        clampChannel(c.b * ct.bMult / 256.0 + ct.bAdd), clampChannel(c.a * ct.aMult / 256.0 + ct.aAdd));
}

// Works on straight alpha, because the addends apply to colours that aren't premultiplied, and
// converts back at the end. The caller's image isn't changed.
QImage transformImage(const QImage& image, const ColorTransform& ct) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            QRgb p = line[x];
            QColor c = transformColor(Rgba{static_cast<uint8_t>(qRed(p)), static_cast<uint8_t>(qGreen(p)),
                                           static_cast<uint8_t>(qBlue(p)), static_cast<uint8_t>(qAlpha(p))},
                                      ct);
            line[x] = c.rgba();
        }
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QBrush makeBrush(const FillStyle& style, const ColorTransform& ct, const BitmapLookup& bitmaps) {
    if (style.type == FillStyle::Solid)
        return QBrush(transformColor(style.color, ct));
    if (style.isGradient()) {
        QGradientStops stops = rampStops(makeGradientRamp(style.gradient, ct));
        QBrush brush;
        if (style.type == FillStyle::Linear) {
            // paintGradientSpans accepts only this exact line, or the circle below, with 256
            // stops; a change here makes it return false.
            QLinearGradient g(-kGradientHalf, 0, kGradientHalf, 0);
            g.setStops(stops);
            g.setSpread(toSpread(style.gradient.spread));
            brush = QBrush(g);
        } else {
            // A focal ratio of 0.5 puts the focal point at 8192; other radial fills keep it at the
            // centre.
            double focal =
                style.type == FillStyle::Focal ? focalRatioDrawn(style.gradient.focal) * kGradientHalf : 0;
            QRadialGradient g(QPointF(0, 0), kGradientHalf, QPointF(focal, 0));
            g.setStops(stops);
            g.setSpread(toSpread(style.gradient.spread));
            brush = QBrush(g);
        }
        brush.setTransform(toQTransform(style.matrix));
        return brush;
    }
    if (style.isBitmap()) {
        // An unset lookup, an unknown bitmap or a null image gives no brush, so nothing is filled.
        const QImage* image = bitmaps ? bitmaps(style.bitmapId) : nullptr;
        if (!image || image->isNull())
            return QBrush(Qt::NoBrush);
        QBrush brush(ct.isIdentity() ? *image : transformImage(*image, ct));
        brush.setTransform(toQTransform(style.matrix));
        return brush;
    }
    return QBrush(Qt::NoBrush);
}

QPen makePen(const LineStyle& style, const ColorTransform& ct, const BitmapLookup& bitmaps,
             const QTransform& shapeToDevice, double stageScale) {
    QBrush brush =
        style.hasFill ? makeBrush(style.fill, ct, bitmaps) : QBrush(transformColor(style.color, ct));
    QPen pen(brush, style.width);
    // QPen has one cap style for both ends, so the start cap decides.
    pen.setCapStyle(toCap(style.startCap));
    switch (style.join) {
    case LineStyle::Join::Bevel:
        pen.setJoinStyle(Qt::BevelJoin);
        break;
    case LineStyle::Join::Miter:
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setMiterLimit(std::max(1.0, style.miterLimit));
        break;
    default:
        pen.setJoinStyle(Qt::RoundJoin);
        break;
    }
    // The square root of the area scale averages the two axes: stretching by 4 and 1 counts as 2.
    // The absolute value covers mirrored shapes.
    double scale = std::sqrt(std::abs(shapeToDevice.determinant()));
    double deviceWidth = style.width * scale;
    if (style.noHScale || style.noVScale) {
        // Such lines keep their stage width whatever the object's scale.
        deviceWidth = style.width * stageScale;
        // A cosmetic pen's width is in device pixels and ignores the painter's transform, hence
        // the width worked out above. Pens that reach neither branch keep style.width and are
        // scaled by the painter.
        pen.setCosmetic(true);
        pen.setWidthF(std::max(1.0, deviceWidth));
    } else if (deviceWidth < 1.0) {
        // Hairlines and lines thinner than a pixel still show one pixel wide.
        pen.setCosmetic(true);
        pen.setWidthF(1.0);
    }
    return pen;
}

} // namespace swf::render
