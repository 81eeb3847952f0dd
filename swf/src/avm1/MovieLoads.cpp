// Movies and images loaded into clips and levels.
// FIXME: a loaded movie's code runs by its own version, but the objects it
// makes follow the main movie's case rules, and it shares the main movie's
// MovieClip.prototype.
// FIXME: pointer input (buttons, hit tests) reaches neither the levels above
// level 0 nor the buttons of movies loaded into clips.
// FIXME: a movie loaded into level 0 keeps the main movie's frame rate,
// background colour and case rules.
#include "MovieLoads.h"

#include <swf/ClipEvent.h>
#include <swf/DisplayList.h>
#include <swf/Movie.h>
#include <swf/loading/LocalPath.h>
#include <swf/loading/UrlEncoding.h>

#include <algorithm>
#include <cctype>

#include "Heap.h"
#include "Interpreter.h"

namespace swf::avm1 {
namespace {

// Tells JPEG, PNG and GIF by their leading bytes alone; "GIF8" covers both GIF87a and GIF89a. The
// size test comes first, so a file shorter than a signature, or empty, is no match and is not read
// past its end.
bool isImage(const std::vector<uint8_t>& b) {
    auto starts = [&](std::initializer_list<uint8_t> sig) {
        return b.size() >= sig.size() && std::equal(sig.begin(), sig.end(), b.begin());
    };
    return starts({0xFF, 0xD8}) || starts({0x89, 'P', 'N', 'G'}) || starts({'G', 'I', 'F', '8'});
}

bool isMovieFile(const std::vector<uint8_t>& b) {
    return b.size() >= 3 && (b[0] == 'F' || b[0] == 'C' || b[0] == 'Z') && b[1] == 'W' && b[2] == 'S';
}

} // namespace

MovieLoads::MovieLoads(Interpreter& in, std::filesystem::path movieFolder)
    : m_in(in), m_folder(movieFolder), m_loader(std::move(movieFolder)) {}

bool MovieLoads::load(Target target, const std::string& url, Object* listener) {
    if (url.empty())
        return unload(target, listener);
    if (!target.clip && target.level < 0)
        return false;
    std::string refusal;
    // The ticket decides, not the refusal text: a refusal that still comes with a ticket is warned
    // about and queued, and its listener hears the result from finishJob. Ticket 0 must not be
    // queued here, as it marks an unload.
    uint64_t ticket = m_loader.request(url, &refusal);
    if (!refusal.empty())
        m_in.warn("not loading \"" + url + "\": " + refusal);
    if (ticket == 0)
        return false;
    m_jobs.push_back({ticket, target, listener, url});
    return true;
}

int MovieLoads::levelNumber(std::string_view window) {
    constexpr std::string_view kPrefix = "_level";
    // Needs one to five digits after the prefix, so "_level" alone gives -1 and the number stays
    // at or below 99999, within int. "_LEVEL12" gives 0 * 10 + 1 = 1, then 1 * 10 + 2 = 12.
    if (window.size() <= kPrefix.size() || window.size() > kPrefix.size() + 5)
        return -1;
    for (size_t i = 0; i < kPrefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(window[i])) != kPrefix[i])
            return -1;
    int number = 0;
    for (char c : window.substr(kPrefix.size())) {
        if (c < '0' || c > '9')
            return -1;
        number = number * 10 + (c - '0');
    }
    return number;
}

bool MovieLoads::request(const std::string& url, const std::string& window, Object* clip) {
    int level = levelNumber(window);
    // "_level0" is turned into the root clip, since targetObject refuses level 0 as a number. A
    // higher level wins over a clip passed in.
    if (level == 0)
        clip = m_in.rootClip();
    if (level < 0 && !clip)
        return false;
    Target target{level > 0 ? nullptr : clip, level > 0 ? level : -1};
    if (url.empty())
        unload(target);
    else
        load(target, url);
    // True means the request was a movie load, even when load() refused it.
    return true;
}

bool MovieLoads::unload(Target target, Object* listener) {
    if (!target.clip && target.level < 0)
        return false;
    // An unload cancels the loads into the same target still waiting: they
    // start (a loader hears so) but never arrive.
    auto sameTarget = [&](const Job& job) {
        return job.ticket && job.target.clip == target.clip && job.target.level == target.level;
    };
    for (Job& job : m_jobs)
        if (sameTarget(job)) {
            m_loader.cancel(job.ticket);
            job.cancelled = true;
        }
    for (auto& [job, done] : m_arrived)
        if (sameTarget(job))
            job.cancelled = true;
    m_jobs.push_back({0, target, listener, {}});
    return true;
}

