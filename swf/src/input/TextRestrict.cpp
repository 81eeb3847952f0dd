/*
 * Turns a rule string into an ordered list of character ranges, each allowing or refusing, and
 * tests typed characters against it. The constructor parses once; allows() then lets the last
 * matching range win, so the item order carries meaning. filter() builds on it and tries the other
 * letter case before giving up.
 */
#include <swf/input/TextRestrict.h>

namespace swf::input {

TextRestrict::TextRestrict(const std::u32string& rules) : m_restricts(true) {
    // Rules that start by refusing begin from "everything allowed".
    m_startsAllowing = !rules.empty() && rules[0] == U'^';
    bool allow = true;
    char32_t previous = 0; // a range with nothing before it starts at 0
    size_t i = 0;
    // Reads one character, taking a backslash as an escape, so an escaped caret or dash is a plain
    // literal.
    auto next = [&](char32_t& out) {
        if (i >= rules.size())
            return false;
        if (rules[i] == U'\\') {
            if (i + 1 >= rules.size()) {
                i = rules.size(); // a lone trailing backslash means nothing
                return false;
            }
            out = rules[i + 1];
            i += 2;
            return true;
        }
        out = rules[i++];
        return true;
    };
    while (i < rules.size()) {
        char32_t c = rules[i];
        if (c == U'^') {
            allow = !allow;
            previous = 0;
            ++i;
            continue;
        }
        if (c == U'-') {
            ++i;
            // A dash before another dash, or at the end, is not a range.
            if (i >= rules.size() || rules[i] == U'-')
                continue;
            char32_t last = 0;
            if (!next(last))
                break;
            // With "a-z", 'a' was already stored alone, and this adds a to z. A backward range
            // such as "z-a" adds nothing, leaving just 'z'.
            if (previous <= last)
                m_items.push_back({previous, last, allow});
            previous = 0;
            continue;
        }
        char32_t literal = 0;
        if (!next(literal))
            break;
        m_items.push_back({literal, literal, allow});
        previous = literal;
    }
}

bool TextRestrict::allows(char32_t c) const {
    // An empty rule string has no items and starts at false, so it refuses everything.
    bool allowed = m_startsAllowing;
    for (const Item& item : m_items)
        if (c >= item.first && c <= item.last)
            allowed = item.allow;
    return allowed;
}

std::optional<char32_t> TextRestrict::filter(char32_t c) const {
    if (!m_restricts || allows(c))
        return c;
    // Only ASCII letters swap case: under "A-Z", a typed 'q' comes back as 'Q'.
    char32_t other = c;
    if (c >= U'a' && c <= U'z')
        other = c - U'a' + U'A';
    else if (c >= U'A' && c <= U'Z')
        other = c - U'A' + U'a';
    if (other != c && allows(other))
        return other;
    return std::nullopt;
}

} // namespace swf::input
