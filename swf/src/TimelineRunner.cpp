#include "TimelineRunner.h"

#include <swf/Movie.h>
#include <swf/PlaceObject.h>
#include <swf/Reader.h>
#include <swf/TagStream.h>
#include <swf/geometry/Button.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace swf::detail {

TimelineRunner::TimelineRunner(Dictionary& dictionary, Rgba& background) {
    auto main = std::make_unique<Library>();
    main->dictionary = &dictionary;
    main->background = &background;
    m_libraries.push_back(std::move(main));
}

TimelineRunner::Library& TimelineRunner::library(uint16_t movie) const {
    return *m_libraries[movie < m_libraries.size() ? movie : 0];
}

uint16_t TimelineRunner::addLibrary(std::unique_ptr<Library> library) {
    if (m_libraries.size() > kMaxMovies)
        return 0;
    library->dictionary = library->ownDictionary.get();
    library->rootDef.body = {};
    m_libraries.push_back(std::move(library));
    return static_cast<uint16_t>(m_libraries.size() - 1);
}

uint16_t TimelineRunner::addMovie(std::shared_ptr<const Movie> movie, std::string url, size_t fileBytes) {
    auto library = std::make_unique<Library>();
    library->ownDictionary = std::make_unique<Dictionary>();
    auto root = std::make_unique<Timeline>(Timeline::build(movie->tags(), movie->frameCount(), true));
    // A movie whose data breaks off mid-tag is still loading as far as its
    // timeline knows: it waits on its last frame rather than going round.
    root->ended = !movie->truncated();
    library->root = std::move(root);
    library->version = movie->version();
    library->movie = std::move(movie);
    library->url = std::move(url);
    library->totalBytes = bytesTotalOf(*library->movie, fileBytes);
    library->fileBytes = std::min(fileBytes, library->totalBytes);
    return addLibrary(std::move(library));
}

uint16_t TimelineRunner::addImage(std::vector<uint8_t> bytes, std::string url, int version) {
    // The image becomes character 1 of a one-frame movie that places it at
    // depth 1: DefineBitsJPEG2 takes JPEG, PNG and GIF data alike.
    constexpr uint16_t kId = 1;
    auto library = std::make_unique<Library>();
    library->ownDictionary = std::make_unique<Dictionary>();
    library->fileBytes = bytes.size();
    std::vector<uint8_t>& own = library->ownBytes;
    own = {kId & 0xFF, kId >> 8};
    own.insert(own.end(), bytes.begin(), bytes.end());
    const uint8_t place[] = {0x02, 1, 0, kId & 0xFF, kId >> 8}; // PlaceObject2: character, depth 1
    own.insert(own.end(), std::begin(place), std::end(place));
    std::span<const uint8_t> all(own);
    std::vector<Tag> tags{Tag{TagCode::DefineBitsJpeg2, all.first(bytes.size() + 2), 0},
                          Tag{TagCode::PlaceObject2, all.last(std::size(place)), 0}};
    library->root = std::make_unique<Timeline>(Timeline::build(tags, 1));
    library->url = std::move(url);
    library->version = version;
    return addLibrary(std::move(library));
}

uint16_t TimelineRunner::addFailedLoad(std::string url, int version) {
    auto library = std::make_unique<Library>();
    library->ownDictionary = std::make_unique<Dictionary>();
    library->url = std::move(url);
    library->version = version;
    library->failed = true;
    return addLibrary(std::move(library));
}

bool TimelineRunner::loadFailed(uint16_t movie) const {
    return movie != 0 && library(movie).failed;
}

uint16_t TimelineRunner::unloadedMovie(int version) {
    if (m_unloaded == 0) {
        auto library = std::make_unique<Library>();
        library->ownDictionary = std::make_unique<Dictionary>();
        library->version = version;
        library->unloaded = true;
        m_unloaded = addLibrary(std::move(library));
    }
    return m_unloaded;
}

bool TimelineRunner::isImage(uint16_t movie) const {
    return movie != 0 && !library(movie).ownBytes.empty();
}

bool TimelineRunner::isUnloaded(uint16_t movie) const {
    return movie != 0 && library(movie).unloaded;
}

