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
// Placed videos kept decoding; each holds a decoder and a picture, so videos
// that left the stage are dropped when this many have piled up.
constexpr size_t kVideosKept = 32;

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
        // A fill still open shows closed, its closing edge stroked as
        // endFill would stroke it; the script may yet draw more.
        geometry::Drawing shown(drawing);
        shown.endFill();
        it->second.shape = prepareShape(shown.shape());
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
    m_videos.clear();
}

CharacterCache::VideoPicture CharacterCache::video(const CharacterDef& def, uint64_t serial, int frame,
                                                   const Dictionary& dictionary,
                                                   std::optional<uint8_t> deblocking) {
    auto parsed = media::VideoStreamDef::parse(def.body);
    if (!parsed)
        return {};
    if (deblocking)
        parsed->deblocking = *deblocking;
    auto it = m_videos.find(serial);
    if (it != m_videos.end() && (it->second.def != &def || it->second.deblocking != parsed->deblocking)) {
        // The serial now shows another character (a goto replaced it), or a
        // script changed the filter its decoder was made with.
        m_videos.erase(it);
        it = m_videos.end();
    }
    if (it == m_videos.end()) {
        if (m_videos.size() >= kVideosKept)
            m_videos.clear();
        PlacedVideo placed{&def, std::make_unique<media::VideoPlayback>(*parsed)};
        placed.deblocking = parsed->deblocking;
        it = m_videos.emplace(serial, std::move(placed)).first;
    }
    PlacedVideo& placed = it->second;
    VideoPicture picture{nullptr, &placed.playback->definition()};
    const media::VideoPlayback::Frames* frames = dictionary.videoFrames(def.id);
    if (!frames)
        return picture;
    const media::VideoImage* image = placed.playback->show(frame, *frames);
    if (!image)
        return picture;
    if (placed.imageFrame != placed.playback->shownFrame() || placed.image.isNull()) {
        QImage wrapped(reinterpret_cast<const uchar*>(image->pixels.data()), image->width, image->height,
                       image->width * 4, QImage::Format_ARGB32_Premultiplied);
        placed.image = wrapped.copy();
        placed.imageFrame = placed.playback->shownFrame();
    }
    picture.image = &placed.image;
    return picture;
}

} // namespace swf::render
