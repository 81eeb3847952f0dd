/*
 * Converts script text between UTF-8 strings, lists of code points and lists of UTF-16 units. The
 * decoder never fails: bytes that form no sequence come out as characters of their own, so damaged
 * text still has a length and can be cut. Surrogate halves are allowed in the strings in
 * three-byte form, because cutting by UTF-16 units can split a character in two. Decoding, joining
 * units and appending text each turn a high half followed by a low half back into one character.
 */
#include "Text.h"

#include <algorithm>

namespace swf::avm1 {

std::vector<uint32_t> decodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto b = static_cast<uint8_t>(text[i]);
        // The high bits of the lead byte give the number of continuation bytes; -1 marks a byte
        // that cannot start a sequence, such as a lone 0x80.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= text.size())) {
            out.push_back(b); // a stray byte stands for itself
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte: the mask is 0x1f, 0x0f or 0x07 for one, two or
        // three continuation bytes.
        uint32_t c = extra == 0 ? b : b & (0x3f >> extra);
        bool good = true;
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<uint8_t>(text[i + k]);
            good = good && (next & 0xc0) == 0x80;
            c = (c << 6) | (next & 0x3f);
        }
        // Only the lead byte is consumed here, so an ASCII letter after a broken lead is still
        // read as itself.
        if (!good) {
            out.push_back(b);
            ++i;
            continue;
        }
        // A pair of surrogates kept apart (halves joined by script) is the
        // one character they stand for.
        if (c >= 0xdc00 && c <= 0xdfff && !out.empty() && out.back() >= 0xd800 && out.back() <= 0xdbff)
            out.back() = 0x10000 + ((out.back() - 0xd800) << 10) + (c - 0xdc00);
        else
            out.push_back(c);
        i += 1 + static_cast<size_t>(extra);
    }
    return out;
}

std::string latin1ToUtf8(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (char ch : raw)
        appendUtf8(out, static_cast<uint8_t>(ch));
    return out;
}

// Up to version 5 each byte is one Latin-1 character, so 0xe9 becomes the two bytes 0xc3 0xa9.
std::string scriptText(int version, std::string raw) {
    return version <= 5 ? latin1ToUtf8(raw) : raw;
}

void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        // A four-byte sequence can decode to as much as 0x1fffff, hence the clamp to the last code
        // point.
        c = std::min<uint32_t>(c, 0x10ffff);
        out += static_cast<char>(0xf0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

std::string encodeUtf8(const std::vector<uint32_t>& chars, size_t from, size_t count) {
    std::string out;
    if (from >= chars.size())
        return out;
    // Comparing with what remains, rather than adding first, keeps a huge count from overflowing;
    // it then means "to the end".
    size_t end = count >= chars.size() - from ? chars.size() : from + count;
    for (size_t i = from; i < end; ++i)
        appendUtf8(out, chars[i]);
    return out;
}

size_t utf8Length(std::string_view text) {
    bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
    return ascii ? text.size() : decodeUtf8(text).size();
}

std::vector<uint32_t> toUtf16Units(std::string_view text) {
    std::vector<uint32_t> units;
    units.reserve(text.size());
    for (uint32_t c : decodeUtf8(text)) {
        if (c >= 0x10000 && c <= 0x10ffff) {
            c -= 0x10000;
            units.push_back(0xd800 + (c >> 10));
            units.push_back(0xdc00 + (c & 0x3ff));
        } else {
            units.push_back(c);
        }
    }
    return units;
}

std::string fromUtf16Units(const std::vector<uint32_t>& units, size_t from, size_t count) {
    std::string out;
    if (from >= units.size())
        return out;
    size_t end = count >= units.size() - from ? units.size() : from + count;
    for (size_t i = from; i < end; ++i) {
        uint32_t c = units[i];
        bool high = c >= 0xd800 && c <= 0xdbff;
        // The low half must lie inside the range too. For example, 0xd83d and 0xde00 give 0x10000
        // + 0xf400 + 0x200 = 0x1f600.
        if (high && i + 1 < end && units[i + 1] >= 0xdc00 && units[i + 1] <= 0xdfff) {
            appendUtf8(out, 0x10000 + ((c - 0xd800) << 10) + (units[i + 1] - 0xdc00));
            ++i;
        } else {
            appendUtf8(out, c); // a half stays itself, to be joined again
        }
    }
    return out;
}

namespace {

// The three-byte form of a surrogate half at `at`: 1 for a high half, 2 for a
// low one, 0 for anything else.
int surrogateAt(std::string_view text, size_t at) {
    if (at + 3 > text.size() || static_cast<uint8_t>(text[at]) != 0xed)
        return 0;
    auto second = static_cast<uint8_t>(text[at + 1]);
    if ((static_cast<uint8_t>(text[at + 2]) & 0xc0) != 0x80)
        return 0;
    return second >= 0xa0 && second <= 0xaf ? 1 : second >= 0xb0 && second <= 0xbf ? 2 : 0;
}

} // namespace

void appendText(std::string& out, std::string_view tail) {
    // The size test comes first because size() - 3 would wrap on a shorter string.
    if (out.size() >= 3 && surrogateAt(out, out.size() - 3) == 1 && surrogateAt(tail, 0) == 2) {
        const auto units = toUtf16Units(std::string_view(out).substr(out.size() - 3));
        const auto lows = toUtf16Units(tail.substr(0, 3));
        out.resize(out.size() - 3);
        appendUtf8(out, 0x10000 + ((units[0] - 0xd800) << 10) + (lows[0] - 0xdc00));
        out.append(tail.substr(3));
        return;
    }
    out.append(tail);
}

std::string wellFormedUtf8(std::string_view text) {
    if (text.find('\xed') == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    // Adjacent halves were already joined by the decoder, so just the unpaired ones become U+FFFD.
    for (uint32_t c : decodeUtf8(text))
        appendUtf8(out, c >= 0xd800 && c <= 0xdfff ? 0xfffd : c);
    return out;
}

// Characters above 0xffff count as two units here but as one in utf8Length.
size_t utf16Length(std::string_view text) {
    bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
    return ascii ? text.size() : toUtf16Units(text).size();
}

} // namespace swf::avm1
