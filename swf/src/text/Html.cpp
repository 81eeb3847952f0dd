// The HTML subset of text fields, read into styled text and written back.
#include <swf/text/Html.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "../avm1/Text.h"

namespace swf::text {
namespace {

std::string lower(std::string s) {
    // tolower is undefined for negative values, so bytes of 0x80 and up must pass through unsigned
    // char.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

struct Tag {
    std::string name; // lower case, without '/'
    bool closing = false;
    std::vector<std::pair<std::string, std::string>> attributes; // names lower case

    // When an attribute is repeated, the first one wins. The pointer refers into this Tag and
    // lasts no longer than it does; null means the attribute is absent, which differs from one
    // present with an empty value.
    const std::string* attribute(const char* name) const {
        for (const auto& [n, v] : attributes)
            if (n == name)
                return &v;
        return nullptr;
    }
};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The markup between '<' and '>' (exclusive).
Tag parseTag(const std::string& s) {
    Tag tag;
    size_t i = 0;
    while (i < s.size() && isSpace(s[i]))
        ++i;
    if (i < s.size() && s[i] == '/') {
        tag.closing = true;
        ++i;
    }
    size_t start = i;
    // Stopping at '/' lets "br/" give the name "br".
    while (i < s.size() && !isSpace(s[i]) && s[i] != '/')
        ++i;
    tag.name = lower(s.substr(start, i - start));
    while (i < s.size()) {
        while (i < s.size() && (isSpace(s[i]) || s[i] == '/'))
            ++i;
        start = i;
        while (i < s.size() && !isSpace(s[i]) && s[i] != '=')
            ++i;
        std::string name = lower(s.substr(start, i - start));
        // A stray '=' with no name before it ends the parsing here, and what follows in the tag is
        // dropped. Without this stop the loop would not move forward.
        if (name.empty())
            break;
        while (i < s.size() && isSpace(s[i]))
            ++i;
        std::string value;
        if (i < s.size() && s[i] == '=') {
            ++i;
            while (i < s.size() && isSpace(s[i]))
                ++i;
            if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
                char quote = s[i++];
                size_t end = s.find(quote, i);
                // A quote that is never closed takes the rest of the tag as its value. That puts i
                // one past the end, which the bounds tests of the loops allow for.
                if (end == std::string::npos)
                    end = s.size();
                value = s.substr(i, end - i);
                i = end + 1;
            } else {
                // An unquoted value runs to the next white space, so a slash right after it
                // belongs to the value: size=12/ gives "12/", which leadingNumber still reads as
                // 12.
                start = i;
                while (i < s.size() && !isSpace(s[i]))
                    ++i;
                value = s.substr(start, i - start);
            }
        }
        tag.attributes.emplace_back(std::move(name), std::move(value));
    }
    return tag;
}

// "&amp;" and friends; false when the text at i is no entity we know.
bool decodeEntity(const std::string& html, size_t& i, std::string& out) {
    static const std::pair<const char*, const char*> kEntities[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\xc2\xa0"}};
    // On failure i still points at the '&', which the caller then adds as plain text. On success i
    // is moved to the ';', and the caller's loop steps over it.
    size_t end = html.find(';', i);
    // Entities are short; a lone '&' far from any ';' is text.
    if (end == std::string::npos || end - i > 10)
        return false;
    std::string name = html.substr(i + 1, end - i - 1);
    if (name.size() > 1 && name[0] == '#') {
        bool hex = name[1] == 'x' || name[1] == 'X';
        std::string digits = name.substr(hex ? 2 : 1);
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [&](char c) {
                return hex ? std::isxdigit(static_cast<unsigned char>(c))
                           : std::isdigit(static_cast<unsigned char>(c));
            }))
            return false;
        // The length limit above leaves at most eight digits here, so stoul cannot overflow, and
        // the digit test means it has something to convert. Values above 0x10ffff, the last
        // Unicode code point, are capped to it.
        unsigned long code = std::stoul(digits, nullptr, hex ? 16 : 10);
        avm1::appendUtf8(out, static_cast<uint32_t>(std::min(code, 0x10fffful)));
        i = end;
        return true;
    }
    // The name is compared in lower case, so "&AMP;" is decoded just like "&amp;".
    for (const auto& [n, text] : kEntities)
        if (lower(name) == n) {
            out += text;
            i = end;
            return true;
        }
    return false;
}

} // namespace

