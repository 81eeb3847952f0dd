#include "TimelineRunner.h"

#include <swf/PlaceObject.h>
#include <swf/Reader.h>
#include <swf/TagStream.h>

#include <algorithm>

namespace swf::detail {

TimelineRunner::TimelineRunner(Dictionary& dictionary, Rgba& background)
    : m_dictionary(dictionary), m_background(background) {}

size_t TimelineRunner::countBelow(const DisplayObject& object) {
    if (!object.children)
        return 0;
    size_t count = 0;
    for (const auto& [depth, child] : object.children->objects())
        count += 1 + countBelow(child);
    return count;
}

const Timeline* TimelineRunner::spriteTimeline(uint16_t id) const {
    auto it = m_sprites.find(id);
    return it == m_sprites.end() ? nullptr : it->second.get();
}

void TimelineRunner::gotoFrame(const Instance& instance, int target) {
    if (target == instance.frame)
        return;
    if (target > instance.frame) {
        // Only the frame that ends up shown runs its actions.
        for (int f = instance.frame + 1; f <= target; ++f)
            runFrame(instance, f, f == target);
        instance.frame = target;
        return;
    }
    // Backwards: the list is rebuilt from frame 1. A sprite that the old and
    // the new list both got from the same placement (same depth, character and
    // frame) is taken over with its own timeline's state rather than started
    // anew, which also keeps a rebuild from re-creating whole subtrees.
    // The count drops the old objects themselves now and their children only
    // if nobody took them over, so a rebuild costs what it places, not what
    // lies below.
    DisplayList old;
    std::swap(old.objects(), instance.list.objects());
    m_objectCount -= old.objects().size();
    Instance rebuild = instance;
    rebuild.previous = &old;
    instance.frame = 0;
    for (int f = 1; f <= target; ++f)
        runFrame(rebuild, f, f == target);
    instance.frame = target;
    for (const auto& [depth, object] : old.objects())
        m_objectCount -= countBelow(object);
}

bool TimelineRunner::adoptSprite(DisplayObject& object, DisplayList* previous) {
    if (!previous)
        return false;
    DisplayObject* before = previous->at(object.depth);
    if (!before || !before->children || before->characterId != object.characterId ||
        before->placedFrame != object.placedFrame)
        return false;
    object.children = std::move(before->children);
    object.spriteFrame = before->spriteFrame;
    object.spritePlaying = before->spritePlaying;
    object.serial = before->serial;
    object.clipActions = before->clipActions;
    return true;
}

void TimelineRunner::runFrame(const Instance& instance, int frame, bool actions) {
    ++m_framesRun;
    // A frame's own actions go into the queue before those of the sprites it
    // places, which start (and queue their first frame) as they are placed.
    if (actions && m_sink)
        for (const Tag& tag : instance.timeline.frame(frame))
            if (tag.code == TagCode::DoAction)
                m_sink->frameActions(instance.serial, tag.body);
    for (const Tag& tag : instance.timeline.frame(frame)) {
        switch (tag.code) {
        case TagCode::PlaceObject:
        case TagCode::PlaceObject2:
        case TagCode::PlaceObject3: {
            auto record = PlaceObjectRecord::parse(tag);
            if (record.ok())
                place(instance, *record, frame);
            break;
        }
        case TagCode::RemoveObject:
        case TagCode::RemoveObject2: {
            Reader r(tag.body);
            if (tag.code == TagCode::RemoveObject)
                r.u16(); // the character id; the depth alone decides
            uint16_t depth = r.u16();
            if (!r.failed())
                remove(instance.list, depth);
            break;
        }
        case TagCode::DoAction:
            break; // queued above
        case TagCode::StartSound:
        case TagCode::StartSound2:
            if (actions && m_soundSink)
                m_soundSink->startSound(instance.serial, tag);
            break;
        case TagCode::SoundStreamHead:
        case TagCode::SoundStreamHead2:
            if (m_soundSink)
                m_soundSink->streamHead(instance.serial, tag);
            break;
        case TagCode::SoundStreamBlock:
            if (actions && m_soundSink)
                m_soundSink->streamBlock(instance.serial, frame, tag);
            break;
        case TagCode::VideoFrame: {
            // A video's frames arrive with the timeline, wherever they sit;
            // the stream's display object picks one by its ratio.
            Reader r(tag.body);
            uint16_t stream = r.u16();
            uint16_t number = r.u16();
            if (!r.failed())
                m_dictionary.addVideoFrame(stream, number, tag.body.subspan(4));
            break;
        }
        case TagCode::DoInitAction: {
            // Once per sprite, on whichever frame first carries them.
            Reader r(tag.body);
            uint16_t spriteId = r.u16();
            if (r.failed() || !m_sink ||
                std::find(m_initRun.begin(), m_initRun.end(), spriteId) != m_initRun.end())
                break;
            m_initRun.push_back(spriteId);
            m_sink->initActions(spriteId, tag.body.subspan(2));
            break;
        }
        default:
            // Definitions and the background belong to the root alone; inside a
            // sprite they are invalid and ignored.
            if (instance.nesting == 0)
                runRootTag(tag);
            break;
        }
    }
}

void TimelineRunner::runRootTag(const Tag& tag) {
    if (tag.code == TagCode::SetBackgroundColor) {
        Reader r(tag.body);
        Rgba color = r.rgb();
        if (!r.failed())
            m_background = color;
        return;
    }
    if (tag.code == TagCode::JpegTables) {
        if (m_dictionary.jpegTables().empty())
            m_dictionary.setJpegTables(tag.body);
        return;
    }
    if (tag.code == TagCode::ExportAssets) {
        Reader r(tag.body);
        uint16_t count = r.u16();
        for (uint16_t i = 0; i < count && !r.failed(); ++i) {
            uint16_t id = r.u16();
            std::string name = r.cString();
            if (!r.failed())
                m_exports.emplace(std::move(name), id);
        }
        return;
    }
    bool defines = definesCharacter(tag.code);
    if (!defines && !attachesToCharacter(tag.code))
        return;
    Reader r(tag.body);
    uint16_t id = r.u16();
    if (r.failed())
        return;
    CharacterDef def{id, tag.code, tag.body};
    if (!defines) {
        m_dictionary.attach(def);
        return;
    }
    if (!m_dictionary.define(def))
        return; // the id is taken: the first definition stays
    if (tag.code == TagCode::DefineSprite) {
        uint16_t frameCount = r.u16();
        auto body = tag.body.subspan(std::min<size_t>(4, tag.body.size()));
        auto stream = TagStream::parse(body, tag.offset);
        m_sprites.emplace(id, std::make_unique<const Timeline>(Timeline::build(stream.tags, frameCount)));
    }
}

void TimelineRunner::startSprite(DisplayObject& object, int nesting) {
    object.children = std::make_unique<DisplayList>();
    object.spriteFrame = 0;
    object.spritePlaying = true;
    const Timeline* timeline =
        object.character == &m_emptyClip ? nullptr : spriteTimeline(object.characterId);
    // Past the nesting cap the sprite stays empty: a sprite that places itself
    // must end somewhere.
    if (!timeline || nesting >= kMaxNesting)
        return;
    gotoFrame(Instance{*timeline, *object.children, object.spriteFrame, nesting + 1, nullptr, object.serial},
              1);
}

void TimelineRunner::place(const Instance& instance, const PlaceObjectRecord& record, int frame) {
    DisplayObject* existing = instance.list.at(record.depth);
    const CharacterDef* character = nullptr;
    if (record.characterId) {
        character = m_dictionary.find(*record.characterId);
        if (!character)
            return; // placed before (or without) its definition
    }
    DisplayObject* target = nullptr;
    bool placedNew = false;
    if (record.move) {
        if (!existing && !character)
            return; // nothing to modify
        if (!existing) {
            if (m_objectCount >= kMaxDisplayObjects)
                return;
            existing = &instance.list.objects()[record.depth];
            existing->depth = record.depth;
            existing->placedFrame = frame;
            existing->serial = ++m_nextSerial;
            ++m_objectCount;
            placedNew = true;
        }
        target = existing;
        if (character && (target->character != character)) {
            // Replacing the character resets what belonged to the old one.
            if (target->children)
                m_objectCount -= countBelow(*target);
            target->children.reset();
            target->spriteFrame = 0;
            target->characterId = character->id;
            target->character = character;
            if (character->tagCode == TagCode::DefineSprite)
                startSprite(*target, instance.nesting);
        }
    } else {
        // FIXME: a new placement on a taken depth is ignored; whether the old
        // object should give way has not been checked against real movies.
        if (!character || existing || m_objectCount >= kMaxDisplayObjects)
            return; // a new placement needs a character and a free depth
        DisplayObject& object = instance.list.objects()[record.depth];
        object.depth = record.depth;
        object.characterId = character->id;
        object.character = character;
        object.placedFrame = frame;
        object.serial = ++m_nextSerial;
        ++m_objectCount;
        target = &object;
        // A sprite kept across a goto is the same clip, not a new one.
        if (character->tagCode == TagCode::DefineSprite && !adoptSprite(object, instance.previous)) {
            startSprite(object, instance.nesting);
            placedNew = true;
        }
    }
    if (record.matrix)
        target->matrix = *record.matrix;
    if (record.colorTransform)
        target->colorTransform = *record.colorTransform;
    if (record.ratio)
        target->ratio = *record.ratio;
    if (record.name)
        target->name = *record.name;
    if (record.clipDepth)
        target->clipDepth = *record.clipDepth;
    if (record.filters)
        target->filters = *record.filters;
    if (record.blendMode)
        target->blendMode = *record.blendMode;
    if (record.cacheAsBitmap)
        target->cacheAsBitmap = *record.cacheAsBitmap;
    if (record.visible)
        target->visible = *record.visible;
    if (!record.clipActions.empty() && target->children && target->clipActions.empty()) {
        target->clipActions = record.clipActions;
        if (m_sink)
            m_sink->clipPlaced(target->serial, record.clipActions);
    } else if (placedNew && target->children && m_sink) {
        m_sink->clipPlaced(target->serial, {}); // scripts may give the new clip a class
    }
}

void TimelineRunner::remove(DisplayList& list, uint16_t depth) {
    auto it = list.objects().find(depth);
    if (it == list.objects().end())
        return;
    m_objectCount -= 1 + countBelow(it->second);
    list.objects().erase(it);
}

void TimelineRunner::advanceSprites(DisplayList& list, int nesting) {
    // The newest clips (usually the highest depths) step first, which is the
    // order frame scripts run in.
    for (auto it = list.objects().rbegin(); it != list.objects().rend(); ++it) {
        auto& object = it->second;
        if (!object.children || object.spriteFrame == 0)
            continue;
        advanceSprites(*object.children, nesting + 1);
        const Timeline* timeline =
            object.character == &m_emptyClip ? nullptr : spriteTimeline(object.characterId);
        if (!timeline || !object.spritePlaying || timeline->totalFrames <= 1)
            continue;
        int next = object.spriteFrame >= timeline->totalFrames ? 1 : object.spriteFrame + 1;
        gotoFrame(
            Instance{*timeline, *object.children, object.spriteFrame, nesting + 1, nullptr, object.serial},
            next);
    }
}

uint16_t TimelineRunner::exported(const std::string& name) const {
    auto it = m_exports.find(name);
    return it == m_exports.end() ? 0 : it->second;
}

DisplayObject* TimelineRunner::placeCharacter(DisplayList& list, uint16_t depth,
                                              const CharacterDef* character, const std::string& name,
                                              int nesting) {
    if (list.at(depth) || m_objectCount >= kMaxDisplayObjects || nesting >= kMaxNesting)
        return nullptr;
    if (!character)
        character = &m_emptyClip;
    DisplayObject& object = list.objects()[depth];
    object.depth = depth;
    object.characterId = character->id;
    object.character = character;
    object.name = name;
    object.serial = ++m_nextSerial;
    ++m_objectCount;
    if (character->tagCode == TagCode::DefineSprite) {
        startSprite(object, nesting);
        // An empty clip has no frames to run but is a clip on frame 1.
        if (object.spriteFrame == 0)
            object.spriteFrame = 1;
    }
    return &object;
}

} // namespace swf::detail
