/*
 * Parses each character definition on first use and keeps the result, keyed by the definition's
 * address. The accessors go through findOrMake, except that morph adds a second, bounded level of
 * shapes built per ratio. References returned point into the maps and end with clear, which also
 * takes a new generation number so that holders can notice.
 */
#include <swf/geometry/GeometryCache.h>

#include <atomic>

#include <swf/Tag.h>

namespace swf::geometry {

namespace {

// Morph ratios kept built per morph shape; a tween visits each ratio once
// per loop, so a handful avoids rebuilding while bounding memory.
constexpr size_t kMorphRatiosKept = 8;

uint64_t nextGeneration() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

// The key is an address, so a definition must outlive its entry. Callers keep a reference while
// nested lookups add more entries, so Map must leave its values in place on insertion.
template <typename Map, typename Make> const auto& findOrMake(Map& map, const CharacterDef& def, Make make) {
    auto it = map.find(&def);
    if (it == map.end())
        it = map.emplace(&def, make()).first;
    return it->second;
}

} // namespace

GeometryCache::GeometryCache() : m_generation(nextGeneration()) {}

const Shape& GeometryCache::shape(const CharacterDef& def) {
    return findOrMake(m_shapes, def, [&] { return parseShape(def.tagCode, def.body); });
}

const MorphShape& GeometryCache::morphShape(const CharacterDef& def) {
    return findOrMake(m_morphs, def,
                      [&] {
                          return MorphEntry{parseMorphShape(def.tagCode, def.body), {}};
                      })
        .parsed;
}

const Shape& GeometryCache::morph(const CharacterDef& def, uint16_t ratio) {
    // Called for its side effect: it makes sure the entry exists, so the find below cannot miss.
    morphShape(def);
    MorphEntry& entry = m_morphs.find(&def)->second;
    auto it = entry.byRatio.find(ratio);
    if (it == entry.byRatio.end()) {
        // With eight ratios held, a ninth empties the map and is then the only one. That ends
        // references to this shape's earlier ratios, so use a result before asking for another.
        if (entry.byRatio.size() >= kMorphRatiosKept)
            entry.byRatio.clear();
        it = entry.byRatio.emplace(ratio, buildMorph(entry.parsed, morphFraction(ratio))).first;
    }
    return it->second;
}

const Font& GeometryCache::font(const CharacterDef& def) {
    return findOrMake(m_fonts, def, [&] { return parseFont(def.tagCode, def.body); });
}

const StaticText& GeometryCache::staticText(const CharacterDef& def) {
    return findOrMake(m_texts, def, [&] { return parseStaticText(def.tagCode, def.body); });
}

const EditText& GeometryCache::editText(const CharacterDef& def) {
    return findOrMake(m_editTexts, def, [&] { return parseEditText(def.body, m_swfVersion); });
}

// The dictionary is consulted only when the entry is made; later calls return the held button
// whatever dictionary they pass.
const Button& GeometryCache::button(const CharacterDef& def, const Dictionary& dictionary) {
    return findOrMake(m_buttons, def, [&] {
        const CharacterDef* cxform = dictionary.findAttachment(def.id, TagCode::DefineButtonCxform);
        return parseButton(def.tagCode, def.body, cxform ? cxform->body : std::span<const uint8_t>{});
    });
}

// A failed read is kept as an empty optional, so a damaged bitmap is parsed once and gives nullptr
// from then on.
const BitmapSize* GeometryCache::bitmapSize(const CharacterDef& def) {
    const auto& size = findOrMake(m_bitmaps, def, [&]() -> std::optional<BitmapSize> {
        auto read = readBitmapSize(def.tagCode, def.body);
        return read ? std::optional(*read) : std::nullopt;
    });
    return size ? &*size : nullptr;
}

const std::vector<SpritePart>& GeometryCache::spriteFrame(const CharacterDef& def) {
    return findOrMake(m_spriteFrames, def, [&] { return spriteFirstFrame(def.body); });
}

void GeometryCache::clear() {
    m_shapes.clear();
    m_morphs.clear();
    m_fonts.clear();
    m_texts.clear();
    m_editTexts.clear();
    m_buttons.clear();
    m_bitmaps.clear();
    m_spriteFrames.clear();
    m_generation = nextGeneration();
}

} // namespace swf::geometry
