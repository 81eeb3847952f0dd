#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <swf/Types.h>

namespace swf::text {

// The static text of one clip as one string: the characters of its static
// texts in depth order, each with where it stands, whether it starts a line
// and whether it is selected.
class TextSnapshot {
  public:
    struct Char {
        char32_t code = 0;
        bool lineStart = false; // the first character of a line after the first
        bool selected = false;
        double x = 0; // twips, its origin in the clip's space
        double y = 0;
        double advance = 0; // twips
        double height = 0;  // twips, the run's text height
        uint16_t fontId = 0;
        Rgba color;
    };

    void add(const Char& c) { m_chars.push_back(c); }
    size_t count() const { return m_chars.size(); }
    const Char& at(size_t i) const { return m_chars[i]; }

    // A script's (start, end) as characters [begin, end): start is kept within
    // the text, end within it too, and an end not past start takes one
    // character. Nothing when the text is empty.
    std::optional<std::pair<size_t, size_t>> range(double start, double end) const;
    // Characters [begin, end), with '\n' before each line start but the first
    // character when lineEndings is set.
    std::u32string text(size_t begin, size_t end, bool lineEndings) const;
    // The first index from `from` on where `what` stands (letters compared
    // without case when caseSensitive is off); -1 when nowhere.
    long find(long from, const std::u32string& what, bool caseSensitive) const;

    void select(size_t begin, size_t end, bool on);
    // Whether any character of [begin, end) is selected.
    bool anySelected(size_t begin, size_t end) const;
    // The selected characters in order, lines ended as text() does.
    std::u32string selectedText(bool lineEndings) const;
    // The character whose box lies nearest to (x, y), twips, when it is
    // within maxDistance; -1 otherwise.
    long nearest(double x, double y, double maxDistance) const;

  private:
    std::vector<Char> m_chars;
};

} // namespace swf::text
