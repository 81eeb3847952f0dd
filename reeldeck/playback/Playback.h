#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <span>

#include <swf/Clock.h>
#include <swf/Session.h>
#include <swf/media/AudioClock.h>
#include <swf/media/AudioSink.h>

class AudioOutput;

// The program's playback: one movie session, the clock it runs on and the
// timer that advances it. Any number of views (the window's movie area, the
// full-screen player) show it and send it commands; commands are queued in
// the session and applied right after the handler that sent them returns.
class MovieDownload;

class Playback : public QObject {
    Q_OBJECT

  public:
    // Runs on the machine's monotonic clock and plays the movie's sound on
    // the default audio device; without a device the movie plays silently.
    explicit Playback(QObject* parent = nullptr);
    // Runs silently on the given clock (tests hand in a stepped clock: frames
    // then come only when the test steps it).
    explicit Playback(swf::Clock& clock, QObject* parent = nullptr);
    // Plays the sound into the given device; while sound plays the movie's
    // time follows the device's position, otherwise the given clock.
    Playback(swf::Clock& clock, swf::media::AudioSink& device, QObject* parent = nullptr);
    ~Playback() override;

    swf::Session& session() { return m_session; }
    const swf::Session& session() const { return m_session; }

    // The movie property: assigning it loads the file (a path or a file: URL)
    // at once; a failure leaves no movie and says why in one line. An http or
    // https address is downloaded first: the movie on show plays on until the
    // new one has arrived, and stays (with its name) when the download fails
    // or is cancelled, by Stop or by another assignment.
    QString movie() const { return m_movie; }
    void setMovie(const QString& movie);
    // Takes an address as the movie's name without loading anything from it
    // (a web page handed to the web panel): no movie, and nothing to report.
    void holdAddress(const QString& address);
    bool downloading() const;
    // Ends a running download; the movie on show and its name stay.
    void cancelDownload();
    QString lastError() const { return m_lastError; }
    int readyState() const { return m_readyState; }

    void play();
    void stop();
    void rewind();
    void gotoFrame(int frame);
    // A view's new size, for the scripts that read the stage's size.
    void viewResized(int width, int height);
    void input(const swf::InputEvent& event);

    // Applies the queued commands and runs the frames that fell due. The
    // timer calls it; tests call it after stepping their clock.
    void advance();

  signals:
    void readyStateChanged(int newState);
    void loadFailed(const QString& reason);
    // How far the download of a movie at a web address is; total is -1 while unknown.
    void downloadProgress(qint64 received, qint64 total);
    // A Movie assignment replaced (or removed) the movie.
    void movieChanged();
    // After every advance: views redraw when the picture changed.
    void advanced();

  private:
    void createTimer();
    void setReadyState(int state);
    // filePath is the file the bytes were read from; empty for a download,
    // whose movie may not read local files.
    void loadBytes(std::span<const uint8_t> bytes, const QString& filePath = {});
    void finishLoad();
    void download(const QString& address);
    void schedule();

    // Declared before the session, which holds on to them.
    std::unique_ptr<swf::MonotonicClock> m_ownClock;
    std::unique_ptr<AudioOutput> m_ownOutput;
    std::unique_ptr<swf::media::AudioClock> m_audioClock;
    swf::Session m_session;
    QTimer m_timer;
    QString m_movie;
    QString m_lastError;
    int m_readyState = 4;
    // Made on the first download, so that start-up pays nothing for the network.
    std::unique_ptr<MovieDownload> m_download;
    QString m_movieBeforeDownload;
};
