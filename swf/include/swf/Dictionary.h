#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <unordered_map>

namespace swf {

// A character definition as the movie declared it: the defining tag's code
// and its whole body (the character id included). The bytes belong to the
// loaded Movie and live as long as it does; renderers parse them lazily.
struct CharacterDef {
    uint16_t id = 0;
    uint16_t tagCode = 0;
    std::span<const uint8_t> body;
};

// Every character defined so far, by id. A later definition of an id that is
// already taken is ignored, as players do.
class Dictionary {
  public:
    const CharacterDef* find(uint16_t id) const {
        auto it = m_defs.find(id);
        return it == m_defs.end() ? nullptr : &it->second;
    }
    bool define(const CharacterDef& def) { return m_defs.emplace(def.id, def).second; }
    size_t size() const { return m_defs.size(); }
    template <typename Visit> void forEach(Visit visit) const {
        for (const auto& [id, def] : m_defs)
            visit(def);
    }
    void clear() {
        m_defs.clear();
        m_attachments.clear();
        m_jpegTables = {};
        m_videoFrames.clear();
    }

    // Tags that add to a character defined before them (DefineFontInfo 1/2,
    // DefineFontAlignZones, DefineFontName, DefineButtonCxform,
    // DefineButtonSound, DefineScalingGrid, CSMTextSettings), by character id and tag code. They
    // share the id space of the character they belong to, so they are kept apart
    // from the definitions. The first of each kind for an id wins.
    const CharacterDef* findAttachment(uint16_t id, uint16_t tagCode) const {
        auto it = m_attachments.find({id, tagCode});
        return it == m_attachments.end() ? nullptr : &it->second;
    }
    bool attach(const CharacterDef& def) {
        return m_attachments.emplace(std::pair{def.id, def.tagCode}, def).second;
    }

    // The shared JPEG tables of DefineBits (tag 8), empty when the movie has none.
    std::span<const uint8_t> jpegTables() const { return m_jpegTables; }
    void setJpegTables(std::span<const uint8_t> tables) { m_jpegTables = tables; }

    // The VideoFrame tags seen so far, by stream id and then frame number;
    // the data is the codec packet (the tag body after its two numbers). The
    // first frame of a number wins, like a definition.
    using VideoFrames = std::map<uint16_t, std::span<const uint8_t>>;
    void addVideoFrame(uint16_t stream, uint16_t frame, std::span<const uint8_t> data) {
        m_videoFrames[stream].emplace(frame, data);
    }
    const VideoFrames* videoFrames(uint16_t stream) const {
        auto it = m_videoFrames.find(stream);
        return it == m_videoFrames.end() ? nullptr : &it->second;
    }

  private:
    std::unordered_map<uint16_t, CharacterDef> m_defs;
    std::map<std::pair<uint16_t, uint16_t>, CharacterDef> m_attachments;
    std::span<const uint8_t> m_jpegTables;
    std::unordered_map<uint16_t, VideoFrames> m_videoFrames;
};

} // namespace swf
