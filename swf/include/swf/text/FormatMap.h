#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <swf/text/TextFormat.h>

namespace swf::text {

// The format of every character of a field's text: one index a character
// into a small table of distinct formats. Edits elsewhere (typing) change the
// text's length; fit() brings the map back to it.
class FormatMap {
  public:
    size_t size() const { return m_of.size(); }
    // Makes the map cover length characters: new ones take `fill`, the
    // ones past the end are dropped.
    void fit(size_t length, const TextFormat& fill);
    void assign(size_t length, const TextFormat& format);
    // Applies the set members of f to [begin, end).
    void apply(size_t begin, size_t end, const TextFormat& f);
    // Replaces [begin, end) by count characters of format f.
    void replace(size_t begin, size_t end, size_t count, const TextFormat& f);
    void append(size_t count, const TextFormat& f) { replace(size(), size(), count, f); }
    const TextFormat& at(size_t i) const;
    // The members [begin, end) share; `fallback` for an empty range.
    TextFormat common(size_t begin, size_t end, const TextFormat& fallback) const;
    uint32_t indexAt(size_t i) const { return m_of[i]; }
    const TextFormat& format(uint32_t index) const { return m_table[index]; }

  private:
    uint32_t intern(const TextFormat& f);
    void compact();

    std::vector<uint32_t> m_of;
    std::vector<TextFormat> m_table;
};

// Text with the format of each character (what HTML parsing produces).
struct StyledText {
    std::u32string text;
    FormatMap formats;
};

} // namespace swf::text
