#include "app/BenchReport.h"
#include "app/MainModule.h"
#include "app/TerminationSignal.h"
#include "app/frmPlayer.h"

#include <QApplication>

#include <unistd.h>

int main(int argc, char* argv[]) {
    // The web engine's sandbox refuses to run as root, and the engine would
    // then not start at all; it must be said before the engine reads its
    // environment.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The web engine shares its drawing contexts with the window; this must be
    // said before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Reel Deck"));
    QApplication::setOrganizationName(QStringLiteral("Reel Deck"));
    // The program ends through its own quit sequence, never by the last window closing.
    QApplication::setQuitOnLastWindowClosed(false);

    // Listening from the start: a request to end that comes while the window
    // is still loading waits for the event loop and then runs the quit sequence.
    TerminationSignal termination;
    const QString commandLine = MainModule::commandLineText(QApplication::arguments());
    std::unique_ptr<frmPlayer> window = MainModule::Main(MainModule::programFolder(), commandLine);
    if (!window)
        return 1;
    BenchReport::install(*window);
    QObject::connect(&termination, &TerminationSignal::terminationRequested, window.get(),
                     &frmPlayer::UnloadReelDeck);
    return QApplication::exec();
}
