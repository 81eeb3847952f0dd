#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

#include <swf/Player.h>
#include <swf/render/Renderer.h>

// The movie player component: our SWF engine in a widget, offering exactly the
// members the program uses. Members that "fail when no movie is loaded" return
// an empty optional then; Play, Stop, Rewind and GotoFrame quietly do nothing.
// Frames are numbered from 1, in CurrentFrame, TotalFrames and GotoFrame alike.
class MoviePlayer : public QWidget {
    Q_OBJECT

public:
    explicit MoviePlayer(QWidget* parent = nullptr);
    ~MoviePlayer() override;

    QString Movie() const { return m_movie; }
    void setMovie(const QString& movie); // loads it; it starts playing, Play being on
    void Play();
    void Stop();
    void Rewind();
    void setLoop(bool loop);
    bool Loop() const { return m_loop; }
    void setScaleMode(int mode); // 0: whole movie, proportions kept; 3: no scaling
    int ScaleMode() const { return m_scaleMode; }
    std::optional<int> TotalFrames() const;
    std::optional<int> CurrentFrame() const;
    void GotoFrame(int frame);
    bool Playing() const;
    int PlayerVersion() const;
    int ReadyState() const { return m_readyState; }

    // Why the last Movie assignment left the player empty; empty after a good load.
    QString lastError() const { return m_lastError; }
    const swf::Player& engine() const { return m_player; }

signals:
    void OnReadyStateChange(int newState);
    // A Movie assignment that left the player empty, with the reason in one line.
    void loadFailed(const QString& reason);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onFrameClock();
    void updateClock();
    void setReadyState(int state);
    void redrawIfChanged();

    swf::Player m_player;
    swf::render::Renderer m_renderer;
    QTimer m_clock;
    QElapsedTimer m_clockTime;
    double m_ticksDone = 0;
    uint64_t m_drawnChange = ~0ull;
    QString m_movie;
    QString m_lastError;
    bool m_loop = true;
    int m_scaleMode = 0;
    int m_readyState = 4;
};
