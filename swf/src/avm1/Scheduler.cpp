#include "Scheduler.h"

#include <swf/Reader.h>

#include <algorithm>

namespace swf::avm1 {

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

void Scheduler::queueBeforeClip(uint64_t serial, const std::vector<std::span<const uint8_t>>& initialize,
                                const std::vector<std::span<const uint8_t>>& load) {
    auto at =
        std::find_if(m_frames.begin(), m_frames.end(), [&](const Queued& q) { return q.serial == serial; });
    std::vector<Queued> events;
    for (auto code : initialize)
        events.push_back({serial, code});
    // A parent is told after its children were placed, but its constructor
    // runs first: clips take serials in placement order, parents first.
    auto before = std::find_if(m_constructs.begin(), m_constructs.end(),
                               [&](const Queued& q) { return q.serial > serial; });
    m_constructs.insert(before, {serial, {}, Work::Construct});
    for (auto code : load)
        events.push_back({serial, code});
    events.push_back({serial, {}, Work::OnLoad});
    m_frames.insert(at, events.begin(), events.end());
}

Scheduler::Queued Scheduler::takeNext() {
    std::vector<Queued>& from = !m_inits.empty() ? m_inits : !m_constructs.empty() ? m_constructs : m_frames;
    Queued next = from.front();
    from.erase(from.begin());
    return next;
}

void Scheduler::clearQueued() {
    m_frames.clear();
    m_constructs.clear();
    m_inits.clear();
}

int Scheduler::addInterval(Object* fn, Object* self, std::string method, std::vector<Value> args, double ms,
                           bool once) {
    if (m_intervals.size() >= kMaxIntervals)
        return 0;
    int id = m_nextInterval++;
    double period = std::max(ms, 0.0);
    m_intervals.push_back({id, fn, self, std::move(method), std::move(args), period, m_clock + period, once});
    return id;
}

void Scheduler::clearInterval(int id) {
    std::erase_if(m_intervals, [&](const Interval& i) { return i.id == id; });
}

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
    it->due += std::max(copy.period, 1.0);
    if (copy.once)
        m_intervals.erase(it);
    return copy;
}

} // namespace swf::avm1
