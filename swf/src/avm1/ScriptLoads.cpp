// Files scripts load: data for LoadVars and XML, variables for clips.
#include "ScriptLoads.h"

#include <swf/ClipEvent.h>
#include <swf/DisplayList.h>

#include <algorithm>
#include <utility>

#include "Heap.h"
#include "Interpreter.h"
#include <swf/loading/LoadedText.h>
#include <swf/loading/UrlEncoding.h>

namespace swf::avm1 {

void ScriptLoads::queue(Kind kind, Object* target, const std::string& url) {
    // A second load of data into the same object replaces the first, which
    // then never reports; variables from several files all arrive.
    auto replaced = [&](const Job& job) {
        return kind == Kind::Data && job.target == target && job.kind == kind;
    };
    for (const Job& job : m_jobs)
        if (replaced(job))
            m_loader.cancel(job.ticket);
    std::erase_if(m_jobs, replaced);
    std::string refusal;
    uint64_t ticket = m_loader.request(url, &refusal);
    if (!refusal.empty())
        m_in.warn("not loading \"" + url + "\": " + refusal);
    if (ticket != 0)
        m_jobs.push_back({ticket, kind, target});
}

void ScriptLoads::loadData(Object* target, const std::string& url) {
    if (!target)
        return;
    target->define("_bytesLoaded", 0.0, PropFlag::DontDelete);
    queue(Kind::Data, target, url);
}

void ScriptLoads::loadVariables(Object* target, const std::string& url) {
    if (target)
        queue(Kind::Variables, target, url);
}

void ScriptLoads::answerLater(Object* target, std::string event) {
    // One answer per object and event: a movie that asks in a loop waits once.
    for (const auto& [t, e] : m_answers)
        if (t == target && e == event)
            return;
    m_answers.emplace_back(target, std::move(event));
}

void ScriptLoads::finish() {
    m_movies.finish();
    if (!m_answers.empty()) {
        auto answers = std::exchange(m_answers, {});
        for (const auto& [target, event] : answers)
            m_in.callMethod(target, "broadcastMessage", {Value(event), Value(target)});
        m_in.runQueued();
    }
    if (!m_loader.waiting())
        return;
    std::vector<Job> jobs;
    jobs.swap(m_jobs);
    for (const auto& done : m_loader.finishAll()) {
        auto job =
            std::find_if(jobs.begin(), jobs.end(), [&](const Job& j) { return j.ticket == done.ticket; });
        if (job == jobs.end())
            continue;
        if (job->kind == Kind::Data)
            finishData(job->target, done);
        else
            finishVariables(job->target, done);
    }
    m_in.runQueued();
}

void ScriptLoads::finishData(Object* target, const loading::Loader::Finished& done) {
    if (!done.ok) {
        m_in.callMethod(target, "onData", {Value()});
        return;
    }
    // Movies may delete them; the load's own figures stay.
    auto size = static_cast<double>(done.bytes.size());
    target->define("_bytesLoaded", size, PropFlag::DontDelete);
    target->define("_bytesTotal", size, PropFlag::DontDelete);
    m_in.callMethod(target, "onData", {Value(loading::decodeLoadedText(done.bytes))});
}

void ScriptLoads::finishVariables(Object* clip, const loading::Loader::Finished& done) {
    ClipRef ref;
    if (clip->isClip())
        clip = m_in.clips().liveClip(clip, ref);
    if (!clip || !done.ok)
        return; // a clip that is gone, or a file that is not there, hears nothing
    for (const auto& [name, value] : loading::decodeVariables(loading::decodeLoadedText(done.bytes)))
        m_in.set(clip, name, Value(value));
    if (ref.object && !ref.object->clipActions.empty())
        for (auto code : m_in.clipEventActions(ref.object->clipActions, ClipEvent::Data))
            m_in.scheduler().queueFrame(ref.serial, code);
    m_in.callMethod(clip, "onData", {});
}

void ScriptLoads::mark() const {
    m_movies.mark();
    for (const Job& job : m_jobs)
        Heap::mark(job.target);
    for (const auto& answer : m_answers)
        Heap::mark(answer.first);
}

} // namespace swf::avm1
