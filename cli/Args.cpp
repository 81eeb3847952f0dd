/*
 * Sorts command-line words into flags, options with a value and positionals, judged by the names
 * declared in m_flags and m_valueOptions, which must be filled before parse runs. Parsing stops at
 * the first bad word and leaves its message in m_error. The value and number lookups work on what
 * parse stored, and number reports through the same m_error.
 */
#include "Args.h"

#include <charconv>

namespace cli {

bool Args::parse(const std::vector<std::string>& words) {
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Words such as "-", "-x" and a bare "--" are too short or lack the prefix, so they count
        // as positionals.
        if (word.size() < 3 || word.compare(0, 2, "--") != 0) {
            m_positionals.push_back(word);
            continue;
        }
        std::string name = word.substr(2);
        std::optional<std::string> inlineValue;
        // Splits at the first equals sign: "--out=a=b" gives the name "out" and the value "a=b".
        if (auto eq = name.find('='); eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        if (m_flags.count(name) && !inlineValue) {
            m_setFlags.insert(name);
        } else if (m_valueOptions.count(name)) {
            if (inlineValue) {
                m_values[name] = *inlineValue;
            } else if (i + 1 < words.size()) {
                // Takes the next word whatever it looks like, even one starting with "--", and
                // skips it in the loop.
                m_values[name] = words[++i];
            } else {
                m_error = "--" + name + " needs a value";
                return false;
            }
        } else {
            m_error = "unknown option --" + name;
            return false;
        }
    }
    return true;
}

std::optional<std::string> Args::value(const std::string& name) const {
    auto it = m_values.find(name);
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

// An absent option gives the fallback, unchecked against the range; an empty result means an
// error.
std::optional<long> Args::number(const std::string& name, long fallback, long min, long max) {
    auto text = value(name);
    if (!text)
        return fallback;
    long v = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
    // The end check rejects trailing text such as "12x"; overflow arrives as an error code.
    if (ec != std::errc() || end != text->data() + text->size() || v < min || v > max) {
        m_error = "--" + name + " must be a whole number from " + std::to_string(min) + " to " +
                  std::to_string(max);
        return std::nullopt;
    }
    return v;
}

} // namespace cli
