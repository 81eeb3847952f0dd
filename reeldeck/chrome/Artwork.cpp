/*
 * Renders an SVG resource into a premultiplied ARGB image of the requested size; pixmap() builds
 * the resource path, calls image() and converts the result, passing a failure on as a null pixmap.
 */
#include "Artwork.h"

#include <QPainter>
#include <QSvgRenderer>

namespace Artwork {

QImage image(const QString& resourcePath, int width, int height) {
    QSvgRenderer renderer(resourcePath);
    if (!renderer.isValid() || width <= 0 || height <= 0)
        return {};
    QImage result(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without this fill, garbage would show wherever the
    // SVG draws nothing.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    renderer.render(&painter, QRectF(0, 0, width, height));
    return result;
}

QPixmap pixmap(const QString& name, int width, int height) {
    const QImage rendered = image(QStringLiteral(":/art/") + name + QStringLiteral(".svg"), width, height);
    return rendered.isNull() ? QPixmap() : QPixmap::fromImage(rendered);
}

} // namespace Artwork
