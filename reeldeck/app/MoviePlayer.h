#pragma once

#include <QWidget>

#include <memory>
#include <optional>

#include <swf/Player.h>
#include <swf/render/Renderer.h>

class Playback;

// The movie player component: a view of a playback session, offering exactly
// the members the program uses. A view made on its own starts its own
// playback; a view made with another's playback shows the same movie, and a
// command sent through either reaches both. Members that "fail when no movie
// is loaded" return an empty optional then; Play, Stop, Rewind and GotoFrame
// quietly do nothing. Frames are numbered from 1, in CurrentFrame,
// TotalFrames and GotoFrame alike. The view hands the movie the mouse, the
// wheel, keys and focus, with positions in the movie's own coordinates.
class MoviePlayer : public QWidget {
    Q_OBJECT

  public:
    explicit MoviePlayer(QWidget* parent = nullptr);
    explicit MoviePlayer(std::shared_ptr<Playback> playback, QWidget* parent = nullptr);
    ~MoviePlayer() override;

    QString Movie() const;
    void setMovie(const QString& movie); // loads it; it starts playing, Play being on
    // An http or https movie is downloaded first (see Playback::setMovie).
    bool downloading() const;
    // The address becomes the movie's name; nothing is loaded from it.
    void holdAddress(const QString& address);
    void Play();
    void Stop();
    void Rewind();
    void setLoop(bool loop);
    bool Loop() const;
    void setScaleMode(int mode); // this view's: 0 whole movie, proportions kept; 3 no scaling
    int ScaleMode() const { return m_scaleMode; }
    std::optional<int> TotalFrames() const;
    std::optional<int> CurrentFrame() const;
    void GotoFrame(int frame);
    bool Playing() const;
    int PlayerVersion() const;
    int ReadyState() const;

    // Why the last Movie assignment left the player empty; empty after a good load.
    QString lastError() const;
    const swf::Player& engine() const;
    Playback& playback() const { return *m_playback; }
    std::shared_ptr<Playback> sharedPlayback() const { return m_playback; }
    // The stage point (twips) under a point of this view, by its scale mode.
    QPointF stagePoint(const QPointF& viewPoint) const;

  signals:
    void OnReadyStateChange(int newState);
    // A Movie assignment that left the player empty, with the reason in one line.
    void loadFailed(const QString& reason);
    // How far the download of a movie at a web address is; total is -1 while unknown.
    void downloadProgress(qint64 received, qint64 total);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    QTransform stageTransform() const;
    void sendMouse(swf::InputEvent::Kind kind, const QMouseEvent& event);
    void onAdvanced();

    std::shared_ptr<Playback> m_playback;
    swf::render::Renderer m_renderer;
    uint64_t m_drawnChange = ~0ull;
    const void* m_drawnMovie = nullptr;
    int m_scaleMode = 0;
};
