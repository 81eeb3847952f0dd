/*
 * Plays a session's stereo 16-bit sound through the default device and tells how far it has got.
 * write() adds to a queue, and the sink pulls from it through Feed and read(), which fills any gap
 * with silence. The position is worked out from the frames handed over and the time since the last
 * read. m_mutex guards the queue and these counters.
 */
#include "AudioOutput.h"

#include <algorithm>
#include <cstring>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

// Hands the device what the session wrote; silence when nothing is queued,
// so the device keeps running and its clock with it.
class AudioOutput::Feed : public QIODevice {
  public:
    explicit Feed(AudioOutput& owner) : m_owner(owner) {}
    bool isSequential() const override { return true; }

  protected:
    qint64 readData(char* data, qint64 maxBytes) override { return m_owner.read(data, maxBytes); }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    AudioOutput& m_owner;
};

AudioOutput::AudioOutput(QObject* parent) : QObject(parent), m_feed(std::make_unique<Feed>(*this)) {
    QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    QAudioFormat format;
    int preferred = device.preferredFormat().sampleRate();
    format.setSampleRate(preferred > 0 ? preferred : 44100);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        format.setSampleRate(44100);
        if (!device.isFormatSupported(format))
            return;
    }
    m_sink = new QAudioSink(device, format, this);
    // A short buffer keeps sound close to the picture.
    m_sink->setBufferSize(format.bytesForDuration(80000));
    m_feed->open(QIODevice::ReadOnly);
    m_sink->start(m_feed.get());
    if (m_sink->error() != QAudio::NoError) {
        delete m_sink;
        m_sink = nullptr;
        return;
    }
    // The rate is set only once the sink runs; each earlier return leaves it 0, which makes
    // write() and the time queries do nothing.
    m_rate = format.sampleRate();
    m_sinceRead.start();
}

AudioOutput::~AudioOutput() {
    // The sink is a child object, deleted only after m_feed is gone, so it must stop reading here
    // first.
    if (m_sink)
        m_sink->stop();
}

void AudioOutput::write(std::span<const int16_t> frames) {
    if (m_rate <= 0)
        return;
    std::lock_guard lock(m_mutex);
    // An odd last value is left out, so the queue holds whole left-right pairs and the channels
    // cannot swap.
    m_queue.insert(m_queue.end(), frames.begin(), frames.end() - (frames.size() & 1));
    // At 48000 Hz the cap is 96000 frames, or 192000 values.
    auto cap = static_cast<size_t>(kMaxQueuedMs * m_rate / 1000.0) * 2;
    if (m_queue.size() > cap) {
        size_t drop = m_queue.size() - cap;
        m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(drop));
        // Dropped frames count as handed over, so the position skips them instead of falling
        // behind for good.
        m_playedFrames += static_cast<double>(drop / 2);
    }
}

void AudioOutput::flush() {
    std::lock_guard lock(m_mutex);
    m_playedFrames += static_cast<double>(m_queue.size() / 2);
    m_lastReadFrames = m_playedFrames;
    m_queue.clear();
}

qint64 AudioOutput::read(char* data, qint64 maxBytes) {
    std::lock_guard lock(m_mutex);
    // A frame is 4 bytes, so a request for 1026 bytes gives 256 frames, or 512 values, and returns
    // 1024.
    auto values = static_cast<size_t>(maxBytes / 4) * 2;
    size_t fromQueue = std::min(values, m_queue.size());
    auto* out = reinterpret_cast<int16_t*>(data);
    std::copy(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(fromQueue), out);
    std::fill(out + fromQueue, out + values, int16_t{0});
    m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(fromQueue));
    // Only queued frames count; filled-in silence does not move the position.
    m_playedFrames += static_cast<double>(fromQueue / 2);
    m_lastReadFrames = m_playedFrames;
    m_sinceRead.restart();
    return static_cast<qint64>(values * 2);
}

double AudioOutput::playedMs() const {
    if (m_rate <= 0)
        return 0;
    std::lock_guard lock(m_mutex);
    return playedMsLocked();
}

double AudioOutput::playedMsLocked() const {
    // Between the device's reads the position moves on with the time passed,
    // never past what was handed over.
    double handed = m_playedFrames * 1000.0 / m_rate;
    double sinceRead = static_cast<double>(m_sinceRead.nsecsElapsed()) / 1e6;
    double lastRead = m_lastReadFrames * 1000.0 / m_rate;
    // Example at 48000 Hz with an 80 ms buffer: 9600 frames handed over are 200 ms, so 30 ms after
    // the last read the position is 200 - 80 + 30 = 150 ms, and from 80 ms on it stays at 200.
    double bufferMs = m_sink ? m_sink->bufferSize() / 4 * 1000.0 / m_rate : 0;
    // What was handed last still sits in the device's buffer for its length.
    return std::max(0.0, std::min(handed, lastRead - bufferMs + sinceRead));
}

double AudioOutput::queuedMs() const {
    if (m_rate <= 0)
        return 0;
    std::lock_guard lock(m_mutex);
    // The device's own buffer counts: sound handed over is not played yet.
    double handed = m_playedFrames * 1000.0 / m_rate;
    // With 4800 frames queued at 48000 Hz, 200 ms handed over and 150 ms played, this gives 100 +
    // 50 = 150 ms.
    return static_cast<double>(m_queue.size() / 2) * 1000.0 / m_rate +
           std::max(0.0, handed - playedMsLocked());
}
