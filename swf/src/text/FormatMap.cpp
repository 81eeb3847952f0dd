/*
 * Stores a format for each character as an index in m_of into m_table, so characters with equal
 * formats can share one entry. Edits look their format up through intern, which adds an entry when
 * none matches, and then rewrite only the indexes. An entry is not edited in place, because other
 * characters may point at it.
 */
#include <swf/text/FormatMap.h>

#include <algorithm>
#include <unordered_map>

namespace swf::text {
namespace {

// More distinct formats than this and the table drops the unused ones; a
// field's text rarely holds more than a handful.
constexpr size_t kCompactAt = 4096;

} // namespace

uint32_t FormatMap::intern(const TextFormat& f) {
    // Searching from the back finds recently added formats first.
    for (size_t i = m_table.size(); i-- > 0;)
        if (m_table[i] == f)
            return static_cast<uint32_t>(i);
    if (m_table.size() >= kCompactAt)
        compact();
    m_table.push_back(f);
    return static_cast<uint32_t>(m_table.size() - 1);
}

void FormatMap::compact() {
    std::vector<TextFormat> kept;
    std::unordered_map<uint32_t, uint32_t> moved;
    // Entries are renumbered in order of first use: indexes 5 5 2 become 0 0 1, and entries no
    // character uses are left behind.
    for (uint32_t& index : m_of) {
        auto [it, fresh] = moved.try_emplace(index, static_cast<uint32_t>(kept.size()));
        if (fresh)
            kept.push_back(m_table[index]);
        index = it->second;
    }
    m_table = std::move(kept);
}

void FormatMap::fit(size_t length, const TextFormat& fill) {
    if (length <= m_of.size()) {
        m_of.resize(length);
        return;
    }
    // Typed characters take the format of the one before them.
    uint32_t index = m_of.empty() ? intern(fill) : m_of.back();
    m_of.resize(length, index);
}

void FormatMap::assign(size_t length, const TextFormat& format) {
    m_table.clear();
    m_of.assign(length, 0);
    m_table.push_back(format);
}

void FormatMap::apply(size_t begin, size_t end, const TextFormat& f) {
    end = std::min(end, m_of.size());
    std::unordered_map<uint32_t, uint32_t> changed;
    for (size_t i = begin; i < end; ++i) {
        auto it = changed.find(m_of[i]);
        if (it == changed.end()) {
            TextFormat merged = m_table[m_of[i]];
            merged.apply(f);
            uint32_t from = m_of[i];
            it = changed.emplace(from, intern(merged)).first;
        }
        m_of[i] = it->second;
    }
}

void FormatMap::replace(size_t begin, size_t end, size_t count, const TextFormat& f) {
    begin = std::min(begin, m_of.size());
    // std::clamp needs begin to be at most the size, which the line above ensures. An end before
    // begin becomes begin, so the call only inserts.
    end = std::clamp(end, begin, m_of.size());
    uint32_t index = intern(f);
    m_of.erase(m_of.begin() + static_cast<ptrdiff_t>(begin), m_of.begin() + static_cast<ptrdiff_t>(end));
    m_of.insert(m_of.begin() + static_cast<ptrdiff_t>(begin), count, index);
}

const TextFormat& FormatMap::at(size_t i) const {
    // Positions past the end share this format with nothing set.
    static const TextFormat kNone;
    return i < m_of.size() ? m_table[m_of[i]] : kNone;
}

TextFormat FormatMap::common(size_t begin, size_t end, const TextFormat& fallback) const {
    end = std::min(end, m_of.size());
    if (begin >= end)
        return fallback;
    TextFormat out = m_table[m_of[begin]];
    uint32_t last = m_of[begin];
    // Only a change of index needs work: for 0 0 1 1 the second format is intersected once.
    for (size_t i = begin + 1; i < end; ++i)
        if (m_of[i] != last) {
            last = m_of[i];
            out.intersect(m_table[last]);
        }
    return out;
}

} // namespace swf::text