std::optional<double> leadingNumber(const std::string& s) {
    // stod skips leading blanks and ignores whatever follows the number, so "12px" gives 12. It
    // throws when there is no number or the value is out of range, and it accepts "inf" and "nan",
    // which the finite test turns away.
    try {
        size_t used = 0;
        double v = std::stod(s, &used);
        return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<uint32_t> hexColour(const std::string& s) {
    // "#", any blanks, then the hex digits up to the first other character;
    // only the last six digits count.
    if (!s.starts_with("#"))
        return std::nullopt;
    // With nothing but blanks after the '#' this is npos, so the loop does not run and the result
    // is empty.
    size_t i = s.find_first_not_of(" \t\r\n", 1);
    uint32_t value = 0;
    bool any = false;
    for (; i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i])); ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
        // The mask drops the oldest digit once there are more than six: "#1234567" gives 0x234567.
        // Fewer digits fill from the right, so "#F0" gives 0x0000F0.
        value = ((value << 4) | static_cast<uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10)) & 0xffffff;
        any = true;
    }
    if (!any)
        return std::nullopt;
    return value;
}

namespace {

// The format changes a tag's attributes make, on top of `current`.
TextFormat tagFormat(const Tag& tag, const TextFormat& current, const HtmlOptions& options) {
    TextFormat f;
    if (tag.name == "b") {
        f.bold = true;
    } else if (tag.name == "i") {
        f.italic = true;
    } else if (tag.name == "u") {
        f.underline = true;
    } else if (tag.name == "a") {
        if (const std::string* href = tag.attribute("href"))
            f.url = *href;
        if (const std::string* target = tag.attribute("target"))
            f.target = *target;
    } else if (tag.name == "font") {
        if (const std::string* face = tag.attribute("face"))
            f.font = *face;
        if (const std::string* size = tag.attribute("size")) {
            auto n = leadingNumber(*size);
            bool relative = !size->empty() && ((*size)[0] == '+' || (*size)[0] == '-');
            // Sizes are whole points from 1 to 127, cut toward zero.
            if (n)
                f.size = std::clamp(std::trunc(relative ? current.size.value_or(12) + *n : *n), 1.0, 127.0);
        }
        if (const std::string* c = tag.attribute("color"))
            if (auto rgb = hexColour(*c))
                f.color = *rgb;
        if (const std::string* s = tag.attribute("letterspacing"))
            if (auto n = leadingNumber(*s))
                f.letterSpacing = *n;
        if (const std::string* k = tag.attribute("kerning"); k && options.readKerning)
            f.kerning = *k == "1" || lower(*k) == "true";
    } else if (tag.name == "p") {
        // Only the four alignments are taken.
        if (const std::string* a = tag.attribute("align"))
            if (std::string v = lower(*a); v == "left" || v == "right" || v == "center" || v == "justify")
                f.align = v;
    } else if (tag.name == "li") {
        f.bullet = true;
    } else if (tag.name == "textformat") {
        const std::pair<const char*, std::optional<double> TextFormat::*> kNumbers[] = {
            {"leftmargin", &TextFormat::leftMargin},
            {"rightmargin", &TextFormat::rightMargin},
            {"indent", &TextFormat::indent},
            {"blockindent", &TextFormat::blockIndent},
            {"leading", &TextFormat::leading}};
        for (const auto& [name, member] : kNumbers)
            if (const std::string* v = tag.attribute(name))
                if (auto n = leadingNumber(*v))
                    f.*member = *n;
        if (const std::string* stops = tag.attribute("tabstops")) {
            std::vector<double> list;
            size_t start = 0;
            while (start <= stops->size()) {
                size_t comma = stops->find(',', start);
                if (comma == std::string::npos)
                    comma = stops->size();
                if (auto n = leadingNumber(stops->substr(start, comma - start)))
                    list.push_back(*n);
                start = comma + 1;
            }
            f.tabStops = list;
        }
    }
    return f;
}

bool isKnown(const std::string& name) {
    static const char* const kTags[] = {"b", "i", "u", "a", "font", "p", "li", "textformat", "span", "br"};
    return std::any_of(std::begin(kTags), std::end(kTags), [&](const char* t) { return name == t; });
}

class HtmlReader {
  public:
    HtmlReader(const TextFormat& base, const HtmlOptions& options) : m_options(options) {
        m_stack.push_back({"", base});
    }

