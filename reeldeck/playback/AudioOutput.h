#pragma once

#include <deque>
#include <memory>
#include <mutex>

#include <QElapsedTimer>
#include <QObject>

#include <swf/media/AudioSink.h>

class QAudioSink;
class QIODevice;

// The program's sound device: a playback session's mix played through the
// default output with QAudioSink. Without a device (a server, CI, a machine
// with sound switched off) the rate is 0, nothing is kept, and the movie
// plays silently at its own rate.
class AudioOutput : public QObject, public swf::media::AudioSink {
    Q_OBJECT
  public:
    // Sound written and not yet played is held to this much; more means
    // nobody plays it, and the oldest gives way.
    static constexpr double kMaxQueuedMs = 2000;

    explicit AudioOutput(QObject* parent = nullptr);
    ~AudioOutput() override;

    int rate() const override { return m_rate; }
    void write(std::span<const int16_t> frames) override;
    void flush() override;
    double playedMs() const override;
    double queuedMs() const override;

  private:
    class Feed;
    friend class Feed;
    // Called by the device for its next bytes: queued sound, then silence.
    qint64 read(char* data, qint64 maxBytes);
    double playedMsLocked() const;

    int m_rate = 0;
    std::unique_ptr<Feed> m_feed;
    QAudioSink* m_sink = nullptr;
    mutable std::mutex m_mutex;
    std::deque<int16_t> m_queue;
    double m_playedFrames = 0; // written frames handed to the device (or dropped)
    QElapsedTimer m_sinceRead; // smooths the position between the device's reads
    double m_lastReadFrames = 0;
};
