/*
 * Works out the rectangle a display object covers once its transform is applied. characterBounds
 * picks the measurement by tag, and for sprites and buttons it calls deviceBounds on each part,
 * which adds the part's matrix and comes back to characterBounds. The recursion shares one nesting
 * counter, and a part whose size is unknown makes the whole result unknown.
 */
#include <swf/render/StagePainter.h>

#include <algorithm>

#include <swf/render/Bitmap.h>
#include <swf/render/Paint.h>

namespace swf::render {

namespace {

// Deeper sprites than this are not measured; their bounds count as unknown.
constexpr int kMaxBoundsNesting = 64;

bool isShapeTag(uint16_t tag) {
    return tag == 2 || tag == 22 || tag == 32 || tag == 83;
}

// The union of two rectangles where an invalid one stands for "unknown",
// which wins.
QRectF unite(const QRectF& a, const QRectF& b, bool& unknown) {
    if (!b.isValid()) {
        unknown = true;
        return a;
    }
    // A null rectangle stands for nothing measured yet, so the first part becomes the union.
    return a.isNull() ? b : a.united(b);
}

QRectF shapeBounds(const PreparedShape& shape) {
    if (shape.bounds.isValid() && !shape.bounds.isEmpty())
        return shape.bounds;
    // Morph shapes have no bounds of their own: measure the paths.
    QRectF r;
    double widest = 0;
    for (const PreparedLayer& layer : shape.layers) {
        for (const QPainterPath& path : layer.fillPaths)
            if (!path.isEmpty())
                r = r.isNull() ? path.controlPointRect() : r.united(path.controlPointRect());
        for (size_t i = 0; i < layer.linePaths.size(); ++i) {
            if (layer.linePaths[i].isEmpty())
                continue;
            r = r.isNull() ? layer.linePaths[i].controlPointRect()
                           : r.united(layer.linePaths[i].controlPointRect());
            if (i < layer.styles.lines.size())
                widest = std::max(widest, layer.styles.lines[i].width);
        }
    }
    // A stroke reaches half its width to either side of its path, so the full width of the widest
    // line leaves room to spare. With widths of 20 and 60, each side grows by 60.
    return r.adjusted(-widest, -widest, widest, widest);
}

} // namespace

QRectF StagePainter::characterBounds(const DisplayObject& object, const QTransform& t) {
    const CharacterDef& def = *object.character;
    const uint16_t tag = def.tagCode;
    if (isShapeTag(tag))
        return t.mapRect(shapeBounds(m_cache.shape(def)));
    if (tag == 46 || tag == 84)
        return t.mapRect(shapeBounds(m_cache.morph(def, object.ratio)));
    if (isBitmapTag(tag)) {
        const QImage* image = m_cache.bitmap(def, m_dictionary.jpegTables());
        return image ? t.mapRect(QRectF(0, 0, image->width() * 20.0, image->height() * 20.0))
                     : QRectF(0, 0, 0, 0);
    }
    if (tag == 11 || tag == 33)
        return t.mapRect(m_cache.staticText(def).bounds);
    if (tag == 37)
        return t.mapRect(m_cache.editText(def).bounds);
    if (tag == 39 || tag == 7 || tag == 34) {
        if (m_boundsNesting >= kMaxBoundsNesting)
            return QRectF();
        // Raised only after the limit check and lowered on the single way out of this block, so
        // the count stays balanced.
        ++m_boundsNesting;
        QRectF r;
        bool unknown = false;
        if (tag == 39) {
            // Hidden children are left out because they are not drawn either.
            if (object.children)
                for (const auto& [depth, child] : object.children->objects())
                    if (child.character && child.visible)
                        r = unite(r, deviceBounds(child, t), unknown);
        } else {
            for (const ButtonDef::Part& part : m_cache.button(def).up) {
                DisplayObject child;
                child.character = m_dictionary.find(part.characterId);
                if (!child.character)
                    continue;
                child.matrix = part.matrix;
                r = unite(r, deviceBounds(child, t), unknown);
            }
        }
        --m_boundsNesting;
        if (unknown)
            return QRectF();
        return r.isNull() ? QRectF(0, 0, 0, 0) : r;
    }
    return QRectF();
}

QRectF StagePainter::deviceBounds(const DisplayObject& object, const QTransform& parent) {
    // The object's own matrix applies first and its parent's after it, the same order in which
    // objects are drawn.
    return characterBounds(object, toQTransform(object.matrix) * parent);
}

} // namespace swf::render
