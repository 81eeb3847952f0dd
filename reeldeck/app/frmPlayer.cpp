/*
 * Builds the player's main window and ties its parts together. The constructor makes the controls
 * and then one object for each subsystem, and many of the methods simply hand a command or event
 * to one of these. Load is the second stage: it shows the window, starts the timers, deals with
 * the command line and reads the address history. UnloadReelDeck is its counterpart, which stops
 * the movie and the web panel, puts the resolution back, saves the history and ends the process.
 */
#include "frmPlayer.h"

#include "../chrome/Chrome.h"
#include "../chrome/MenuBar.h"
#include "../chrome/OutsidePages.h"
#include "../playback/ChangeRes.h"
#include "../playback/FullScreen.h"
#include "../playback/MovieOpening.h"
#include "../playback/PlayerShortcuts.h"
#include "../playback/StatusTexts.h"
#include "../playback/Transport.h"
#include "../playback/VersionReminder.h"
#include "../portal/Portal.h"
#include "../tools/ToolWindows.h"
#include "Addresses.h"
#include "ControlSite.h"
#include "FileExist.h"
#include "MoviePlayer.h"
#include "TitleCaption.h"
#include "Twips.h"
#include "WebView.h"
#include "WindowFrame.h"
#include "widgets/ClickLabel.h"
#include "widgets/PictureBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <cstdio>
#include <unistd.h>

namespace {

// An empty optional leaves createSeekBar with its default folders; a set one replaces them, even
// when its list is empty.
std::optional<QStringList>& sliderLibraryFolders() {
    static std::optional<QStringList> folders;
    return folders;
}

} // namespace

// Has to be called before the window is constructed, because the folders are read while the seek
// bar is being made.
void frmPlayer::setSliderLibraryFolders(std::optional<QStringList> folders) {
    sliderLibraryFolders() = std::move(folders);
}

frmPlayer::frmPlayer(const QString& programFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_programFolder(programFolder), m_processEnd([] {
          // _exit runs no destructors or exit handlers and does not flush stdio, so buffered
          // output is written out first.
          std::fflush(nullptr);
          ::_exit(0);
      }),
      m_frame(std::make_unique<WindowFrame>(this)) {
    setObjectName(QStringLiteral("frmPlayer"));
    setWindowTitle(QStringLiteral("Reel Deck"));
    const QString icon = m_programFolder + QStringLiteral("/icon.gif");
    setWindowIcon(QIcon(icon));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black); // design colour; the load makes it white
    setPalette(palette);
    resize(twipsToPixels(8400), twipsToPixels(7410));
    declareMinimumSize();
    createControls();
    // The order from here on matters: these objects take references to the controls and to one
    // another. The transport comes before the movie opening, the chrome before the portal that
    // needs its menu item, and m_changeRes before the full-screen object.
    m_transport = std::make_unique<Transport>(*m_controls.Player, *m_controls.Slider, *m_controls.Label3);
    m_movieOpening = std::make_unique<MovieOpening>(m_controls, *m_transport, m_timer1, m_programFolder);
    m_shortcuts = std::make_unique<PlayerShortcuts>(*this, m_state, *m_transport, *m_movieOpening);
    m_chrome = std::make_unique<Chrome>(m_controls, *this, m_state);
    m_portal = std::make_unique<Portal>(m_controls, m_state, *m_chrome->menuBar().MenuItemView1(),
                                        [this] { Resize(); });
    m_tools = std::make_unique<ToolWindows>(*this, *m_controls.Player, m_programFolder);
    m_changeRes = std::make_unique<ChangeRes>(DisplayModes::instance(), *this);
    m_fullScreen = std::make_unique<FullScreen>(*this, *m_controls.Player, *m_changeRes, m_state);
    // The last callback captures the window rather than a copy of m_processEnd, so it runs
    // whichever function is set when the call comes.
    m_versionReminder = std::make_unique<VersionReminder>(
        *this, [this] { return m_controls.Player->PlayerVersion(); }, [this] { m_processEnd(); });
    createConnections();
    // Without this Qt delivers no drag events here, and dragEnterEvent and dropEvent would not
    // run.
    setAcceptDrops(true);
    if (!m_seekBarError.isEmpty()) {
        // Said once; the program runs on without a seek bar.
        qWarning("Reel Deck: %s", qPrintable(m_seekBarError));
        m_controls.Label3->setText(StatusTexts::seekBarUnavailable());
    }
}

