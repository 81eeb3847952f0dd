/*
 * Works out what a sprite shows in its first frame by replaying its place and remove tags up to
 * the first ShowFrame. The map keyed by depth acts as the display list, and its order makes the
 * returned parts run from the lowest depth to the highest.
 */
#include <swf/geometry/SpriteFrame.h>

#include <swf/PlaceObject.h>
#include <swf/Reader.h>
#include <swf/Tag.h>
#include <swf/TagStream.h>

#include <map>

namespace swf::geometry {

std::vector<SpritePart> spriteFirstFrame(std::span<const uint8_t> body) {
    // The sprite's id and frame count come before its tags.
    constexpr size_t kHeader = 4;
    if (body.size() < kHeader)
        return {};
    const TagStream stream = TagStream::parse(body.subspan(kHeader), 0);
    std::map<uint16_t, SpritePart> byDepth;
    for (const Tag& tag : stream.tags) {
        if (tag.code == TagCode::ShowFrame)
            break;
        if (tag.code == TagCode::RemoveObject || tag.code == TagCode::RemoveObject2) {
            Reader r(tag.body);
            if (tag.code == TagCode::RemoveObject)
                r.u16(); // the character comes before the depth
            // The depth alone decides what is removed; the character id is skipped.
            const uint16_t depth = r.u16();
            if (!r.failed())
                byDepth.erase(depth);
            continue;
        }
        auto placed = PlaceObjectRecord::parse(tag);
        if (!placed.ok())
            continue;
        const PlaceObjectRecord& record = placed.value();
        if (!record.move) {
            if (!record.characterId)
                continue;
            // A placement without the move flag replaces whatever stood at this depth, so no old
            // matrix or ratio carries over.
            byDepth[record.depth] = SpritePart{record.depth, *record.characterId};
        }
        auto it = byDepth.find(record.depth);
        if (it == byDepth.end())
            continue; // a move of nothing
        SpritePart& part = it->second;
        // Fields the record leaves out keep their values. If character 5 stands at depth 3 and a
        // move there brings just a matrix, it is still character 5.
        if (record.characterId)
            part.characterId = *record.characterId;
        if (record.matrix)
            part.matrix = *record.matrix;
        if (record.ratio)
            part.ratio = *record.ratio;
        if (record.clipDepth)
            part.clipDepth = *record.clipDepth;
    }
    std::vector<SpritePart> parts;
    parts.reserve(byDepth.size());
    for (const auto& [depth, part] : byDepth)
        parts.push_back(part);
    return parts;
}

} // namespace swf::geometry
