#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <swf/avm1/Value.h>
#include <swf/loading/Loader.h>

namespace swf {
struct DisplayObject;
}

namespace swf::avm1 {

class Interpreter;
class Object;

// Movies and images scripts load into clips and levels (loadMovie,
// loadMovieNum, MovieClipLoader), and the unloads queued with them. Unloads
// and failures finish after the frame that asked, a movie or image a frame
// later, each in the order asked. A loaded movie keeps its own characters,
// exports and SWF version; the clip keeps its name, depth and place but is a
// new clip (its old variables go).
class MovieLoads {
  public:
    MovieLoads(Interpreter& in, std::filesystem::path movieFolder);

    // A target is a clip or a level number (the clip of a level that is not
    // loaded yet does not exist). `listener`, when given, is the
    // MovieClipLoader that hears the load's events.
    struct Target {
        Object* clip = nullptr;
        int level = -1;
    };
    // False when nothing could be asked for (no such target, too many loads).
    bool load(Target target, const std::string& url, Object* listener = nullptr);
    // An empty url unloads: the clip keeps its place, empty; a level goes.
    bool unload(Target target, Object* listener = nullptr);

    // The level a window name such as "_level2" names, or -1.
    static int levelNumber(std::string_view window);
    // A URL request of a script (getURL and its forms) that loads a movie:
    // into a level when the window names one, else into `clip` when it is
    // set (the window was a target path). False when it is no such load.
    bool request(const std::string& url, const std::string& window, Object* clip);

    // bytesLoaded and bytesTotal of what a clip shows: the movie or image
    // file loaded into it, or the main movie's file for the clips of level 0.
    // False when the target is not a clip or level on stage.
    bool progress(Target target, double& loaded, double& total);

    bool waiting() const { return !m_jobs.empty() || !m_arrived.empty(); }
    void finish();
    void mark() const;

  private:
    struct Job {
        uint64_t ticket = 0; // 0: an unload, nothing to read
        Target target;
        Object* listener = nullptr;
        std::string url;
        bool cancelled = false; // an unload of the same target came after it
    };
    // The target's display object now (the clip may have been replaced by
    // one at the same path) and the nesting of the list it lies on; null
    // when gone. A level not loaded yet is made when `make` is set.
    DisplayObject* targetObject(const Target& target, int& nesting, bool make);
    Object* clipOf(const Target& target, DisplayObject& object);
    // A clip's unload event and onUnload, before its content goes.
    void unloading(const Target& target, DisplayObject& object);
    // Level 0 shows a loaded movie in place of what it showed: every other
    // level and every clip of level 0 goes, and the root starts anew at the
    // movie's first frame. False when the movie has no timeline to show.
    bool replaceRoot(uint16_t movie);
    // A clip a load found no movie for is left empty, with no frames and the
    // address it asked for, until something else is loaded or it is unloaded.
    void failInto(const Job& job, const loading::Loader::Finished* done);
    void finishJob(const Job& job, const loading::Loader::Finished* done);
    void broadcast(Object* listener, const char* event, std::vector<Value> args);

    Interpreter& m_in;
    std::filesystem::path m_folder;
    loading::Loader m_loader;
    std::vector<Job> m_jobs;
    // Files read at the end of the frame that asked for them: their movies
    // arrive at the end of the next one. A file that is not there fails at
    // once.
    std::vector<std::pair<Job, loading::Loader::Finished>> m_arrived;
};

} // namespace swf::avm1
