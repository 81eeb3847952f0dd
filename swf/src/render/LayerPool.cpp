/*
 * Keeps released images so that a request for the same pixel size can reuse one instead of
 * allocating; at kMaxKept, the oldest makes room.
 */
#include <swf/render/LayerPool.h>

#include <algorithm>

namespace swf::render {

QImage LayerPool::acquire(QSize size, qreal devicePixelRatio) {
    auto it = std::find_if(m_free.begin(), m_free.end(), [&](const QImage& image) {
        return image.size() == size && image.format() == QImage::Format_ARGB32_Premultiplied;
    });
    QImage image;
    if (it != m_free.end()) {
        image = std::move(*it);
        m_free.erase(it);
    } else {
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    }
    image.setDevicePixelRatio(devicePixelRatio);
    // A reused image still holds its last drawing and a new one is undefined, so both are cleared.
    image.fill(Qt::transparent);
    return image;
}

void LayerPool::release(QImage image) {
    if (image.isNull() || image.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    // The newest images are the likeliest to be asked for again.
    if (m_free.size() >= kMaxKept)
        m_free.erase(m_free.begin());
    m_free.push_back(std::move(image));
}

} // namespace swf::render
