#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <swf/Dictionary.h>
#include <swf/DisplayList.h>
#include <swf/Types.h>

#include "Timeline.h"

namespace swf {
struct PlaceObjectRecord;
}

namespace swf::detail {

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
    };

    // Shows a 1-based frame of an instance (already clamped by the caller).
    void gotoFrame(const Instance& instance, int target);
    // Steps every playing sprite in list and below by one frame, innermost first.
    void advanceSprites(DisplayList& list, int nesting);

    // Forgets every object counted (the root list was cleared).
    void resetCount() { m_objectCount = 0; }
    size_t objectCount() const { return m_objectCount; }
    // Grows with every frame run on any timeline.
    uint64_t framesRun() const { return m_framesRun; }

  private:
    void runFrame(const Instance& instance, int frame);
    void runRootTag(const Tag& tag);
    void place(const Instance& instance, const PlaceObjectRecord& record, int frame);
    void remove(DisplayList& list, uint16_t depth);
    void startSprite(DisplayObject& object, int nesting);
    bool adoptSprite(DisplayObject& object, DisplayList* previous);
    const Timeline* spriteTimeline(uint16_t id) const;
    static size_t countBelow(const DisplayObject& object);

    Dictionary& m_dictionary;
    Rgba& m_background;
    std::unordered_map<uint16_t, std::unique_ptr<const Timeline>> m_sprites;
    size_t m_objectCount = 0;
    uint64_t m_framesRun = 0;
};

} // namespace swf::detail