// Sets m_controls.Slider even when the control cannot be loaded, because the constructor
// dereferences it for Transport. A failure is only noted in m_seekBarError, which the constructor
// reports once the rest is built.
void frmPlayer::createSeekBar() {
    m_controls.Slider = new ControlSite(m_controls.InfoBar);
    m_controls.Slider->setObjectName(QStringLiteral("Slider"));
    m_controls.Slider->setGeometry(twipsRect(120, 120, 5250, 270));
    const QStringList folders = sliderLibraryFolders().value_or(QStringList{
        m_programFolder, QCoreApplication::applicationDirPath(), QStringLiteral(REELDECK_BUILD_BIN_DIR)});
    // The saved state is restored only if the control was created; a failure of either step is
    // reported with the control's own error text.
    if (!m_controls.Slider->create(folders, "Glidebar.SliderPic") ||
        !m_controls.Slider->restoreState(QStringLiteral(":/state/seekbar.bag")))
        m_seekBarError = QStringLiteral("the seek bar is unavailable: ") + m_controls.Slider->errorString();
}

frmPlayer::~frmPlayer() = default;

// Only gives the timers their targets and intervals, one second for the position and two for
// Timer1_Timer; Load starts them.
void frmPlayer::createConnections() {
    connect(&m_stbTimer, &QTimer::timeout, this, &frmPlayer::RefreshPosition);
    m_stbTimer.setInterval(1000);
    connect(&m_timer1, &QTimer::timeout, this, &frmPlayer::Timer1_Timer);
    m_timer1.setInterval(2000);

    connect(m_controls.Player, &MoviePlayer::OnReadyStateChange, this, &frmPlayer::Player_OnReadyStateChange);
    connect(m_controls.Image12, &PictureBox::clicked, this, &frmPlayer::Image12_Click);
    // Both positions travel by reference down to Transport, so a value it changes is seen by
    // whoever called the handler.
    m_controls.Slider->setPositionChangedHandler(
        [this](std::int32_t& oldPosition, std::int32_t& newPosition) {
            Slider_PositionChanged(oldPosition, newPosition);
        });
    connect(m_controls.Player, &MoviePlayer::loadFailed, this, [this](const QString& reason) {
        m_controls.Label3->setText(QStringLiteral("The movie could not be played: ") + reason);
    });
    connect(m_controls.Player, &MoviePlayer::downloadProgress, this, [this](qint64 received, qint64 total) {
        m_controls.Label3->setText(StatusTexts::downloading(received, total));
    });
    // Enter in the address box presses the hidden default button.
    connect(m_controls.VisitButton, &QPushButton::clicked, this, &frmPlayer::VisitRun);
    connect(m_controls.VisitList->lineEdit(), &QLineEdit::returnPressed, m_controls.VisitButton,
            &QPushButton::click);
}

