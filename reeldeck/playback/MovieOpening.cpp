/*
 * Takes a movie name from the open dialog, a caller or the program folder and gets it playing with
 * a matching caption. The dialog and openFile() share one path: stop the player, let openChosen()
 * load or report, then refresh the seek bar. openChosen() also records the movie's folder, in a
 * member and in the registry, from where the constructor reads it at the next start. The first-run
 * check loads its movie directly and leaves both the folder and the visit list alone.
 */
#include "MovieOpening.h"

#include "Transport.h"

#include "../app/Dialogs.h"
#include "../app/FileExist.h"
#include "../app/MoviePlayer.h"
#include "../app/Registry.h"
#include "../app/TitleCaption.h"
#include "../app/WindowControls.h"
#include "../app/widgets/ClickLabel.h"

#include <QComboBox>
#include <QFileInfo>
#include <QTimer>

namespace {

const QString kFirstRunPath = QStringLiteral("HKCU\\Software\\Reel Deck\\FirstRun");
const QString kMovieFolderPath = QStringLiteral("HKCU\\Software\\Reel Deck\\MovieFolder");

} // namespace

// The stored folder is taken as it is; startFolder() checks it when it is needed. The controls,
// transport and timer are held by reference and must outlive this object.
MovieOpening::MovieOpening(const WindowControls& controls, Transport& transport, QTimer& timer1,
                           QString programFolder)
    : m_controls(controls), m_transport(transport), m_timer1(timer1),
      m_programFolder(std::move(programFolder)), m_lastFolder(Registry::RegistryRead(kMovieFolderPath)) {}

QString MovieOpening::startFolder() const {
    // Checked at each call, since the folder can vanish between two openings, for instance with a
    // removed drive.
    if (m_lastFolder.isEmpty() || !QFileInfo(m_lastFolder).isDir())
        return QString();
    return m_lastFolder;
}

void MovieOpening::rememberFolderOf(const QString& fileName) {
    // Keeps only the directory: "C:/Films/a.swf" gives "C:/Films".
    m_lastFolder = QFileInfo(fileName.trimmed()).absolutePath();
    // Kept for this run even when the store cannot be written.
    Registry::RegistryWrite(kMovieFolderPath, m_lastFolder, QStringLiteral("REG_SZ"));
}

void MovieOpening::mloadmovie_Click() {
    MoviePlayer& player = *m_controls.Player;
    Dialogs::OpenFileRequest request;
    request.title = QStringLiteral("Open movie...");
    request.initialName = QStringLiteral("*.swf");
    request.filter = QStringLiteral("SWF animations (*.swf)");
    request.fileMustExist = true;
    request.startFolder = startFolder();

    player.Stop();
    // The dialog starts out with the pattern "*.swf" as its name, so getting that text back means
    // no file was picked, just as an empty result does.
    const std::optional<QString> chosen = Dialogs::instance().openFile(m_controls.window, request);
    if (chosen && *chosen != QLatin1String("*.swf"))
        openChosen(*chosen);
    m_transport.RefreshPosition();
}

void MovieOpening::openFile(const QString& fileName) {
    m_controls.Player->Stop();
    openChosen(fileName);
    m_transport.RefreshPosition();
}

void MovieOpening::openChosen(const QString& fileName) {
    MoviePlayer& player = *m_controls.Player;
    if (FileExist(fileName.trimmed())) {
        // The movie is set before the caption is built, because the caption reads the name back
        // from the player.
        player.setMovie(fileName);
        rememberFolderOf(fileName);
        m_controls.VisitList->addItem(fileName);
        m_controls.VisitList->setEditText(fileName);
        SetTitleCaption(*m_controls.txtCaption,
                        QStringLiteral("Reel Deck (") + player.Movie() + QStringLiteral(")"));
        player.Play();
    } else {
        Dialogs::instance().message(m_controls.window,
                                    QStringLiteral("File not found: ") + fileName + QStringLiteral("!"),
                                    QStringLiteral("Reel Deck"), Dialogs::Icon::Exclamation);
    }
    // After a load this plays the new movie; after the message it resumes the old one.
    player.Play();
}

void MovieOpening::firstRunCheck() {
    // Stopped before the early returns below, so the check does not repeat whichever way it ends.
    m_timer1.stop();
    // Only the exact text "no" counts as already shown; any other value runs the first-run steps.
    if (Registry::RegistryRead(kFirstRunPath) == QLatin1String("no"))
        return;
    // Written first, so a missing welcome movie still counts as shown.
    Registry::RegistryWrite(kFirstRunPath, QStringLiteral("no"), QStringLiteral("REG_SZ"));
    MoviePlayer& player = *m_controls.Player;
    player.setLoop(false);
    const QString welcome = m_programFolder + QStringLiteral("/welcome.swf");
    if (!FileExist(welcome.trimmed()))
        return;
    player.setMovie(welcome);
    SetTitleCaption(*m_controls.txtCaption, QStringLiteral("Reel Deck ") + player.Movie());
    player.Play();
    player.setLoop(false);
}
