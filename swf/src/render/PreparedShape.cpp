/*
 * Turns parsed shape geometry into Qt painter paths, copying coordinates unscaled, so that
 * whatever transform is used when drawing does all the scaling.
 */
#include <swf/render/PreparedShape.h>

namespace swf::render {

QPainterPath toPainterPath(const geometry::Path& path) {
    using Op = geometry::Path::Op;
    QPainterPath out;
    out.setFillRule(path.fillRule() == geometry::Path::FillRule::NonZero ? Qt::WindingFill : Qt::OddEvenFill);
    for (const geometry::Path::Element& e : path.elements()) {
        switch (e.op) {
        case Op::Move:
            out.moveTo(e.to.x, e.to.y);
            break;
        case Op::Line:
            out.lineTo(e.to.x, e.to.y);
            break;
        case Op::Quad:
            out.quadTo(e.control.x, e.control.y, e.to.x, e.to.y);
            break;
        case Op::Close:
            out.closeSubpath();
            break;
        }
    }
    return out;
}

QRectF toRectF(const geometry::Box& box) {
    // An empty box gives a null rectangle, which Qt counts as invalid, so a caller can tell it
    // from a real extent before using its corners.
    return box.empty ? QRectF() : QRectF(box.xMin, box.yMin, box.xMax - box.xMin, box.yMax - box.yMin);
}

PreparedShape prepareShape(const geometry::Shape& shape) {
    PreparedShape out;
    out.layers.reserve(shape.layers.size());
    for (const geometry::ShapeLayer& layer : shape.layers) {
        PreparedLayer prepared;
        prepared.styles = layer.styles;
        prepared.fillPaths.reserve(layer.fills.size());
        // Paths go in one for one, empty ones included. Drawing pairs a path with its style by
        // index alone, so leaving out an empty path here would shift every later path onto the
        // wrong style.
        for (const geometry::Path& path : layer.fills)
            prepared.fillPaths.push_back(toPainterPath(path));
        prepared.linePaths.reserve(layer.lines.size());
        for (const geometry::Path& path : layer.lines)
            prepared.linePaths.push_back(toPainterPath(path));
        out.layers.push_back(std::move(prepared));
    }
    out.bounds = toRectF(shape.bounds);
    return out;
}

} // namespace swf::render