    StyledText read(const std::string& html) {
        std::string pending; // UTF-8 text not yet added
        auto flush = [&] {
            if (!pending.empty())
                addText(pending);
            pending.clear();
        };
        for (size_t i = 0; i < html.size(); ++i) {
            char c = html[i];
            if (c == '<') {
                size_t end = html.find('>', i);
                if (end == std::string::npos)
                    break; // an unfinished tag ends the text
                // Text gathered so far must be added before the tag changes the stack, or it would
                // take the format of what follows it.
                flush();
                if (html.compare(i, 4, "<!--") == 0) {
                    size_t close = html.find("-->", i + 4);
                    // This lands on the '>' of "-->", and the loop's own step moves past it. A
                    // comment that is never closed swallows the rest of the input.
                    i = close == std::string::npos ? html.size() : close + 2;
                    continue;
                }
                handle(parseTag(html.substr(i + 1, end - i - 1)));
                i = end;
            } else if (c == '&') {
                if (!decodeEntity(html, i, pending))
                    pending += c;
            } else {
                pending += c;
            }
        }
        flush();
        return std::move(m_out);
    }

  private:
    struct Level {
        std::string tag;
        TextFormat format;
        std::optional<TextFormat> lastText; // of the last text inside it
    };

    const TextFormat& top() const { return m_stack.back().format; }

