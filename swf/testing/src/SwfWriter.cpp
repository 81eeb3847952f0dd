/*
 * Assembles complete SWF movies in memory. The define calls and setBackgroundColor encode a body
 * in a BitWriter and pass it to tag(), so the order of calls is the order of tags in the movie.
 * build() puts stage, frame rate and frame count in front of that stream, packs the result as the
 * container asks and prefixes the file header.
 */
#include <swf/testing/BitWriter.h>
#include <swf/testing/SwfWriter.h>

#include <algorithm>
#include <stdexcept>

#include <lzma.h>
#include <zlib.h>

namespace swf::testing {
namespace {

constexpr uint16_t kSetBackgroundColor = 9;
constexpr uint16_t kDefineSprite = 39;
// Indexed by shape version minus one, so version 3 takes code 32.
constexpr uint16_t kShapeCodes[] = {2, 22, 32, 83};

// Test support: a failing compressor is a broken build machine, not bad input.
std::vector<uint8_t> zlibCompress(std::span<const uint8_t> data) {
    // compressBound gives the worst case, so one compress2 call is enough; it replaces size with
    // the length really written.
    uLongf size = compressBound(data.size());
    std::vector<uint8_t> out(size);
    if (compress2(out.data(), &size, data.data(), data.size(), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib compression failed");
    out.resize(size);
    return out;
}

// The 5 property bytes and the raw data: the alone format minus its size field.
std::vector<uint8_t> lzmaCompress(std::span<const uint8_t> data) {
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 6);
    lzma_stream ls = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&ls, &options) != LZMA_OK)
        throw std::runtime_error("lzma initialisation failed");
    // lzma_code runs just once, so the whole result has to fit: 1000 bytes of input get 2524 bytes
    // of room, enough for data that doesn't shrink.
    std::vector<uint8_t> out(data.size() + data.size() / 2 + 1024);
    ls.next_in = data.data();
    ls.avail_in = data.size();
    ls.next_out = out.data();
    ls.avail_out = out.size();
    lzma_ret rc = lzma_code(&ls, LZMA_FINISH);
    out.resize(out.size() - ls.avail_out);
    // Runs before the result is checked, so the encoder's memory is freed on the throwing path
    // too.
    lzma_end(&ls);
    if (rc != LZMA_STREAM_END || out.size() < 13)
        throw std::runtime_error("lzma compression failed");
    // Bytes 5 to 12 hold the 64-bit uncompressed size, which a SWF file leaves out.
    out.erase(out.begin() + 5, out.begin() + 13);
    return out;
}

} // namespace

SwfWriter::SwfWriter(int version, Rect stage, double frameRate)
    : m_version(version), m_stage(stage), m_frameRate(frameRate) {}

SwfWriter& SwfWriter::setBackgroundColor(Rgba color) {
    BitWriter w;
    w.rgb(color);
    tag(kSetBackgroundColor, w.data());
    return *this;
}

SwfWriter& SwfWriter::defineShape(uint16_t id, const ShapeBuilder& shape, int shapeVersion) {
    // Keeps the kShapeCodes index in range: 0 becomes 1 and 9 becomes 4.
    shapeVersion = std::clamp(shapeVersion, 1, 4);
    BitWriter w;
    w.u16(id).rect(shape.bounds());
    if (shapeVersion == 4)
        w.rect(shape.bounds()).u8(0); // edge bounds, no stroke hints
    w.bytes(shape.encode(shapeVersion));
    tag(kShapeCodes[shapeVersion - 1], w.data());
    return *this;
}

SwfWriter& SwfWriter::defineRectangle(uint16_t id, const Rect& r, Rgba fill, int shapeVersion) {
    ShapeBuilder shape;
    shape.rectangle(r, shape.addSolidFill(fill));
    return defineShape(id, shape, shapeVersion);
}

SwfWriter& SwfWriter::defineSprite(uint16_t id, const SpriteWriter& sprite,
                                   std::optional<uint16_t> frameCount) {
    BitWriter w;
    // An explicit frameCount may disagree with the sprite's real frames; without one, a sprite
    // that shows no frame still declares 1.
    w.u16(id).u16(frameCount.value_or(static_cast<uint16_t>(std::max(1, sprite.frames()))));
    w.bytes(sprite.streamBytes(true));
    tag(kDefineSprite, w.data());
    return *this;
}

std::vector<uint8_t> SwfWriter::build(Container container, std::optional<uint16_t> frameCount) const {
    BitWriter body;
    body.rect(m_stage).fixed8(m_frameRate);
    body.u16(frameCount.value_or(static_cast<uint16_t>(std::max(1, frames()))));
    body.bytes(streamBytes(true));
    const auto& plain = body.data();

    BitWriter file;
    const char signature = container == Container::Cws ? 'C' : container == Container::Zws ? 'Z' : 'F';
    file.u8(static_cast<uint8_t>(signature)).u8('W').u8('S').u8(static_cast<uint8_t>(m_version));
    // The length is that of the unpacked file, 8 header bytes included, in every container: a
    // 100-byte body gives 108 even when compressed.
    file.u32(static_cast<uint32_t>(plain.size() + 8));
    switch (container) {
    case Container::Fws:
        file.bytes(plain);
        break;
    case Container::Cws:
        file.bytes(zlibCompress(plain));
        break;
    case Container::Zws: {
        auto packed = lzmaCompress(plain);
        // The packed length leaves out the 5 property bytes that follow it.
        file.u32(static_cast<uint32_t>(packed.size() - 5)).bytes(packed);
        break;
    }
    }
    return file.data();
}

} // namespace swf::testing
