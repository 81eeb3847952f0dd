#include "TestApp.h"

#include <QApplication>

#include <memory>

namespace {

std::unique_ptr<QTemporaryDir>& configDir() {
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

std::vector<std::unique_ptr<QTemporaryDir>>& tempDirs() {
    static std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    return dirs;
}

} // namespace

void ensureTestApp() {
    if (QApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    configDir() = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", configDir()->path().toUtf8());
    static int argc = 1;
    static char name[] = "reeldeck-test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

QString makeTempFolder() {
    tempDirs().push_back(std::make_unique<QTemporaryDir>());
    return tempDirs().back()->path();
}
