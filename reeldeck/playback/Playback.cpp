/*
 * Runs one movie session from a single-shot timer. Commands go to the session and then call
 * schedule(), which arms the timer for the next due frame; advance() runs the session, arms the
 * timer again and tells the views. A movie from disk is loaded within setMovie(), while one from
 * the web arrives later through MovieDownload, but both pass through loadBytes() and finishLoad().
 * m_movie already carries the new address during a download, so the previous name is kept aside to
 * be put back if it fails or is cancelled.
 */
#include "Playback.h"

#include "AudioOutput.h"
#include "MovieDownload.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// Movies are read into memory whole; anything larger than this is refused
// before reading, since no real movie comes close.
constexpr qint64 kMaxMovieFileBytes = 256ll * 1024 * 1024;

// Only "file:" texts go through QUrl. A plain path such as "C:/a.swf" must not, as its drive
// letter would be read as a URL scheme.
QString localPath(const QString& movie) {
    if (movie.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QUrl(movie).toLocalFile();
    return movie;
}

} // namespace

// The session runs on the audio clock, which is built from the own clock and output, so these have
// to be constructed first. The output serves both as the clock's device and as the session's sink.
Playback::Playback(QObject* parent)
    : QObject(parent), m_ownClock(std::make_unique<swf::MonotonicClock>()),
      m_ownOutput(std::make_unique<AudioOutput>()),
      m_audioClock(std::make_unique<swf::media::AudioClock>(*m_ownClock, *m_ownOutput)),
      m_session(*m_audioClock) {
    m_session.setAudioSink(m_ownOutput.get());
    createTimer();
}

// No sink is set and the own clock, output and audio clock stay null.
Playback::Playback(swf::Clock& clock, QObject* parent) : QObject(parent), m_session(clock) {
    createTimer();
}

Playback::Playback(swf::Clock& clock, swf::media::AudioSink& device, QObject* parent)
    : QObject(parent), m_audioClock(std::make_unique<swf::media::AudioClock>(clock, device)),
      m_session(*m_audioClock) {
    m_session.setAudioSink(&device);
    createTimer();
}

void Playback::createTimer() {
    // The wait differs from frame to frame, so schedule() sets each one anew instead of letting
    // the timer repeat.
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Playback::advance);
}

Playback::~Playback() = default;

void Playback::setMovie(const QString& movie) {
    // Comes before anything reads or sets m_movie, because cancelling puts the earlier name back.
    cancelDownload();
    if (MovieDownload::isWebAddress(movie)) {
        download(movie);
        return;
    }
    m_movie = movie;
    m_lastError.clear();
    m_session.unload();

    const QString path = localPath(movie);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = QStringLiteral("The movie could not be opened: %1").arg(file.errorString());
    } else if (file.size() > kMaxMovieFileBytes) {
        // The size is tested before readAll(), so an oversized file takes no memory.
        m_lastError = QStringLiteral("The movie is too large.");
    } else {
        const QByteArray bytes = file.readAll();
        // A file on disk: its own loads read from its folder.
        loadBytes(
            std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())),
            path);
    }
    finishLoad();
}

// Clears the session as a local assignment does, but leaves the ready state alone and emits no
// loadFailed.
void Playback::holdAddress(const QString& address) {
    cancelDownload();
    m_movie = address;
    m_lastError.clear();
    m_session.unload();
    schedule();
    emit movieChanged();
    emit advanced();
}

void Playback::loadBytes(std::span<const uint8_t> bytes, const QString& filePath) {
    // The path decides the kind of load: with one, the session learns which file the bytes came
    // from; without one, it gets the bytes alone.
    auto loaded = filePath.isEmpty()
                      ? m_session.load(bytes)
                      : m_session.loadFromFile(bytes, QFile::encodeName(filePath).toStdString());
    if (!loaded)
        m_lastError = QString::fromStdString(loaded.error().message);
}

// Shared last step of both load routes. After a failed load the ready state keeps its old value,
// yet movieChanged and advanced are still emitted so that views drop the old picture; the error
// follows last.
void Playback::finishLoad() {
    if (m_session.hasMovie()) {
        // The whole file is in memory at once, so "can play" and "complete" follow each other.
        setReadyState(3);
        setReadyState(4);
    }
    schedule();
    emit movieChanged();
    emit advanced();
    if (!m_lastError.isEmpty())
        emit loadFailed(m_lastError);
}

bool Playback::downloading() const {
    return m_download && m_download->running();
}

void Playback::download(const QString& address) {
    // Any earlier download has been cancelled by now, so this is the name of the movie on show.
    // With a.swf showing and address B on its way, assigning C first restores a.swf, and a.swf is
    // what gets saved here, not B.
    m_movieBeforeDownload = m_movie;
    m_movie = address;
    if (!m_download) {
        m_download = std::make_unique<MovieDownload>();
        // Connected once, when the object is made; connecting per download would handle each
        // result several times.
        connect(m_download.get(), &MovieDownload::progress, this, &Playback::downloadProgress);
        connect(m_download.get(), &MovieDownload::finished, this, [this](const QByteArray& bytes) {
            m_lastError.clear();
            // The old movie is unloaded only here, which is why it can play on during the
            // download.
            m_session.unload();
            loadBytes(std::span(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                static_cast<size_t>(bytes.size())));
            finishLoad();
        });
        connect(m_download.get(), &MovieDownload::failed, this, [this](const QString& reason) {
            // The movie on show stays, and so does its name.
            m_movie = m_movieBeforeDownload;
            m_lastError = reason;
            emit loadFailed(reason);
        });
    }
    m_download->start(QUrl(address));
}

// Does nothing when idle; otherwise the saved name could overwrite that of a movie loaded since.
void Playback::cancelDownload() {
    if (!downloading())
        return;
    m_download->cancel();
    m_movie = m_movieBeforeDownload;
}

void Playback::play() {
    m_session.play();
    schedule();
}

void Playback::stop() {
    cancelDownload();
    m_session.stop();
    schedule();
}

void Playback::rewind() {
    m_session.rewind();
    schedule();
}

void Playback::gotoFrame(int frame) {
    m_session.gotoFrame(frame);
    schedule();
}

void Playback::input(const swf::InputEvent& event) {
    m_session.input(event);
    schedule();
}

void Playback::viewResized(int width, int height) {
    m_session.setViewSize(width, height);
    schedule();
}

void Playback::advance() {
    // Queued commands take effect in here, so text the movie copied while handling them can be
    // picked up right after.
    m_session.advance();
    // What the movie copied or cut goes to the desktop's clipboard.
    if (auto copied = m_session.player().takeClipboardText())
        QGuiApplication::clipboard()->setText(QString::fromStdString(*copied));
    schedule();
    emit advanced();
}

void Playback::schedule() {
    // Nothing loaded and nothing queued: no reason to wake up.
    if (!m_session.hasMovie() && m_session.queuedCommands() == 0) {
        m_timer.stop();
        return;
    }
    // Wake up when the next frame is due (at once when commands wait).
    const int ms = static_cast<int>(std::ceil(m_session.timeToNextFrame()));
    // Rounded up, so that the timer does not fire just before the frame is due: 16.4 ms becomes
    // 17. An overdue frame gives a negative wait, which is raised to 0 and fires on the next pass
    // of the event loop.
    m_timer.start(std::max(0, ms));
}

void Playback::setReadyState(int state) {
    // Stored before the signal, so slots that call readyState() see the new value.
    m_readyState = state;
    emit readyStateChanged(state);
}
