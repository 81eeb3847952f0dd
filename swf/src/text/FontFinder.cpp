/*
 * Resolves a text format to a font in the movie's dictionary, lays out a field's text with such
 * fonts, and maps points back to characters. The lookup from forField goes into layoutField, and
 * the resulting layout goes to charIndexAt or charUnder with the same field. Bounds and points
 * come in twips, 20 to a pixel, while layouts are in pixels.
 */
#include <swf/text/FontFinder.h>

#include <swf/Tag.h>

#include <algorithm>

namespace swf::text {
namespace {

// Each side of a field's text keeps this many pixels free.
constexpr double kGutter = 2;

} // namespace

// Id 0 stands for no font. Unlike findDef, this also returns fonts that have no glyphs.
const geometry::Font* FontFinder::fontOf(uint16_t id) {
    const CharacterDef* def = id ? m_dictionary.find(id) : nullptr;
    return def && geometry::isFontTag(def->tagCode) ? &m_cache.font(*def) : nullptr;
}

const CharacterDef* FontFinder::findDef(const TextFormat& format, uint16_t fallbackId) {
    const CharacterDef* best = nullptr;
    // Starting below 0 lets a font with the right name win even when neither style matches.
    int bestScore = -1;
    if (format.font) {
        bool bold = format.bold.value_or(false), italic = format.italic.value_or(false);
        m_dictionary.forEach([&](const CharacterDef& def) {
            if (!geometry::isFontTag(def.tagCode))
                return;
            const geometry::Font& font = m_cache.font(def);
            if (font.glyphs.empty() || font.name != *format.font)
                return;
            // For bold upright text a regular face scores 1 and a bold one 2. On a tie the first
            // one visited stays.
            int score = (font.bold == bold) + (font.italic == italic);
            if (score > bestScore) {
                best = &def;
                bestScore = score;
            }
        });
    }
    if (best)
        return best;
    // Reached only when no font with glyphs has the name; the fallback's own name and style are
    // not compared.
    const CharacterDef* def = fallbackId ? m_dictionary.find(fallbackId) : nullptr;
    return def && geometry::isFontTag(def->tagCode) && !m_cache.font(*def).glyphs.empty() ? def : nullptr;
}

const geometry::Font* FontFinder::find(const TextFormat& format, uint16_t fallbackId) {
    const CharacterDef* def = findDef(format, fallbackId);
    return def ? &m_cache.font(*def) : nullptr;
}

FontFor FontFinder::forField(const TextFieldState& field, bool useOutlines) {
    if (!field.embedFonts && !useOutlines)
        return {};
    uint16_t fallback = field.fontId;
    // The lookup holds this finder by pointer, so the finder must outlive it; the id is copied, so
    // the field need not.
    return [this, fallback](const TextFormat& f) { return find(f, fallback); };
}

TextLayout layoutField(const std::u32string& text, const TextFieldState& field, bool password,
                       FontFor fonts) {
    LayoutParams params;
    // A field 2000 twips wide leaves 100 - 4 = 96 pixels; one narrower than its gutters gets 0.
    params.width = std::max(0.0, (field.bounds.xMax - field.bounds.xMin) / 20.0 - 2 * kGutter);
    params.wordWrap = field.wordWrap;
    params.password = password;
    // Must be read before the move below empties fonts.
    params.embeddedOnly = field.embedFonts && fonts;
    params.fontFor = std::move(fonts);
    return layoutText(text, field.formats, field.newFormat, params);
}

size_t charIndexAt(const TextLayout& layout, const TextFieldState& field, double x, double y) {
    if (layout.lines.empty())
        return 0;
    // Into the layout's pixels, as the renderer places it.
    const size_t first =
        static_cast<size_t>(std::clamp(field.scroll, 1, static_cast<int>(layout.lines.size())) - 1);
    const double px = (x - field.bounds.xMin) / 20.0 - kGutter + field.hscroll;
    const double py = (y - field.bounds.yMin) / 20.0 - kGutter + layout.lines[first].top;
    size_t l = 0;
    // Points above the text fall to the first line, points below it to the last.
    while (l + 1 < layout.lines.size() && layout.lines[l + 1].top <= py)
        ++l;
    const LayoutLine& line = layout.lines[l];
    for (size_t i = line.begin; i < line.end && i < layout.charX.size(); ++i)
        if (px < layout.charX[i] + layout.advances[i] / 2)
            return i;
    return line.end;
}

// Unlike charIndexAt, this never snaps to the nearest character: a point outside every character's
// box gives nothing.
std::optional<size_t> charUnder(const TextLayout& layout, const TextFieldState& field, double x, double y) {
    if (layout.lines.empty())
        return std::nullopt;
    const size_t first =
        static_cast<size_t>(std::clamp(field.scroll, 1, static_cast<int>(layout.lines.size())) - 1);
    const double px = (x - field.bounds.xMin) / 20.0 - kGutter + field.hscroll;
    const double py = (y - field.bounds.yMin) / 20.0 - kGutter + layout.lines[first].top;
    for (const LayoutLine& line : layout.lines) {
        if (py < line.top || py >= line.top + line.height())
            continue;
        for (size_t i = line.begin; i < line.end && i < layout.charX.size() && i < layout.advances.size();
             ++i)
            if (px >= layout.charX[i] && px < layout.charX[i] + layout.advances[i])
                return i;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace swf::text
