/*
 * Shows a playback session in a widget and feeds it the widget's input. Commands and queries go
 * through to a shared Playback, so several views can act on one movie, while the scale mode and
 * the renderer belong to this view alone. When the playback advances, onAdvanced asks for a
 * repaint if the engine's change count differs from the one last painted, and paintEvent stores
 * the new count. In the other direction, mouse points pass back through the stage transform into
 * twips, keys pass through MovieKeys, and both reach the playback as input events.
 */
#include "MoviePlayer.h"

#include "MovieKeys.h"

#include "../playback/Playback.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include <cmath>

namespace {

using Kind = swf::InputEvent::Kind;

Qt::CursorShape cursorShape(swf::Cursor cursor) {
    switch (cursor) {
    case swf::Cursor::Hand:
        return Qt::PointingHandCursor;
    case swf::Cursor::IBeam:
        return Qt::IBeamCursor;
    case swf::Cursor::Hidden:
        return Qt::BlankCursor;
    case swf::Cursor::Arrow:
        break;
    }
    return Qt::ArrowCursor;
}

} // namespace

MoviePlayer::MoviePlayer(QWidget* parent) : MoviePlayer(std::make_shared<Playback>(), parent) {}

MoviePlayer::MoviePlayer(std::shared_ptr<Playback> playback, QWidget* parent)
    : QWidget(parent), m_playback(std::move(playback)) {
    // Qt no longer clears the background before painting, so paintEvent has to fill the whole
    // widget on every path.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt reports moves only while a button is held, and the movie would miss
    // plain hovering.
    setMouseTracking(true);
    // With this view as receiver or context, the connections end when it is destroyed, even if
    // another owner keeps the playback alive.
    connect(m_playback.get(), &Playback::advanced, this, &MoviePlayer::onAdvanced);
    // The caches were built from the previous movie. Each view has its own renderer, so each must
    // clear its own.
    connect(m_playback.get(), &Playback::movieChanged, this, [this] { m_renderer.clearCaches(); });
    connect(m_playback.get(), &Playback::readyStateChanged, this, &MoviePlayer::OnReadyStateChange);
    connect(m_playback.get(), &Playback::loadFailed, this, &MoviePlayer::loadFailed);
    connect(m_playback.get(), &Playback::downloadProgress, this, &MoviePlayer::downloadProgress);
}

MoviePlayer::~MoviePlayer() = default;

QString MoviePlayer::Movie() const {
    return m_playback->movie();
}

void MoviePlayer::setMovie(const QString& movie) {
    m_playback->setMovie(movie);
}

bool MoviePlayer::downloading() const {
    return m_playback->downloading();
}

void MoviePlayer::holdAddress(const QString& address) {
    m_playback->holdAddress(address);
}

void MoviePlayer::Play() {
    if (m_playback->session().hasMovie())
        m_playback->play();
}

void MoviePlayer::Stop() {
    // Comes before the movie check, so that Stop also ends a download while no movie is loaded
    // yet.
    m_playback->cancelDownload();
    if (m_playback->session().hasMovie())
        m_playback->stop();
}

void MoviePlayer::Rewind() {
    if (m_playback->session().hasMovie())
        m_playback->rewind();
}

void MoviePlayer::setLoop(bool loop) {
    m_playback->session().setLoop(loop);
}

bool MoviePlayer::Loop() const {
    return m_playback->session().loop();
}

void MoviePlayer::setScaleMode(int mode) {
    // Modes other than 3 are stored as 0, so ScaleMode() may return a different number from the
    // one set.
    m_scaleMode = mode == 3 ? 3 : 0;
    update();
}

std::optional<int> MoviePlayer::TotalFrames() const {
    if (!m_playback->session().hasMovie())
        return std::nullopt;
    return m_playback->session().totalFrames();
}

std::optional<int> MoviePlayer::CurrentFrame() const {
    if (!m_playback->session().hasMovie())
        return std::nullopt;
    return m_playback->session().currentFrame();
}

void MoviePlayer::GotoFrame(int frame) {
    if (m_playback->session().hasMovie())
        m_playback->gotoFrame(frame);
}

bool MoviePlayer::Playing() const {
    return m_playback->session().playing();
}

int MoviePlayer::PlayerVersion() const {
    // The major version sits above the low 16 bits: version 8 would be reported as 524288.
    return swf::Player::kHighestSwfVersion << 16;
}

int MoviePlayer::ReadyState() const {
    return m_playback->readyState();
}

QString MoviePlayer::lastError() const {
    return m_playback->lastError();
}

const swf::Player& MoviePlayer::engine() const {
    return m_playback->session().player();
}

// Painting and mouse positions both use this transform, which keeps a click on the spot where the
// movie was drawn.
QTransform MoviePlayer::stageTransform() const {
    const auto mode = m_scaleMode == 3 ? swf::render::ScaleMode::NoScale : swf::render::ScaleMode::ShowAll;
    return swf::render::stageTransform(engine().stageRect(), QSizeF(size()), mode);
}

QPointF MoviePlayer::stagePoint(const QPointF& viewPoint) const {
    bool invertible = false;
    const QTransform toStage = stageTransform().inverted(&invertible);
    // A transform without an inverse, such as one that scales to zero, yields the point 0,0.
    return invertible ? toStage.map(viewPoint) : QPointF();
}

void MoviePlayer::onAdvanced() {
    // Skips the repaint when nothing visible to the counter has changed. The cursor is updated
    // regardless.
    if (engine().changeCount() != m_drawnChange)
        update();
    setCursor(cursorShape(m_playback->session().cursor()));
}

