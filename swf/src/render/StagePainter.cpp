#include <swf/render/StagePainter.h>

#include <algorithm>
#include <array>
#include <cmath>

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>

#include <swf/Tag.h>
#include <swf/geometry/StageGeometry.h>
#include <swf/media/VideoFeed.h>
#include <swf/render/Bitmap.h>
#include <swf/render/Filters.h>
#include <swf/render/Paint.h>
#include <swf/render/PathFill.h>
#include <swf/text/FieldSetup.h>
#include <swf/text/FontFinder.h>

#include "../bitmap/Pixels.h"

namespace swf::render {

namespace {

// Deeper nesting than this (buttons showing themselves, say) is not drawn.
constexpr int kMaxNesting = 64;
// Objects drawn in one frame at most. Buttons expand their records afresh
// wherever they are used, so buttons made of buttons could ask for
// exponentially many; far more than any stage shows.
constexpr size_t kMaxObjectsDrawn = 200'000;
// Device pixels around an object's bounds that its layer also covers: room
// for one-pixel lines and rounding.
constexpr int kLayerMargin = 2;
// Text fields keep a 2-pixel gutter inside their bounds.
constexpr double kGutter = 40;

bool isShapeTag(uint16_t tag) {
    return geometry::shapeVersion(tag) != 0;
}

bool isMorphTag(uint16_t tag) {
    return tag == TagCode::DefineMorphShape || tag == TagCode::DefineMorphShape2;
}

// Blends by hand because QPainter has no composition mode for subtracting. The offset is in the
// target's real pixels. One beyond the top or left edge draws nothing, but drawPlaced passes none,
// since its layer area is clipped to the device.
void premultipliedSubtract(QImage& dst, const QImage& src, QPointF at, double opacity, bool invert) {
    const int ox = static_cast<int>(std::lround(at.x()));
    const int oy = static_cast<int>(std::lround(at.y()));
    const int h = std::min(dst.height() - oy, src.height());
    const int w = std::min(dst.width() - ox, src.width());
    if (ox < 0 || oy < 0)
        return;
    for (int y = 0; y < h; ++y) {
        auto* d = reinterpret_cast<QRgb*>(dst.scanLine(y + oy)) + ox;
        auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            int sa = static_cast<int>(qAlpha(s[x]) * opacity);
            if (sa == 0)
                continue;
            QRgb p = d[x];
            int da = qAlpha(p);
            int r, g, b;
            if (invert) {
                // In a premultiplied pixel the inverse of a channel is alpha minus the channel,
                // and sa says how far to move towards it. With da 255 and red 55 the distance is
                // 145, so sa 51 adds 29 and gives 84, while sa 255 gives 200.
                r = qRed(p) + ((da - qRed(p)) - qRed(p)) * sa / 255;
                g = qGreen(p) + ((da - qGreen(p)) - qGreen(p)) * sa / 255;
                b = qBlue(p) + ((da - qBlue(p)) - qBlue(p)) * sa / 255;
            } else {
                // The source is premultiplied already, so only the opacity is applied before
                // subtracting, and the result stops at zero.
                r = std::max(0, qRed(p) - static_cast<int>(qRed(s[x]) * opacity));
                g = std::max(0, qGreen(p) - static_cast<int>(qGreen(s[x]) * opacity));
                b = std::max(0, qBlue(p) - static_cast<int>(qBlue(s[x]) * opacity));
            }
            // Alpha combines as in ordinary drawing: sa 51 over da 100 gives 51 + 80 = 131. The
            // colours are then held to this alpha, since a premultiplied channel may not exceed
            // it.
            int a = std::min(255, sa + da * (255 - sa) / 255);
            d[x] = qRgba(std::clamp(r, 0, a), std::clamp(g, 0, a), std::clamp(b, 0, a), a);
        }
    }
}

// An object in alpha mode cuts the layer below only where it draws
// something: pixels it leaves wholly transparent keep what is under them.
void keepWhereUndrawn(QImage& layer) {
    for (int y = 0; y < layer.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < layer.width(); ++x)
            if (qAlpha(line[x]) == 0)
                line[x] = 0xffffffffu;
    }
}

// Scales a premultiplied layer by opacity, each channel rounded to the
// nearest step (the painter's own opacity truncates, a step darker).
void fade(QImage& layer, double opacity) {
    if (opacity >= 1.0)
        return;
    // A layer of any size needs just 256 roundings this way. Colour and alpha go through the same
    // rising table, so no channel ends up above its alpha and the pixels stay validly
    // premultiplied. The opacity must not be negative.
    std::array<uint8_t, 256> scaled;
    for (int i = 0; i < 256; ++i)
        scaled[i] = static_cast<uint8_t>(std::lround(i * opacity));
    for (int y = 0; y < layer.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < layer.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgba(scaled[qRed(p)], scaled[qGreen(p)], scaled[qBlue(p)], scaled[qAlpha(p)]);
        }
    }
}

// How much of a bordered field's bottom-right corner pixel its line covers
// when the field draws embedded fonts.
constexpr double kEmbeddedCornerCover = 0.625;

