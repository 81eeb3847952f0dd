// One layout of a text field's characters, shared by the scripts' metrics,
// the renderer and the caret.
#include <swf/text/TextLayout.h>

#include <algorithm>
#include <cmath>

namespace swf::text {
namespace {

// Widths of the printable ASCII characters (space to '~') of a plain sans
// face, in thousandths of an em; other characters take kOtherWidth, and
// the wide scripts a full em.
constexpr uint16_t kAsciiWidths[95] = {
    278, 278, 355, 556, 556, 889, 667,  191, 333, 333, 389, 584, 278, 333, 278, 278, // space to /
    556, 556, 556, 556, 556, 556, 556,  556, 556, 556,                               // 0 to 9
    278, 278, 584, 584, 584, 556, 1015,                                              // : to @
    667, 667, 722, 722, 667, 611, 778,  722, 278, 500, 667, 556, 833,                // A to M
    722, 778, 667, 778, 722, 667, 611,  722, 667, 944, 667, 667, 611,                // N to Z
    278, 278, 278, 469, 556, 333,                                                    // [ to `
    556, 556, 500, 556, 556, 278, 556,  556, 222, 222, 500, 222, 833,                // a to m
    556, 556, 556, 556, 333, 500, 278,  556, 500, 722, 500, 500, 500,                // n to z
    334, 260, 334, 584};                                                             // { to ~
constexpr double kOtherWidth = 556;
// How many spaces a tab without stops advances by in a font that has no tab glyph.
constexpr double kTabSpaces = 6;
// In ems: a size of 12 gives an ascent of 10.86 and a descent of 2.544.
constexpr double kAscent = 0.905;
constexpr double kDescent = 0.212;

bool isBreak(char32_t c) {
    return c == U'\r' || c == U'\n';
}

const TextFormat& formatAt(const FormatMap& formats, size_t i, const TextFormat& fallback) {
    // Characters beyond the map take its last format; the fallback serves only when the map is
    // empty.
    if (i < formats.size())
        return formats.at(i);
    return formats.size() ? formats.at(formats.size() - 1) : fallback;
}

double sizeOf(const TextFormat& f) {
    return std::max(0.0, f.size.value_or(12));
}

// A bulleted paragraph's text stands this far in, leaving room for its bullet.
// FIXME: the bullet itself is not drawn.
constexpr double kBulletIndent = 36;

double bulletIndent(const TextFormat& para) {
    return para.bullet.value_or(false) ? kBulletIndent : 0;
}

struct Metrics {
    double ascent;
    double descent;
};

Metrics metricsOf(const TextFormat& f, const geometry::Font* font, bool embeddedOnly) {
    if (!font && embeddedOnly)
        return {0, 0};
    double size = sizeOf(f);
    if (font && font->emSize > 0 && font->ascent > 0)
        return {std::trunc(font->ascent * size / font->emSize * 20) / 20,
                std::trunc(font->descent * size / font->emSize * 20) / 20};
    return {deviceAscent(f), deviceDescent(f)};
}

} // namespace

double deviceAdvance(char32_t c, const TextFormat& format) {
    // The width is found in thousandths of an em and scaled at the end: a bold 'A' at size 20 is
    // 667 * 1.05 * 20 / 1000, or 14.007. A tab counts as four spaces.
    double units = kOtherWidth;
    if (c >= 0x20 && c < 0x7f)
        units = kAsciiWidths[c - 0x20];
    else if (c == U'\t')
        units = kAsciiWidths[0] * 4;
    else if (c >= 0x1100 && (c <= 0x115f || (c >= 0x2e80 && c <= 0xa4cf) || (c >= 0xac00 && c <= 0xd7a3) ||
                             (c >= 0xf900 && c <= 0xfaff) || (c >= 0xff00 && c <= 0xff60)))
        units = 1000;
    // Bold faces run a little wider.
    if (format.bold.value_or(false))
        units *= 1.05;
    return units * sizeOf(format) / 1000.0;
}

double deviceAscent(const TextFormat& format) {
    return kAscent * sizeOf(format);
}

double deviceDescent(const TextFormat& format) {
    return kDescent * sizeOf(format);
}

size_t TextLayout::lineOf(size_t charIndex) const {
    // At a wrap the next line begins exactly where this one ends, so that position belongs to the
    // next line. At a line break the next line begins one later, so the break itself stays with
    // the line it ends. Positions past the text fall to the last line.
    for (size_t i = 0; i < lines.size(); ++i)
        if (charIndex <= lines[i].end && (i + 1 == lines.size() || charIndex < lines[i + 1].begin))
            return i;
    return lines.empty() ? 0 : lines.size() - 1;
}

TextLayout layoutText(const std::u32string& text, const FormatMap& formats, const TextFormat& fallback,
                      const LayoutParams& params) {
    TextLayout out;
    const size_t n = text.size();
    out.charX.assign(n, 0);
    out.advances.assign(n, 0);
    std::vector<const geometry::Font*> fonts(n, nullptr);
    for (size_t i = 0; i < n; ++i) {
        const TextFormat& f = formatAt(formats, i, fallback);
        const geometry::Font* font = params.fontFor ? params.fontFor(f) : nullptr;
        // A break has no width, but an empty line takes its height from it.
        fonts[i] = font;
        if (isBreak(text[i]))
            continue;
        char32_t c = params.password ? U'*' : text[i];
        double advance = 0;
        if (font) {
            double scale = font->emSize > 0 ? sizeOf(f) / font->emSize : 0;
            // Glyphs advance by whole twips, the fraction dropped.
            auto advanceOf = [&](char32_t code) {
                int g = font->glyphFor(code);
                if (g >= 0 && static_cast<size_t>(g) < font->advances.size())
                    return std::trunc(font->advances[static_cast<size_t>(g)] * scale * 20) / 20;
                return g >= 0 ? sizeOf(f) * 0.5 : 0.0; // a font without layout: half an em a glyph
            };
            advance = advanceOf(c);
            // Fonts rarely embed a tab: it then runs as far as a few of the
            // font's spaces, so columns still line up without stops set.
            if (c == U'\t' && font->glyphFor(c) < 0)
                advance = kTabSpaces * advanceOf(U' ');
        } else if (params.embeddedOnly) {
            continue;
        } else {
            advance = deviceAdvance(c, f);
        }
        out.advances[i] = advance + f.letterSpacing.value_or(0);
    }

    // A tab with stops set runs to the next stop past where it starts, in
    // pixels from the text area's left edge; past the last stop it takes no
    // room. A tab without stops keeps its glyph's advance.
    auto placeTab = [&](size_t i, double from) {
        if (text[i] != U'\t')
            return;
        const TextFormat& f = formatAt(formats, i, fallback);
        if (!f.tabStops || f.tabStops->empty())
            return;
        double advance = 0;
        for (double stop : *f.tabStops)
            if (stop > from) {
                advance = stop - from;
                break;
            }
        out.advances[i] = advance;
    };

    double top = 0;
    auto addLine = [&](size_t begin, size_t end, bool firstOfParagraph, const TextFormat& para) {
        LayoutLine line;
        line.begin = begin;
        line.end = end;
        double left = para.leftMargin.value_or(0) + para.blockIndent.value_or(0) + bulletIndent(para) +
                      (firstOfParagraph ? para.indent.value_or(0) : 0);
        double tabX = left;
        for (size_t i = begin; i < end; ++i) {
            placeTab(i, tabX);
            tabX += out.advances[i];
        }
        const std::string align = para.align.value_or("left");
        // Trailing spaces count on a line set from the left, a wrapped one
        // too (it keeps the space it broke at); a line set from the right, the
        // centre or both edges places its last visible character there.
        size_t visibleEnd = end;
        if (align == "right" || align == "center" || align == "justify")
            while (visibleEnd > begin && text[visibleEnd - 1] == U' ')
                --visibleEnd;
        for (size_t i = begin; i < visibleEnd; ++i)
            line.width += out.advances[i];
        const size_t first = begin < n ? begin : (begin ? begin - 1 : 0);
        const TextFormat& firstFormat = formatAt(formats, first, fallback);
        Metrics m = metricsOf(firstFormat,
                              first < n        ? fonts[first]
                              : params.fontFor ? params.fontFor(firstFormat)
                                               : nullptr,
                              params.embeddedOnly);
        for (size_t i = begin; i < end; ++i) {
            Metrics c = metricsOf(formatAt(formats, i, fallback), fonts[i], params.embeddedOnly);
            m.ascent = std::max(m.ascent, c.ascent);
            m.descent = std::max(m.descent, c.descent);
        }
        line.ascent = m.ascent;
        line.descent = m.descent;
        line.leading = para.leading.value_or(0);
        double right = para.rightMargin.value_or(0);
        double room = params.width - left - right;
        line.x = left;
        if (align == "right")
            line.x = left + std::max(0.0, room - line.width);
        else if (align == "center")
            line.x = left + std::max(0.0, (room - line.width) / 2);
        double x = line.x;
        for (size_t i = begin; i < end; ++i) {
            out.charX[i] = x;
            x += out.advances[i];
        }
        if (end < n)
            out.charX[end] = x; // the line break sits after the line
        line.top = top;
        top += line.height();
        out.textWidth = std::max(out.textWidth, line.width);
        out.marginWidth = std::max(out.marginWidth, line.width + left + right);
        out.lines.push_back(line);
    };

    size_t start = 0;
    while (true) {
        size_t paraEnd = start;
        while (paraEnd < n && !isBreak(text[paraEnd]))
            ++paraEnd;
        const TextFormat& para = formatAt(formats, start < n ? start : (start ? start - 1 : 0), fallback);
        size_t lineStart = start;
        bool first = true;
        if (params.wordWrap) {
            double left = para.leftMargin.value_or(0) + para.blockIndent.value_or(0) + bulletIndent(para);
            double right = para.rightMargin.value_or(0);
            double x = 0;
            size_t lastSpace = SIZE_MAX;
            for (size_t i = start; i < paraEnd; ++i) {
                const double indent = first ? para.indent.value_or(0) : 0;
                double room = params.width - left - right - indent;
                placeTab(i, left + indent + x);
                bool space = text[i] == U' ';
                if (!space && x + out.advances[i] > room && i > lineStart) {
                    size_t cut = lastSpace != SIZE_MAX && lastSpace > lineStart ? lastSpace : i;
                    addLine(lineStart, cut, first, para);
                    first = false;
                    lineStart = cut;
                    lastSpace = SIZE_MAX;
                    x = 0;
                    for (size_t k = lineStart; k < i; ++k) {
                        placeTab(k, left + x);
                        x += out.advances[k];
                    }
                    placeTab(i, left + x);
                }
                if (space)
                    lastSpace = i + 1;
                x += out.advances[i];
            }
        }
        addLine(lineStart, paraEnd, first, para);
        if (paraEnd >= n)
            break;
        start = paraEnd + 1;
    }
    // Leading counts between lines; a text of one line keeps its own. No
    // text at all is no height.
    out.textHeight = n == 0 ? 0 : top - (out.lines.size() > 1 ? out.lines.back().leading : 0);
    return out;
}

} // namespace swf::text
