/*
 * Turns JSON text into a tree of Json values by recursive descent, and looks up object members in
 * that tree. One cursor runs forward over the text: document() starts parseValue(), which picks a
 * branch from the first character and calls itself for nested values, while strings and numbers
 * have their own readers. Each reader leaves the cursor just past what it consumed, so the next
 * one can go on from there. The first error ends the whole parse and carries the cursor's offset.
 */
#include "Json.h"

#include "../avm1/Text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace swf::detail {
namespace {

// Holds a view, not a copy, so the text must stay alive while parsing. m_pos never passes
// m_text.size(); the substr() in word() and the subtraction in hex4() depend on that.
class Parser {
  public:
    explicit Parser(std::string_view text) : m_text(text) {}

    Result<Json> document() {
        Json value = SWF_TRY(parseValue(0));
        skipSpace();
        // One value must fill the text: "1 2" stops here with the cursor on the 2.
        if (m_pos != m_text.size())
            return fail("text after the value");
        return value;
    }

  private:
    Error fail(const std::string& why) const {
        return Error{"JSON: " + why + " at offset " + std::to_string(m_pos)};
    }
    void skipSpace() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' ||
                                         m_text[m_pos] == '\n' || m_text[m_pos] == '\r'))
            ++m_pos;
    }
    // Leading space stays consumed even when the character doesn't match, so a following fail()
    // reports the offending character and not the gap before it.
    bool take(char c) {
        skipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    bool word(std::string_view w) {
        if (m_text.substr(m_pos, w.size()) != w)
            return false;
        m_pos += w.size();
        return true;
    }

    Result<Json> parseValue(int depth) {
        // The root has depth 0, so depth 64 still parses and 65 is refused. This bounds the
        // recursion on the call stack.
        if (depth > Json::kMaxDepth)
            return fail("nesting too deep");
        skipSpace();
        if (m_pos >= m_text.size())
            return fail("unexpected end");
        Json v;
        char c = m_text[m_pos];
        if (c == '{') {
            ++m_pos;
            v.type = Json::Type::Object;
            // The empty object needs its own exit, because the loop below demands a member after
            // the brace and after each comma. That is also why {"a":1,} fails.
            if (take('}'))
                return v;
            do {
                skipSpace();
                if (m_pos >= m_text.size() || m_text[m_pos] != '"')
                    return fail("expected a member name");
                std::string name = SWF_TRY(parseString());
                if (!take(':'))
                    return fail("expected ':'");
                // A repeated name overwrites the earlier value, so the last one wins.
                v.members[name] = SWF_TRY(parseValue(depth + 1));
            } while (take(','));
            if (!take('}'))
                return fail("expected ',' or '}'");
        } else if (c == '[') {
            ++m_pos;
            v.type = Json::Type::Array;
            if (take(']'))
                return v;
            do
                v.items.push_back(SWF_TRY(parseValue(depth + 1)));
            while (take(','));
            if (!take(']'))
                return fail("expected ',' or ']'");
        } else if (c == '"') {
            v.type = Json::Type::String;
            // parseString() expects the cursor on the opening quote, which c has just shown.
            v.string = SWF_TRY(parseString());
        } else if (word("true") || word("false")) {
            v.type = Json::Type::Boolean;
            // c was read before word() moved the cursor, so it still tells true from false.
            v.boolean = c == 't';
        } else if (word("null")) {
            v.type = Json::Type::Null;
        } else {
            v.type = Json::Type::Number;
            v.number = SWF_TRY(parseNumber());
        }
        return v;
    }

    // Takes the longest run of number-like characters, then requires from_chars to use all of it:
    // "1-2" converts only the 1 and fails. A stray letter gives an empty run and fails too, as
    // does a value out of a double's range.
    Result<double> parseNumber() {
        size_t start = m_pos;
        while (m_pos < m_text.size() &&
               (std::isdigit(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '-' ||
                m_text[m_pos] == '+' || m_text[m_pos] == '.' || m_text[m_pos] == 'e' || m_text[m_pos] == 'E'))
            ++m_pos;
        double value = 0;
        auto [end, ec] = std::from_chars(m_text.data() + start, m_text.data() + m_pos, value);
        if (m_pos == start || ec != std::errc() || end != m_text.data() + m_pos || !std::isfinite(value)) {
            // Going back makes the error offset point at the start of the bad value.
            m_pos = start;
            return fail("not a value");
        }
        return value;
    }

    Result<unsigned> hex4() {
        if (m_text.size() - m_pos < 4)
            return fail("short \\u escape");
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            char h = m_text[m_pos++];
            v <<= 4;
            if (h >= '0' && h <= '9')
                v |= h - '0';
            else if (h >= 'a' && h <= 'f')
                v |= h - 'a' + 10;
            else if (h >= 'A' && h <= 'F')
                v |= h - 'A' + 10;
            else
                return fail("bad \\u escape");
        }
        return v;
    }

    Result<std::string> parseString() {
        ++m_pos; // the opening quote
        std::string out;
        while (true) {
            if (m_pos >= m_text.size())
                return fail("unterminated string");
            char c = m_text[m_pos++];
            if (c == '"')
                return out;
            // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative
            // and be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20)
                return fail("control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_pos >= m_text.size())
                return fail("unterminated string");
            char e = m_text[m_pos++];
            switch (e) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                char32_t code = SWF_TRY(hex4());
                if (code >= 0xD800 && code < 0xDC00 && word("\\u")) {
                    unsigned low = SWF_TRY(hex4());
                    if (low < 0xDC00 || low >= 0xE000)
                        return fail("bad surrogate pair");
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xD800 && code < 0xE000) {
                    return fail("lone surrogate");
                }
                avm1::appendUtf8(out, static_cast<uint32_t>(code));
                break;
            }
            default:
                return fail("bad escape");
            }
        }
    }

    std::string_view m_text;
    size_t m_pos = 0;
};

} // namespace

Result<Json> Json::parse(std::string_view text) {
    return Parser(text).document();
}

const Json* Json::member(std::string_view name) const {
    if (type != Type::Object)
        return nullptr;
    // The map's transparent comparison lets find() take the view without building a string. The
    // pointer returned is into this object's own map.
    auto it = members.find(name);
    return it == members.end() ? nullptr : &it->second;
}

} // namespace swf::detail
