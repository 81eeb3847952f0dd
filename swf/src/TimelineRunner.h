#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include <swf/Dictionary.h>
#include <swf/DisplayList.h>
#include <swf/Tag.h>
#include <swf/Types.h>

#include "Timeline.h"

namespace swf {
struct PlaceObjectRecord;
}

namespace swf::detail {

// Receives the action tags of the frames a timeline shows, so that they run
// after the frame's display list is complete.
class ActionSink {
  public:
    virtual ~ActionSink() = default;
    // clipSerial is the DisplayObject's serial, 0 for the root timeline.
    virtual void frameActions(uint64_t clipSerial, std::span<const uint8_t> code) = 0;
    virtual void initActions(uint16_t spriteId, std::span<const uint8_t> code) = 0;
    // A sprite was placed (its first frame already shown), with its clip event actions (often none).
    virtual void clipPlaced(uint64_t clipSerial, std::span<const uint8_t> clipActions) = 0;
};

// Receives the sound tags of the frames a timeline runs. Heads arrive with
// every frame run; starts and blocks only with the frame that ends up shown.
class SoundSink {
  public:
    virtual ~SoundSink() = default;
    virtual void startSound(uint64_t clipSerial, const Tag& tag) = 0;
    virtual void streamHead(uint64_t clipSerial, const Tag& tag) = 0;
    virtual void streamBlock(uint64_t clipSerial, int frame, const Tag& tag) = 0;
};

// Runs timelines onto display lists: frames forwards, gotos backwards by
// rebuilding, sprites on every tick. The root timeline also registers the
// definitions of each frame it runs. Nesting and the number of display
// objects are capped, so a sprite that contains itself ends.
class TimelineRunner {
  public:
    static constexpr int kMaxNesting = 64;
    static constexpr size_t kMaxDisplayObjects = 50000;

    TimelineRunner(Dictionary& dictionary, Rgba& background);

    // One timeline as it plays: the root or a placed sprite.
    struct Instance {
        const Timeline& timeline;
        DisplayList& list;
        int& frame;
        int nesting; // 0 for the root
        // While a goto back rebuilds the list: the list as it was, whose sprites
        // the same placements take over instead of starting anew.
        DisplayList* previous = nullptr;
        uint64_t serial = 0; // the owning DisplayObject's serial, 0 for the root
    };

    // Shows a 1-based frame of an instance (already clamped by the caller).
    void gotoFrame(const Instance& instance, int target);
    // Steps every playing sprite in list and below by one frame, innermost first.
    void advanceSprites(DisplayList& list, int nesting);

    void setActionSink(ActionSink* sink) { m_sink = sink; }
    void setSoundSink(SoundSink* sink) { m_soundSink = sink; }

    // Script-made objects on a list: a character (a sprite starts at its first
    // frame; no character makes an empty clip), or nothing when the depth is
    // taken or a cap is reached.
    DisplayObject* placeCharacter(DisplayList& list, uint16_t depth, const CharacterDef* character,
                                  const std::string& name, int nesting);
    void removeAt(DisplayList& list, uint16_t depth) { remove(list, depth); }
    // The character of an ExportAssets name, 0 when none.
    uint16_t exported(const std::string& name) const;
    const Timeline* spriteTimeline(uint16_t id) const;
    const CharacterDef* emptyClipCharacter() const { return &m_emptyClip; }

    // Forgets every object counted (the root list was cleared).
    void resetCount() { m_objectCount = 0; }
    size_t objectCount() const { return m_objectCount; }
    // Grows with every frame run on any timeline.
    uint64_t framesRun() const { return m_framesRun; }

  private:
    void runFrame(const Instance& instance, int frame, bool actions);
    void runRootTag(const Tag& tag);
    void place(const Instance& instance, const PlaceObjectRecord& record, int frame);
    void remove(DisplayList& list, uint16_t depth);
    void startSprite(DisplayObject& object, int nesting);
    bool adoptSprite(DisplayObject& object, DisplayList* previous);
    static size_t countBelow(const DisplayObject& object);

    Dictionary& m_dictionary;
    Rgba& m_background;
    std::unordered_map<uint16_t, std::unique_ptr<const Timeline>> m_sprites;
    size_t m_objectCount = 0;
    uint64_t m_framesRun = 0;
    uint64_t m_nextSerial = 0;
    ActionSink* m_sink = nullptr;
    SoundSink* m_soundSink = nullptr;
    std::unordered_map<std::string, uint16_t> m_exports;
    std::vector<uint16_t> m_initRun; // sprites whose init actions ran
    CharacterDef m_emptyClip{0, TagCode::DefineSprite, {}};
};

} // namespace swf::detail
