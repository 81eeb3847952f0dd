/*
 * Decides what script work runs next and which timers are due; the caller runs what it gets back.
 * Work waits in five queues that takeNext empties in a fixed order of rank, choosing afresh on
 * each call, so work queued by a running script can overtake older frame actions. Frame items are
 * also tracked per clip through list iterators, and the two records must change together. Timers
 * are separate: they depend only on m_clock, which advanceClock moves.
 */
#include "Scheduler.h"

#include <swf/Reader.h>

#include <algorithm>

namespace swf::avm1 {

// Walks the records until one has no events, the data runs out or the limit is reached; blocks
// found before a broken record are still returned. The spans own no bytes, so the movie data must
// outlive them.
std::vector<std::span<const uint8_t>> clipEventActions(std::span<const uint8_t> records, uint32_t mask,
                                                       int version, uint8_t keyCode) {
    std::vector<std::span<const uint8_t>> out;
    Reader r(records);
    bool wide = version >= 6; // event flags take 4 bytes from version 6 on
    r.u16();                  // reserved
    wide ? r.u32() : r.u16(); // every event the records use
    // A clip has one record per event at most; more is a broken file.
    constexpr int kMaxRecords = 64;
    for (int i = 0; i < kMaxRecords && !r.failed(); ++i) {
        uint32_t events = wide ? r.u32() : r.u16();
        if (events == 0 || r.failed())
            break;
        uint32_t size = r.u32();
        auto body = r.take(size);
        if (r.failed())
            break;
        // The key is the first byte of the record's body and counts in its size, so it is cut off
        // before the rest can run as actions.
        if ((events & ClipEvent::KeyPress) && !body.empty()) {
            uint8_t key = body[0];
            body = body.subspan(1);
            if (keyCode && key != keyCode)
                continue;
        }
        if (keyCode && !(events & ClipEvent::KeyPress))
            continue;
        if (events & mask)
            out.push_back(body);
    }
    return out;
}

// A std::list keeps its iterators valid while other items come and go, which m_framesOf relies on.
void Scheduler::appendFrame(Queued item) {
    uint64_t serial = item.serial;
    m_framesOf[serial].push_back(m_frames.insert(m_frames.end(), item));
}

void Scheduler::queueBeforeClip(uint64_t serial, const std::vector<std::span<const uint8_t>>& initialize,
                                const std::vector<std::span<const uint8_t>>& construct,
                                const std::vector<std::span<const uint8_t>>& load) {
    // A parent is told after its children were placed, but its events run
    // first: clips take serials in placement order, parents first.
    for (auto code : initialize)
        m_initializes.insert({serial, {serial, code}});
    for (auto code : construct)
        m_constructs.insert({serial, {serial, code}});
    // Equal serials keep their insertion order in a multimap, so this runs after the clip's own
    // construct events.
    m_constructs.insert({serial, {serial, {}, Work::Construct}});
    std::deque<FrameQueue::iterator>& own = m_framesOf[serial];
    FrameQueue::iterator at = own.empty() ? m_frames.end() : own.front();
    std::vector<Queued> events;
    for (auto code : load)
        events.push_back({serial, code});
    events.push_back({serial, {}, Work::OnLoad, nullptr, false, true});
    // Inserted before the clip's first item, they become its first items.
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        at = m_frames.insert(at, *it);
        own.push_front(at);
    }
}

// Call only while hasQueued() is true: the last branch takes the front of m_frames without a test.
Scheduler::Queued Scheduler::takeNext() {
    Queued next;
    if (!m_inits.empty()) {
        next = m_inits.front();
        m_inits.pop_front();
    } else if (!m_initializes.empty()) {
        next = m_initializes.begin()->second;
        m_initializes.erase(m_initializes.begin());
    } else if (!m_constructs.empty()) {
        next = m_constructs.begin()->second;
        m_constructs.erase(m_constructs.begin());
    } else if (!m_unloads.empty()) {
        next = m_unloads.front();
        m_unloads.pop_front();
    } else {
        next = m_frames.front();
        auto own = m_framesOf.find(next.serial);
        own->second.pop_front(); // the queue's front is its clip's first item
        if (own->second.empty())
            m_framesOf.erase(own);
        m_frames.pop_front();
    }
    return next;
}

// Intervals and the clock stay as they are.
void Scheduler::clearQueued() {
    m_frames.clear();
    m_framesOf.clear();
    m_initializes.clear();
    m_constructs.clear();
    m_unloads.clear();
    m_inits.clear();
}

int Scheduler::addInterval(Object* fn, Object* self, std::string method, std::vector<Value> args, double ms,
                           bool once) {
    if (m_intervals.size() >= kMaxIntervals)
        return 0;
    int id = m_nextInterval++;
    // A negative delay counts as 0, which makes the interval due at once.
    double period = std::max(ms, 0.0);
    m_intervals.push_back({id, fn, self, std::move(method), std::move(args), period, m_clock + period, once});
    return id;
}

void Scheduler::clearInterval(int id) {
    std::erase_if(m_intervals, [&](const Interval& i) { return i.id == id; });
}

// A snapshot, so a caller can go through it while callbacks add or clear intervals; fireIfDue
// looks each id up again.
std::vector<int> Scheduler::intervalIds() const {
    std::vector<int> ids;
    for (const auto& i : m_intervals)
        ids.push_back(i.id);
    return ids;
}

std::optional<Scheduler::Interval> Scheduler::fireIfDue(int id) {
    auto it = std::find_if(m_intervals.begin(), m_intervals.end(), [&](auto& i) { return i.id == id; });
    if (it == m_intervals.end() || it->due > m_clock)
        return std::nullopt;
    Interval copy = *it;
    // Steps from the old due time, not the clock, so late calls are caught up: period 40, due 100
    // and clock 190 fire three times, then wait for 220. The step of at least 1 lets a zero period
    // get past the clock.
    it->due += std::max(copy.period, 1.0);
    if (copy.once)
        m_intervals.erase(it);
    return copy;
}

} // namespace swf::avm1