const Dictionary& TimelineRunner::dictionary(uint16_t movie) const {
    return *library(movie).dictionary;
}
int TimelineRunner::movieVersion(uint16_t movie) const {
    return library(movie).version;
}
const std::string& TimelineRunner::movieUrl(uint16_t movie) const {
    return library(movie).url;
}
size_t TimelineRunner::movieBytes(uint16_t movie) const {
    return library(movie).fileBytes;
}
size_t TimelineRunner::bytesTotalOf(const Movie& movie, size_t fileBytes) {
    return movie.compression() == Compression::None ? movie.declaredLength() : fileBytes;
}
size_t TimelineRunner::movieBytesTotal(uint16_t movie) const {
    const Library& l = library(movie);
    return l.totalBytes ? l.totalBytes : l.fileBytes;
}

bool TimelineRunner::isMovieRoot(const DisplayObject& object) const {
    return object.movie != 0 && object.character == &library(object.movie).rootDef;
}

const Timeline* TimelineRunner::movieTimeline(uint16_t movie) const {
    return movie == 0 || movie >= m_libraries.size() ? nullptr : library(movie).root.get();
}

const Timeline* TimelineRunner::timelineOf(const DisplayObject& object) const {
    if (object.character == &m_emptyClip)
        return nullptr;
    if (isMovieRoot(object))
        return library(object.movie).root.get();
    return spriteTimeline(object.characterId, object.movie);
}

void TimelineRunner::loadInto(DisplayObject& object, uint16_t movie, int nesting) {
    if (object.children)
        m_objectCount -= countBelow(object);
    object.movie = movie;
    object.characterId = 0;
    object.character = &library(movie).rootDef;
    object.serial = ++m_nextSerial;
    startSprite(object, nesting);
    if (object.spriteFrame == 0)
        object.spriteFrame = 1;
    // The clip's own event handlers (placed with it) stay: a container's
    // load and enterFrame events go on with the movie loaded into it.
    if (m_sink)
        m_sink->clipPlaced(object.serial, object.clipActions);
}

void TimelineRunner::failLoad(DisplayObject& object, uint16_t movie) {
    const uint64_t serial = object.serial;
    emptyClip(object);
    object.movie = movie;
    object.serial = serial;
}

void TimelineRunner::emptyClip(DisplayObject& object) {
    if (object.children)
        m_objectCount -= countBelow(object);
    object.movie = 0;
    object.characterId = 0;
    object.character = &m_emptyClip;
    object.serial = ++m_nextSerial;
    object.clipActions = {};
    startSprite(object, 0);
    object.spriteFrame = 1;
}

size_t TimelineRunner::countBelow(const DisplayObject& object) {
    size_t count = 0;
    for (const DisplayList* list : {object.children.get(), object.buttonParts.get()})
        if (list)
            for (const auto& [depth, child] : list->objects())
                count += 1 + countBelow(child);
    return count;
}

const Timeline* TimelineRunner::spriteTimeline(uint16_t id, uint16_t movie) const {
    const auto& sprites = library(movie).sprites;
    auto it = sprites.find(id);
    return it == sprites.end() ? nullptr : it->second.get();
}

