/*
 * Reads the TOML subset into a flat map from key path to text. TomlParser walks the text once with
 * a single cursor and stores what it finds through Toml::set; the getters convert the text only
 * when asked, so a malformed number shows up in integer() or number() and not in parse(). m_values
 * holds the texts, while m_order keeps the order in which paths first appeared, which has() and
 * children() search by prefix. Parsing stops at the first statement that cannot be read, and
 * values stored before it remain.
 */
#include "Toml.h"

#include <algorithm>
#include <cctype>

namespace cli {

// A cursor over the text with the few productions the files need.
struct TomlParser {
    // Held by reference, so the text must outlive the parser.
    const std::string& s;
    size_t i = 0;
    Toml& toml;

    void spaces() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
    }
    // Spaces, newlines and comments (inside arrays and between lines).
    void blanks() {
        while (i < s.size()) {
            if (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')
                ++i;
            else if (s[i] == '#')
                while (i < s.size() && s[i] != '\n')
                    ++i;
            else
                break;
        }
    }
    // False at the end of the text, so callers can test for a character without a bounds check of
    // their own.
    bool at(char c) const { return i < s.size() && s[i] == c; }

    // The cursor must be on the opening quote; it ends up after the closing one. A string may not
    // run past its line, so a newline or the end of the text before the closing quote gives none.
    std::optional<std::string> quoted() {
        char quote = s[i++];
        std::string out;
        while (i < s.size() && s[i] != quote && s[i] != '\n') {
            // Only double-quoted strings have escapes. \n and \t are translated, and another
            // escaped character stands for itself, so \" does not end the string.
            if (quote == '"' && s[i] == '\\' && i + 1 < s.size()) {
                char e = s[i + 1];
                out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                i += 2;
                continue;
            }
            out += s[i++];
        }
        if (!at(quote))
            return std::nullopt;
        ++i;
        return out;
    }

    // Reads a dotted key into its segments: a."b.c".d gives a, b.c and d, since a dot inside
    // quotes does not split. The spaces after the last segment are consumed too, so callers can
    // test for = or ] directly.
    std::optional<Toml::Path> key() {
        Toml::Path path;
        while (true) {
            spaces();
            if (at('"') || at('\'')) {
                auto part = quoted();
                if (!part)
                    return std::nullopt;
                path.push_back(*part);
            } else {
                size_t start = i;
                while (i < s.size() &&
                       (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_' || s[i] == '-'))
                    ++i;
                if (start == i)
                    return std::nullopt;
                path.push_back(s.substr(start, i - start));
            }
            spaces();
            if (!at('.'))
                return path;
            ++i;
        }
    }

    // A value at path: scalars are stored, inline tables recurse, arrays are
    // kept as their raw text.
    bool value(const Toml::Path& path) {
        spaces();
        if (at('"') || at('\'')) {
            auto text = quoted();
            if (!text)
                return false;
            toml.set(path, *text);
            return true;
        }
        if (at('{')) {
            ++i;
            while (true) {
                blanks();
                if (at('}')) {
                    ++i;
                    // The table itself is stored after its members, under its own path. For a = {
                    // b = 1 } this sets a.b to 1 and then a to {}, so value() and has() find a
                    // even when the braces are empty.
                    toml.set(path, "{}");
                    return true;
                }
                auto k = key();
                if (!k || !at('='))
                    return false;
                ++i;
                Toml::Path full = path;
                full.insert(full.end(), k->begin(), k->end());
                // The recursion carries the full path, so nested inline tables end up in the same
                // flat map.
                if (!value(full))
                    return false;
                blanks();
                if (at(','))
                    ++i;
            }
        }
        if (at('[')) {
            size_t start = i;
            int level = 0;
            while (i < s.size()) {
                // Strings and comments are stepped over whole, because a bracket inside them must
                // not change the level.
                if (at('"') || at('\'')) {
                    if (!quoted())
                        return false;
                    continue;
                }
                if (at('#')) {
                    blanks();
                    continue;
                }
                if (s[i] == '[')
                    ++level;
                else if (s[i] == ']' && --level == 0) {
                    ++i;
                    toml.set(path, s.substr(start, i - start));
                    return true;
                }
                ++i;
            }
            return false;
        }
        size_t start = i;
        // Stopping at a comma or a closing brace lets the same code read scalars inside inline
        // tables.
        while (i < s.size() && s[i] != ',' && s[i] != '}' &&
               !std::isspace(static_cast<unsigned char>(s[i])) && s[i] != '#')
            ++i;
        std::string text = s.substr(start, i - start);
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
            text.pop_back();
        if (text.empty())
            return false;
        toml.set(path, text);
        return true;
    }

    bool run() {
        Toml::Path table;
        int line = 1;
        while (true) {
            blanks();
            if (i >= s.size())
                return true;
            // Taken before the statement is read, so an error inside an array of several lines
            // names the line on which the statement starts.
            line = static_cast<int>(std::count(s.begin(), s.begin() + static_cast<long>(i), '\n')) + 1;
            bool ok = true;
            if (at('[')) {
                bool arrayOfTables = i + 1 < s.size() && s[i + 1] == '[';
                i += arrayOfTables ? 2 : 1;
                auto k = key();
                ok = k && at(']');
                if (ok) {
                    i += arrayOfTables ? 2 : 1;
                    table = *k;
                    if (arrayOfTables) {
                        // The counter gives the elements of one name their index: the first [[x]]
                        // makes the table path x.0, the second x.1, and the keys that follow are
                        // stored below it.
                        int index = toml.m_arrayCounts[table]++;
                        table.push_back(std::to_string(index));
                    }
                }
            } else {
                auto k = key();
                ok = k && at('=');
                if (ok) {
                    ++i;
                    Toml::Path full = table;
                    full.insert(full.end(), k->begin(), k->end());
                    ok = value(full);
                }
            }
            if (!ok) {
                toml.m_error = "cannot read line " + std::to_string(line);
                return false;
            }
            spaces();
            // One statement per line: after a value or a table header only a comment or the line's
            // end may follow.
            if (i < s.size() && s[i] != '\n' && s[i] != '\r' && s[i] != '#') {
                toml.m_error = "unexpected text on line " + std::to_string(line);
                return false;
            }
        }
    }
};

bool Toml::parse(const std::string& text) {
    TomlParser parser{text, 0, *this};
    return parser.run();
}

// A repeated path takes the new value but keeps its first place in m_order, so the order holds no
// duplicates.
void Toml::set(const Path& path, std::string value) {
    if (m_values.find(path) == m_values.end())
        m_order.push_back(path);
    m_values[path] = std::move(value);
}

std::optional<std::string> Toml::value(const Path& path) const {
    auto it = m_values.find(path);
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

// A number's text without the underscores that may group its digits.
std::optional<std::string> Toml::numberText(const Path& path) const {
    auto text = value(path);
    if (!text)
        return std::nullopt;
    std::string digits;
    for (char c : *text)
        if (c != '_')
            digits += c;
    return digits;
}

std::optional<long> Toml::integer(const Path& path) const {
    auto digits = numberText(path);
    if (!digits)
        return std::nullopt;
    try {
        size_t used = 0;
        long v = std::stol(*digits, &used);
        // The whole text must be used: 1_000 gives 1000, but 10px and 1.5 stop early and give
        // none. Text without a leading number and values too large for long make stol throw, which
        // also ends as none.
        if (used != digits->size())
            return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<double> Toml::number(const Path& path) const {
    auto digits = numberText(path);
    if (!digits)
        return std::nullopt;
    try {
        size_t used = 0;
        double v = std::stod(*digits, &used);
        if (used != digits->size())
            return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

std::vector<std::string> Toml::strings(const Path& path) const {
    std::vector<std::string> out;
    auto text = value(path);
    if (!text || text->empty() || text->front() != '[')
        return out;
    // The parser needs a Toml to refer to, but only blanks() and quoted() are used here, so the
    // scratch object stays empty.
    Toml scratch;
    // Starts at 1, after the opening bracket. Characters outside strings and comments are skipped
    // one at a time, so [1, "a", true] gives just a.
    TomlParser parser{*text, 1, scratch};
    while (parser.i < text->size()) {
        parser.blanks();
        if (parser.at('"') || parser.at('\'')) {
            auto s = parser.quoted();
            if (!s)
                break;
            out.push_back(*s);
        } else {
            ++parser.i;
        }
    }
    return out;
}

bool Toml::has(const Path& path) const {
    // Compares by prefix, so a table is found through the keys stored below it.
    for (const auto& p : m_order)
        if (p.size() >= path.size() && std::equal(path.begin(), path.end(), p.begin()))
            return true;
    return false;
}

std::vector<std::string> Toml::children(const Path& path) const {
    std::vector<std::string> out;
    for (const auto& p : m_order) {
        // A path must be longer than the prefix to have a next segment, which leaves out the {}
        // entry of the inline table itself.
        if (p.size() > path.size() && std::equal(path.begin(), path.end(), p.begin()) &&
            std::find(out.begin(), out.end(), p[path.size()]) == out.end())
            out.push_back(p[path.size()]);
    }
    return out;
}

} // namespace cli
