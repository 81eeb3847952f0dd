/*
 * Holds what the commands that run a movie without a window share: the Qt application, loading
 * with an error line, and the conversions between twips (20 to a pixel) and pixels. The stage size
 * is known only after a movie has loaded, so loadMovie comes before the size functions and
 * mapToView.
 */
#include "Headless.h"

#include <algorithm>
#include <iostream>

#include <QGuiApplication>
#include <QTransform>

#include <cmath>

#include <swf/render/Renderer.h>

namespace cli {

GuiApplication::GuiApplication() {
    // Qt allows one application object per process. If one exists, m_app stays null and this
    // object neither owns nor destroys it.
    if (QGuiApplication::instance())
        return;
    // Qt reads the variable while the application is constructed, so it has to be set first.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to these for its whole life.
    static int argc = 1;
    static char name[] = "reeldeck-cli";
    static char* argv[] = {name, nullptr};
    m_app = std::make_unique<QGuiApplication>(argc, argv);
}

// Defined here because unique_ptr needs the complete QGuiApplication to delete it, and the header
// only declares the class.
GuiApplication::~GuiApplication() = default;

bool loadMovie(swf::Session& session, const std::string& path, const std::string& command) {
    auto result = session.loadFile(path);
    if (!result.ok()) {
        std::cerr << "reeldeck-cli " << command << ": " << path << ": " << result.error().message << "\n";
        return false;
    }
    return true;
}

int stageWidth(const swf::Player& player) {
    return std::max(1, player.stageRect().width() / 20);
}
int stageHeight(const swf::Player& player) {
    return std::max(1, player.stageRect().height() / 20);
}

void mapToView(swf::InputScript& script, const swf::Player& player, int width, int height) {
    const QTransform toView = swf::render::stageTransform(player.stageRect(), QSizeF(width, height),
                                                          swf::render::ScaleMode::ShowAll);
    bool invertible = false;
    const QTransform toStage = toView.inverted(&invertible);
    // A transform without an inverse gives no stage position, so the script is left as it was.
    if (!invertible)
        return;
    script.mapPointer([&](int32_t& x, int32_t& y) {
        // Script positions are in twips of the view, hence the division by 20. With an 11000 x
        // 8000 twip stage at 0, 0 in a 1100 x 800 view, x = 2000 is pixel 100, which maps to stage
        // twip 1000.
        const QPointF stage = toStage.map(QPointF(x / 20.0, y / 20.0));
        // The clamp keeps the rounded value inside int32_t, where the cast is well defined.
        x = static_cast<int32_t>(std::lround(std::clamp(stage.x(), -1e9, 1e9)));
        y = static_cast<int32_t>(std::lround(std::clamp(stage.y(), -1e9, 1e9)));
    });
}

} // namespace cli
