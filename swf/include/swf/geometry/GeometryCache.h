#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>

#include <swf/Dictionary.h>
#include <swf/geometry/BitmapSize.h>
#include <swf/geometry/Button.h>
#include <swf/geometry/Font.h>
#include <swf/geometry/MorphShape.h>
#include <swf/geometry/Shape.h>
#include <swf/geometry/SpriteFrame.h>
#include <swf/geometry/Text.h>

namespace swf::geometry {

// Characters' geometry parsed from their tags once and kept, keyed by their
// definition. Definitions belong to the loaded movie: clear() (or a new
// cache) when it changes. References stay valid until clear(), except a
// morph's shape, which stays valid until the next morph() call.
class GeometryCache {
  public:
    GeometryCache();

    const Shape& shape(const CharacterDef& def);
    const MorphShape& morphShape(const CharacterDef& def);
    // The shape of a morph at a ratio 0..65535; recent ratios stay built.
    const Shape& morph(const CharacterDef& def, uint16_t ratio);
    const Font& font(const CharacterDef& def);
    const StaticText& staticText(const CharacterDef& def);
    const EditText& editText(const CharacterDef& def);
    // The movie's version: edit texts read their HTML by its rules.
    void setSwfVersion(int version) { m_swfVersion = version; }
    // A DefineButton's colour transform comes from its DefineButtonCxform
    // in the dictionary.
    const Button& button(const CharacterDef& def, const Dictionary& dictionary);
    // Null when the bitmap's header does not read.
    const BitmapSize* bitmapSize(const CharacterDef& def);
    // A DefineSprite's first frame (see spriteFirstFrame).
    const std::vector<SpritePart>& spriteFrame(const CharacterDef& def);

    void clear();
    // Different for every cache and after every clear(), so that holders of
    // data derived from this cache's entries can tell theirs went stale.
    uint64_t generation() const { return m_generation; }

  private:
    int m_swfVersion = 8;
    struct MorphEntry {
        MorphShape parsed;
        std::map<uint16_t, Shape> byRatio;
    };
    std::unordered_map<const CharacterDef*, Shape> m_shapes;
    std::unordered_map<const CharacterDef*, MorphEntry> m_morphs;
    std::unordered_map<const CharacterDef*, Font> m_fonts;
    std::unordered_map<const CharacterDef*, StaticText> m_texts;
    std::unordered_map<const CharacterDef*, EditText> m_editTexts;
    std::unordered_map<const CharacterDef*, Button> m_buttons;
    std::unordered_map<const CharacterDef*, std::optional<BitmapSize>> m_bitmaps;
    std::unordered_map<const CharacterDef*, std::vector<SpritePart>> m_spriteFrames;
    uint64_t m_generation = 0;
};

} // namespace swf::geometry
