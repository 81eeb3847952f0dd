// Parses every character of a movie into geometry and hit-tests and measures
// all of them on one stage: shapes, morphs at several ratios, fonts, text,
// buttons and bitmap headers, placed under masks and inside one another.
// Fast: the movie is never played.
#include <swf/Dictionary.h>
#include <swf/DisplayList.h>
#include <swf/Movie.h>
#include <swf/Tag.h>
#include <swf/geometry/GeometryCache.h>
#include <swf/geometry/StageGeometry.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace {

// Small enough that a fuzzer's inflate bombs stay cheap.
constexpr size_t kFuzzUncompressedCap = size_t{4} * 1024 * 1024;
// Characters placed on the fuzzed stage; more only slows a run down.
constexpr size_t kMaxPlaced = 64;

// A matrix from a tag's own bytes, so the fuzzer steers scales, skews and
// degenerate (non-invertible) transforms too.
swf::Matrix matrixFrom(std::span<const uint8_t> body, size_t salt) {
    auto byte = [&](size_t i) { return body.empty() ? 0 : body[(salt * 7 + i) % body.size()]; };
    const double a = (static_cast<int>(byte(0)) - 64) / 32.0;
    const double d = (static_cast<int>(byte(1)) - 64) / 32.0;
    const double b = (static_cast<int>(byte(2)) - 128) / 128.0;
    return swf::Matrix{a, b, 0, d, byte(3) * 40.0 - 2000, byte(4) * 40.0 - 2000};
}

size_t measure(const swf::geometry::Box& box) {
    return box.empty ? 0 : static_cast<size_t>(box.width() > 1 ? 1 : 0) + (box.height() > 1 ? 1 : 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto loaded = swf::Movie::load(std::span<const uint8_t>(data, size), kFuzzUncompressedCap);
    if (!loaded)
        return 0;
    const swf::Movie& movie = **loaded;
    swf::Dictionary dictionary;
    for (const swf::Tag& tag : movie.tags()) {
        if (tag.body.size() < 2)
            continue;
        const uint16_t id = static_cast<uint16_t>(tag.body[0] | tag.body[1] << 8);
        if (swf::definesCharacter(tag.code))
            dictionary.define(swf::CharacterDef{id, tag.code, tag.body});
        else if (swf::attachesToCharacter(tag.code))
            dictionary.attach(swf::CharacterDef{id, tag.code, tag.body});
    }

    // Every character on the root, each second one a mask over the next
    // few, each sprite holding the characters placed before it.
    swf::geometry::GeometryCache cache;
    swf::DisplayList root;
    std::vector<const swf::CharacterDef*> placed;
    uint16_t depth = 1;
    for (const swf::Tag& tag : movie.tags()) {
        if (placed.size() >= kMaxPlaced)
            break;
        if (!swf::definesCharacter(tag.code) || tag.body.size() < 2)
            continue;
        const swf::CharacterDef* def = dictionary.find(static_cast<uint16_t>(tag.body[0] | tag.body[1] << 8));
        if (!def || def->body.data() != tag.body.data())
            continue;
        swf::DisplayObject& object = root.objects()[depth];
        object.depth = depth;
        object.characterId = def->id;
        object.character = def;
        object.matrix = matrixFrom(def->body, placed.size());
        object.ratio = static_cast<uint16_t>(placed.size() * 9973);
        object.clipDepth = placed.size() % 2 == 1 ? static_cast<uint16_t>(depth + placed.size() % 5) : 0;
        object.visible = placed.size() % 7 != 3;
        if (def->tagCode == swf::TagCode::DefineSprite) {
            object.children = std::make_unique<swf::DisplayList>();
            for (size_t i = 0; i < placed.size(); ++i) {
                swf::DisplayObject& child = object.children->objects()[static_cast<uint16_t>(i + 1)];
                child.depth = static_cast<uint16_t>(i + 1);
                child.character = placed[i];
                child.characterId = placed[i]->id;
                child.matrix = matrixFrom(placed[i]->body, i + 3);
                child.clipDepth = i % 3 == 2 ? static_cast<uint16_t>(i + 3) : 0;
            }
        }
        placed.push_back(def);
        ++depth;
    }

    const swf::geometry::StageGeometry stage(dictionary, cache);
    size_t seen = 0;
    for (const auto& [d, object] : root.objects()) {
        seen += measure(stage.bounds(object, object.matrix));
        seen += measure(stage.bounds(object, swf::Matrix{}, true));
        if (object.character->tagCode == swf::TagCode::DefineMorphShape ||
            object.character->tagCode == swf::TagCode::DefineMorphShape2) {
            for (uint16_t ratio : {0, 1, 32768, 65535})
                seen += cache.morph(*object.character, ratio).layers.size();
        }
    }
    seen += measure(stage.listBounds(root, swf::Matrix{}));
    const swf::Rect frame = movie.frameSize();
    for (int i = 0; i < 16; ++i) {
        const swf::geometry::Point p{frame.xMin + (frame.width() / 4.0) * (i % 4) + 10 * i,
                                     frame.yMin + (frame.height() / 4.0) * (i / 4.0) + 10 * i};
        seen += stage.topmostAt(root, p).size();
        seen += stage.listContains(root, p) ? 1 : 0;
    }
    return seen == static_cast<size_t>(-1) ? 1 : 0;
}