void MoviePlayer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const swf::Player& player = engine();
    if (!player.hasMovie()) {
        painter.fillRect(rect(), Qt::white);
        // Resets the remembered count to its starting marker, so a count from an earlier movie
        // cannot make the next one look already drawn.
        m_drawnChange = ~0ull;
        return;
    }
    const swf::Rgba bg = player.backgroundColor();
    // The movie's background also covers the bars beside the stage when the proportions differ.
    painter.fillRect(rect(), QColor(bg.r, bg.g, bg.b));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QTransform transform = stageTransform();
    const swf::Rect stage = player.stageRect();
    // Content may lie outside the stage; the clip keeps it out of those bars. It is set in view
    // coordinates, hence the mapped rectangle.
    painter.setClipRect(transform.mapRect(QRectF(stage.xMin, stage.yMin, stage.width(), stage.height())));
    m_renderer.draw(painter, player, transform);
    m_drawnChange = player.changeCount();
}

void MoviePlayer::resizeEvent(QResizeEvent* event) {
    m_playback->viewResized(width(), height());
    QWidget::resizeEvent(event);
}

void MoviePlayer::sendMouse(swf::InputEvent::Kind kind, const QMouseEvent& event) {
    swf::InputEvent::Button button = swf::InputEvent::Button::Left;
    // A move event carries no single button, so the switch would drop it at the default case.
    // Moves skip it and keep Left as a filler.
    if (kind != Kind::MouseMove) {
        switch (event.button()) {
        case Qt::LeftButton:
            button = swf::InputEvent::Button::Left;
            break;
        case Qt::RightButton:
            button = swf::InputEvent::Button::Right;
            break;
        case Qt::MiddleButton:
            button = swf::InputEvent::Button::Middle;
            break;
        default:
            return; // a button the movie has no name for
        }
    }
    // Twips fit in 32 bits for any point of a view; clamp so a strange
    // scale cannot overflow.
    const QPointF stage = stagePoint(event.position());
    auto twips = [](double v) { return static_cast<int32_t>(std::lround(std::clamp(v, -1e9, 1e9))); };
    m_playback->input(swf::InputEvent::mouse(kind, twips(stage.x()), twips(stage.y()), button));
}

void MoviePlayer::mouseMoveEvent(QMouseEvent* event) {
    sendMouse(Kind::MouseMove, *event);
}

void MoviePlayer::mousePressEvent(QMouseEvent* event) {
    sendMouse(Kind::MouseDown, *event);
    // The base handler ignores the press, which lets it travel on to the parent widget.
    QWidget::mousePressEvent(event);
}

void MoviePlayer::mouseReleaseEvent(QMouseEvent* event) {
    sendMouse(Kind::MouseUp, *event);
}

void MoviePlayer::wheelEvent(QWheelEvent* event) {
    // A notch is 120; the movie counts lines, as many per notch as the desktop scrolls.
    const int lines =
        static_cast<int>(std::lround(event->angleDelta().y() / 120.0 * QApplication::wheelScrollLines()));
    // Small steps from a fine wheel can round to nothing: at 3 lines per notch, a delta of 15 is
    // 0.375 lines and sends no event.
    if (lines == 0)
        return;
    swf::InputEvent e;
    e.kind = Kind::Wheel;
    e.lines = lines;
    m_playback->input(e);
}

bool MoviePlayer::event(QEvent* event) {
    // Tab moves the focus between widgets, unless the movie takes keys (its
    // own fields and buttons have a tab order).
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            m_playback->session().wantsKeyboard()) {
            // Calling the handler directly bypasses QWidget::event, which would spend the key on
            // moving the focus.
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void MoviePlayer::keyPressEvent(QKeyEvent* event) {
    // The movie hears every key first.
    m_playback->input(
        swf::InputEvent::key(Kind::KeyDown, MovieKeys::keyCode(*event), MovieKeys::character(*event)));
    if (auto control = MovieKeys::textControl(*event)) {
        // The clipboard text is sent ahead of the Paste command, so the movie already has it when
        // the command arrives.
        if (*control == swf::InputEvent::Control::Paste) {
            swf::InputEvent clip;
            clip.kind = Kind::ClipboardText;
            clip.text = QApplication::clipboard()->text().toStdString();
            m_playback->input(clip);
        }
        swf::InputEvent e;
        e.kind = Kind::TextControl;
        e.control = *control;
        m_playback->input(e);
    } else if (!(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        // One event goes out per code point. Presses with Control or Meta held do not get here, so
        // a shortcut types no letter.
        for (uint c : event->text().toUcs4()) {
            if (c < 0x20 || c == 0x7f)
                continue; // control characters are keys, not text
            swf::InputEvent e;
            e.kind = Kind::TextInput;
            e.character = c;
            m_playback->input(e);
        }
    }
    // A key the movie has no use for goes on to the window, where the
    // program's own keys (Space, Left, Right) act on it.
    event->setAccepted(m_playback->session().wantsKeyboard());
}

void MoviePlayer::keyReleaseEvent(QKeyEvent* event) {
    // Held keys repeat as presses; the key goes up once, when let go.
    if (!event->isAutoRepeat())
        m_playback->input(
            swf::InputEvent::key(Kind::KeyUp, MovieKeys::keyCode(*event), MovieKeys::character(*event)));
    // The release always goes on to the parent, whether or not the movie used it.
    event->ignore();
}

void MoviePlayer::focusInEvent(QFocusEvent* event) {
    swf::InputEvent e;
    e.kind = Kind::FocusIn;
    // The movie is told before the base class does its own focus handling; focusOutEvent keeps the
    // same order.
    m_playback->input(e);
    QWidget::focusInEvent(event);
}

void MoviePlayer::focusOutEvent(QFocusEvent* event) {
    swf::InputEvent e;
    e.kind = Kind::FocusOut;
    m_playback->input(e);
    QWidget::focusOutEvent(event);
}
