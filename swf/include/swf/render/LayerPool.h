#pragma once

#include <cstddef>
#include <vector>

#include <QImage>
#include <QSize>

namespace swf::render {

// Offscreen images for layers (masks, blend modes, filters), kept between
// frames so that a movie whose layers keep their size does not allocate and
// fault in fresh pages for them every frame.
class LayerPool {
  public:
    // A transparent premultiplied image of size device pixels with the given
    // device pixel ratio; a released one of the same size when there is one.
    QImage acquire(QSize size, qreal devicePixelRatio);
    // Hands an image back for later frames. Only so many are kept.
    void release(QImage image);
    void clear() { m_free.clear(); }
    size_t kept() const { return m_free.size(); }

    static constexpr size_t kMaxKept = 8;

  private:
    std::vector<QImage> m_free;
};

} // namespace swf::render
