#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include <QImage>

#include <swf/Dictionary.h>
#include <swf/render/Button.h>
#include <swf/render/Font.h>
#include <swf/render/Morph.h>
#include <swf/render/Shape.h>
#include <swf/render/Text.h>

namespace swf::render {

// Parsed and prepared characters, keyed by their definition, so that a
// character is parsed once however many frames show it. Definitions belong to
// the loaded movie: clear() when it changes.
class CharacterCache {
  public:
    const PreparedShape& shape(const CharacterDef& def);
    // The shape of a morph at a ratio 0..65535; recent ratios stay prepared.
    const PreparedShape& morph(const CharacterDef& def, uint16_t ratio);
    // Null when the bitmap does not decode (too big, broken data).
    const QImage* bitmap(const CharacterDef& def, std::span<const uint8_t> jpegTables);
    const Font& font(const CharacterDef& def);
    const StaticText& staticText(const CharacterDef& def);
    const EditText& editText(const CharacterDef& def);
    const ButtonDef& button(const CharacterDef& def);
    void clear();

  private:
    struct MorphEntry {
        MorphShape parsed;
        std::map<uint16_t, PreparedShape> byRatio;
    };
    std::unordered_map<const CharacterDef*, PreparedShape> m_shapes;
    std::unordered_map<const CharacterDef*, MorphEntry> m_morphs;
    std::unordered_map<const CharacterDef*, QImage> m_bitmaps;
    std::unordered_map<const CharacterDef*, Font> m_fonts;
    std::unordered_map<const CharacterDef*, StaticText> m_texts;
    std::unordered_map<const CharacterDef*, EditText> m_editTexts;
    std::unordered_map<const CharacterDef*, ButtonDef> m_buttons;
};

} // namespace swf::render
