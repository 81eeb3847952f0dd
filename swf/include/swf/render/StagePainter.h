#pragma once

#include <functional>
#include <unordered_map>

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <swf/Dictionary.h>
#include <swf/DisplayList.h>
#include <swf/geometry/Button.h>
#include <swf/geometry/Text.h>
#include <swf/render/CharacterCache.h>
#include <swf/render/LayerPool.h>

namespace swf::render {

// The dictionary of a movie loaded beside the main one (DisplayObject::movie),
// or null when there is none.
using MovieDictionaries = std::function<const Dictionary*(uint16_t movie)>;

// Draws one frame's display list: walks it by depth, resolves characters
// through the cache, and handles masks, colour transforms, blend modes and
// filters (the last two through offscreen layers). One per draw call.
class StagePainter {
  public:
    StagePainter(CharacterCache& cache, LayerPool& layers, const Dictionary& dictionary,
                 const QTransform& stageToDevice);
    // Objects of loaded movies find their characters' parts (bitmaps, fonts,
    // button states) in their own movie's dictionary.
    void setMovieDictionaries(MovieDictionaries movies) { m_movies = std::move(movies); }

    void drawList(QPainter& painter, const DisplayList& list, const QTransform& transform,
                  const ColorTransform& ct);

  private:
    using Iterator = DisplayList::Map::const_iterator;

    void drawRange(QPainter& painter, Iterator begin, Iterator end, const QTransform& transform,
                   const ColorTransform& ct);
    void drawMasked(QPainter& painter, const DisplayObject& mask, Iterator begin, Iterator end,
                    const QTransform& transform, const ColorTransform& ct);
    // An object where a script's setMask puts its mask: where it is now
    // placed on the stage (device coordinates).
    struct PlacedObject {
        const DisplayObject* object = nullptr;
        QTransform transform;
    };

    void drawObject(QPainter& painter, const DisplayObject& object, const QTransform& parent,
                    const ColorTransform& parentCt);
    // The object through transform, in a layer where its blend mode,
    // filters or cached bitmap ask for one.
    void drawPlaced(QPainter& painter, const DisplayObject& object, const QTransform& transform,
                    const ColorTransform& ct);
    // What content draws (through the shift into a layer), shown only where
    // mask covers.
    void drawThroughMask(QPainter& painter, const DisplayObject& mask, const QTransform& maskTransform,
                         const std::function<void(QPainter&, const QTransform&)>& content);
    // The object placed with a serial anywhere under the drawn list; null
    // when there is none. The first call walks the whole list.
    const PlacedObject* placed(uint64_t serial);
    void collectPlaced(const DisplayList& list, const QTransform& parent, int nesting);
    // What the object's own content is drawn through: moved by its scroll rectangle.
    static QTransform scrolled(const DisplayObject& object, const QTransform& transform);
    // Whether the object or any part below it has a scroll rect.
    static bool scrollsWithin(const DisplayObject& object, int nesting);
    // The character with the object's scroll rectangle and opaque background.
    void drawCharacter(QPainter& painter, const DisplayObject& object, const QTransform& transform,
                       const ColorTransform& ct);
    void drawContent(QPainter& painter, const DisplayObject& object, const QTransform& transform,
                     const ColorTransform& ct);
    static QColor opaqueColour(Rgba colour, const ColorTransform& ct);
    static void fillOpaqueBackground(QPainter& painter, const QRectF& local, const QTransform& transform,
                                     const QColor& colour);
    void drawShape(QPainter& painter, const PreparedShape& shape, const QTransform& transform,
                   const ColorTransform& ct);
    // A video: the stream a script attached, else its own frames.
    void drawVideo(QPainter& painter, const DisplayObject& object, const QTransform& t,
                   const ColorTransform& ct);
    void drawScriptBitmap(QPainter& painter, const DisplayObject& object, const QTransform& t,
                          const ColorTransform& ct);
    void paintVideo(QPainter& painter, const media::VideoStreamDef& def, const QImage* image, bool smoothing,
                    const QTransform& t, const ColorTransform& ct);
    void drawBitmap(QPainter& painter, const QImage& image, const QTransform& transform,
                    const ColorTransform& ct);
    void drawStaticText(QPainter& painter, const geometry::StaticText& text, const QTransform& transform,
                        const ColorTransform& ct);
    // A text field as the core lays it out: box, border, background, the
    // lines from its scroll position on, and the caret when it has the focus.
    void drawEditText(QPainter& painter, const DisplayObject& object, const QTransform& transform,
                      const ColorTransform& ct);
    // clips: the clips the button holds for its state (null: none).
    void drawButton(QPainter& painter, const geometry::Button& button, uint8_t state,
                    const DisplayList* clips, const QTransform& transform, const ColorTransform& ct);
    // The area of a mask that is one filled path of a shape, in the shape's
    // coordinates; null for other masks.
    const QPainterPath* maskPath(const DisplayObject& mask);
    void composite(QPainter& painter, const QImage& layer, QPoint at, BlendMode mode, double opacity);

    // Where an object draws, in the painter's device coordinates, through
    // the object's own transform; null when it draws nothing.
    QRectF characterBounds(const DisplayObject& object, const QTransform& transform);
    QRect deviceRect(const QPainter& painter) const;
    // bounds grown by margin and kept on the device; the whole device when
    // bounds are unknown.
    QRect layerArea(const QPainter& painter, const QRectF& bounds, int margin) const;
    QImage newLayer(const QPainter& painter, const QRect& area);
    const QImage* bitmapById(uint16_t id);

    CharacterCache& m_cache;
    LayerPool& m_layers;
    const Dictionary* m_dictionary; // of the movie whose object is being drawn
    MovieDictionaries m_movies;
    double m_stageScale; // device pixels per stage twip
    bool m_maskMode = false;
    int m_layerDepth = 0; // > 0 while drawing into a blend layer of a parent
    int m_nesting = 0;
    size_t m_drawn = 0;
    // The list drawn first and its transform: where script masks are looked up.
    const DisplayList* m_root = nullptr;
    QTransform m_rootTransform;
    bool m_placedKnown = false;
    std::unordered_map<uint64_t, PlacedObject> m_placed;
};

} // namespace swf::render