void frmPlayer::Load(const QString& commandLine) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    DoResize(this, this, true);
    m_state.setOnFullScreen(false);
    CheckPlayerVersion();
    // Moved out of the visible area, the button cannot be seen or hit with the mouse, yet Enter in
    // the address box still clicks it.
    m_controls.VisitButton->move(twipsToPixels(-2000), twipsToPixels(-2000));
    setTwipsSize(7230, 6630);
    // The size must be final before this, as rect() supplies half of it. A 480 by 440 window has
    // its centre at (239, 219), so on a screen centred at (960, 540) it moves to (721, 321).
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    m_controls.Player->setFocus();
    m_stbTimer.start();
    m_timer1.start();

    // A single space counts as no command line at all.
    if (!commandLine.isEmpty() && commandLine != QLatin1String(" "))
        handleCommandLine(commandLine);
    // Comes after the command line, so that a movie set there is the one told to play.
    m_controls.Player->Play();
    CheckPlayerVersion();
    m_controls.PortalElement->setTop(200);
    // WebView only stores this and applies it at its next navigation, so an address opened from
    // the command line above keeps the setting it was asked with.
    m_controls.PortalElement->setOffline(true);
    // A history that cannot be read leaves the list empty; loading goes on.
    (void)LoadEntrysReg();
}

void frmPlayer::handleCommandLine(const QString& commandLine) {
    // A leading quote means the text was quoted: drop the first and the last
    // character, whatever the last one is.
    QString text = commandLine;
    // The seven characters of "a.swf" with its quotes become mid(1, 5), which is a.swf; a lone
    // quote becomes empty text.
    if (text.startsWith(QLatin1Char('"')))
        text = text.size() > 1 ? text.mid(1, text.size() - 2) : QString();
    if (IsSwfAddress(text)) {
        if (FileExist(text.trimmed())) {
            m_controls.Player->setMovie(text);
            SetTitleCaption(QStringLiteral("Reel Deck (") + text + QStringLiteral(")"));
        }
        // A movie address whose file does not exist also ends here, without a message and without
        // being tried in the web panel.
        return;
    }
    m_controls.VisitList->addItem(text);
    m_controls.VisitList->setEditText(text);
    mvisit_Click();
    m_controls.PortalElement->Navigate2(text);
}

// The leading :: reaches the free function of the same name, which this method would otherwise
// hide.
void frmPlayer::SetTitleCaption(const QString& text) {
    ::SetTitleCaption(*m_controls.txtCaption, text);
}

void frmPlayer::Timer1_Timer() {
    m_movieOpening->firstRunCheck();
}

void frmPlayer::CheckPlayerVersion() {
    m_versionReminder->CheckPlayerVersion();
}

void frmPlayer::PlayerTimer_Timer() {
    m_versionReminder->PlayerTimer_Timer();
}

void frmPlayer::RecordResolution() {
    m_changeRes->RecordResolution();
}

void frmPlayer::RestoreResolution() {
    m_changeRes->RestoreResolution();
}

// The timer belongs to m_versionReminder, so the reference must not be kept longer than that
// object lives.
QTimer& frmPlayer::PlayerTimer() {
    return m_versionReminder->PlayerTimer();
}

void frmPlayer::mloadmovie_Click() {
    m_movieOpening->mloadmovie_Click();
}

void frmPlayer::openMovieFile(const QString& fileName) {
    m_movieOpening->openFile(fileName);
}

void frmPlayer::minternet_Click() {
    m_portal->minternet_Click();
}

void frmPlayer::mfullscreen_Click() {
    m_fullScreen->mfullscreen_Click();
}

void frmPlayer::mvisit_Click() {
    m_portal->mvisit_Click();
}

void frmPlayer::mvisitclick() {
    mvisit_Click();
}

void frmPlayer::VisitRun() {
    m_portal->VisitRun();
}

void frmPlayer::symBack_Click() {
    m_portal->symBack_Click();
}

void frmPlayer::symForward_Click() {
    m_portal->symForward_Click();
}

void frmPlayer::mclearhistory_Click() {
    m_portal->mclearhistory_Click();
}

bool frmPlayer::LoadEntrysReg() {
    return m_portal->LoadEntrysReg();
}

void frmPlayer::SaveEntrysReg() {
    m_portal->SaveEntrysReg();
}

void frmPlayer::mexeex_Click() {
    m_tools->mexeex_Click();
}

void frmPlayer::mcopyrights_Click() {
    m_tools->mcopyrights_Click();
}

void frmPlayer::mupdate_Click() {
    OutsidePages::mupdate_Click();
}

