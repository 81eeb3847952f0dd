#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

#include <swf/Clock.h>
#include <swf/Session.h>

// The program's playback: one movie session, the clock it runs on and the
// timer that advances it. Any number of views (the window's movie area, the
// full-screen player) show it and send it commands; commands are queued in
// the session and applied right after the handler that sent them returns.
class Playback : public QObject {
    Q_OBJECT

  public:
    // Runs on the machine's monotonic clock, or on the given one (tests hand
    // in a stepped clock: frames then come only when the test steps it).
    explicit Playback(QObject* parent = nullptr);
    explicit Playback(swf::Clock& clock, QObject* parent = nullptr);
    ~Playback() override;

    swf::Session& session() { return m_session; }
    const swf::Session& session() const { return m_session; }

    // The movie property: assigning it loads the file (a path or a file: URL)
    // at once; a failure leaves no movie and says why in one line.
    QString movie() const { return m_movie; }
    void setMovie(const QString& movie);
    QString lastError() const { return m_lastError; }
    int readyState() const { return m_readyState; }

    void play();
    void stop();
    void rewind();
    void gotoFrame(int frame);
    void input(const swf::InputEvent& event);

    // Applies the queued commands and runs the frames that fell due. The
    // timer calls it; tests call it after stepping their clock.
    void advance();

  signals:
    void readyStateChanged(int newState);
    void loadFailed(const QString& reason);
    // A Movie assignment replaced (or removed) the movie.
    void movieChanged();
    // After every advance: views redraw when the picture changed.
    void advanced();

  private:
    void setReadyState(int state);
    void schedule();

    std::unique_ptr<swf::MonotonicClock> m_ownClock;
    swf::Session m_session;
    QTimer m_timer;
    QString m_movie;
    QString m_lastError;
    int m_readyState = 4;
};