void TimelineRunner::gotoFrame(const Instance& instance, int target, bool actions) {
    if (target == instance.frame)
        return;
    if (target > instance.frame) {
        // Only the frame that ends up shown runs its actions.
        for (int f = instance.frame + 1; f <= target; ++f)
            runFrame(instance, f, actions && f == target);
        instance.frame = target;
        return;
    }
    // Backwards: the list is rebuilt from frame 1. An object that the old and
    // the new list both got from the same placement (same depth, character and
    // frame) is taken over with its state (a sprite's own timeline, a field's
    // text) rather than made anew, which also keeps a rebuild from re-creating
    // whole subtrees.
    // The count drops the old objects themselves now and their children only
    // if nobody took them over, so a rebuild costs what it places, not what
    // lies below.
    // Objects at script depths (0 and up) belong to no frame: the rebuild
    // leaves them where they are, unless the timeline itself places there.
    DisplayList::Map kept;
    auto& objects = instance.list.objects();
    for (auto it = objects.lower_bound(kFirstScriptDepth); it != objects.end();)
        kept.insert(objects.extract(it++));
    DisplayList old;
    std::swap(old.objects(), instance.list.objects());
    // What a script made or moved to a depth of its own (0 and up to
    // scripts) is no part of the timeline: it stays where it is, and the
    // timeline cannot place over it.
    constexpr int32_t kScriptDepthZero = 16384;
    for (auto it = old.objects().lower_bound(kScriptDepthZero); it != old.objects().end();) {
        if (it->second.placedFrame == 0)
            instance.list.objects().insert(old.objects().extract(it++));
        else
            ++it;
    }
    m_objectCount -= old.objects().size();
    Instance rebuild = instance;
    rebuild.previous = &old;
    instance.frame = 0;
    for (int f = 1; f <= target; ++f)
        runFrame(rebuild, f, actions && f == target);
    instance.frame = target;
    while (!kept.empty()) {
        auto node = kept.extract(kept.begin());
        if (!instance.list.at(node.key())) {
            instance.list.objects().insert(std::move(node));
            continue;
        }
        m_objectCount -= 1 + countBelow(node.mapped());
        if (m_sink)
            m_sink->objectRemoved(instance.serial, node.mapped());
    }
    for (auto& [depth, object] : old.objects()) {
        m_objectCount -= countBelow(object);
        // Sprites nobody took over leave the stage (those taken over lost their children).
        if (object.children && m_sink)
            m_sink->objectRemoved(instance.serial, object);
    }
}

bool TimelineRunner::adoptObject(DisplayObject& object, DisplayList* previous) {
    if (!previous)
        return false;
    DisplayObject* before = previous->at(object.depth);
    if (!before || before->characterId != object.characterId || before->placedFrame != object.placedFrame ||
        before->character != object.character ||
        !before->children != (object.character->tagCode != TagCode::DefineSprite))
        return false;
    // The same object to scripts, and what the user left in it: the text typed
    // into a field (and its focus, which follows the serial), a button's state.
    object.serial = before->serial;
    object.editField = std::move(before->editField);
    object.buttonState = before->buttonState;
    object.videoScreen = std::move(before->videoScreen);
    object.name = before->name;
    object.buttonParts = std::move(before->buttonParts);
    if (!before->children)
        return true;
    object.children = std::move(before->children);
    object.spriteFrame = before->spriteFrame;
    object.spritePlaying = before->spritePlaying;
    object.clipActions = before->clipActions;
    return true;
}

void TimelineRunner::nameInstance(DisplayObject& object) {
    if (!object.name.empty() || !object.character)
        return;
    // Clips, buttons and fields get "instanceN" from one count; shapes,
    // static text and videos have no name and take no number.
    switch (object.character->tagCode) {
    case TagCode::DefineSprite:
    case TagCode::DefineButton:
    case TagCode::DefineButton2:
    case TagCode::DefineEditText:
        object.name = "instance" + std::to_string(++m_instanceCount);
        break;
    default:
        break;
    }
}

void TimelineRunner::nameBeforeStart(DisplayObject& object, const PlaceObjectRecord& record) {
    // A clip takes its name before its first frame places its own children,
    // so that its default name comes before theirs.
    if (record.name)
        object.name = *record.name;
    nameInstance(object);
}

void TimelineRunner::runFrame(const Instance& instance, int frame, bool actions) {
    ++m_framesRun;
    // A frame's actions go into the queue where their tags stand among the
    // placements: a sprite placed before them queues its first frame first.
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
                remove(instance.list, depth, instance.serial);
            break;
        }
        case TagCode::DoAction:
            if (actions && m_sink)
                m_sink->frameActions(instance.serial, tag.body);
            break;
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
                library(instance.movie).dictionary->addVideoFrame(stream, number, tag.body.subspan(4));
            break;
        }
        case TagCode::DoInitAction: {
            // Once per sprite, on whichever frame first carries them.
            Reader r(tag.body);
            uint16_t spriteId = r.u16();
            auto& initRun = library(instance.movie).initRun;
            if (r.failed() || !m_sink || std::find(initRun.begin(), initRun.end(), spriteId) != initRun.end())
                break;
            initRun.push_back(spriteId);
            m_sink->initActions(spriteId, tag.body.subspan(2));
            break;
        }
        default:
            // Definitions and the background belong to the root alone; inside a
            // sprite they are invalid and ignored.
            if (instance.nesting == 0 || &instance.timeline == library(instance.movie).root.get())
                runRootTag(library(instance.movie), tag);
            break;
        }
    }
}

