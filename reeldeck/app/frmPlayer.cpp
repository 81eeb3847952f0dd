#include "frmPlayer.h"

#include "Addresses.h"
#include "FileExist.h"
#include "MoviePlayer.h"
#include "Twips.h"
#include "WebView.h"
#include "WindowFrame.h"
#include "widgets/ClickLabel.h"
#include "widgets/PictureBox.h"
#include "../playback/MovieOpening.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QScreen>
#include <QWindow>

#include <cstdio>
#include <unistd.h>

namespace {


const char* const kHoverPictures[] = {"symMin",  "symMax",        "symQuit", "symNav",  "symBack",
                                      "symForward", "symOpen",    "symFullscreen", "symWeb", "symHelp",
                                      "symPlay", "symPause",      "symStop"};

} // namespace

frmPlayer::frmPlayer(const QString& programFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_programFolder(programFolder),
      m_processEnd([] {
          std::fflush(nullptr);
          ::_exit(0);
      }),
      m_frame(std::make_unique<WindowFrame>(this)), m_movieOpening(std::make_unique<MovieOpening>(*this)) {
    setObjectName(QStringLiteral("frmPlayer"));
    setWindowTitle(QStringLiteral("Reel Deck"));
    const QString icon = m_programFolder + QStringLiteral("/icon.gif");
    setWindowIcon(QIcon(icon));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black); // design colour; the load makes it white
    setPalette(palette);
    resize(twipsToPixels(8400), twipsToPixels(7410));
    createControls();
    createConnections();
}

frmPlayer::~frmPlayer() = default;

void frmPlayer::createConnections() {
    connect(&m_stbTimer, &QTimer::timeout, this, &frmPlayer::RefreshPosition);
    m_stbTimer.setInterval(1000);
    connect(&m_timer1, &QTimer::timeout, this, &frmPlayer::Timer1_Timer);
    m_timer1.setInterval(2000);

    connect(m_txtCaption, &ClickLabel::doubleClicked, this, &frmPlayer::symMax_Click);
    connect(m_txtCaption, &ClickLabel::mousePressed, this, [this](Qt::MouseButton button) {
        if (button == Qt::LeftButton && windowHandle())
            windowHandle()->startSystemMove();
    });
    connect(findChild<PictureBox*>(QStringLiteral("symMin")), &PictureBox::clicked, this, &frmPlayer::symMin_Click);
    connect(findChild<PictureBox*>(QStringLiteral("symMax")), &PictureBox::clicked, this, &frmPlayer::symMax_Click);
    connect(findChild<PictureBox*>(QStringLiteral("symQuit")), &PictureBox::clicked, this,
            &frmPlayer::UnloadReelDeck);
    connect(m_player, &MoviePlayer::loadFailed, this, [this](const QString& reason) {
        m_label3->setText(QStringLiteral("The movie could not be played: ") + reason);
    });
}

void frmPlayer::Load(const QString& commandLine) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    DoResize(this, this, true);
    onFullScreen = QStringLiteral("False");
    // FIXME: the player version check (first call) arrives with the version reminder.
    findChild<QWidget*>(QStringLiteral("VisitButton"))->move(twipsToPixels(-2000), twipsToPixels(-2000));
    setTwipsSize(7230, 6630);
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    m_stbTimer.start();
    m_timer1.start();

    if (!commandLine.isEmpty() && commandLine != QLatin1String(" "))
        handleCommandLine(commandLine);
    m_player->Play();
    // FIXME: the player version check (second call) arrives with the version reminder.
    m_portalElement->setTop(200);
    m_portalElement->setOffline(true);
    // FIXME: loading the address history arrives with the history.
}

void frmPlayer::handleCommandLine(const QString& commandLine) {
    // A leading quote means the text was quoted: drop the first and the last
    // character, whatever the last one is.
    QString text = commandLine;
    if (text.startsWith(QLatin1Char('"')))
        text = text.size() > 1 ? text.mid(1, text.size() - 2) : QString();
    if (IsSwfAddress(text)) {
        if (FileExist(text.trimmed())) {
            m_player->setMovie(text);
            SetTitleCaption(QStringLiteral("Reel Deck (") + text + QStringLiteral(")"));
        }
        return;
    }
    m_visitList->addItem(text);
    m_visitList->setEditText(text);
    mvisit_Click();
    m_portalElement->Navigate2(text);
}

void frmPlayer::SetTitleCaption(const QString& text) { m_txtCaption->setText(captionRule(text)); }

void frmPlayer::Timer1_Timer() { m_movieOpening->firstRunCheck(); }

void frmPlayer::mloadmovie_Click() { m_movieOpening->mloadmovie_Click(); }

void frmPlayer::mvisit_Click() {
    // FIXME: the web panel arrives with the portal; until then the address only stands in VisitList.
}

void frmPlayer::mnormal_Click() { m_player->setScaleMode(3); }

void frmPlayer::mstretch_Click() { m_player->setScaleMode(0); }

void frmPlayer::RefreshPosition() {
    // FIXME: the seek bar arrives with the chrome; the player is asked already so a
    // missing movie ends the refresh as it will then.
    if (!m_player->TotalFrames() || !m_player->CurrentFrame())
        return;
}

void frmPlayer::DisableSysMenu() {
    for (const char* name : kHoverPictures) {
        if (auto* hover = findChild<QWidget*>(QLatin1String(name)))
            hover->hide();
    }
}

void frmPlayer::symMin_Click() {
    showMinimized();
    DisableSysMenu();
}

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
    m_unloading = true;
    m_portalElement->Stop();
    m_player->Stop();
    hide();
    // FIXME: restoring the display mode arrives with full-screen mode.
    // FIXME: saving the address history arrives with the history.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this)
            window->close();
    }
    m_stbTimer.stop();
    m_timer1.stop();
    m_processEnd();
}

void frmPlayer::closeEvent(QCloseEvent* event) {
    UnloadReelDeck();
    event->accept();
}

void frmPlayer::DoResize(QWidget*, QWidget* hWndObject, bool bStatus) {
    if (hWndObject == this)
        m_frame->setEnabled(bStatus);
}

void frmPlayer::setTwipsSize(int width, int height) { resize(twipsToPixels(width), twipsToPixels(height)); }

void frmPlayer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Resize();
}

void frmPlayer::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        Resize();
}