// A text field's border without anti-aliasing, the way the reference images
// draw it: one-pixel lines along the top and left edges of the field's pixel
// box that run through the far corners, and along the bottom and right edges
// that stop one pixel short, leaving the bottom-right corner pixel empty.
// A field drawing embedded fonts fills that corner pixel partly.
void drawAliasedBorder(QPainter& painter, const QRectF& device, const QColor& line, const QColor& fill,
                       bool embedded) {
    // An edge halfway between pixels falls on the lower one.
    auto snap = [](double v) { return static_cast<int>(std::ceil(v - 0.5)); };
    const int x0 = snap(device.left());
    const int y0 = snap(device.top());
    // The far edges lie a whole number of pixels, the box's size snapped, past the near ones.
    const int x1 = x0 + snap(device.width());
    const int y1 = y0 + snap(device.height());
    if (x1 < x0 || y1 < y0)
        return;
    painter.resetTransform();
    painter.fillRect(QRect(x0, y0, x1 - x0, y1 - y0), fill);
    if (line.alpha() == 0)
        return; // a background alone
    painter.fillRect(QRect(x0, y0, x1 - x0 + 1, 1), line);
    painter.fillRect(QRect(x0, y0, 1, y1 - y0 + 1), line);
    painter.fillRect(QRect(x0, y1, x1 - x0, 1), line);
    painter.fillRect(QRect(x1, y0, 1, y1 - y0), line);
    if (embedded) {
        QColor corner = line;
        corner.setAlphaF(line.alphaF() * kEmbeddedCornerCover);
        painter.fillRect(QRect(x1, y1, 1, 1), corner);
    }
}

// Names that ask for a kind of font become generic families, as does an empty name. Other names go
// to QFont as they are, which finds a substitute when the system lacks the family.
QString deviceFamily(const QString& name) {
    if (name == "_sans" || name.isEmpty())
        return QStringLiteral("Sans Serif");
    if (name == "_serif")
        return QStringLiteral("Serif");
    if (name == "_typewriter")
        return QStringLiteral("Monospace");
    return name;
}

} // namespace

// The square root of the determinant is the average scale of both axes, in device pixels per twip:
// a stage shown at double size has 0.1. The dictionary is held by pointer because drawObject swaps
// it for loaded movies, so it must outlive this painter.
StagePainter::StagePainter(CharacterCache& cache, LayerPool& layers, const Dictionary& dictionary,
                           const QTransform& stageToDevice)
    : m_cache(cache), m_layers(layers), m_dictionary(&dictionary),
      m_stageScale(std::sqrt(std::abs(stageToDevice.determinant()))) {}

// The result is in logical pixels, the units painting uses. An image of 800 by 600 with a pixel
// ratio of 2 gives 400 by 300.
QRect StagePainter::deviceRect(const QPainter& painter) const {
    const QPaintDevice* device = painter.device();
    if (device->devType() == QInternal::Image) {
        const auto* image = static_cast<const QImage*>(device);
        return QRect(QPoint(0, 0), (QSizeF(image->size()) / image->devicePixelRatio()).toSize());
    }
    return QRect(0, 0, device->width(), device->height());
}

// The image gets the real pixel count but carries the device's pixel ratio, so painting into it
// uses the same logical units as the parent. The caller hands it back with release when it is
// done.
QImage StagePainter::newLayer(const QPainter& painter, const QRect& area) {
    qreal dpr = painter.device()->devicePixelRatioF();
    return m_layers.acquire((QSizeF(area.size()) * dpr).toSize(), dpr);
}

// An invalid rectangle, which to Qt is one without width or height, gives the whole device. Others
// are rounded outwards first: 10.3 to 20.6 becomes 10 to 21, and a margin of 2 makes it 8 to 23.
// An empty result means that nothing would show.
QRect StagePainter::layerArea(const QPainter& painter, const QRectF& bounds, int margin) const {
    QRect device = deviceRect(painter);
    if (!bounds.isValid())
        return device;
    return bounds.toAlignedRect().adjusted(-margin, -margin, margin, margin).intersected(device);
}

// Uses the dictionary current at the time of the call, so a shape from a loaded movie finds that
// movie's bitmaps. An unknown id, or one that is not a bitmap, gives null.
const QImage* StagePainter::bitmapById(uint16_t id) {
    const CharacterDef* def = m_dictionary->find(id);
    if (!def || !geometry::isBitmapTag(def->tagCode))
        return nullptr;
    return m_cache.bitmap(*def, m_dictionary->jpegTables());
}

void StagePainter::drawList(QPainter& painter, const DisplayList& list, const QTransform& transform,
                            const ColorTransform& ct) {
    // Nested sprites come through here as well, so only the first list is kept as the root.
    // placed() later walks down from it with the transform it was drawn with.
    if (!m_root) {
        m_root = &list;
        m_rootTransform = transform;
    }
    // What a script has drawn into the clip itself lies beneath its children, so it goes first.
    if (const geometry::Drawing* drawing = list.drawing(); drawing && !drawing->isEmpty())
        drawShape(painter, m_cache.drawing(*drawing), transform, ct);
    drawRange(painter, list.objects().begin(), list.objects().end(), transform, ct);
}

void StagePainter::drawRange(QPainter& painter, Iterator begin, Iterator end, const QTransform& transform,
                             const ColorTransform& ct) {
    for (auto it = begin; it != end;) {
        const DisplayObject& object = it->second;
        // In mask mode clipping objects are neither applied nor drawn, so a sprite used as a mask
        // counts by its other children alone.
        if (object.clipDepth > 0 && !m_maskMode) {
            // The list runs in order of depth, so the masked objects are one unbroken range. A
            // mask at depth 3 with clip depth 7 takes the objects at 4 and 7, and the loop goes on
            // with the one at 9.
            auto last = std::next(it);
            while (last != end && last->first <= object.clipDepth)
                ++last;
            drawMasked(painter, object, std::next(it), last, transform, ct);
            it = last;
            continue;
        }
        // A clip that masks another by a script shows only as that mask.
        if (object.clipDepth == 0 && (!object.isScriptMask || m_maskMode))
            drawObject(painter, object, transform, ct);
        ++it;
    }
}

