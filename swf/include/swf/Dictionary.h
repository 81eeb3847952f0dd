#pragma once

#include <cstdint>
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
    void clear() {
        m_defs.clear();
        m_jpegTables = {};
    }

    // The shared JPEG tables of DefineBits (tag 8), empty when the movie has none.
    std::span<const uint8_t> jpegTables() const { return m_jpegTables; }
    void setJpegTables(std::span<const uint8_t> tables) { m_jpegTables = tables; }

private:
    std::unordered_map<uint16_t, CharacterDef> m_defs;
    std::span<const uint8_t> m_jpegTables;
};

} // namespace swf
