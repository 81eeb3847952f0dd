#include <swf/render/PathFill.h>

#include <QPainterPathStroker>

#include <swf/render/GradientSpans.h>
#include <swf/render/PixelCoverage.h>

namespace swf::render {

namespace {

// The painter's device in its own coordinates: rows and columns outside it
// are not worth finding.
QRect deviceArea(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    const qreal dpr = device->devicePixelRatioF();
    return QRect(0, 0, static_cast<int>(device->width() / dpr), static_cast<int>(device->height() / dpr));
}

void fillSpans(QPainter& painter, const std::vector<QRect>& spans, QBrush brush,
               const QTransform& shapeToDevice) {
    if (spans.empty())
        return;
    // Spans are in device pixels; a gradient or bitmap keeps its place in the shape.
    if (brush.style() != Qt::SolidPattern)
        brush.setTransform(brush.transform() * shapeToDevice);
    if (paintGradientSpans(painter, spans, brush, brush.transform()))
        return;
    painter.save();
    painter.resetTransform();
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawRects(spans.data(), static_cast<int>(spans.size()));
    painter.restore();
}

} // namespace

QRegion aliasedRegion(const QPainter& painter, const QPainterPath& path, const QTransform& shapeToDevice) {
    const std::vector<QRect> spans = coveredSpans(path, shapeToDevice, deviceArea(painter));
    QRegion region;
    region.setRects(spans.data(), static_cast<int>(spans.size()));
    return region;
}

void fillShapePath(QPainter& painter, const QPainterPath& path, const QBrush& brush,
                   const QTransform& shapeToDevice) {
    if (painter.testRenderHint(QPainter::Antialiasing)) {
        painter.setWorldTransform(shapeToDevice);
        painter.fillPath(path, brush);
        return;
    }
    fillSpans(painter, coveredSpans(path, shapeToDevice, deviceArea(painter)), brush, shapeToDevice);
}

void strokeShapePath(QPainter& painter, const QPainterPath& path, const QPen& pen,
                     const QTransform& shapeToDevice) {
    if (painter.testRenderHint(QPainter::Antialiasing)) {
        painter.setWorldTransform(shapeToDevice);
        painter.strokePath(path, pen);
        return;
    }
    // Without anti-aliasing a stroke is its outline, filled by the same rule
    // as any fill (Qt's own thin-line algorithm also paints pixels that only
    // touch a line's corner). A cosmetic pen's width is in device pixels, so
    // its outline is made there.
    //
    // The line runs along the curves as fills flatten them, so an outline
    // and the fill it borders bend at the same points.
    QPainterPathStroker stroker(pen);
    const QRect area = deviceArea(painter);
    const QPainterPath centre = flattenedDevicePath(path, shapeToDevice);
    bool invertible = false;
    const QTransform toShape = shapeToDevice.inverted(&invertible);
    const std::vector<QRect> spans =
        pen.isCosmetic() ? coveredSpans(stroker.createStroke(centre), QTransform(), area)
        : invertible     ? coveredSpans(stroker.createStroke(toShape.map(centre)), shapeToDevice, area)
                         : coveredSpans(stroker.createStroke(path), shapeToDevice, area);
    fillSpans(painter, spans, pen.brush(), shapeToDevice);
}

} // namespace swf::render
