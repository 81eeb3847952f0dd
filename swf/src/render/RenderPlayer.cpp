#include <swf/render/Renderer.h>

#include <swf/Player.h>
#include <swf/geometry/GeometryCache.h>

#include <QPainterPath>

namespace swf::render {

// Kept apart from Renderer.cpp so that code drawing bare display lists does
// not pull in the player.
void Renderer::draw(QPainter& painter, const Player& player, const QTransform& stageToDevice) {
    if (!player.hasMovie())
        return;
    auto loaded = [&player](uint16_t movie) { return &player.dictionary(movie); };
    draw(painter, player.displayList(), player.dictionary(), player.geometry(), stageToDevice, loaded);
    draw(painter, player.levelList(), player.dictionary(), player.geometry(), stageToDevice, loaded);
    if (std::optional<Rect> box = player.focusHighlight())
        drawFocusHighlight(painter, *box, stageToDevice);
}

void drawFocusHighlight(QPainter& painter, const Rect& box, const QTransform& stageToDevice) {
    // A yellow frame three pixels wide inside the box, over everything.
    constexpr double kWidth = 60;
    const QRectF outer(box.xMin, box.yMin, box.xMax - box.xMin, box.yMax - box.yMin);
    QPainterPath frame;
    frame.setFillRule(Qt::OddEvenFill);
    frame.addRect(outer);
    if (outer.width() > 2 * kWidth && outer.height() > 2 * kWidth)
        frame.addRect(outer.adjusted(kWidth, kWidth, -kWidth, -kWidth));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setTransform(stageToDevice, true);
    painter.fillPath(frame, QColor(255, 255, 0));
    painter.restore();
}

// FIXME: a few reference images (some script tests) were drawn anti-aliased; this always draws aliased.
QImage renderFrame(Renderer& renderer, const Player& player, int width, int height) {
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    Rgba bg = player.backgroundColor();
    image.fill(QColor(bg.r, bg.g, bg.b, bg.a));
    QPainter painter(&image);
    const bool antialiasing = renderer.antialiasing();
    renderer.setAntialiasing(false);
    renderer.draw(
        painter, player,
        stageTransform(player.stageRect(), QSizeF(image.width(), image.height()), ScaleMode::ShowAll));
    renderer.setAntialiasing(antialiasing);
    return image;
}

} // namespace swf::render
