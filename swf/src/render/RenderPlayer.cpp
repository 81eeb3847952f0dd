#include <swf/render/Renderer.h>

#include <swf/Player.h>
#include <swf/geometry/GeometryCache.h>

namespace swf::render {

// Kept apart from Renderer.cpp so that code drawing bare display lists does
// not pull in the player.
void Renderer::draw(QPainter& painter, const Player& player, const QTransform& stageToDevice) {
    if (!player.hasMovie())
        return;
    auto loaded = [&player](uint16_t movie) { return &player.dictionary(movie); };
    draw(painter, player.displayList(), player.dictionary(), player.geometry(), stageToDevice, loaded);
    draw(painter, player.levelList(), player.dictionary(), player.geometry(), stageToDevice, loaded);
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
