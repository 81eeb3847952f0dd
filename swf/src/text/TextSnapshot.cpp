// The static text of a clip as scripts search and select it.
#include <swf/text/TextSnapshot.h>

#include <algorithm>
#include <cmath>

namespace swf::text {
namespace {

// Both sides of a caseless comparison go through here, so only equality of the results matters.
// 0xd7 is the multiplication sign; adding 0x20 would make it equal to the division sign 0xf7.
char32_t folded(char32_t c) {
    if (c >= U'A' && c <= U'Z')
        return c + (U'a' - U'A');
    // Latin-1 and Latin Extended-A capitals: the ones with a lower case
    // letter right after them or 32 above them.
    if (c >= 0xc0 && c <= 0xde && c != 0xd7)
        return c + 0x20;
    if (c >= 0x100 && c <= 0x17f && c % 2 == 0)
        return c + 1;
    return c;
}

} // namespace

// Turns script numbers into a half-open index pair. With 10 characters, (4, 2) gives 4..5 because
// an end at or before the start still takes one character, and (20, 30) gives 9..10.
std::optional<std::pair<size_t, size_t>> TextSnapshot::range(double start, double end) const {
    if (m_chars.empty())
        return std::nullopt;
    const double last = static_cast<double>(m_chars.size() - 1);
    // NaN is replaced first, since clamp would pass it through and casting it to an integer is
    // undefined.
    const auto begin = static_cast<size_t>(std::clamp(std::isnan(start) ? 0.0 : start, 0.0, last));
    double stop = std::clamp(std::isnan(end) ? 0.0 : end, 0.0, last + 1);
    size_t finish = stop <= static_cast<double>(begin) ? begin + 1 : static_cast<size_t>(stop);
    return std::make_pair(begin, finish);
}

std::u32string TextSnapshot::text(size_t begin, size_t end, bool lineEndings) const {
    std::u32string out;
    end = std::min(end, m_chars.size());
    for (size_t i = begin; i < end; ++i) {
        // The i > begin test keeps a range that starts on a line start from opening with a
        // newline.
        if (lineEndings && i > begin && m_chars[i].lineStart)
            out += U'\n';
        out += m_chars[i].code;
    }
    return out;
}

long TextSnapshot::find(long from, const std::u32string& what, bool caseSensitive) const {
    // An empty needle would match at once at any position, so it is reported as not found.
    if (what.empty() || from < 0 || what.size() > m_chars.size())
        return -1;
    auto same = [caseSensitive](char32_t a, char32_t b) {
        return caseSensitive ? a == b : folded(a) == folded(b);
    };
    // The bound keeps i + k inside m_chars; a start past the end skips the loop and yields -1.
    for (size_t i = static_cast<size_t>(from); i + what.size() <= m_chars.size(); ++i) {
        size_t k = 0;
        while (k < what.size() && same(m_chars[i + k].code, what[k]))
            ++k;
        if (k == what.size())
            return static_cast<long>(i);
    }
    return -1;
}

// Changes only the given range, so earlier selections elsewhere stay.
void TextSnapshot::select(size_t begin, size_t end, bool on) {
    end = std::min(end, m_chars.size());
    for (size_t i = begin; i < end; ++i)
        m_chars[i].selected = on;
}

bool TextSnapshot::anySelected(size_t begin, size_t end) const {
    end = std::min(end, m_chars.size());
    for (size_t i = begin; i < end; ++i)
        if (m_chars[i].selected)
            return true;
    return false;
}

std::u32string TextSnapshot::selectedText(bool lineEndings) const {
    std::u32string out;
    bool any = false;
    for (const Char& c : m_chars) {
        if (!c.selected)
            continue;
        // Tests any rather than the index, because the first selected character may lie anywhere.
        if (lineEndings && any && c.lineStart)
            out += U'\n';
        out += c.code;
        any = true;
    }
    return out;
}

long TextSnapshot::nearest(double x, double y, double maxDistance) const {
    long best = -1;
    double bestDistance = 0;
    for (size_t i = 0; i < m_chars.size(); ++i) {
        const Char& c = m_chars[i];
        // The distance to the character's box: its advance wide, its
        // height tall with the origin on the baseline.
        double dx = std::max({c.x - x, 0.0, x - (c.x + c.advance)});
        // Zero when y lies between the top, c.y - c.height, and the baseline c.y; y grows
        // downwards.
        double dy = std::max({c.y - c.height - y, 0.0, y - c.y});
        double d = std::hypot(dx, dy);
        // The strict comparison lets the earlier character win a tie.
        if (d <= maxDistance && (best < 0 || d < bestDistance)) {
            best = static_cast<long>(i);
            bestDistance = d;
            if (d == 0)
                break;
        }
    }
    return best;
}

} // namespace swf::text
