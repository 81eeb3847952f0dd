#include <swf/render/CharacterCache.h>

#include <swf/render/Bitmap.h>

namespace swf::render {

namespace {

// Morph ratios kept prepared per morph shape; a tween visits each ratio once
// per loop, so a handful avoids rebuilding while bounding memory.
constexpr size_t kMorphRatiosKept = 8;

} // namespace

const PreparedShape& CharacterCache::shape(const CharacterDef& def) {
    auto it = m_shapes.find(&def);
    if (it == m_shapes.end())
        it = m_shapes.emplace(&def, parseDefineShape(def.body, def.tagCode)).first;
    return it->second;
}

const PreparedShape& CharacterCache::morph(const CharacterDef& def, uint16_t ratio) {
    auto it = m_morphs.find(&def);
    if (it == m_morphs.end())
        it = m_morphs.emplace(&def, MorphEntry{parseMorphShape(def.tagCode, def.body), {}}).first;
    MorphEntry& entry = it->second;
    auto shapeIt = entry.byRatio.find(ratio);
    if (shapeIt == entry.byRatio.end()) {
        if (entry.byRatio.size() >= kMorphRatiosKept)
            entry.byRatio.clear();
        // The ratio reads as a fraction of 65536, as the reference images'
        // mixed colours show.
        shapeIt = entry.byRatio.emplace(ratio, buildMorph(entry.parsed, ratio / 65536.0)).first;
    }
    return shapeIt->second;
}

const QImage* CharacterCache::bitmap(const CharacterDef& def, std::span<const uint8_t> jpegTables) {
    auto it = m_bitmaps.find(&def);
    if (it == m_bitmaps.end()) {
        auto decoded = decodeBitmap(def.tagCode, def.body, jpegTables);
        // A failed decode is remembered as a null image so it is not retried every frame.
        it = m_bitmaps.emplace(&def, decoded ? std::move(*decoded) : QImage()).first;
    }
    return it->second.isNull() ? nullptr : &it->second;
}

const Font& CharacterCache::font(const CharacterDef& def) {
    auto it = m_fonts.find(&def);
    if (it == m_fonts.end())
        it = m_fonts.emplace(&def, parseFont(def.tagCode, def.body)).first;
    return it->second;
}

const StaticText& CharacterCache::staticText(const CharacterDef& def) {
    auto it = m_texts.find(&def);
    if (it == m_texts.end())
        it = m_texts.emplace(&def, parseStaticText(def.tagCode, def.body)).first;
    return it->second;
}

const EditText& CharacterCache::editText(const CharacterDef& def) {
    auto it = m_editTexts.find(&def);
    if (it == m_editTexts.end())
        it = m_editTexts.emplace(&def, parseEditText(def.body)).first;
    return it->second;
}

const ButtonDef& CharacterCache::button(const CharacterDef& def) {
    auto it = m_buttons.find(&def);
    if (it == m_buttons.end())
        it = m_buttons.emplace(&def, parseButton(def.tagCode, def.body)).first;
    return it->second;
}

void CharacterCache::clear() {
    m_shapes.clear();
    m_morphs.clear();
    m_bitmaps.clear();
    m_fonts.clear();
    m_texts.clear();
    m_editTexts.clear();
    m_buttons.clear();
}

} // namespace swf::render
