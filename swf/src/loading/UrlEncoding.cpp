/*
 * Encodes and decodes percent-escaped text and the name=value lists built from it. The two
 * decoders differ on broken escapes: percentDecode() keeps them and leaves '+' alone, while
 * unescapeText() drops them and turns '+' into a space. The variable functions split or join on
 * raw separators and escape each part separately.
 */
#include <swf/loading/UrlEncoding.h>

#include <cctype>
#include <cstdio>

namespace swf::loading {
namespace {

int hexValue(char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
}

std::string decodePart(std::string_view text) {
    // Plus signs become spaces before the escapes are decoded; in the other order a "%2B" would
    // end up as a space as well.
    std::string plus(text);
    for (char& c : plus)
        if (c == '+')
            c = ' ';
    return percentDecode(plus);
}

} // namespace

std::string percentEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // The unsigned type matters: std::isalnum is undefined for negative values, and bytes above
    // 0x7F must print as two hex digits.
    for (unsigned char c : text) {
        if (std::isalnum(c)) {
            out += static_cast<char>(c);
        } else {
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", c);
            out += buffer;
        }
    }
    return out;
}

std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must be present and valid, so "100%" and "%zz" come through unchanged.
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string unescapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
            continue;
        }
        if (c != '%') {
            out += c;
            continue;
        }
        // A bad first digit loses two characters, so "a%zb" gives "ab"; a bad second digit loses
        // all three, so "%4z" gives nothing.
        int high = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
        if (high < 0) {
            ++i; // the % and the character after it
            continue;
        }
        int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
        i += 2;
        if (low >= 0)
            out += static_cast<char>(high * 16 + low);
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> decodeVariables(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t start = 0;
    // start may equal the size after a trailing '&', giving an empty piece that is skipped; the
    // next step passes the size and ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view pair = text.substr(start, end - start);
        if (!pair.empty()) {
            // Splitting before decoding keeps "%26" and "%3D" inside their part. Only the first
            // '=' divides, so "a=b=c" gives "a" and "b=c". Repeated names are kept in order.
            size_t eq = pair.find('=');
            if (eq == std::string_view::npos)
                pairs.emplace_back(decodePart(pair), std::string());
            else
                pairs.emplace_back(decodePart(pair.substr(0, eq)), decodePart(pair.substr(eq + 1)));
        }
        start = end + 1;
    }
    return pairs;
}

std::string encodeVariables(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string out;
    for (const auto& [name, value] : pairs) {
        // Each pair writes at least '=', so out is empty only before the first one.
        if (!out.empty())
            out += '&';
        out += percentEncode(name) + '=' + percentEncode(value);
    }
    return out;
}

} // namespace swf::loading