void frmPlayer::mhtmlhelp_Click() {
    OutsidePages::mhtmlhelp_Click();
}

void frmPlayer::mplayerlink_Click() {
    OutsidePages::mplayerlink_Click();
}

void frmPlayer::mnormal_Click() {
    m_controls.Player->setScaleMode(3);
}

void frmPlayer::mstretch_Click() {
    m_controls.Player->setScaleMode(0);
}

void frmPlayer::symPlay_Click() {
    m_transport->symPlay_Click();
}

void frmPlayer::symPause_Click() {
    m_transport->symPause_Click();
}

void frmPlayer::symStop_Click() {
    m_transport->symStop_Click();
}

void frmPlayer::Image12_Click() {
    m_transport->Image12_Click();
}

void frmPlayer::RefreshPosition() {
    m_transport->RefreshPosition();
}

void frmPlayer::Player_OnReadyStateChange(int newState) {
    m_transport->Player_OnReadyStateChange(newState);
}

void frmPlayer::Slider_PositionChanged(std::int32_t& oldPosition, std::int32_t& newPosition) {
    m_transport->Slider_PositionChanged(oldPosition, newPosition);
}

void frmPlayer::DisableSysMenu() {
    m_chrome->DisableSysMenu();
}

void frmPlayer::symMin_Click() {
    showMinimized();
    DisableSysMenu();
}

// The new layout needs no call here: the state change arrives in changeEvent, which runs Resize.
void frmPlayer::symMax_Click() {
    if (isMaximized())
        showNormal();
    else
        showMaximized();
    DisableSysMenu();
}

void frmPlayer::UnloadReelDeck() {
    if (m_unloading)
        return; // the nested run of the same sequence would change nothing
    // Set before the steps that may lead back here through closeEvent. It is not cleared at the
    // end, so a later close skips the sequence if m_processEnd returns.
    m_unloading = true;
    m_controls.PortalElement->Stop();
    m_controls.Player->Stop();
    hide();
    // The resolution and the history are dealt with here and not left to destructors, which the
    // default m_processEnd never runs.
    RestoreResolution();
    SaveEntrysReg();
    m_versionReminder->discard();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // This window is left out because closing it would only come back to this method through
        // closeEvent.
        if (window != this)
            window->close();
    }
    m_stbTimer.stop();
    m_timer1.stop();
    m_processEnd();
}

// With the default m_processEnd the first close does not get as far as accept; that line serves an
// end function that returns, and a nested close.
void frmPlayer::closeEvent(QCloseEvent* event) {
    UnloadReelDeck();
    event->accept();
}

// The first argument is ignored, and an hWndObject other than this window changes nothing. For
// this window, bStatus turns the sizing frame on or off.
void frmPlayer::DoResize(QWidget*, QWidget* hWndObject, bool bStatus) {
    if (hWndObject == this)
        m_frame->setEnabled(bStatus);
}

void frmPlayer::setTwipsSize(int width, int height) {
    resize(twipsToPixels(width), twipsToPixels(height));
}

void frmPlayer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Resize();
}

void frmPlayer::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Minimizing triggers no layout; coming back from it does, since isMinimized is false by then.
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        Resize();
}

// Keys arrive here only if the focused control left them unhandled. What the shortcuts do not take
// goes on to QWidget's default handling.
void frmPlayer::keyPressEvent(QKeyEvent* event) {
    if (m_shortcuts->keyPressed(*event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

// A drag without a movie is left unaccepted, so Qt offers no drop for it.
void frmPlayer::dragEnterEvent(QDragEnterEvent* event) {
    if (!m_shortcuts->droppedMovie(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void frmPlayer::dropEvent(QDropEvent* event) {
    // Uses the same test as dragEnterEvent, so both agree on what counts as a movie.
    if (m_shortcuts->droppedMovie(*event->mimeData()).isEmpty())
        return;
    event->acceptProposedAction();
    m_shortcuts->drop(*event->mimeData());
}
