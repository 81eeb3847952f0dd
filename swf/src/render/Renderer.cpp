/*
 * Fits a stage into a device area and draws display lists through a StagePainter built for each
 * call. The geometry, character and layer caches outlive those calls, so later frames can reuse
 * them. The shorter draw passes the renderer's own geometry cache to the longer one, which
 * restores the painter's state when done.
 */
#include <swf/render/Renderer.h>

#include <algorithm>
#include <cmath>

#include <swf/geometry/GeometryCache.h>
#include <swf/render/CharacterCache.h>
#include <swf/render/LayerPool.h>
#include <swf/render/StagePainter.h>

namespace swf::render {

struct Renderer::Caches {
    geometry::GeometryCache geometry;
    CharacterCache characters;
    LayerPool layers;
};

QTransform stageTransform(const Rect& stage, const QSizeF& area, ScaleMode mode) {
    // The stage is a whole number of pixels (what is left of a fraction is
    // cut off), so a stage drawn at its own size is not scaled at all.
    auto wholePixels = [](int twips) {
        const double px = std::floor(twips / 20.0);
        // A stage under one pixel keeps its fraction, so a nonzero size never becomes a zero
        // divisor below.
        return px >= 1 ? px : twips / 20.0;
    };
    const double w = wholePixels(stage.width());
    const double h = wholePixels(stage.height());
    double scale = 1.0;
    if (mode == ScaleMode::ShowAll && w > 0 && h > 0)
        scale = std::min(area.width() / w, area.height() / h);
    // A 550 by 400 stage in an 1100 by 900 area gets scale 2, dx 0 and dy 50. Unscaled, a stage
    // larger than the area gets negative offsets and is cropped evenly.
    const double dx = (area.width() - w * scale) / 2;
    const double dy = (area.height() - h * scale) / 2;
    QTransform t;
    // QTransform applies the last call first: points lose the stage's origin in twips, shrink to
    // pixels, then shift by the pixel offsets.
    t.translate(dx, dy);
    t.scale(scale / 20.0, scale / 20.0);
    t.translate(-stage.xMin, -stage.yMin);
    return t;
}

Renderer::Renderer() : m_caches(std::make_unique<Caches>()) {}
Renderer::~Renderer() = default;

void Renderer::draw(QPainter& painter, const DisplayList& list, const Dictionary& dictionary,
                    const QTransform& stageToDevice) {
    draw(painter, list, dictionary, m_caches->geometry, stageToDevice);
}

void Renderer::draw(QPainter& painter, const DisplayList& list, const Dictionary& dictionary,
                    geometry::GeometryCache& geometry, const QTransform& stageToDevice,
                    const std::function<const Dictionary*(uint16_t movie)>& loadedMovies) {
    // StagePainter reaches geometry through the character cache, so this comes before any drawing.
    m_caches->characters.use(geometry);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, m_antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setRenderHint(QPainter::TextAntialiasing, m_antialiasing);
    // Holds pointers into the list and a count of objects drawn, so it lasts for one call only.
    StagePainter stage(m_caches->characters, m_caches->layers, dictionary, stageToDevice);
    stage.setMovieDictionaries(loadedMovies);
    stage.drawList(painter, list, stageToDevice, ColorTransform{});
    painter.restore();
}

void Renderer::clearCaches() {
    m_caches->geometry.clear();
    m_caches->characters.clear();
    m_caches->layers.clear();
}

} // namespace swf::render
