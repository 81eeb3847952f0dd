#include <swf/media/VideoPlayback.h>

#include <algorithm>

namespace swf::media {

VideoPlayback::VideoPlayback(const VideoStreamDef& def)
    : m_def(def), m_decoder(def.codec, def.deblocking == 1) {}

const VideoImage* VideoPlayback::show(int number, const Frames& frames) {
    // The last frame that has arrived at or before the one asked for.
    auto target = frames.upper_bound(static_cast<uint16_t>(std::clamp(number, 0, 0xFFFF)));
    if (target == frames.begin() || !m_decoder.usable())
        return m_hasImage ? &m_image : nullptr;
    --target;
    const int wanted = target->first;
    if (wanted == m_shown)
        return m_hasImage ? &m_image : nullptr;
    // Start at the nearest key frame at or before the target, unless going on
    // from the frame shown is as close; with no key frame, from the first.
    auto start = frames.begin();
    for (auto it = std::next(target);;) {
        --it;
        if (isKeyFrame(m_def.codec, it->second)) {
            start = it;
            break;
        }
        if (it == frames.begin())
            break;
    }
    if (m_shown >= 0 && wanted > m_shown && start->first <= m_shown) {
        start = frames.upper_bound(static_cast<uint16_t>(m_shown));
    } else {
        m_decoder.reset();
        m_hasImage = false;
    }
    for (auto it = start;; ++it) {
        if (m_decoder.decode(it->second, m_image))
            m_hasImage = true;
        ++m_decoded;
        if (it == target)
            break;
    }
    m_shown = wanted;
    return m_hasImage ? &m_image : nullptr;
}

} // namespace swf::media
