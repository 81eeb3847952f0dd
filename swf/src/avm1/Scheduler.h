#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include <swf/ClipEvent.h>
#include <swf/avm1/Value.h>

namespace swf::avm1 {

class Object;

// The action blocks of clip event records whose events meet a mask; keyCode,
// when given, keeps only the key press records of that key.
std::vector<std::span<const uint8_t>> clipEventActions(std::span<const uint8_t> records, uint32_t mask,
                                                       int version, uint8_t keyCode = 0);

// What runs when: frame scripts and clip events in the order the timeline
// queued them (init actions first), and intervals on the player clock.
class Scheduler {
  public:
    // What a queued item does: run actions, or give a clip just placed the
    // class of its symbol, or call the clip's own onLoad or another method.
    enum class Work : uint8_t { Actions, Construct, OnLoad, Method };
    struct Queued {
        uint64_t serial = 0; // the clip the actions run on; 0 = the root
        std::span<const uint8_t> code;
        Work work = Work::Actions;
        const char* method = nullptr; // Method: a name that lives as long as the program
        bool unload = false;          // an unload handler: runs on a clip already taken off the stage
        bool placed = false;          // OnLoad: of a clip the timeline placed
    };
    struct Interval {
        int id;
        Object* fn;   // called with self as `this`, or
        Object* self; // the object whose `method` is called when fn is null
        std::string method;
        std::vector<Value> args;
        double period;
        double due;
        bool once;
    };
    // Intervals past this many are refused: a script creating them in a loop
    // must not grow the list without bound.
    static constexpr size_t kMaxIntervals = 10000;

    void queueFrame(uint64_t serial, std::span<const uint8_t> code) { appendFrame({serial, code}); }
    void queueInit(std::span<const uint8_t> code) { m_inits.push_back({0, code}); }
    // Events of a clip just placed: its initialize events, then (once every
    // new clip's initialize events ran) its construct events and its class's
    // constructor, all before any frame actions (after init actions, which
    // register classes), parents before children; its load events and its
    // onLoad run just before that clip's first frame actions.
    void queueBeforeClip(uint64_t serial, const std::vector<std::span<const uint8_t>>& initialize,
                         const std::vector<std::span<const uint8_t>>& construct,
                         const std::vector<std::span<const uint8_t>>& load);
    void queueOnLoad(uint64_t serial) { appendFrame({serial, {}, Work::OnLoad}); }
    void queueMethod(uint64_t serial, const char* method) { appendFrame({serial, {}, Work::Method, method}); }
    // Unload handlers of clips just removed run next, before the frame
    // actions already waiting: clip events first, then onUnload.
    void queueUnload(uint64_t serial, std::span<const uint8_t> code) {
        m_unloads.push_back({serial, code, Work::Actions, nullptr, true});
    }
    void queueOnUnload(uint64_t serial) { m_unloads.push_back({serial, {}, Work::Method, "onUnload", true}); }
    bool hasQueued() const {
        return !m_inits.empty() || !m_initializes.empty() || !m_constructs.empty() || !m_unloads.empty() ||
               !m_frames.empty();
    }
    Queued takeNext();
    void clearQueued();

    double clock() const { return m_clock; }
    void advanceClock(double milliseconds) { m_clock += milliseconds; }
    // 0 when refused.
    int addInterval(Object* fn, Object* self, std::string method, std::vector<Value> args, double ms,
                    bool once);
    void clearInterval(int id);
    std::vector<int> intervalIds() const;
    // The interval if it is due now, its next time set (removed when it fires once).
    std::optional<Interval> fireIfDue(int id);
    const std::vector<Interval>& intervals() const { return m_intervals; }

  private:
    using FrameQueue = std::list<Queued>;
    void appendFrame(Queued item);

    std::deque<Queued> m_inits;
    // By serial, those of one clip in the order queued: parents first.
    std::multimap<uint64_t, Queued> m_initializes;
    std::multimap<uint64_t, Queued> m_constructs;
    std::deque<Queued> m_unloads;
    FrameQueue m_frames;
    // Each clip's items in m_frames, in queue order, so a clip just placed
    // finds its first frame actions without a walk over the whole queue (a
    // frame can place tens of thousands of clips).
    std::unordered_map<uint64_t, std::deque<FrameQueue::iterator>> m_framesOf;
    std::vector<Interval> m_intervals;
    int m_nextInterval = 1;
    double m_clock = 0;
};

} // namespace swf::avm1
