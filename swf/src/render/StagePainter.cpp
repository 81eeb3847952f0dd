#include <swf/render/StagePainter.h>

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>

#include <swf/Tag.h>
#include <swf/geometry/StageGeometry.h>
#include <swf/render/Bitmap.h>
#include <swf/render/Filters.h>
#include <swf/render/Paint.h>
#include <swf/render/PathFill.h>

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
                r = qRed(p) + ((da - qRed(p)) - qRed(p)) * sa / 255;
                g = qGreen(p) + ((da - qGreen(p)) - qGreen(p)) * sa / 255;
                b = qBlue(p) + ((da - qBlue(p)) - qBlue(p)) * sa / 255;
            } else {
                r = std::max(0, qRed(p) - static_cast<int>(qRed(s[x]) * opacity));
                g = std::max(0, qGreen(p) - static_cast<int>(qGreen(s[x]) * opacity));
                b = std::max(0, qBlue(p) - static_cast<int>(qBlue(s[x]) * opacity));
            }
            int a = std::min(255, sa + da * (255 - sa) / 255);
            d[x] = qRgba(std::clamp(r, 0, a), std::clamp(g, 0, a), std::clamp(b, 0, a), a);
        }
    }
}

// A text field's border without anti-aliasing, the way the reference images
// draw it: one-pixel lines along the top and left edges of the field's pixel
// box that run through the far corners, and along the bottom and right edges
// that stop one pixel short, leaving the bottom-right corner pixel empty.
void drawAliasedBorder(QPainter& painter, const QRectF& device, const QColor& line, const QColor& fill) {
    const int x0 = static_cast<int>(std::lround(device.left()));
    const int y0 = static_cast<int>(std::lround(device.top()));
    const int x1 = static_cast<int>(std::lround(device.right()));
    const int y1 = static_cast<int>(std::lround(device.bottom()));
    if (x1 < x0 || y1 < y0)
        return;
    painter.resetTransform();
    painter.fillRect(QRect(x0, y0, x1 - x0, y1 - y0), fill);
    painter.fillRect(QRect(x0, y0, x1 - x0 + 1, 1), line);
    painter.fillRect(QRect(x0, y0, 1, y1 - y0 + 1), line);
    painter.fillRect(QRect(x0, y1, x1 - x0, 1), line);
    painter.fillRect(QRect(x1, y0, 1, y1 - y0), line);
}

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

StagePainter::StagePainter(CharacterCache& cache, LayerPool& layers, const Dictionary& dictionary,
                           const QTransform& stageToDevice)
    : m_cache(cache), m_layers(layers), m_dictionary(dictionary),
      m_stageScale(std::sqrt(std::abs(stageToDevice.determinant()))) {}

QRect StagePainter::deviceRect(const QPainter& painter) const {
    const QPaintDevice* device = painter.device();
    if (device->devType() == QInternal::Image) {
        const auto* image = static_cast<const QImage*>(device);
        return QRect(QPoint(0, 0), (QSizeF(image->size()) / image->devicePixelRatio()).toSize());
    }
    return QRect(0, 0, device->width(), device->height());
}

QImage StagePainter::newLayer(const QPainter& painter, const QRect& area) {
    qreal dpr = painter.device()->devicePixelRatioF();
    return m_layers.acquire((QSizeF(area.size()) * dpr).toSize(), dpr);
}

QRect StagePainter::layerArea(const QPainter& painter, const QRectF& bounds, int margin) const {
    QRect device = deviceRect(painter);
    if (!bounds.isValid())
        return device;
    return bounds.toAlignedRect().adjusted(-margin, -margin, margin, margin).intersected(device);
}

const QImage* StagePainter::bitmapById(uint16_t id) {
    const CharacterDef* def = m_dictionary.find(id);
    if (!def || !geometry::isBitmapTag(def->tagCode))
        return nullptr;
    return m_cache.bitmap(*def, m_dictionary.jpegTables());
}

void StagePainter::drawList(QPainter& painter, const DisplayList& list, const QTransform& transform,
                            const ColorTransform& ct) {
    if (const geometry::Drawing* drawing = list.drawing(); drawing && !drawing->isEmpty())
        drawShape(painter, m_cache.drawing(*drawing), transform, ct);
    drawRange(painter, list.objects().begin(), list.objects().end(), transform, ct);
}