void StagePainter::drawMasked(QPainter& painter, const DisplayObject& mask, Iterator begin, Iterator end,
                              const QTransform& transform, const ColorTransform& ct) {
    if (begin == end)
        return;
    const QTransform maskTransform = toQTransform(mask.matrix) * transform;
    if (const QPainterPath* path =
            !painter.testRenderHint(QPainter::Antialiasing) ? maskPath(mask) : nullptr) {
        // Without anti-aliasing a mask is a hard edge anyway: clip to it,
        // which saves two layers the size of the mask.
        painter.save();
        // The region is in device pixels and the clip is read in the current transform, so this
        // must come first. Later transforms do not move a clip already set. Intersecting keeps an
        // outer mask in force, and restore takes this one off again.
        painter.resetTransform();
        painter.setClipRegion(aliasedRegion(painter, *path, maskTransform),
                              painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        drawRange(painter, begin, end, transform, ct);
        painter.restore();
        return;
    }
    // The shift comes last in the product because it acts on device positions, moving the layer's
    // corner to zero.
    drawThroughMask(painter, mask, maskTransform, [&](QPainter& p, const QTransform& shift) {
        drawRange(p, begin, end, transform * shift, ct);
    });
}

void StagePainter::drawThroughMask(QPainter& painter, const DisplayObject& mask,
                                   const QTransform& maskTransform,
                                   const std::function<void(QPainter&, const QTransform&)>& content) {
    // Masks are drawn into their own layer and applied by alpha, since
    // QPainter's clip paths have hard edges. Nothing shows outside the mask,
    // so the layers only cover its bounds.
    // A scroll rect inside the mask moves its content away from the bounds
    // the shapes give, and a text field masks with glyphs its box does not
    // hold: such masks get the whole device.
    const bool textMask = mask.character && mask.character->tagCode == TagCode::DefineEditText;
    const QRect area =
        textMask
            ? deviceRect(painter)
            : layerArea(painter, scrollsWithin(mask, 0) ? QRectF() : characterBounds(mask, maskTransform),
                        kLayerMargin);
    if (area.isEmpty())
        return;
    const QTransform shift = QTransform::fromTranslate(-area.x(), -area.y());
    QImage shown = newLayer(painter, area);
    {
        QPainter p(&shown);
        p.setRenderHints(painter.renderHints());
        ++m_layerDepth;
        content(p, shift);
        --m_layerDepth;
    }
    QImage maskImage = newLayer(painter, area);
    {
        QPainter p(&maskImage);
        p.setRenderHints(painter.renderHints());
        m_maskMode = true;
        drawCharacter(p, mask, maskTransform * shift, ColorTransform{});
        m_maskMode = false;
    }
    {
        QPainter p(&shown);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, maskImage);
    }
    painter.save();
    painter.resetTransform();
    painter.drawImage(area.topLeft(), shown);
    painter.restore();
    m_layers.release(std::move(shown));
    m_layers.release(std::move(maskImage));
}

// Null means that the mask cannot be given as one path and has to go through layers. A pointer to
// the empty path is a real answer: the shape has no filled area, so everything under it is hidden.
// The path belongs to the cache or is static, so the caller must not keep it.
const QPainterPath* StagePainter::maskPath(const DisplayObject& mask) {
    const CharacterDef& def = *mask.character;
    const PreparedShape* shape = isShapeTag(def.tagCode)   ? &m_cache.shape(def)
                                 : isMorphTag(def.tagCode) ? &m_cache.morph(def, mask.ratio)
                                                           : nullptr;
    if (!shape)
        return nullptr;
    // Only a mask with a single filled area is a path as it stands; the
    // fills of several styles would have to be united first.
    static const QPainterPath kEmpty;
    const QPainterPath* found = &kEmpty;
    for (const PreparedLayer& layer : shape->layers) {
        for (const QPainterPath& path : layer.fillPaths) {
            if (path.isEmpty())
                continue;
            if (found != &kEmpty)
                return nullptr;
            found = &path;
        }
    }
    return found;
}

void StagePainter::drawObject(QPainter& painter, const DisplayObject& object, const QTransform& parent,
                              const ColorTransform& parentCt) {
    // Tested before either count is raised, so an early return leaves them right. The drawn count
    // is never lowered: it is a budget for the life of this painter, while the nesting count goes
    // down again at the end.
    if (!object.visible || !object.character || m_nesting >= kMaxNesting || m_drawn >= kMaxObjectsDrawn)
        return;
    ++m_drawn;
    // An object of a loaded movie, and all below it, use that movie's parts.
    struct Restore {
        const Dictionary*& current;
        const Dictionary* saved;
        // Runs when drawObject returns, after everything nested has been drawn, so the next
        // sibling finds the parent's dictionary again.
        ~Restore() { current = saved; }
    } restore{m_dictionary, m_dictionary};
    // Movie number zero, or one the lookup does not know, leaves the dictionary in use as it is.
    if (object.movie && m_movies)
        if (const Dictionary* own = m_movies(object.movie))
            m_dictionary = own;
    ++m_nesting;
    const QTransform t = toQTransform(object.matrix) * parent;
    const ColorTransform ct = parentCt * object.colorTransform;
    // Serial zero means no mask. In mask mode script masks are ignored, which also keeps two masks
    // that name each other from recursing.
    const PlacedObject* mask = object.maskSerial != 0 && !m_maskMode ? placed(object.maskSerial) : nullptr;
    // An object named as its own mask is drawn as if it had none.
    if (mask && mask->object != &object) {
        // Inside a layer the device is moved; the mask moves with it.
        QTransform maskTransform = mask->transform;
        // Recorded transforms are measured from the root, while t may include a layer's shift, so
        // the difference in translation is that shift. An object recorded at x 300 but now drawn
        // at 260 sits in a layer starting at 40, and its mask moves by -40 too.
        if (const PlacedObject* self = placed(object.serial))
            maskTransform *=
                QTransform::fromTranslate(t.dx() - self->transform.dx(), t.dy() - self->transform.dy());
        drawThroughMask(painter, *mask->object, maskTransform,
                        [&](QPainter& p, const QTransform& shift) { drawPlaced(p, object, t * shift, ct); });
    } else
        drawPlaced(painter, object, t, ct);
    --m_nesting;
}

