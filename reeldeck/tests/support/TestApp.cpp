#include "TestApp.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::unique_ptr<QTemporaryDir>>& tempDirs() {
    static std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    return dirs;
}

} // namespace

void ensureTestApp() {
    ASSERT_NE(QApplication::instance(), nullptr) << "link the test with the support main()";
}

QString makeTempFolder() {
    tempDirs().push_back(std::make_unique<QTemporaryDir>());
    return tempDirs().back()->path();
}

// The application object lives in main() so that it goes before any static
// object of the tests, as in the program itself.
int main(int argc, char** argv) {
    // Offscreen unless the runner chose a platform (a test display).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // The web engine as the program starts it (see main.cpp).
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    tempDirs().clear();
    return result;
}
