/*
 * Reads the bodies of static and editable text tags into StaticText and EditText values. Each
 * parser walks its body once, front to back, through a Reader, so the order of the reads is the
 * layout of the tag. Neither reports an error: when the data runs out, the caller gets what was
 * filled in up to then. Strings of editable text are brought to UTF-8 with plain newlines, and
 * markup is also reduced to readable text.
 */
#include <swf/geometry/Text.h>

#include <algorithm>
#include <cctype>

#include <swf/Reader.h>
#include <swf/Tag.h>

namespace swf::geometry {

namespace {

Box boxOf(const Rect& r) {
    Box b;
    b.add(Point{static_cast<double>(r.xMin), static_cast<double>(r.yMin)});
    b.add(Point{static_cast<double>(r.xMax), static_cast<double>(r.yMax)});
    return b;
}

// A Latin-1 byte equals its code point, so two UTF-8 bytes are enough for the upper half: 0xe9
// becomes 0xc3 0xa9.
std::string latin1ToUtf8(const std::string& raw) {
    std::string out;
    out.reserve(raw.size());
    for (char ch : raw) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could compare as negative
        // and pass for ASCII.
        auto c = static_cast<uint8_t>(ch);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xc0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return out;
}

std::string trimmedLower(const std::string& s) {
    size_t from = 0;
    size_t to = s.size();
    while (from < to && std::isspace(static_cast<unsigned char>(s[from])))
        ++from;
    while (to > from && std::isspace(static_cast<unsigned char>(s[to - 1])))
        --to;
    std::string out = s.substr(from, to - from);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The search resumes after the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty.
void replaceAll(std::string& s, const std::string& what, const std::string& with) {
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

} // namespace

StaticText parseStaticText(uint16_t tagCode, std::span<const uint8_t> body) {
    StaticText text;
    Reader reader(body);
    reader.u16(); // character id
    text.bounds = boxOf(reader.rect());
    text.matrix = reader.matrix();
    unsigned glyphBits = reader.u8();
    unsigned advanceBits = reader.u8();
    // Glyph indexes and advances are limited to 32 bits each; wider ones give a text with bounds
    // and matrix but no runs.
    if (glyphBits > 32 || advanceBits > 32)
        return text;
    TextRun current;
    while (!reader.failed()) {
        uint8_t flags = reader.u8();
        if (reader.failed() || flags == 0)
            break;
        // A run inherits font, colour, height and position from the one before; the flags say
        // which of them it overrides.
        TextRun run = current;
        run.glyphs.clear();
        if (flags & 0x08)
            run.fontId = reader.u16();
        if (flags & 0x04)
            run.color = tagCode == TagCode::DefineText2 ? reader.rgba() : reader.rgb();
        if (flags & 0x01)
            run.x = reader.s16();
        if (flags & 0x02)
            run.y = reader.s16();
        // Height shares its flag with the font id but is stored after the colour and offsets, so
        // the two reads cannot be joined.
        if (flags & 0x08)
            run.height = reader.u16();
        unsigned count = reader.u8();
        for (unsigned i = 0; i < count && !reader.failed(); ++i) {
            TextRun::Glyph g;
            g.index = reader.ub(glyphBits);
            g.advance = reader.sb(advanceBits);
            run.glyphs.push_back(g);
        }
        // A run cut short is dropped whole; the runs before it stay.
        if (reader.failed())
            break;
        // The next run starts where this one's advances end unless it moves.
        current = run;
        // With x at 100 and advances of 200 and 150, the next run starts at 450 by default.
        for (const auto& g : run.glyphs)
            current.x += g.advance;
        text.runs.push_back(std::move(run));
    }
    return text;
}

// Works in one pass: "<p>a &lt; b</p><p>c</p>" gives "a < b", a newline and "c".
std::string htmlToPlain(const std::string& html) {
    static const std::pair<const char*, const char*> kEntities[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\xc2\xa0"}};
    std::string out;
    out.reserve(html.size());
    for (size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        if (c == '<') {
            const size_t end = html.find('>', i);
            // A tag that never closes swallows the rest of the text.
            if (end == std::string::npos)
                break;
            const std::string tag = trimmedLower(html.substr(i + 1, end - i - 1));
            // The prefix test also accepts "br/" and "br /".
            if (tag.starts_with("br") || tag == "/p" || tag == "/li")
                out += '\n';
            i = end;
        } else if (c == '&') {
            const size_t end = html.find(';', i);
            const std::string entity =
                end != std::string::npos ? html.substr(i + 1, end - i - 1) : std::string();
            bool done = false;
            for (const auto& [name, text] : kEntities) {
                if (entity == name) {
                    out += text;
                    i = end;
                    done = true;
                    break;
                }
            }
            // An unknown or unterminated entity keeps its ampersand, and the characters after it
            // are then copied as ordinary text.
            if (!done)
                out += c;
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

EditText parseEditText(std::span<const uint8_t> body, int swfVersion) {
    EditText e;
    e.swfVersion = swfVersion;
    Reader reader(body);
    reader.u16(); // character id
    e.bounds = boxOf(reader.rect());
    // Both flag bytes come before the optional fields and decide which of them are present.
    uint8_t f1 = reader.u8();
    uint8_t f2 = reader.u8();
    bool hasText = f1 & 0x80;
    e.wordWrap = f1 & 0x40;
    e.multiline = f1 & 0x20;
    e.password = f1 & 0x10;
    e.readOnly = f1 & 0x08;
    bool hasColor = f1 & 0x04;
    bool hasMaxLength = f1 & 0x02;
    e.hasFont = f1 & 0x01;
    bool hasFontClass = f2 & 0x80;
    bool hasLayout = f2 & 0x20;
    e.autoSize = f2 & 0x40;
    e.noSelect = f2 & 0x10;
    e.border = f2 & 0x08;
    e.html = f2 & 0x02;
    e.useOutlines = f2 & 0x01;
    if (e.hasFont)
        e.fontId = reader.u16();
    if (hasFontClass)
        e.fontClass = reader.cString();
    if (e.hasFont || hasFontClass)
        e.height = reader.u16();
    if (hasColor)
        e.color = reader.rgba();
    if (hasMaxLength)
        e.maxLength = reader.u16();
    if (hasLayout) {
        e.align = reader.u8();
        e.leftMargin = reader.u16();
        e.rightMargin = reader.u16();
        e.indent = reader.s16();
        e.leading = reader.s16();
    }
    std::string variable = reader.cString();
    if (!reader.failed())
        e.variable = swfVersion >= 6 ? variable : latin1ToUtf8(variable);
    if (hasText && !reader.failed()) {
        std::string raw = reader.cString();
        // Movies before version 6 store text in a local code page; Latin-1 is the common case.
        std::string s = swfVersion >= 6 ? raw : latin1ToUtf8(raw);
        // Pairs must go first, or each "\r\n" would end up as two newlines.
        replaceAll(s, "\r\n", "\n");
        std::replace(s.begin(), s.end(), '\r', '\n');
        // The source keeps its markup, while the text is what a reader would see.
        e.source = s;
        e.text = e.html ? htmlToPlain(s) : s;
    }
    return e;
}

} // namespace swf::geometry
