#include "Headless.h"

#include <algorithm>
#include <iostream>

#include <QGuiApplication>

namespace cli {

GuiApplication::GuiApplication() {
    if (QGuiApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to these for its whole life.
    static int argc = 1;
    static char name[] = "reeldeck-cli";
    static char* argv[] = {name, nullptr};
    m_app = std::make_unique<QGuiApplication>(argc, argv);
}

GuiApplication::~GuiApplication() = default;

bool loadMovie(swf::Player& player, const std::string& path, const std::string& command) {
    auto result = player.loadFile(path);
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

} // namespace cli