DisplayObject* MovieLoads::targetObject(const Target& target, int& nesting, bool make) {
    ClipBridge& clips = m_in.clips();
    DisplayList* levels = clips.stage().levels;
    if (target.clip) {
        ClipRef ref;
        Object* live = clips.liveClip(target.clip, ref);
        if (!live || !ref.list)
            return nullptr;
        nesting = ref.nesting - 1;
        return ref.object; // null: level 0's root
    }
    // Depths are 16 bits wide, so a level above 65535, which levelNumber lets through, is refused
    // before the cast could wrap it: 65537 would become 1.
    if (!levels || target.level <= 0 || target.level > 65535)
        return nullptr;
    nesting = -1;
    auto depth = static_cast<uint16_t>(target.level);
    if (DisplayObject* object = levels->at(depth))
        return object;
    return make ? clips.stage().runner.placeCharacter(*levels, depth, nullptr, "", 0) : nullptr;
}

// Gets the script object through the parent and the display object, because after loadInto the
// same display object stands for a new clip and target.clip may be the old one. A clip without a
// parent is returned as found.
Object* MovieLoads::clipOf(const Target& target, DisplayObject& object) {
    if (target.clip) {
        ClipRef ref;
        Object* live = m_in.clips().liveClip(target.clip, ref);
        if (live && live->clipParent)
            return m_in.clips().clipObject(live->clipParent, object);
        return live;
    }
    return m_in.clips().level(target.level);
}

void MovieLoads::broadcast(Object* listener, const char* event, std::vector<Value> args) {
    if (!listener)
        return;
    args.insert(args.begin(), Value(std::string(event)));
    m_in.callMethod(listener, "broadcastMessage", std::move(args));
}

void MovieLoads::finish() {
    if (m_jobs.empty() && m_arrived.empty())
        return;
    for (const auto& [job, done] : std::exchange(m_arrived, {}))
        finishJob(job, &done);
    std::vector<Job> jobs;
    jobs.swap(m_jobs);
    std::vector<loading::Loader::Finished> read = m_loader.finishAll();
    for (const Job& job : jobs) {
        auto done = std::find_if(read.begin(), read.end(),
                                 [&](const loading::Loader::Finished& f) { return f.ticket == job.ticket; });
        const bool found = job.ticket && done != read.end();
        if (found && done->ok && !job.cancelled && (isImage(done->bytes) || isMovieFile(done->bytes)))
            m_arrived.emplace_back(job, std::move(*done));
        else
            finishJob(job, found ? &*done : nullptr);
    }
    m_in.runQueued();
}

void MovieLoads::finishJob(const Job& job, const loading::Loader::Finished* done) {
    ClipBridge& clips = m_in.clips();
    detail::TimelineRunner& runner = clips.stage().runner;
    int nesting = 0;
    if (!job.ticket) { // an unload
        DisplayObject* object = targetObject(job.target, nesting, false);
        if (!object)
            return;
        unloading(job.target, *object);
        if (!job.target.clip) {
            runner.removeAt(*clips.stage().levels, static_cast<uint16_t>(job.target.level));
            return;
        }
        // The clip stays the same clip, with nothing in it and no frames.
        if ((object = targetObject(job.target, nesting, false)))
            runner.failLoad(*object, runner.unloadedMovie(clips.stage().version));
        return;
    }
    ClipRef live;
    if (job.target.clip && !clips.liveClip(job.target.clip, live))
        return; // the target went away meanwhile: nobody hears of the load
    Value where = job.target.clip ? Value(job.target.clip) : Value(static_cast<double>(job.target.level));
    if (job.cancelled) {
        broadcast(job.listener, "onLoadStart", {where});
        return;
    }
    if (!done || !done->ok) {
        failInto(job, done);
        broadcast(job.listener, "onLoadError", {where, Value(std::string("URLNotFound")), Value(0.0)});
        return;
    }
    uint16_t movie = 0;
    std::string address = done->path.empty() ? job.url : loading::folderAddress(m_folder, done->path);
    auto parsed = Movie::load(done->bytes);
    if (parsed.ok())
        movie = runner.addMovie(std::move(parsed.value()), address, done->bytes.size());
    else if (isImage(done->bytes))
        movie = runner.addImage(done->bytes, address, clips.stage().version);
    const bool intoRoot = job.target.clip && job.target.clip == m_in.rootClip();
    DisplayObject* object = movie && !intoRoot ? targetObject(job.target, nesting, true) : nullptr;
    if (intoRoot ? !movie || !replaceRoot(movie) : !object) {
        if (movie == 0) {
            m_in.warn("\"" + job.url + "\" is neither a movie nor an image");
            failInto(job, done);
        }
        broadcast(job.listener, "onLoadError", {where, Value(std::string("LoadNeverCompleted")), Value(0.0)});
        return;
    }
    // The container's script object goes on as the loaded movie's clip (its
    // _lockroot with it).
    if (object) {
        Object* before = clipOf(job.target, *object);
        runner.loadInto(*object, movie, nesting);
        clips.renewClip(before, object->serial);
    }
    Object* clip = object ? clipOf(job.target, *object) : m_in.rootClip();
    // Variables in the address's query are the new movie's from the start.
    if (size_t query = job.url.find('?'); clip && query != std::string::npos)
        for (const auto& [name, value] : loading::decodeVariables(job.url.substr(query + 1)))
            m_in.set(clip, name, Value(value));
    auto size = static_cast<double>(done->bytes.size());
    Value target = clip ? Value(clip) : where;
    broadcast(job.listener, "onLoadStart", {target});
    broadcast(job.listener, "onLoadProgress", {target, Value(size), Value(size)});
    broadcast(job.listener, "onLoadComplete", {target, Value(0.0)});
    // The movie's first frame runs before it counts as initialized.
    m_in.runQueued();
    broadcast(job.listener, "onLoadInit", {target});
}

