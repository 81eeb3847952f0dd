#include "app/MainModule.h"
#include "app/TerminationSignal.h"
#include "app/frmPlayer.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Reel Deck"));
    QApplication::setOrganizationName(QStringLiteral("Reel Deck"));
    // The program ends through its own quit sequence, never by the last window closing.
    QApplication::setQuitOnLastWindowClosed(false);

    const QString commandLine = MainModule::commandLineText(QApplication::arguments());
    std::unique_ptr<frmPlayer> window = MainModule::Main(MainModule::programFolder(), commandLine);
    if (!window)
        return 1;
    TerminationSignal termination;
    QObject::connect(&termination, &TerminationSignal::terminationRequested, window.get(),
                     &frmPlayer::UnloadReelDeck);
    return QApplication::exec();
}