const StagePainter::PlacedObject* StagePainter::placed(uint64_t serial) {
    // The table is built once, on the first request, so a frame without script masks never pays
    // for it. It holds pointers into the display lists, which must therefore stay unchanged while
    // this painter is in use.
    if (!m_placedKnown && m_root) {
        m_placedKnown = true;
        collectPlaced(*m_root, m_rootTransform, 0);
    }
    auto it = m_placed.find(serial);
    return it == m_placed.end() ? nullptr : &it->second;
}

void StagePainter::collectPlaced(const DisplayList& list, const QTransform& parent, int nesting) {
    if (nesting >= kMaxNesting)
        return;
    for (const auto& [depth, object] : list.objects()) {
        const QTransform t = toQTransform(object.matrix) * parent;
        // Keeps the object's transform without its own scrolling, which moves just its content.
        // The children are recorded with the scrolling included, as they are drawn.
        m_placed[object.serial] = PlacedObject{&object, t};
        if (object.children)
            collectPlaced(*object.children, scrolled(object, t), nesting + 1);
    }
}

bool StagePainter::scrollsWithin(const DisplayObject& object, int nesting) {
    if (object.scrollRect)
        return true;
    if (!object.children || nesting >= kMaxNesting)
        return false;
    for (const auto& [depth, child] : object.children->objects())
        if (scrollsWithin(child, nesting + 1))
            return true;
    return false;
}

QTransform StagePainter::scrolled(const DisplayObject& object, const QTransform& t) {
    if (!object.scrollRect)
        return t;
    // The move comes before t and so is in the object's own units: with a scroll x of 200, the
    // content at 200 lands on the object's origin.
    return QTransform::fromTranslate(-object.scrollRect->x, -object.scrollRect->y) * t;
}

void StagePainter::drawPlaced(QPainter& painter, const DisplayObject& object, const QTransform& t,
                              const ColorTransform& ct) {
    BlendMode mode = object.blendMode;
    bool normal = mode == BlendMode::Normal || static_cast<uint8_t>(mode) == 0;
    // A cached bitmap is drawn whole first and then placed, as a layer is.
    if (m_maskMode || (normal && object.filters.empty() && !object.cacheAsBitmap)) {
        drawCharacter(painter, object, t, ct);
        return;
    }
    // The object is drawn whole into a layer and its alpha applied to the
    // layer, so that overlapping parts do not show through each other.
    double opacity = 1.0;
    ColorTransform inner = ct;
    if (ct.aAdd == 0) {
        opacity = std::clamp(ct.aMult / 256.0, 0.0, 1.0);
        inner.aMult = 256;
    }
    // The layer covers the object and what its filters spread. For the alpha
    // and erase modes that is also all they change of the parent's layer.
    const double filterScale = m_stageScale * 20;
    const bool cuts = mode == BlendMode::Alpha || mode == BlendMode::Erase;
    QRectF bounds = characterBounds(object, t);
    QTransform placed = t;
    if ((object.cacheAsBitmap || !object.filters.empty()) && bounds.isValid()) {
        // A cached bitmap (filters make one too) starts at its bounds'
        // corner and is placed on the nearest whole pixel.
        const QPointF snap(std::floor(bounds.left() + 0.5) - bounds.left(),
                           std::floor(bounds.top() + 0.5) - bounds.top());
        placed = t * QTransform::fromTranslate(snap.x(), snap.y());
        bounds.translate(snap);
    }
    const QRect area =
        layerArea(painter, bounds, (cuts ? 0 : kLayerMargin) + filterMargin(object.filters, filterScale));
    if (area.isEmpty())
        return;
    QImage layer = newLayer(painter, area);
    {
        QPainter p(&layer);
        p.setRenderHints(painter.renderHints());
        ++m_layerDepth;
        drawCharacter(p, object, placed * QTransform::fromTranslate(-area.x(), -area.y()), inner);
        --m_layerDepth;
    }
    applyFilters(layer, object.filters, filterScale);
    fade(layer, opacity);
    if (mode == BlendMode::Alpha)
        keepWhereUndrawn(layer);
    composite(painter, layer, area.topLeft(), normal ? BlendMode::Normal : mode, 1.0);
    m_layers.release(std::move(layer));
}