void TimelineRunner::runRootTag(Library& lib, const Tag& tag) {
    Dictionary& dictionary = *lib.dictionary;
    if (tag.code == TagCode::SetBackgroundColor) {
        Reader r(tag.body);
        Rgba color = r.rgb();
        if (!r.failed() && lib.background)
            *lib.background = color;
        return;
    }
    if (tag.code == TagCode::JpegTables) {
        if (dictionary.jpegTables().empty())
            dictionary.setJpegTables(tag.body);
        return;
    }
    if (tag.code == TagCode::ImportAssets || tag.code == TagCode::ImportAssets2) {
        runImport(lib, tag);
        return;
    }
    if (tag.code == TagCode::ExportAssets) {
        Reader r(tag.body);
        uint16_t count = r.u16();
        for (uint16_t i = 0; i < count && !r.failed(); ++i) {
            uint16_t id = r.u16();
            std::string name = r.cString();
            if (!r.failed())
                lib.exports.emplace(std::move(name), id);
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
        dictionary.attach(def);
        return;
    }
    if (!dictionary.define(def))
        return; // the id is taken: the first definition stays
    if (tag.code == TagCode::DefineSprite) {
        // A sprite plays the frames its tags hold, whatever its header says.
        // It goes round only once its last frame is whole and an End tag
        // follows; else it is still loading and waits on that frame.
        auto body = tag.body.subspan(std::min<size_t>(4, tag.body.size()));
        auto stream = TagStream::parse(body, tag.offset);
        auto timeline = std::make_unique<Timeline>(Timeline::build(stream.tags, 0));
        timeline->ended = stream.hasEnd && timeline->frameStarts.back() == timeline->tags.size();
        lib.sprites.emplace(id, std::move(timeline));
    }
}

void TimelineRunner::startSprite(DisplayObject& object, int nesting) {
    object.children = std::make_unique<DisplayList>();
    object.spriteFrame = 0;
    object.spritePlaying = true;
    const Timeline* timeline = timelineOf(object);
    // Past the nesting cap the sprite stays empty: a sprite that places itself
    // must end somewhere.
    if (!timeline || nesting >= kMaxNesting)
        return;
    gotoFrame(Instance{*timeline, *object.children, object.spriteFrame, nesting + 1, nullptr, object.serial,
                       object.movie},
              1);
}

bool TimelineRunner::isButton(const CharacterDef* character) {
    return character &&
           (character->tagCode == TagCode::DefineButton || character->tagCode == TagCode::DefineButton2);
}

namespace {
// The clip and button records of a button's state, the first one of each depth.
std::map<uint16_t, geometry::ButtonRecord> clipRecords(const Dictionary& dictionary, const CharacterDef& def,
                                                       uint8_t state) {
    const CharacterDef* cxform = dictionary.findAttachment(def.id, TagCode::DefineButtonCxform);
    geometry::Button button =
        geometry::parseButton(def.tagCode, def.body, cxform ? cxform->body : std::span<const uint8_t>{});
    std::map<uint16_t, geometry::ButtonRecord> records;
    for (const geometry::ButtonRecord& record : button.records) {
        const CharacterDef* character = dictionary.find(record.characterId);
        // The clips and buttons among the records; the rest stay drawings.
        // A button inside takes the pointer on its own.
        const bool part = character && (character->tagCode == TagCode::DefineSprite ||
                                        character->tagCode == TagCode::DefineButton ||
                                        character->tagCode == TagCode::DefineButton2);
        if ((record.states & state) && part)
            records.emplace(record.depth, record);
    }
    return records;
}
} // namespace

void TimelineRunner::addButtonPart(DisplayObject& button, const geometry::ButtonRecord& record, int nesting) {
    const CharacterDef* character = library(button.movie).dictionary->find(record.characterId);
    if (!character || m_objectCount >= kMaxDisplayObjects || button.buttonParts->at(record.depth))
        return;
    DisplayObject& part = button.buttonParts->objects()[record.depth];
    part.depth = record.depth;
    part.movie = button.movie;
    part.characterId = character->id;
    part.character = character;
    part.matrix = record.matrix;
    part.colorTransform = record.colorTransform;
    part.filters = record.filters;
    part.blendMode = record.blendMode;
    part.serial = ++m_nextSerial;
    ++m_objectCount;
    nameInstance(part);
    if (isButton(character)) {
        startButton(part, nesting + 1);
        return;
    }
    startSprite(part, nesting + 1);
    if (m_sink)
        m_sink->clipPlaced(part.serial, {});
}

void TimelineRunner::startButton(DisplayObject& object, int nesting) {
    object.buttonParts = std::make_unique<DisplayList>();
    object.buttonState = 0x01;
    if (nesting >= kMaxNesting)
        return;
    for (const auto& [depth, record] :
         clipRecords(*library(object.movie).dictionary, *object.character, 0x01))
        addButtonPart(object, record, nesting);
}

void TimelineRunner::showButtonState(DisplayObject& button, int nesting) {
    if (!button.buttonParts || !isButton(button.character) || nesting >= kMaxNesting)
        return;
    // The clips both states show at a depth stay; the others go or come.
    auto records = clipRecords(*library(button.movie).dictionary, *button.character, button.buttonState);
    std::vector<int32_t> leaving;
    for (const auto& [depth, part] : button.buttonParts->objects()) {
        auto it = depth >= 0 && depth <= 0xFFFF ? records.find(static_cast<uint16_t>(depth)) : records.end();
        if (it == records.end() || it->second.characterId != part.characterId)
            leaving.push_back(depth);
    }
    for (int32_t depth : leaving)
        remove(*button.buttonParts, depth, button.serial);
    for (const auto& [depth, record] : records)
        addButtonPart(button, record, nesting);
}

void TimelineRunner::place(const Instance& instance, const PlaceObjectRecord& record, int frame) {
    DisplayObject* existing = instance.list.at(record.depth);
    const CharacterDef* character = nullptr;
    uint16_t owner = instance.movie; // an imported character's movie places its timeline
    if (record.characterId) {
        character = findCharacter(instance.movie, *record.characterId, owner);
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
            existing->movie = owner;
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
            target->buttonParts.reset();
            target->spriteFrame = 0;
            target->movie = owner;
            target->characterId = character->id;
            target->character = character;
            if (character->tagCode == TagCode::DefineSprite) {
                nameBeforeStart(*target, record);
                startSprite(*target, instance.nesting);
            } else if (isButton(character)) {
                nameBeforeStart(*target, record);
                startButton(*target, instance.nesting);
            }
        }
    } else {
        // A new placement on a taken depth leaves the object there, and the
        // movie's output says so as players print it.
        if (existing && character && m_sink)
            m_sink->timelineWarning("Warning: Failed to place object at depth " +
                                    std::to_string(record.depth) + ".");
        if (!character || existing || m_objectCount >= kMaxDisplayObjects)
            return; // a new placement needs a character and a free depth
        DisplayObject& object = instance.list.objects()[record.depth];
        object.depth = record.depth;
        object.movie = owner;
        object.characterId = character->id;
        object.character = character;
        object.placedFrame = frame;
        object.serial = ++m_nextSerial;
        ++m_objectCount;
        target = &object;
        // An object kept across a goto is the same object, not a new one.
        const bool adopted = adoptObject(object, instance.previous);
        if (character->tagCode == TagCode::DefineSprite && !adopted) {
            nameBeforeStart(object, record);
            startSprite(object, instance.nesting);
            placedNew = true;
        } else if (isButton(character) && !adopted) {
            nameBeforeStart(object, record);
            startButton(object, instance.nesting);
        }
    }
    if (record.matrix && !target->scriptTransformed)
        target->matrix = *record.matrix;
    if (record.colorTransform && !target->scriptTransformed)
        target->colorTransform = *record.colorTransform;
    if (record.ratio)
        target->ratio = *record.ratio;
    if (record.name)
        target->name = *record.name;
    nameInstance(*target);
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
    if (record.opaqueBackground)
        target->opaqueBackground = *record.opaqueBackground;
    if (!record.clipActions.empty() && target->children && target->clipActions.empty()) {
        target->clipActions = record.clipActions;
        if (m_sink)
            m_sink->clipPlaced(target->serial, record.clipActions);
    } else if (placedNew && target->children && m_sink) {
        m_sink->clipPlaced(target->serial, {}); // scripts may give the new clip a class
    }
}

