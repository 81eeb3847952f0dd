#include "MoviePlayer.h"

#include <QFile>
#include <QPainter>
#include <QUrl>

#include <cmath>


namespace {

// Movies are read into memory whole; anything larger than this is refused
// before reading, since no real movie comes close.
constexpr qint64 kMaxMovieFileBytes = 256ll * 1024 * 1024;

// A frame rate of 0 in a header means "as fast as possible"; a rate is also
// held to what a display can show, so the clock never spins.
constexpr double kFallbackFrameRate = 60.0;
constexpr double kMaxFrameRate = 120.0;

QString localPath(const QString& movie) {
    if (movie.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QUrl(movie).toLocalFile();
    return movie;
}

} // namespace

MoviePlayer::MoviePlayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_clock.setTimerType(Qt::PreciseTimer);
    connect(&m_clock, &QTimer::timeout, this, &MoviePlayer::onFrameClock);
}

MoviePlayer::~MoviePlayer() = default;

void MoviePlayer::setMovie(const QString& movie) {
    m_movie = movie;
    m_lastError.clear();
    m_player.unload();
    m_renderer.clearCaches();

    QFile file(localPath(movie));
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = QStringLiteral("The movie could not be opened: %1").arg(file.errorString());
    } else if (file.size() > kMaxMovieFileBytes) {
        m_lastError = QStringLiteral("The movie is too large.");
    } else {
        const QByteArray bytes = file.readAll();
        auto loaded = m_player.load(std::span(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                              static_cast<size_t>(bytes.size())));
        if (!loaded)
            m_lastError = QString::fromStdString(loaded.error().message);
    }
    m_player.setLoop(m_loop);
    if (m_player.hasMovie()) {
        m_player.play();
        // The whole file is in memory at once, so "can play" and "complete" follow each other.
        setReadyState(3);
        setReadyState(4);
    }
    updateClock();
    update();
    if (!m_lastError.isEmpty())
        emit loadFailed(m_lastError);
}

void MoviePlayer::Play() {
    if (!m_player.hasMovie())
        return;
    m_player.play();
    updateClock();
}

void MoviePlayer::Stop() {
    m_player.stop();
    updateClock();
}

void MoviePlayer::Rewind() {
    if (!m_player.hasMovie())
        return;
    m_player.rewind();
    redrawIfChanged();
}

void MoviePlayer::setLoop(bool loop) {
    m_loop = loop;
    m_player.setLoop(loop);
}

void MoviePlayer::setScaleMode(int mode) {
    m_scaleMode = mode == 3 ? 3 : 0;
    update();
}

std::optional<int> MoviePlayer::TotalFrames() const {
    if (!m_player.hasMovie())
        return std::nullopt;
    return m_player.totalFrames();
}

std::optional<int> MoviePlayer::CurrentFrame() const {
    if (!m_player.hasMovie())
        return std::nullopt;
    return m_player.currentFrame();
}

void MoviePlayer::GotoFrame(int frame) {
    if (!m_player.hasMovie())
        return;
    m_player.gotoFrame(frame);
    redrawIfChanged();
}

bool MoviePlayer::Playing() const { return m_player.hasMovie() && m_player.playing(); }

int MoviePlayer::PlayerVersion() const { return swf::Player::kHighestSwfVersion << 16; }

void MoviePlayer::setReadyState(int state) {
    m_readyState = state;
    emit OnReadyStateChange(state);
}

void MoviePlayer::updateClock() {
    // Sprites keep animating while the root timeline is stopped, so the clock
    // runs whenever a movie is loaded.
    if (!m_player.hasMovie()) {
        m_clock.stop();
        return;
    }
    double rate = m_player.frameRate();
    if (!(rate > 0))
        rate = kFallbackFrameRate;
    rate = std::min(rate, kMaxFrameRate);
    const int interval = std::max(1, static_cast<int>(std::lround(1000.0 / rate)));
    if (!m_clock.isActive() || m_clock.interval() != interval) {
        m_clock.start(interval);
        m_clockTime.start();
        m_ticksDone = 0;
    }
}

void MoviePlayer::onFrameClock() {
    if (!m_player.hasMovie())
        return;
    // Catch up when a timer tick came late, but never by more than a few
    // frames, so a stalled machine does not fast-forward the movie.
    double rate = std::min(m_player.frameRate() > 0 ? m_player.frameRate() : kFallbackFrameRate, kMaxFrameRate);
    const double due = m_clockTime.elapsed() * rate / 1000.0;
    int steps = std::clamp(static_cast<int>(due - m_ticksDone), 1, 4);
    for (int i = 0; i < steps; ++i)
        m_player.tick();
    m_ticksDone = std::max(m_ticksDone + steps, due - 1);
    redrawIfChanged();
}

void MoviePlayer::redrawIfChanged() {
    if (m_player.changeCount() != m_drawnChange)
        update();
}

void MoviePlayer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!m_player.hasMovie()) {
        painter.fillRect(rect(), Qt::white);
        m_drawnChange = ~0ull;
        return;
    }
    const swf::Rgba bg = m_player.backgroundColor();
    painter.fillRect(rect(), QColor(bg.r, bg.g, bg.b));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const auto mode = m_scaleMode == 3 ? swf::render::ScaleMode::NoScale : swf::render::ScaleMode::ShowAll;
    const QTransform transform = swf::render::stageTransform(m_player.stageRect(), QSizeF(size()), mode);
    painter.setClipRect(transform.mapRect(QRectF(m_player.stageRect().xMin, m_player.stageRect().yMin,
                                                 m_player.stageRect().width(), m_player.stageRect().height())));
    m_renderer.draw(painter, m_player, transform);
    m_drawnChange = m_player.changeCount();
}
