#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include <QImage>
#include <QPainterPath>

#include <swf/Dictionary.h>
#include <swf/geometry/Drawing.h>
#include <swf/geometry/GeometryCache.h>
#include <swf/media/VideoPlayback.h>
#include <swf/render/PreparedShape.h>

namespace swf::render {

// An embedded font's glyphs as painter paths beside the core's font.
struct PreparedFont {
    const geometry::Font* font = nullptr;
    std::vector<QPainterPath> glyphs;
};

// What the renderer makes of characters' geometry (painter paths, decoded
// bitmaps), kept between frames. The geometry itself comes from a core
// cache handed in with each frame; when that is another cache or was
// cleared, everything made from it is dropped.
class CharacterCache {
  public:
    // Binds the cache to the geometry of the frame about to be drawn.
    void use(geometry::GeometryCache& geometry);
    geometry::GeometryCache& geometry() { return *m_geometry; }

    const PreparedShape& shape(const CharacterDef& def);
    // The shape of a morph at a ratio 0..65535; recent ratios stay prepared.
    const PreparedShape& morph(const CharacterDef& def, uint16_t ratio);
    // Null when the bitmap does not decode (too big, broken data).
    const QImage* bitmap(const CharacterDef& def, std::span<const uint8_t> jpegTables);
    const PreparedFont& font(const CharacterDef& def);
    // A placed video's picture for a frame of its stream (each placed object,
    // known by its serial, decodes on its own); null before any frame decodes.
    struct VideoPicture {
        const QImage* image = nullptr;
        const media::VideoStreamDef* def = nullptr;
    };
    // deblocking, when given, is a script's setting in place of the definition's.
    VideoPicture video(const CharacterDef& def, uint64_t serial, int frame, const Dictionary& dictionary,
                       std::optional<uint8_t> deblocking = std::nullopt);
    // What a script drew, prepared again only when it changed.
    const PreparedShape& drawing(const geometry::Drawing& drawing);
    void clear();

  private:
    geometry::GeometryCache* m_geometry = nullptr;
    uint64_t m_generation = 0;
    std::unordered_map<const CharacterDef*, PreparedShape> m_shapes;
    std::unordered_map<const CharacterDef*, std::map<uint16_t, PreparedShape>> m_morphs;
    std::unordered_map<const CharacterDef*, QImage> m_bitmaps;
    std::unordered_map<const CharacterDef*, PreparedFont> m_fonts;
    struct PreparedDrawing {
        uint64_t version = 0;
        PreparedShape shape;
    };
    std::unordered_map<uint64_t, PreparedDrawing> m_drawings; // by drawing id
    struct PlacedVideo {
        const CharacterDef* def = nullptr;
        std::unique_ptr<media::VideoPlayback> playback;
        QImage image;
        int imageFrame = -1;
        uint8_t deblocking = 0; // what its decoder was made with
    };
    std::unordered_map<uint64_t, PlacedVideo> m_videos; // by display object serial
};

} // namespace swf::render