void TimelineRunner::remove(DisplayList& list, int32_t depth, uint64_t ownerSerial) {
    auto it = list.objects().find(depth);
    if (it == list.objects().end())
        return;
    m_objectCount -= 1 + countBelow(it->second);
    if (m_sink)
        m_sink->objectRemoved(ownerSerial, it->second);
    list.objects().erase(it);
}

void TimelineRunner::gatherSprites(DisplayList& list, int nesting, std::vector<SteppingSprite>& sprites) {
    for (auto& [depth, object] : list.objects()) {
        if (object.buttonParts)
            gatherSprites(*object.buttonParts, nesting + 1, sprites);
        if (!object.children)
            continue;
        if (object.spriteFrame != 0)
            sprites.push_back({&object, nesting});
        gatherSprites(*object.children, nesting + 1, sprites);
    }
}

void TimelineRunner::advanceSprites(DisplayList& list, int nesting) {
    // The newest clips step first, whatever their depth or nesting: the order
    // frame scripts run in. A clip is always newer than the clip holding it,
    // and stepping a clip changes only its own list, so the clips still to
    // step stay where they were gathered.
    std::vector<SteppingSprite> sprites;
    gatherSprites(list, nesting, sprites);
    std::sort(sprites.begin(), sprites.end(), [](const SteppingSprite& a, const SteppingSprite& b) {
        return a.object->serial > b.object->serial;
    });
    for (const SteppingSprite& sprite : sprites) {
        DisplayObject* object = sprite.object;
        const Timeline* timeline = timelineOf(*object);
        if (!timeline || !object->spritePlaying || timeline->totalFrames <= 1)
            continue;
        int next = object->spriteFrame >= timeline->totalFrames ? 1 : object->spriteFrame + 1;
        if (next == 1 && !timeline->ended)
            continue;
        gotoFrame(Instance{*timeline, *object->children, object->spriteFrame, sprite.nesting + 1, nullptr,
                           object->serial, object->movie},
                  next);
    }
}

