#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <swf/loading/Loader.h>

#include "MovieLoads.h"

namespace swf::avm1 {

class Interpreter;
class Object;

// The files scripts asked for and what each is for: text handed to an
// object's onData (LoadVars, XML), or variables set on a clip
// (loadVariables). They finish together after the frame that asked, never
// inside the asking script; a refused address warns once and finishes as a
// failed load.
class ScriptLoads {
  public:
    ScriptLoads(Interpreter& in, std::filesystem::path movieFolder)
        : m_in(in), m_loader(movieFolder), m_movies(in, movieFolder) {}

    // The object's onData is called with the file's text, or with undefined
    // when it cannot be read. Its _bytesLoaded and _bytesTotal follow the load.
    void loadData(Object* target, const std::string& url);
    // The variables of a "name=value&..." file are set on the clip (or on
    // another object, such as a text field), then a clip's data event and
    // the target's onData run.
    void loadVariables(Object* target, const std::string& url);

    // A dialog the player does not show (a file chooser) is cancelled: the
    // object's listeners hear `event` (with the object) when the frame's
    // loads finish, after the script that opened it.
    void answerLater(Object* target, std::string event);
    // Movies and images loaded into clips and levels.
    MovieLoads& movies() { return m_movies; }

    bool waiting() const { return m_loader.waiting() || m_movies.waiting(); }
    // Finishes every waiting load; the handlers run now.
    void finish();
    // For the collector: the objects waiting for their files.
    void mark() const;

  private:
    enum class Kind : uint8_t { Data, Variables };
    struct Job {
        uint64_t ticket;
        Kind kind;
        Object* target;
    };
    void queue(Kind kind, Object* target, const std::string& url);
    void finishData(Object* target, const loading::Loader::Finished& done);
    void finishVariables(Object* clip, const loading::Loader::Finished& done);

    Interpreter& m_in;
    loading::Loader m_loader;
    std::vector<Job> m_jobs;
    std::vector<std::pair<Object*, std::string>> m_answers;
    MovieLoads m_movies;
};

} // namespace swf::avm1