void StagePainter::drawRange(QPainter& painter, Iterator begin, Iterator end, const QTransform& transform,
                             const ColorTransform& ct) {
    for (auto it = begin; it != end;) {
        const DisplayObject& object = it->second;
        if (object.clipDepth > 0 && !m_maskMode) {
            auto last = std::next(it);
            while (last != end && last->first <= object.clipDepth)
                ++last;
            drawMasked(painter, object, std::next(it), last, transform, ct);
            it = last;
            continue;
        }
        if (object.clipDepth == 0)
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
        painter.setWorldTransform(maskTransform);
        painter.setClipPath(*path, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        drawRange(painter, begin, end, transform, ct);
        painter.restore();
        return;
    }
    // Masks are drawn into their own layer and applied by alpha, since
    // QPainter's clip paths have hard edges. Nothing shows outside the mask,
    // so the layers only cover its bounds.
    const QRect area = layerArea(painter, characterBounds(mask, maskTransform), kLayerMargin);
    if (area.isEmpty())
        return;
    const QTransform shift = QTransform::fromTranslate(-area.x(), -area.y());
    QImage content = newLayer(painter, area);
    {
        QPainter p(&content);
        p.setRenderHints(painter.renderHints());
        ++m_layerDepth;
        drawRange(p, begin, end, transform * shift, ct);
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
        QPainter p(&content);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, maskImage);
    }
    painter.save();
    painter.resetTransform();
    painter.drawImage(area.topLeft(), content);
    painter.restore();
    m_layers.release(std::move(content));
    m_layers.release(std::move(maskImage));
}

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
    if (!object.visible || !object.character || m_nesting >= kMaxNesting || m_drawn >= kMaxObjectsDrawn)
        return;
    ++m_drawn;
    ++m_nesting;
    QTransform t = toQTransform(object.matrix) * parent;
    ColorTransform ct = parentCt * object.colorTransform;
    BlendMode mode = object.blendMode;
    bool normal = mode == BlendMode::Normal || static_cast<uint8_t>(mode) == 0;
    if (m_maskMode || (normal && object.filters.empty())) {
        drawCharacter(painter, object, t, ct);
        --m_nesting;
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
    const QRect area = layerArea(painter, characterBounds(object, t),
                                 (cuts ? 0 : kLayerMargin) + filterMargin(object.filters, filterScale));
    if (area.isEmpty()) {
        --m_nesting;
        return;
    }
    QImage layer = newLayer(painter, area);
    {
        QPainter p(&layer);
        p.setRenderHints(painter.renderHints());
        ++m_layerDepth;
        drawCharacter(p, object, t * QTransform::fromTranslate(-area.x(), -area.y()), inner);
        --m_layerDepth;
    }
    applyFilters(layer, object.filters, filterScale);
    composite(painter, layer, area.topLeft(), normal ? BlendMode::Normal : mode, opacity);
    m_layers.release(std::move(layer));
    --m_nesting;
}