uint16_t TimelineRunner::exported(const std::string& name, uint16_t movie) const {
    const auto& exports = library(movie).exports;
    auto it = exports.find(name);
    if (it != exports.end())
        return it->second;
    // Linkage names match whatever their case, in every version.
    auto sameText = [](const std::string& a, const std::string& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        });
    };
    for (const auto& [exportName, id] : exports)
        if (sameText(exportName, name))
            return id;
    return 0;
}

std::vector<std::string> TimelineRunner::exportNames(uint16_t id, uint16_t movie) const {
    std::vector<std::string> names;
    for (const auto& [name, exportedId] : library(movie).exports)
        if (exportedId == id)
            names.push_back(name);
    return names;
}

DisplayObject* TimelineRunner::placeCharacter(DisplayList& list, int32_t depth, const CharacterDef* character,
                                              const std::string& name, int nesting, uint16_t movie) {
    if (list.at(depth) || m_objectCount >= kMaxDisplayObjects || nesting >= kMaxNesting)
        return nullptr;
    if (!character)
        character = &m_emptyClip;
    DisplayObject& object = list.objects()[depth];
    object.depth = depth;
    object.movie = movie;
    object.characterId = character->id;
    object.character = character;
    object.name = name;
    object.serial = ++m_nextSerial;
    ++m_objectCount;
    if (character->tagCode == TagCode::DefineSprite) {
        startSprite(object, nesting);
    } else if (isButton(character)) {
        startButton(object, nesting);
    }
    return &object;
}

} // namespace swf::detail