void StagePainter::composite(QPainter& painter, const QImage& layer, QPoint at, BlendMode mode,
                             double opacity) {
    painter.save();
    // The layer is already in device pixels and its position is too, so drawing it through a
    // transform would place and scale it a second time.
    painter.resetTransform();
    painter.setOpacity(painter.opacity() * opacity);
    auto composition = QPainter::CompositionMode_SourceOver;
    switch (mode) {
    case BlendMode::Multiply:
        composition = QPainter::CompositionMode_Multiply;
        break;
    case BlendMode::Screen:
        composition = QPainter::CompositionMode_Screen;
        break;
    case BlendMode::Lighten:
        composition = QPainter::CompositionMode_Lighten;
        break;
    case BlendMode::Darken:
        composition = QPainter::CompositionMode_Darken;
        break;
    case BlendMode::Difference:
        composition = QPainter::CompositionMode_Difference;
        break;
    case BlendMode::Add:
        composition = QPainter::CompositionMode_Plus;
        break;
    case BlendMode::Overlay:
        composition = QPainter::CompositionMode_Overlay;
        break;
    case BlendMode::Hardlight:
        composition = QPainter::CompositionMode_HardLight;
        break;
    case BlendMode::Alpha:
    case BlendMode::Erase:
        // These cut into the parent's layer; with no layer below they have
        // nothing of their own to cut and draw nothing.
        if (m_layerDepth == 0) {
            // Returning early from here still has to undo the save above.
            painter.restore();
            return;
        }
        // DestinationIn keeps the parent where the layer is opaque; DestinationOut removes it
        // there.
        composition = mode == BlendMode::Alpha ? QPainter::CompositionMode_DestinationIn
                                               : QPainter::CompositionMode_DestinationOut;
        break;
    case BlendMode::Subtract:
    case BlendMode::Invert: {
        QPaintDevice* device = painter.device();
        if (device->devType() == QInternal::Image) {
            auto* target = static_cast<QImage*>(device);
            // The blending reads and writes the pixels as premultiplied 32-bit words, so other
            // formats fall through to ordinary drawing.
            if (target->format() == QImage::Format_ARGB32_Premultiplied) {
                // The position is logical and the pixels are real, hence the ratio: (10, 5) at a
                // ratio of 2 becomes (20, 10).
                premultipliedSubtract(*target, layer, at * target->devicePixelRatio(), painter.opacity(),
                                      mode == BlendMode::Invert);
                painter.restore();
                return;
            }
        }
        // FIXME: subtract and invert need the target's pixels; on other devices they draw as normal.
        break;
    }
    default:
        break;
    }
    painter.setCompositionMode(composition);
    painter.drawImage(at, layer);
    painter.restore();
}