void StagePainter::composite(QPainter& painter, const QImage& layer, QPoint at, BlendMode mode,
                             double opacity) {
    painter.save();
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
            painter.restore();
            return;
        }
        composition = mode == BlendMode::Alpha ? QPainter::CompositionMode_DestinationIn
                                               : QPainter::CompositionMode_DestinationOut;
        break;
    case BlendMode::Subtract:
    case BlendMode::Invert: {
        QPaintDevice* device = painter.device();
        if (device->devType() == QInternal::Image) {
            auto* target = static_cast<QImage*>(device);
            if (target->format() == QImage::Format_ARGB32_Premultiplied) {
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
    const CharacterDef& def = *object.character;
    const uint16_t tag = def.tagCode;
    if (isShapeTag(tag)) {
        drawShape(painter, m_cache.shape(def), t, ct);
    } else if (isMorphTag(tag)) {
        drawShape(painter, m_cache.morph(def, object.ratio), t, ct);
    } else if (geometry::isBitmapTag(tag)) {
        if (const QImage* image = m_cache.bitmap(def, m_dictionary.jpegTables()))
            drawBitmap(painter, *image, t, ct);
    } else if (tag == TagCode::DefineText || tag == TagCode::DefineText2) {
        drawStaticText(painter, m_cache.geometry().staticText(def), t, ct);
    } else if (tag == TagCode::DefineEditText) {
        drawEditText(painter, m_cache.geometry().editText(def), object.editField.get(), t, ct);
    } else if (tag == TagCode::DefineSprite) {
        if (object.children)
            drawList(painter, *object.children, t, ct);
    } else if (tag == TagCode::DefineButton || tag == TagCode::DefineButton2) {
        drawButton(painter, m_cache.geometry().button(def, m_dictionary), object.buttonState, t, ct);
    }
}

void StagePainter::drawShape(QPainter& painter, const PreparedShape& shape, const QTransform& t,
                             const ColorTransform& ct) {
    painter.setWorldTransform(t);
    BitmapLookup lookup = [this](uint16_t id) { return bitmapById(id); };
    const QBrush maskBrush(Qt::black);
    for (const PreparedLayer& layer : shape.layers) {
        for (size_t i = 0; i < layer.fillPaths.size() && i < layer.styles.fills.size(); ++i) {
            const QPainterPath& path = layer.fillPaths[i];
            if (path.isEmpty())
                continue;
            const FillStyle& style = layer.styles.fills[i];
            if (m_maskMode) {
                fillShapePath(painter, path, maskBrush, t);
                continue;
            }
            bool hard =
                style.type == FillStyle::RepeatingHardBitmap || style.type == FillStyle::ClippedHardBitmap;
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

void StagePainter::drawBitmap(QPainter& painter, const QImage& image, const QTransform& t,
                              const ColorTransform& ct) {
    // A bitmap placed on its own is one pixel per 20 twips.
    painter.setWorldTransform(QTransform::fromScale(20, 20) * t);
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
    QTransform base = toQTransform(text.matrix) * t;
    for (const geometry::TextRun& run : text.runs) {
        const CharacterDef* fontDef = m_dictionary.find(run.fontId);
        if (!fontDef || !geometry::isFontTag(fontDef->tagCode))
            continue;
        const PreparedFont& font = m_cache.font(*fontDef);
        QBrush brush = m_maskMode ? QBrush(Qt::black) : QBrush(transformColor(run.color, ct));
        double scale = run.height / font.font->emSize;
        double x = run.x;
        for (const auto& glyph : run.glyphs) {
            if (glyph.index < font.glyphs.size() && !font.glyphs[glyph.index].isEmpty()) {
                fillShapePath(painter, font.glyphs[glyph.index], brush,
                              QTransform(scale, 0, 0, scale, x, run.y) * base);
            }
            x += glyph.advance;
        }
    }
}

void StagePainter::drawEditText(QPainter& painter, const geometry::EditText& text,
                                const input::EditField* field, const QTransform& t,
                                const ColorTransform& ct) {
    const QRectF bounds = toRectF(text.bounds);
    painter.setWorldTransform(t);
    if (text.border && !painter.testRenderHint(QPainter::Antialiasing) && t.type() <= QTransform::TxScale) {
        drawAliasedBorder(painter, t.mapRect(bounds),
                          m_maskMode ? QColor(Qt::black) : transformColor(Rgba{0, 0, 0, 255}, ct),
                          m_maskMode ? QColor(Qt::black) : transformColor(Rgba{255, 255, 255, 255}, ct));
        painter.setWorldTransform(t);
    } else if (text.border) {
        QPen pen(m_maskMode ? QColor(Qt::black) : transformColor(Rgba{0, 0, 0, 255}, ct));
        pen.setCosmetic(true);
        pen.setWidthF(1.0);
        painter.setPen(pen);
        painter.setBrush(m_maskMode ? QColor(Qt::black) : transformColor(Rgba{255, 255, 255, 255}, ct));
        painter.drawRect(bounds);
        painter.setBrush(Qt::NoBrush);
    }
    QString shown;
    if (field) {
        const std::u32string held = field->editor.displayText();
        shown = QString::fromUcs4(held.data(), static_cast<qsizetype>(held.size()));
        shown.replace(QChar('\r'), QChar('\n'));
    } else {
        const QString plain = QString::fromStdString(text.text);
        shown = text.password ? QString(plain.size(), QChar('*')) : plain;
    }
    QColor color = m_maskMode ? QColor(Qt::black) : transformColor(text.color, ct);
    if (field && field->focused && field->editable && !m_maskMode)
        drawCaret(painter, text, shown, field->editor.caret(), color);
    if (shown.isEmpty())
        return;
    QRectF area = bounds.adjusted(kGutter + text.leftMargin, kGutter, -kGutter - text.rightMargin, -kGutter);
    painter.save();
    painter.setClipRect(bounds, Qt::IntersectClip);

    const CharacterDef* fontDef = text.hasFont ? m_dictionary.find(text.fontId) : nullptr;
    const PreparedFont* prepared =
        fontDef && geometry::isFontTag(fontDef->tagCode) ? &m_cache.font(*fontDef) : nullptr;
    const geometry::Font* font = prepared ? prepared->font : nullptr;
    if (text.useOutlines && font && !font->codes.empty()) {
        // Embedded glyphs: lay the lines out with the font's own advances.
        double scale = text.height / font->emSize;
        double ascent = font->ascent > 0 ? font->ascent * scale : text.height * 0.8;
        double descent = font->descent > 0 ? font->descent * scale : text.height * 0.2;
        double y = area.top() + ascent;
        QBrush brush(color);
        for (const QString& line : shown.split('\n')) {
            double width = 0;
            for (QChar c : line) {
                int g = font->glyphFor(c.unicode());
                if (g >= 0 && static_cast<size_t>(g) < font->advances.size())
                    width += font->advances[g] * scale;
            }
            double x = area.left() + text.indent;
            if (text.align == 1)
                x = area.right() - width;
            else if (text.align == 2)
                x = area.left() + (area.width() - width) / 2;
            for (QChar c : line) {
                int g = font->glyphFor(c.unicode());
                if (g < 0 || static_cast<size_t>(g) >= font->glyphs.size())
                    continue;
                fillShapePath(painter, prepared->glyphs[g], brush, QTransform(scale, 0, 0, scale, x, y) * t);
                x += static_cast<size_t>(g) < font->advances.size()
                         ? font->advances[g] * scale
                         : prepared->glyphs[g].boundingRect().right() * scale;
            }
            y += ascent + descent + text.leading;
        }
        painter.restore();
        return;
    }

    // Device text through the system's fonts.
    QFont qfont(deviceFamily(QString::fromStdString(font ? font->name : text.fontClass)));
    qfont.setPixelSize(std::max(1, static_cast<int>(std::lround(text.height))));
    if (font) {
        qfont.setBold(font->bold);
        qfont.setItalic(font->italic);
    }
    painter.setFont(qfont);
    painter.setPen(color);
    int flags = Qt::AlignTop;
    flags |= text.align == 1   ? Qt::AlignRight
             : text.align == 2 ? Qt::AlignHCenter
             : text.align == 3 ? Qt::AlignJustify
                               : Qt::AlignLeft;
    if (text.wordWrap)
        flags |= Qt::TextWordWrap;
    painter.drawText(area, flags, shown);
    painter.restore();
}

// A one-pixel line before the character at caret, on the field's own font
// metrics. FIXME: wrapped lines, alignment and embedded fonts' own advances
// are not followed, so the caret sits as if the text were left-aligned device text.
void StagePainter::drawCaret(QPainter& painter, const geometry::EditText& text, const QString& shown,
                             size_t caret, const QColor& color) {
    QFont qfont(deviceFamily(QString::fromStdString(text.fontClass)));
    qfont.setPixelSize(std::max(1, static_cast<int>(std::lround(text.height))));
    QFontMetricsF metrics(qfont);
    const QRectF area = toRectF(text.bounds).adjusted(kGutter + text.leftMargin, kGutter, 0, 0);
    const QString before = shown.left(static_cast<qsizetype>(std::min<size_t>(caret, shown.size())));
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    const double x = area.left() + metrics.horizontalAdvance(before.mid(lineStart));
    const double y = area.top() + before.count('\n') * metrics.lineSpacing();
    QPen pen(color);
    pen.setCosmetic(true);
    pen.setWidthF(1.0);
    painter.setPen(pen);
    painter.drawLine(QPointF(x, y), QPointF(x, y + metrics.height()));
}

void StagePainter::drawButton(QPainter& painter, const geometry::Button& button, uint8_t state,
                              const QTransform& t, const ColorTransform& ct) {
    for (const geometry::ButtonRecord& part : button.records) {
        if (!(part.states & state))
            continue;
        DisplayObject object;
        object.character = m_dictionary.find(part.characterId);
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
    const Matrix m{t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
    const geometry::StageGeometry stage(m_dictionary, m_cache.geometry());
    const geometry::Box box = stage.bounds(object, m, true);
    return box.empty ? QRectF(0, 0, 0, 0) : toRectF(box);
}

} // namespace swf::render