void MovieLoads::failInto(const Job& job, const loading::Loader::Finished* done) {
    if (!job.target.clip || job.target.clip == m_in.rootClip())
        return; // a level that never came stays away; the root keeps its movie
    int nesting = 0;
    DisplayObject* object = targetObject(job.target, nesting, false);
    if (!object)
        return;
    detail::TimelineRunner& runner = m_in.clips().stage().runner;
    std::string address =
        done && !done->path.empty() ? loading::folderAddress(m_folder, done->path) : job.url;
    uint16_t failed = runner.addFailedLoad(std::move(address), m_in.clips().stage().version);
    runner.failLoad(*object, failed);
}

bool MovieLoads::replaceRoot(uint16_t movie) {
    ClipBridge& clips = m_in.clips();
    const Stage& stage = clips.stage();
    detail::TimelineRunner& runner = stage.runner;
    const detail::Timeline* timeline = runner.movieTimeline(movie);
    Object* root = m_in.rootClip();
    if (!timeline || !root)
        return false;
    auto depthsOf = [](const DisplayList& list) {
        std::vector<int32_t> depths;
        for (const auto& [depth, object] : list.objects())
            depths.push_back(depth);
        return depths;
    };
    if (stage.levels)
        for (int32_t depth : depthsOf(*stage.levels))
            runner.removeAt(*stage.levels, depth);
    // The clips of level 0 leave as a timeline removes them: their unload
    // handlers run before the new movie's first frame.
    for (int32_t depth : depthsOf(stage.rootList))
        runner.removeAt(stage.rootList, depth, 0);
    m_in.runQueued();
    // The root is a new clip of the new movie: the old one's variables,
    // handlers and name go.
    root->removeNamed([](const std::string&) { return true; });
    root->watchers.clear();
    root->clipName.clear();
    root->focusRect.reset();
    root->lockRoot = false;
    root->tabIndex.reset();
    clips.showInRoot(movie, *timeline);
    stage.rootFrame = 0;
    stage.rootPlaying = true;
    runner.gotoFrame({*timeline, stage.rootList, stage.rootFrame, 0, nullptr, 0, movie}, 1);
    return true;
}

void MovieLoads::unloading(const Target& target, DisplayObject& object) {
    Object* clip = clipOf(target, object);
    if (!clip)
        return;
    // Clip event code is only queued here; running the queue before onUnload keeps the clip's
    // events ahead of the method, and both ahead of the removal in finishJob.
    for (auto code : m_in.clipEventActions(object.clipActions, ClipEvent::Unload))
        m_in.scheduler().queueFrame(object.serial, code);
    m_in.runQueued();
    m_in.callMethod(clip, "onUnload", {});
}

bool MovieLoads::progress(Target target, double& loaded, double& total) {
    int nesting = 0;
    DisplayObject* object = targetObject(target, nesting, false);
    if (!object && !(target.clip && target.clip == m_in.rootClip()))
        return false;
    detail::TimelineRunner& runner = m_in.clips().stage().runner;
    const uint16_t movie = object ? object->movie : m_in.clips().rootMovie();
    if (object && movie == 0 && object->character == runner.emptyClipCharacter()) {
        loaded = total = 0; // a clip a script made empty holds no part of any file
        return true;
    }
    loaded = static_cast<double>(runner.movieBytes(movie));
    total = runner.loadFailed(movie) ? -1.0 : static_cast<double>(runner.movieBytesTotal(movie));
    return true;
}

void MovieLoads::mark() const {
    for (const Job& job : m_jobs) {
        Heap::mark(job.target.clip);
        Heap::mark(job.listener);
    }
    for (const auto& [job, done] : m_arrived) {
        Heap::mark(job.target.clip);
        Heap::mark(job.listener);
    }
}

} // namespace swf::avm1
