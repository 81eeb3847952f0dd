#pragma once

#include <functional>

#include <memory>

#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <QTransform>

#include <swf/Types.h>

namespace swf {
class Dictionary;
class DisplayList;
class Player;
namespace geometry {
class GeometryCache;
}
} // namespace swf

namespace swf::render {

// How the stage fits into a view: the movie player's ScaleMode numbers.
enum class ScaleMode {
    ShowAll = 0, // whole movie scaled to the area, proportions kept, centred
    NoScale = 3, // the movie's own size, centred
};

// The transform from stage twips to the pixels of an area of the given size.
QTransform stageTransform(const Rect& stage, const QSizeF& area, ScaleMode mode);

// Draws a player's current frame with QPainter, anti-aliased. Keeps what it
// makes of the characters (painter paths, decoded bitmaps) between frames
// and drops it when the player's movie changes. Drawing bare display lists
// parses into a cache of the renderer's own: clearCaches() when their
// dictionary changes.
class Renderer {
  public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the display list (not the background) through stageToDevice.
    void draw(QPainter& painter, const Player& player, const QTransform& stageToDevice);
    // The same for a display list and dictionary held elsewhere (tests,
    // tools), with the characters' geometry from a cache of the renderer's
    // own or from the one given.
    void draw(QPainter& painter, const DisplayList& list, const Dictionary& dictionary,
              const QTransform& stageToDevice);
    void draw(QPainter& painter, const DisplayList& list, const Dictionary& dictionary,
              geometry::GeometryCache& geometry, const QTransform& stageToDevice,
              const std::function<const Dictionary*(uint16_t movie)>& loadedMovies = {});
    void clearCaches();

    // Anti-aliased edges (the default) look best on screen. Without, every
    // pixel whose centre lies inside a shape is fully painted: the look of
    // the reference images the corpus compares against.
    void setAntialiasing(bool on) { m_antialiasing = on; }
    bool antialiasing() const { return m_antialiasing; }

  private:
    struct Caches;
    std::unique_ptr<Caches> m_caches;
    bool m_antialiasing = true;
};

// The stage of the current frame as an image of width x height (ShowAll), the
// background colour filled first. For the command-line tool and tests, so it
// draws the way the corpus's reference images do: without anti-aliasing,
// whatever the renderer's own setting.
QImage renderFrame(Renderer& renderer, const Player& player, int width, int height);

// The keyboard focus's highlight around a box of the stage (twips).
void drawFocusHighlight(QPainter& painter, const Rect& box, const QTransform& stageToDevice);

} // namespace swf::render
