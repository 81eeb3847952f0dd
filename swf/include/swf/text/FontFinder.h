#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include <swf/Dictionary.h>
#include <swf/geometry/GeometryCache.h>
#include <swf/text/TextFieldState.h>
#include <swf/text/TextLayout.h>

namespace swf::text {

// The embedded font a field's text is drawn with: the movie's font of the
// format's name (bold and italic matched where the movie has both), else the
// field's own font; none for device text.
class FontFinder {
  public:
    FontFinder(const Dictionary& dictionary, geometry::GeometryCache& cache)
        : m_dictionary(dictionary), m_cache(cache) {}

    const geometry::Font* find(const TextFormat& format, uint16_t fallbackId);
    // The font's definition, for views that keep their own glyph data by definition.
    const CharacterDef* findDef(const TextFormat& format, uint16_t fallbackId);
    // The function a layout of this field asks: fonts only when the field embeds them.
    FontFor forField(const TextFieldState& field, bool useOutlines);
    // A font character; null when id is no font.
    const geometry::Font* fontOf(uint16_t id);

  private:
    const Dictionary& m_dictionary;
    geometry::GeometryCache& m_cache;
};

// Lays a field out as it is now (text, formats, box, wrap).
TextLayout layoutField(const std::u32string& text, const TextFieldState& field, bool password, FontFor fonts);

// The character a point of the field falls on (twips in the field's own
// space, as the field is scrolled now): the caret goes before it, or after
// it when the point is on its right half. Points above or below the text
// take its first or last line, points beside a line its start or end.
size_t charIndexAt(const TextLayout& layout, const TextFieldState& field, double x, double y);
// The character whose box holds the point, or none (between lines, past a
// line's end, outside the text).
std::optional<size_t> charUnder(const TextLayout& layout, const TextFieldState& field, double x, double y);

} // namespace swf::text
