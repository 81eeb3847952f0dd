#include <swf/render/CharacterCache.h>

#include <swf/render/Bitmap.h>

namespace swf::render {

namespace {

// Morph ratios kept prepared per morph shape; a tween visits each ratio once
// per loop, so a handful avoids rebuilding while bounding memory.
constexpr size_t kMorphRatiosKept = 8;
// Drawings kept prepared; clips that drew and left the stage are dropped
// when this many have piled up.
constexpr size_t kDrawingsKept = 256;

} // namespace

void CharacterCache::use(geometry::GeometryCache& geometry) {
    if (m_geometry != &geometry || m_generation != geometry.generation()) {
        // Keyed by definitions of another movie, or of one since unloaded.
        clear();
        m_geometry = &geometry;
        m_generation = geometry.generation();
    }
}

const PreparedShape& CharacterCache::shape(const CharacterDef& def) {
    auto it = m_shapes.find(&def);
    if (it == m_shapes.end())
        it = m_shapes.emplace(&def, prepareShape(m_geometry->shape(def))).first;
    return it->second;
}

const PreparedShape& CharacterCache::morph(const CharacterDef& def, uint16_t ratio) {
    auto& byRatio = m_morphs[&def];
    auto it = byRatio.find(ratio);
    if (it == byRatio.end()) {
        if (byRatio.size() >= kMorphRatiosKept)
            byRatio.clear();
        it = byRatio.emplace(ratio, prepareShape(m_geometry->morph(def, ratio))).first;
    }
    return it->second;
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

const PreparedFont& CharacterCache::font(const CharacterDef& def) {
    auto it = m_fonts.find(&def);
    if (it == m_fonts.end()) {
        PreparedFont prepared;
        prepared.font = &m_geometry->font(def);
        prepared.glyphs.reserve(prepared.font->glyphs.size());
        for (const geometry::Path& glyph : prepared.font->glyphs)
            prepared.glyphs.push_back(toPainterPath(glyph));
        it = m_fonts.emplace(&def, std::move(prepared)).first;
    }
    return it->second;
}

const PreparedShape& CharacterCache::drawing(const geometry::Drawing& drawing) {
    auto it = m_drawings.find(drawing.id());
    if (it == m_drawings.end()) {
        if (m_drawings.size() >= kDrawingsKept)
            m_drawings.clear();
        it = m_drawings.emplace(drawing.id(), PreparedDrawing{drawing.version() + 1, {}}).first;
    }
    if (it->second.version != drawing.version()) {
        it->second.shape = prepareShape(drawing.shape());
        it->second.version = drawing.version();
    }
    return it->second.shape;
}

void CharacterCache::clear() {
    m_drawings.clear();
    m_shapes.clear();
    m_morphs.clear();
    m_bitmaps.clear();
    m_fonts.clear();
}

} // namespace swf::render