void StagePainter::drawCharacter(QPainter& painter, const DisplayObject& object, const QTransform& t,
                                 const ColorTransform& ct) {
    if (object.scrollRect) {
        // Only the rectangle shows, its corner at the object's origin. Inside
        // a mask the rectangle still scrolls the content but cuts nothing
        // off: the mask is the whole of its content's area.
        const ScrollRect& r = *object.scrollRect;
        painter.save();
        painter.setWorldTransform(t);
        if (!m_maskMode)
            painter.setClipRect(QRectF(0, 0, r.width, r.height),
                                painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        if (object.opaqueBackground && !m_maskMode)
            fillOpaqueBackground(painter, QRectF(0, 0, r.width, r.height), t,
                                 opaqueColour(*object.opaqueBackground, ct));
        drawContent(painter, object, scrolled(object, t), ct);
        painter.restore();
        return;
    }
    if (object.opaqueBackground && !m_maskMode) {
        const geometry::StageGeometry stage(*m_dictionary, m_cache.geometry());
        const geometry::Box box = stage.bounds(object, Matrix{}, true);
        if (!box.empty)
            fillOpaqueBackground(painter, toRectF(box), t, opaqueColour(*object.opaqueBackground, ct));
    }
    drawContent(painter, object, t, ct);
}

void StagePainter::fillOpaqueBackground(QPainter& painter, const QRectF& local, const QTransform& t,
                                        const QColor& colour) {
    // A turned or skewed box is no pixel rectangle, so it is filled through its transform.
    if (t.type() > QTransform::TxScale || painter.testRenderHint(QPainter::Antialiasing)) {
        painter.setWorldTransform(t);
        painter.fillRect(local, colour);
        return;
    }
    // Without anti-aliasing the box takes every pixel from the one holding
    // its near edges up to, not including, the one holding its far edges.
    const QRectF device = t.mapRect(local);
    // A box from 10.7 to 20.2 goes from pixel 10 up to but not including 20, which is ten pixels.
    // One lying within a single pixel gets no width and fills nothing.
    const QPoint from(static_cast<int>(std::floor(device.left())),
                      static_cast<int>(std::floor(device.top())));
    const QPoint to(static_cast<int>(std::floor(device.right())),
                    static_cast<int>(std::floor(device.bottom())));
    painter.resetTransform();
    painter.fillRect(QRect(from, QSize(to.x() - from.x(), to.y() - from.y())), colour);
}

QColor StagePainter::opaqueColour(Rgba colour, const ColorTransform& ct) {
    // The background is opaque whatever its colour's alpha.
    colour.a = 255;
    // The colour transform comes after alpha is set to full, so a fading object still fades its
    // background.
    return transformColor(colour, ct);
}

void StagePainter::drawContent(QPainter& painter, const DisplayObject& object, const QTransform& t,
                               const ColorTransform& ct) {
    if (object.bitmap) {
        drawScriptBitmap(painter, object, t, ct);
        return;
    }
    const CharacterDef& def = *object.character;
    const uint16_t tag = def.tagCode;
    if (isShapeTag(tag)) {
        drawShape(painter, m_cache.shape(def), t, ct);
    } else if (isMorphTag(tag)) {
        drawShape(painter, m_cache.morph(def, object.ratio), t, ct);
    } else if (geometry::isBitmapTag(tag)) {
        if (const QImage* image = m_cache.bitmap(def, m_dictionary->jpegTables()))
            drawBitmap(painter, *image, t, ct);
    } else if (tag == TagCode::DefineText || tag == TagCode::DefineText2) {
        drawStaticText(painter, m_cache.geometry().staticText(def), t, ct);
    } else if (tag == TagCode::DefineEditText) {
        drawEditText(painter, object, t, ct);
    } else if (tag == TagCode::DefineSprite) {
        if (object.children) {
            drawList(painter, *object.children, t, ct);
            return;
        }
        // A sprite with no timeline of its own (in a button's state) shows its
        // first frame. FIXME: its masks are left out, not applied.
        for (const geometry::SpritePart& part : m_cache.geometry().spriteFrame(def)) {
            DisplayObject shown;
            shown.character = part.clipDepth ? nullptr : m_dictionary->find(part.characterId);
            shown.matrix = part.matrix;
            shown.ratio = part.ratio;
            if (shown.character)
                drawObject(painter, shown, t, ct);
        }
    } else if (tag == TagCode::DefineButton || tag == TagCode::DefineButton2) {
        drawButton(painter, m_cache.geometry().button(def, *m_dictionary), object.buttonState,
                   object.buttonParts.get(), t, ct);
    } else if (tag == TagCode::DefineVideoStream) {
        drawVideo(painter, object, t, ct);
    }
}

void StagePainter::drawVideo(QPainter& painter, const DisplayObject& object, const QTransform& t,
                             const ColorTransform& ct) {
    const media::VideoScreen* screen = object.videoScreen.get();
    if (const media::VideoFeed* feed = screen ? screen->feed.get() : nullptr) {
        // A stream attached by a script shows instead of the video's own frames.
        auto def = media::VideoStreamDef::parse(object.character->body);
        if (!def)
            return;
        const media::VideoImage& picture = feed->image;
        // Clearing hides the picture of one version, and the next version of the feed shows again.
        // For the video's own frames further down, the same field is compared with the frame
        // number instead.
        const bool shown = feed->hasImage && static_cast<int64_t>(feed->version) != screen->clearedAt;
        // The premultiplied words are what this image format holds: no copy.
        const QImage image(reinterpret_cast<const uchar*>(picture.pixels.data()), picture.width,
                           picture.height, picture.width * 4, QImage::Format_ARGB32_Premultiplied);
        paintVideo(painter, *def, shown ? &image : nullptr, screen->smoothing, t, ct);
        return;
    }
    // The placing tag's ratio is the stream's frame number.
    std::optional<uint8_t> deblocking;
    if (screen)
        deblocking = screen->deblocking;
    CharacterCache::VideoPicture picture =
        m_cache.video(*object.character, object.serial, object.ratio, *m_dictionary, deblocking);
    if (!picture.def)
        return;
    const bool cleared = screen && screen->clearedAt == object.ratio;
    paintVideo(painter, *picture.def, cleared ? nullptr : picture.image,
               screen ? screen->smoothing : picture.def->smoothing, t, ct);
}

void StagePainter::paintVideo(QPainter& painter, const media::VideoStreamDef& def, const QImage* image,
                              bool smoothing, const QTransform& t, const ColorTransform& ct) {
    // The stream's declared size is what the video covers, whatever size its
    // frames decode to.
    const QRectF area(0, 0, def.width * 20.0, def.height * 20.0);
    painter.setWorldTransform(t);
    // A video used as a mask covers its whole declared area, even when it has no picture to show.
    if (m_maskMode) {
        painter.fillRect(area, Qt::black);
        return;
    }
    if (!image || image->isNull())
        return;
    // Smoothing needs both the video's wish and the painter's present setting. The setting is kept
    // and put back, as later drawing relies on it.
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smoothing && smooth);
    // The picture is stretched to the declared size: a stream declared as 160 by 120 covers 3200
    // by 2400 twips. An identity colour transform skips making a changed copy.
    painter.drawImage(area, ct.isIdentity() ? *image : transformImage(*image, ct));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

void StagePainter::drawShape(QPainter& painter, const PreparedShape& shape, const QTransform& t,
                             const ColorTransform& ct) {
    painter.setWorldTransform(t);
    // The lookup is called while brushes and pens are made, so it has to run before drawObject
    // puts the previous dictionary back.
    BitmapLookup lookup = [this](uint16_t id) { return bitmapById(id); };
    const QBrush maskBrush(Qt::black);
    for (const PreparedLayer& layer : shape.layers) {
        // Path and style belong together by index, and the loop stops at the shorter list. Each
        // layer draws its fills and then its lines before the next layer, so that later layers
        // cover earlier ones.
        for (size_t i = 0; i < layer.fillPaths.size() && i < layer.styles.fills.size(); ++i) {
            const QPainterPath& path = layer.fillPaths[i];
            if (path.isEmpty())
                continue;
            const FillStyle& style = layer.styles.fills[i];
            if (m_maskMode) {
                // A fill in a mask is solid whatever its style, so a half-transparent or gradient
                // fill masks like an opaque one.
                fillShapePath(painter, path, maskBrush, t);
                continue;
            }
            bool hard =
                style.type == FillStyle::RepeatingHardBitmap || style.type == FillStyle::ClippedHardBitmap;
            // Set for every fill, since the one before may have left it the other way; after the
            // last layer it is switched on again.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, !hard);
            // FIXME: clipped bitmap fills repeat outside the bitmap instead of extending its edge pixels.
            fillShapePath(painter, path, makeBrush(style, ct, lookup), t);
        }
        // A mask is the area of its fills; its outlines do not widen it.
        if (m_maskMode)
            continue;
        for (size_t i = 0; i < layer.linePaths.size() && i < layer.styles.lines.size(); ++i) {
            const QPainterPath& path = layer.linePaths[i];
            if (path.isEmpty())
                continue;
            QPen pen = makePen(layer.styles.lines[i], ct, lookup, t, m_stageScale);
            strokeShapePath(painter, path, pen, t);
        }
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

void StagePainter::drawScriptBitmap(QPainter& painter, const DisplayObject& object, const QTransform& t,
                                    const ColorTransform& ct) {
    const std::optional<bitmap::Pixels>& pixels = object.bitmap->pixels;
    if (!pixels)
        return; // disposed: nothing to show
    // The premultiplied words are what this image format holds: no copy.
    const QImage image(reinterpret_cast<const uchar*>(pixels->premultiplied().data()), pixels->width(),
                       pixels->height(), pixels->width() * 4, QImage::Format_ARGB32_Premultiplied);
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    // Smoothing applies only when both the object and the painter ask for it, and the painter's
    // setting is put back after drawing.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, object.bitmapSmoothing && smooth);
    drawBitmap(painter, image, t, ct);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

void StagePainter::drawBitmap(QPainter& painter, const QImage& image, const QTransform& t,
                              const ColorTransform& ct) {
    // A bitmap placed on its own is one pixel per 20 twips.
    painter.setWorldTransform(QTransform::fromScale(20, 20) * t);
    // As a mask a bitmap counts as its full rectangle, with its transparent pixels included.
    if (m_maskMode) {
        painter.fillRect(QRectF(0, 0, image.width(), image.height()), Qt::black);
        return;
    }
    if (ct.isIdentity())
        painter.drawImage(0, 0, image);
    else
        painter.drawImage(0, 0, transformImage(image, ct));
}

void StagePainter::drawStaticText(QPainter& painter, const geometry::StaticText& text, const QTransform& t,
                                  const ColorTransform& ct) {
    // The text's own matrix applies before the object's transform.
    QTransform base = toQTransform(text.matrix) * t;
    for (const geometry::TextRun& run : text.runs) {
        const CharacterDef* fontDef = m_dictionary->find(run.fontId);
        if (!fontDef || !geometry::isFontTag(fontDef->tagCode))
            continue;
        const PreparedFont& font = m_cache.font(*fontDef);
        QBrush brush = m_maskMode ? QBrush(Qt::black) : QBrush(transformColor(run.color, ct));
        // Glyph outlines are in units of the font's em square, so a height of 240 twips with an em
        // size of 1024 gives a scale of about 0.234.
        double scale = run.height / font.font->emSize;
        double x = run.x;
        for (const auto& glyph : run.glyphs) {
            // A missing or blank glyph draws nothing but still moves x by its advance, so the rest
            // of the run keeps its place.
            if (glyph.index < font.glyphs.size() && !font.glyphs[glyph.index].isEmpty()) {
                fillShapePath(painter, font.glyphs[glyph.index], brush,
                              QTransform(scale, 0, 0, scale, x, run.y) * base);
            }
            x += glyph.advance;
        }
    }
}

void StagePainter::drawEditText(QPainter& painter, const DisplayObject& object, const QTransform& t,
                                const ColorTransform& ct) {
    geometry::GeometryCache& geometry = m_cache.geometry();
    text::FontFinder fonts(*m_dictionary, geometry);
    // Before the first frame's end a field has no live state yet: draw its definition's.
    std::unique_ptr<input::EditField> initial;
    const input::EditField* field = object.editField.get();
    if (!field) {
        const geometry::EditText& def = geometry.editText(*object.character);
        initial = text::makeEditField(def, fonts.fontOf(def.fontId));
        field = initial.get();
    }
    const text::TextFieldState& state = field->text;
    if (state.bounds.empty)
        return;
    const QRectF bounds(state.bounds.xMin, state.bounds.yMin, state.bounds.xMax - state.bounds.xMin,
                        state.bounds.yMax - state.bounds.yMin);
    auto colour = [&](uint32_t rgb) {
        return m_maskMode
                   ? QColor(Qt::black)
                   : transformColor(Rgba{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                         static_cast<uint8_t>(rgb), 255},
                                    ct);
    };
    painter.setWorldTransform(t);
    if ((state.border || state.background) && !painter.testRenderHint(QPainter::Antialiasing) &&
        t.type() <= QTransform::TxScale) {
        drawAliasedBorder(
            painter, t.mapRect(bounds), state.border ? colour(state.borderColor) : QColor(Qt::transparent),
            state.background ? colour(state.backgroundColor) : QColor(Qt::transparent), state.embedFonts);
        painter.setWorldTransform(t);
    } else if (state.border || state.background) {
        QPen pen(colour(state.borderColor));
        pen.setCosmetic(true);
        pen.setWidthF(1.0);
        painter.setPen(state.border ? pen : QPen(Qt::NoPen));
        painter.setBrush(state.background ? QBrush(colour(state.backgroundColor)) : QBrush(Qt::NoBrush));
        painter.drawRect(bounds);
        painter.setBrush(Qt::NoBrush);
    }

    const std::u32string& chars = field->editor.text();
    text::FontFor fontFor;
    if (state.embedFonts)
        fontFor = [&](const text::TextFormat& f) { return fonts.find(f, state.fontId); };
    const text::TextLayout layout = text::layoutField(chars, state, field->editor.password(), fontFor);
    // The layout is in pixels from the text area's corner, past the gutter.
    const int first = std::clamp(state.scroll, 1, static_cast<int>(layout.lines.size())) - 1;
    const QTransform area = QTransform::fromTranslate(bounds.left() / 20.0 + kGutter / 20.0 - state.hscroll,
                                                      bounds.top() / 20.0 + kGutter / 20.0 -
                                                          layout.lines[static_cast<size_t>(first)].top) *
                            QTransform::fromScale(20, 20) * t;
    const text::FormatMap& formats = state.formats;
    auto formatAt = [&](size_t i) -> const text::TextFormat& {
        return i < formats.size() ? formats.at(i) : state.newFormat;
    };
    // The selection of the focused field: black behind, its glyphs white.
    const bool showSelection =
        field->focused && field->selectable && !m_maskMode && field->editor.hasSelection();
    const size_t selBegin = showSelection ? field->editor.selectionBegin() : 0;
    const size_t selEnd = showSelection ? std::min(field->editor.selectionEnd(), chars.size()) : 0;
    if (selBegin < selEnd) {
        painter.setWorldTransform(area);
        for (const text::LayoutLine& line : layout.lines) {
            const size_t from = std::max(line.begin, selBegin);
            const size_t to = std::min(line.end, selEnd);
            if (from >= to)
                continue;
            const double left = layout.charX[from];
            const double right = layout.charX[to - 1] + layout.advances[to - 1];
            painter.fillRect(QRectF(left, line.top, right - left, line.ascent + line.descent), Qt::black);
        }
    }
    if (field->focused && field->editable && !m_maskMode) {
        size_t caret = std::min(field->editor.caret(), chars.size());
        const text::LayoutLine& line = layout.lines[layout.lineOf(caret)];
        double x = caret < chars.size() ? layout.charX[caret]
                   : chars.empty()      ? line.x
                                        : layout.charX[chars.size() - 1] + layout.advances[chars.size() - 1];
        if (caret == chars.size() && !chars.empty() && (chars.back() == U'\r' || chars.back() == U'\n'))
            x = line.x;
        // One whole device pixel wide from a whole row, as tall as the line
        // to the fraction: its last row shows only in part.
        const QPointF top = area.map(QPointF(x, line.top));
        const QPointF bottom = area.map(QPointF(x, line.top + line.ascent + line.descent));
        const double topRow = std::round(top.y());
        painter.save();
        painter.resetTransform();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.fillRect(QRectF(std::floor(top.x()), topRow, 1, std::max(0.0, bottom.y() - topRow)),
                         colour(formatAt(caret ? caret - 1 : 0).color.value_or(0)));
        painter.restore();
    }
    if (chars.empty())
        return;
    painter.save();
    painter.setWorldTransform(t);
    // A field masking others masks with all its glyphs: its box cuts none.
    if (!m_maskMode)
        painter.setClipRect(bounds, Qt::IntersectClip);
    const double visibleBottom = layout.lines[static_cast<size_t>(first)].top + bounds.height() / 20.0;
    for (size_t l = static_cast<size_t>(first); l < layout.lines.size(); ++l) {
        const text::LayoutLine& line = layout.lines[l];
        if (line.top > visibleBottom)
            break;
        for (size_t i = line.begin; i < line.end; ++i) {
            const text::TextFormat& f = formatAt(i);
            char32_t c = field->editor.password() ? U'*' : chars[i];
            const QColor ink = i >= selBegin && i < selEnd ? QColor(Qt::white) : colour(f.color.value_or(0));
            const double size = f.size.value_or(12);
            const double x = layout.charX[i];
            const CharacterDef* fontDef = state.embedFonts ? fonts.findDef(f, state.fontId) : nullptr;
            if (fontDef) {
                const PreparedFont& font = m_cache.font(*fontDef);
                int g = font.font->glyphFor(c);
                if (g >= 0 && static_cast<size_t>(g) < font.glyphs.size() && font.font->emSize > 0) {
                    double scale = size / font.font->emSize;
                    // A field's embedded glyphs are smoothed even where shapes are
                    // not; a mask keeps whole pixels.
                    const bool smooth = painter.testRenderHint(QPainter::Antialiasing);
                    painter.setRenderHint(QPainter::Antialiasing, smooth || !m_maskMode);
                    fillShapePath(painter, font.glyphs[static_cast<size_t>(g)], QBrush(ink),
                                  QTransform(scale, 0, 0, scale, x, line.baseline()) * area);
                    painter.setRenderHint(QPainter::Antialiasing, smooth);
                }
            } else if (!state.embedFonts && c != U' ' && c != U'\t') {
                // A field that draws embedded fonts shows nothing of a missing one.
                QFont qfont(deviceFamily(QString::fromStdString(f.font.value_or(""))));
                qfont.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
                qfont.setBold(f.bold.value_or(false));
                qfont.setItalic(f.italic.value_or(false));
                painter.setWorldTransform(area);
                painter.setFont(qfont);
                painter.setPen(ink);
                painter.drawText(QPointF(x, line.baseline()), QString::fromUcs4(&c, 1));
            }
            if (f.underline.value_or(false)) {
                painter.setWorldTransform(area);
                QPen pen(ink);
                pen.setCosmetic(true);
                painter.setPen(pen);
                double y = line.baseline() + 1;
                painter.drawLine(QPointF(x, y), QPointF(x + layout.advances[i], y));
            }
        }
    }
    painter.restore();
}

void StagePainter::drawButton(QPainter& painter, const geometry::Button& button, uint8_t state,
                              const DisplayList* clips, const QTransform& t, const ColorTransform& ct) {
    for (const geometry::ButtonRecord& part : button.records) {
        if (!(part.states & state))
            continue;
        // A clip the button holds for this record shows as it plays now.
        auto held = clips ? clips->objects().find(part.depth) : DisplayList::Map::const_iterator{};
        if (clips && held != clips->objects().end() && held->second.characterId == part.characterId &&
            held->second.children) {
            drawObject(painter, held->second, t, ct);
            continue;
        }
        DisplayObject object;
        object.character = m_dictionary->find(part.characterId);
        if (!object.character)
            continue;
        object.matrix = part.matrix;
        object.colorTransform = part.colorTransform;
        object.filters = part.filters;
        object.blendMode = part.blendMode;
        drawObject(painter, object, t, ct);
    }
}

QRectF StagePainter::characterBounds(const DisplayObject& object, const QTransform& t) {
    // The transform goes into the measuring itself, so the box comes back in the painter's device
    // coordinates, ready for layerArea, and must not be mapped again.
    const Matrix m{t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
    const geometry::StageGeometry stage(*m_dictionary, m_cache.geometry());
    const geometry::Box box = stage.bounds(object, m, true);
    return box.empty ? QRectF(0, 0, 0, 0) : toRectF(box);
}

} // namespace swf::render
