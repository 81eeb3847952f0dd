#include <swf/render/PathFill.h>

#include <cmath>

#include <QPainterPathStroker>

namespace swf::render {

namespace {

// Qt's fixed-point step for fills, in device pixels.
constexpr double kGrid = 64.0;
// Largest distance in device pixels between a curve and its flattened form.
constexpr double kFlatness = 0.1;
constexpr int kMaxSegments = 256;

double snap(double v) {
    return (std::floor(v * kGrid + 0.5) - 1.0) / kGrid;
}

} // namespace

QPainterPath snappedDevicePath(const QPainterPath& path, const QTransform& shapeToDevice) {
    QPainterPath out;
    out.setFillRule(path.fillRule());
    bool open = false;
    QPointF last;
    auto lineTo = [&](QPointF p) {
        out.lineTo(snap(p.x()), snap(p.y()));
        last = p;
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        QPointF p = shapeToDevice.map(QPointF(e.x, e.y));
        if (e.type == QPainterPath::MoveToElement) {
            if (open)
                out.closeSubpath();
            out.moveTo(snap(p.x()), snap(p.y()));
            last = p;
            open = true;
        } else if (e.type == QPainterPath::LineToElement) {
            lineTo(p);
        } else if (e.type == QPainterPath::CurveToElement && i + 2 < path.elementCount()) {
            QPointF c1 = p;
            QPointF c2 = shapeToDevice.map(QPointF(path.elementAt(i + 1).x, path.elementAt(i + 1).y));
            QPointF p3 = shapeToDevice.map(QPointF(path.elementAt(i + 2).x, path.elementAt(i + 2).y));
            i += 2;
            QPointF p0 = last;
            // How far the curve strays from its chord, from its second
            // differences; n segments bring that down by n squared.
            QPointF d1 = p0 - 2 * c1 + c2;
            QPointF d2 = c1 - 2 * c2 + p3;
            double dev = 3 * std::max(std::hypot(d1.x(), d1.y()), std::hypot(d2.x(), d2.y())) / 4;
            int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(dev / kFlatness))), 1, kMaxSegments);
            for (int k = 1; k <= n; ++k) {
                double t = static_cast<double>(k) / n, u = 1 - t;
                lineTo(u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p3);
            }
        }
    }
    if (open)
        out.closeSubpath();
    return out;
}

// FIXME: a few edge pixels of curved fills (glyph outlines, ellipses) differ from the reference images,
// whose curves are flattened differently.
void fillShapePath(QPainter& painter, const QPainterPath& path, const QBrush& brush,
                   const QTransform& shapeToDevice) {
    painter.setWorldTransform(shapeToDevice);
    painter.fillPath(path, brush);
}

void strokeShapePath(QPainter& painter, const QPainterPath& path, const QPen& pen,
                     const QTransform& shapeToDevice) {
    if (painter.testRenderHint(QPainter::Antialiasing)) {
        painter.setWorldTransform(shapeToDevice);
        painter.strokePath(path, pen);
        return;
    }
    QPainterPathStroker stroker(pen);
    QBrush brush = pen.brush();
    if (brush.style() != Qt::SolidPattern)
        brush.setTransform(brush.transform() * shapeToDevice);
    // A cosmetic pen's width is in device pixels, so its outline is made there.
    QPainterPath outline =
        pen.isCosmetic() ? snappedDevicePath(stroker.createStroke(shapeToDevice.map(path)), QTransform())
                         : snappedDevicePath(stroker.createStroke(path), shapeToDevice);
    painter.resetTransform();
    painter.fillPath(outline, brush);
}

} // namespace swf::render