    void addText(const std::string& utf8) {
        std::u32string chars;
        for (uint32_t c : avm1::decodeUtf8(utf8)) {
            if (m_options.condenseWhite && (c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
                // One space for a run of white space, none at a line's start.
                bool lineStart = m_out.text.empty() || m_out.text.back() == U'\r';
                // When this piece has no characters yet, the last character already written
                // decides, so a space on each side of a tag still gives only one space.
                bool afterSpace =
                    !chars.empty() ? chars.back() == U' ' : !m_out.text.empty() && m_out.text.back() == U' ';
                if (lineStart && chars.empty())
                    continue;
                if (!afterSpace)
                    chars.push_back(U' ');
                continue;
            }
            if (c == '\n')
                c = U'\r';
            chars.push_back(static_cast<char32_t>(c));
        }
        if (chars.empty())
            return;
        // A piece made only of blanks and breaks, such as the indentation between two tags, is
        // dropped unless keepWhiteRuns is set, and it leaves lastText alone. A non-breaking space
        // does not count as blank here, so a lone one survives.
        if (!m_options.keepWhiteRuns && std::all_of(chars.begin(), chars.end(), [](char32_t c) {
                return c == U' ' || c == U'\t' || c == U'\r';
            }))
            return;
        append(chars, top());
        // Every open level records the format, not just the innermost one. In a paragraph whose
        // only text is inside a B, the B is gone by the time the paragraph closes, yet its closing
        // break still comes out bold.
        for (Level& level : m_stack)
            level.lastText = top();
    }

    void append(const std::u32string& chars, const TextFormat& f) {
        // Formats are matched to characters by position, so the map is first brought to the length
        // of the text; otherwise the new entries would not line up with the new characters.
        m_out.formats.fit(m_out.text.size(), f);
        m_out.text += chars;
        m_out.formats.append(chars.size(), f);
    }

    // The copy matters: f may refer into the table of m_out.formats, as it does for a list item,
    // and that table can move its entries while append adds to it.
    void lineBreak(const TextFormat& f) { append(U"\r", TextFormat(f)); }

    // A paragraph's end: the character format of its last text (or, with
    // none, its own), and its own list state, an item inside it ending
    // before it does.
    TextFormat paragraphBreak(const Level& p) const {
        TextFormat f = paragraphEnd(p.lastText ? *p.lastText : emptyParagraph(p.format));
        f.bullet = p.format.bullet;
        return f;
    }

    // The end of a paragraph with no text keeps none of the fonts, styles
    // and links around it: those of the text outside every tag.
    TextFormat emptyParagraph(TextFormat f) const {
        const TextFormat& outside = m_stack.front().format;
        f.font = outside.font;
        f.size = outside.size;
        f.color = outside.color;
        f.letterSpacing = outside.letterSpacing;
        f.kerning = outside.kerning;
        f.bold = outside.bold;
        f.italic = outside.italic;
        f.underline = outside.underline;
        f.url = outside.url;
        f.target = outside.target;
        return f;
    }

    TextFormat paragraphEnd(TextFormat f) const {
        if (m_emptyFont) {
            f.font = m_emptyFont->font;
            f.size = m_emptyFont->size;
            f.color = m_emptyFont->color;
            f.letterSpacing = m_emptyFont->letterSpacing;
            f.kerning = m_emptyFont->kerning;
        }
        return f;
    }

    // A style sheet's formats for a tag and its class, on top of `f`.
    // FONT, TEXTFORMAT and SPAN take no style of their tag's name.
    void styled(const Tag& tag, TextFormat& f) const {
        if (!m_options.styles)
            return;
        if (tag.name != "font" && tag.name != "textformat" && tag.name != "span")
            if (auto s = m_options.styles(tag.name))
                f.apply(*s);
        if (const std::string* cls = tag.attribute("class"))
            if (auto s = m_options.styles("." + *cls))
                f.apply(*s);
    }

    void handle(const Tag& tag) {
        // One-line fields run paragraphs and <br> on; line breaks written
        // in the markup still break.
        if (tag.name == "br") {
            if (!tag.closing && m_options.multiline)
                lineBreak(top());
            return;
        }
        bool paragraph = tag.name == "p" || tag.name == "li";
        if (tag.closing) {
            // Only the innermost element open closes: a closing tag of an
            // outer one (or of nothing open) is dropped.
            auto it = m_stack.rbegin();
            if (m_stack.size() < 2 || it->tag != tag.name)
                return;
            // A list item's end takes the item's own format; for a
            // paragraph's, see paragraphBreak. Paragraphs do not nest: an end with no paragraph opened since
            // the last one ended breaks nothing.
            bool breaks = tag.name == "li" || m_paragraphOpen;
            if (tag.name == "p")
                m_paragraphOpen = false;
            if (paragraph && breaks && m_options.multiline)
                lineBreak(tag.name == "p" ? paragraphBreak(*it) : it->format);
            // A FONT that held no text gives its character format to the
            // paragraph ends that follow, in this paragraph and later ones.
            if (tag.name == "font" && !it->lastText)
                m_emptyFont = it->format;
            m_stack.erase(std::next(it).base(), m_stack.end());
            return;
        }
        if (!isKnown(tag.name) && !(m_options.styles && m_options.styles(tag.name)))
            return;
        // A list item starts a line of its own; a paragraph does not.
        if (tag.name == "li" && m_options.multiline && !m_out.text.empty() && m_out.text.back() != U'\r')
            lineBreak(m_out.formats.at(m_out.text.size() - 1));
        // The tag's own attributes win over its styles.
        TextFormat f = top();
        styled(tag, f);
        f.apply(tagFormat(tag, f, m_options));
        if (tag.name == "p" && !f.bullet)
            f.bullet = false;
        if (tag.name == "p")
            m_paragraphOpen = true;
        m_stack.push_back({tag.name, f});
    }

    const HtmlOptions& m_options;
    std::vector<Level> m_stack;
    bool m_paragraphOpen = false;          // a <p> opened since a paragraph last ended
    std::optional<TextFormat> m_emptyFont; // of the last FONT closed with no text in it
    StyledText m_out;
};

std::string formatNumber(double v) {
    char buf[32];
    // Whole numbers are written without a point or exponent, so 12.0 gives "12"; the limit keeps
    // them well within the buffer. Others get six significant digits: 1.5 stays "1.5" and
    // 1234.5678 becomes "1234.57".
    if (std::floor(v) == v && std::fabs(v) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string escape(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        switch (c) {
        case U'<':
            out += "&lt;";
            break;
        case U'>':
            out += "&gt;";
            break;
        case U'&':
            out += "&amp;";
            break;
        case U'"':
            out += "&quot;";
            break;
        default:
            avm1::appendUtf8(out, c);
        }
    }
    return out;
}

// Attribute values are UTF-8 already: only the markup characters change.
std::string escapeUtf8(const std::string& text) {
    std::string out;
    // Going byte by byte is sound for UTF-8, since the bytes of a multi-byte character are all
    // 0x80 or above and cannot equal a markup character.
    for (char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The FONT attributes of f; only the ones that differ from `outer` when given.
std::string fontOpen(const TextFormat& f, const TextFormat* outer = nullptr) {
    std::string attrs;
    if (!outer || f.font != outer->font)
        attrs += " FACE=\"" + escapeUtf8(f.font.value_or("")) + "\"";
    if (!outer || f.size != outer->size)
        attrs += " SIZE=\"" + formatNumber(f.size.value_or(12)) + "\"";
    if (!outer || f.color != outer->color) {
        char color[16];
        std::snprintf(color, sizeof color, "#%06X", f.color.value_or(0) & 0xffffff);
        attrs += std::string(" COLOR=\"") + color + "\"";
    }
    if (!outer || f.letterSpacing != outer->letterSpacing)
        attrs += " LETTERSPACING=\"" + formatNumber(f.letterSpacing.value_or(0)) + "\"";
    if (!outer || f.kerning != outer->kerning)
        attrs += std::string(" KERNING=\"") + (f.kerning.value_or(false) ? "1" : "0") + "\"";
    return "<FONT" + attrs + ">";
}

bool sameFont(const TextFormat& a, const TextFormat& b) {
    // These are the same five members that fontOpen writes. The two lists must agree, or a run
    // could differ in a member without getting a tag for it.
    return a.font == b.font && a.size == b.size && a.color == b.color && a.letterSpacing == b.letterSpacing &&
           a.kerning == b.kerning;
}

// Formats that write the same inline tags: paragraph members may differ.
bool sameInline(const TextFormat& a, const TextFormat& b) {
    return sameFont(a, b) && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
           a.url == b.url && a.target == b.target;
}

// The inline tags of one paragraph: the paragraph's FONT, then a FONT
// nested for each run whose font differs from the one around it (a run
// that returns to an outer font closes the ones inside), and in each run its
// own A, B, I and U.
class InlineWriter {
  public:
    explicit InlineWriter(const TextFormat& first) : m_fonts{first} { m_out += fontOpen(first); }

    void run(const TextFormat& f, const std::u32string& chars) {
        if (!sameFont(f, m_fonts.back())) {
            // level is the number of fonts to keep open. With A, B and C open, a run in B stops at
            // 2 and closes C alone. The loop stops at 1 without testing the outermost font, so the
            // condition below tests that one separately. When nothing matches, the new FONT nests
            // inside the innermost and lists only what differs from it.
            size_t level = m_fonts.size();
            while (level > 1 && !sameFont(f, m_fonts[level - 1]))
                --level;
            if (level > 1 || sameFont(f, m_fonts[0])) {
                closeFontsTo(level);
            } else {
                m_out += fontOpen(f, &m_fonts.back());
                m_fonts.push_back(f);
            }
        }
        std::string close;
        if (!f.url.value_or("").empty()) {
            m_out += "<A HREF=\"" + escapeUtf8(*f.url) + "\" TARGET=\"" + escapeUtf8(f.target.value_or("")) +
                     "\">";
            close = "</A>";
        }
        const std::pair<const std::optional<bool> TextFormat::*, const char*> kStyles[] = {
            {&TextFormat::bold, "B"}, {&TextFormat::italic, "I"}, {&TextFormat::underline, "U"}};
        for (const auto& [member, name] : kStyles)
            if ((f.*member).value_or(false)) {
                m_out += std::string("<") + name + ">";
                close = std::string("</") + name + ">" + close;
            }
        m_out += escape(chars) + close;
    }
    // This closes even the paragraph's own FONT and moves the text out. run relies on at least one
    // font being open, so it must not be called afterwards.
    std::string finish() {
        closeFontsTo(0);
        return std::move(m_out);
    }

  private:
    void closeFontsTo(size_t level) {
        while (m_fonts.size() > level) {
            m_out += "</FONT>";
            m_fonts.pop_back();
        }
    }

    std::vector<TextFormat> m_fonts; // the FONTs open, outermost first
    std::string m_out;
};

std::string paragraph(const std::u32string& text, const FormatMap& formats, size_t begin, size_t end,
                      const TextFormat& first) {
    InlineWriter writer(first);
    size_t runStart = begin;
    for (size_t i = begin + 1; i < end && i < formats.size(); ++i) {
        if (formats.indexAt(i) == formats.indexAt(i - 1) || sameInline(formats.at(i), formats.at(runStart)))
            continue;
        writer.run(formats.at(runStart), text.substr(runStart, i - runStart));
        runStart = i;
    }
    const TextFormat& last = runStart < formats.size() ? formats.at(runStart) : first;
    // The line's break is its last run: a break of another format shows as
    // that format's empty tags, and an empty line is its break's.
    bool breakDiffers = end < text.size() && end < formats.size() && end > begin &&
                        !sameInline(formats.at(end), formats.at(end - 1));
    if (end > begin || !breakDiffers)
        writer.run(last, text.substr(runStart, end - runStart));
    if (breakDiffers)
        writer.run(formats.at(end), U"");
    std::string body = writer.finish();

    std::string blockAttrs;
    const std::pair<const char*, std::optional<double> TextFormat::*> kBlock[] = {
        {"LEFTMARGIN", &TextFormat::leftMargin},
        {"RIGHTMARGIN", &TextFormat::rightMargin},
        {"INDENT", &TextFormat::indent},
        {"BLOCKINDENT", &TextFormat::blockIndent},
        {"LEADING", &TextFormat::leading}};
    for (const auto& [name, member] : kBlock) {
        double v = (first.*member).value_or(0);
        if (v != 0)
            blockAttrs += std::string(" ") + name + "=\"" + formatNumber(v) + "\"";
    }
    if (first.tabStops && !first.tabStops->empty()) {
        std::string list;
        for (double s : *first.tabStops)
            list += (list.empty() ? "" : ",") + formatNumber(s);
        blockAttrs += " TABSTOPS=\"" + list + "\"";
    }
    if (first.bullet.value_or(false))
        body = "<LI>" + body + "</LI>";
    else
        body = "<P ALIGN=\"" + upper(first.align.value_or("left")) + "\">" + body + "</P>";
    if (!blockAttrs.empty())
        return "<TEXTFORMAT" + blockAttrs + ">" + body + "</TEXTFORMAT>";
    return body;
}

} // namespace

StyledText parseHtml(const std::string& html, const TextFormat& base, const HtmlOptions& options) {
    return HtmlReader(base, options).read(html);
}

std::string toHtml(const std::u32string& text, const FormatMap& formats, const TextFormat& fallback) {
    std::string out;
    if (text.empty())
        return out;
    // Each pass writes one line as a paragraph, with end on its break or at the end of the text.
    // "a\r\rb" gives three paragraphs, the middle one empty, while "a\r" gives only one.
    size_t begin = 0;
    while (true) {
        size_t end = text.find(U'\r', begin);
        bool last = end == std::u32string::npos;
        if (last)
            end = text.size();
        // The line a final break opens shows no paragraph of its own.
        if (last && begin == text.size() && begin > 0)
            break;
        // An empty line shows the format of the break that ends it, or of
        // the text before it.
        const TextFormat& first = begin < formats.size() ? formats.at(begin)
                                  : begin > 0            ? formats.at(begin - 1)
                                                         : fallback;
        out += paragraph(text, formats, begin, end, first);
        if (last)
            break;
        begin = end + 1;
    }
    return out;
}

} // namespace swf::text
