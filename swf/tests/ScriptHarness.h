#pragma once

// Small movies of one frame script for the script tests: run them, keep
// what they trace; and environment variables pinned for one test.
#include <gtest/gtest.h>
#include <swf/Player.h>
#include <swf/testing/SwfWriter.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ActionAssembler.h"

namespace swf::tests {

// A player and the lines it traced.
struct FrameScriptRun {
    std::vector<std::string> lines;
    Player player;
};

// Loads a movie whose first frame runs `a`; Date reads `now` when given.
inline void runFrameScript(FrameScriptRun& run, const ActionAssembler& a,
                           std::optional<double> now = std::nullopt, int version = 8) {
    testing::SwfWriter w(version);
    w.doAction(a.bytes());
    w.showFrame();
    run.player.setTraceHandler([&run](const std::string& l) { run.lines.push_back(l); });
    if (now)
        run.player.setDateSource([t = *now] { return t; });
    auto loaded = run.player.load(w.build());
    EXPECT_TRUE(loaded.ok()) << loaded.error().message;
}

// Loads a movie, which runs its first frame, and returns what it traced.
inline std::vector<std::string> traceFirstFrame(const testing::SwfWriter& w) {
    Player player;
    std::vector<std::string> lines;
    player.setTraceHandler([&](const std::string& l) { lines.push_back(l); });
    auto loaded = player.load(w.build());
    EXPECT_TRUE(loaded.ok()) << loaded.error().message;
    return lines;
}

// Plays a movie for the given number of frames and returns what it traced.
inline std::vector<std::string> traceFrames(const testing::SwfWriter& w, int frames) {
    Player player;
    std::vector<std::string> lines;
    player.setTraceHandler([&](const std::string& l) { lines.push_back(l); });
    auto loaded = player.load(w.build());
    EXPECT_TRUE(loaded.ok()) << loaded.error().message;
    for (int i = 1; i < frames; ++i)
        player.tick();
    return lines;
}

// A movie of the given version whose root holds the empty clip "clip" at
// the first timeline depth (-16383 to scripts) runs one frame script; what
// it traced.
inline std::vector<std::string> traceWithClip(const ActionAssembler& script, int version = 8) {
    testing::SwfWriter w(version);
    testing::SpriteWriter empty;
    empty.showFrame();
    w.defineSprite(1, empty);
    w.placeObject({.depth = 1, .characterId = 1, .name = "clip"});
    w.doAction(script.end());
    w.showFrame();
    return traceFirstFrame(w);
}

// Pushes the value at a dotted path from the scope ("flash.geom.Point").
inline void pushPath(ActionAssembler& a, const std::string& path) {
    size_t dot = path.find('.');
    a.str(path.substr(0, dot)).op(avm1::ActionCode::GetVariable);
    while (dot != std::string::npos) {
        size_t next = path.find('.', dot + 1);
        a.str(path.substr(dot + 1, next == std::string::npos ? std::string::npos : next - dot - 1));
        a.op(avm1::ActionCode::GetMember);
        dot = next;
    }
}

// Runs a one-frame movie of the given version and returns what it traced.
inline std::vector<std::string> traceInVersion(const ActionAssembler& a, int version) {
    testing::SwfWriter w(version);
    w.doAction(a.end());
    w.showFrame();
    return traceFirstFrame(w);
}

inline std::vector<std::string> traceFrameScript(const ActionAssembler& a,
                                                 std::optional<double> now = std::nullopt) {
    FrameScriptRun run;
    runFrameScript(run, a, now);
    return run.lines;
}

// Sets (or with null, removes) an environment variable for one test and
// puts the old value back after it; TZ is applied at once.
class PinnedVariable {
  public:
    PinnedVariable(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        value ? setenv(name, value, 1) : unsetenv(name);
        tzset();
    }
    ~PinnedVariable() {
        m_old ? setenv(m_name, m_old->c_str(), 1) : unsetenv(m_name);
        tzset();
    }
    PinnedVariable(const PinnedVariable&) = delete;
    PinnedVariable& operator=(const PinnedVariable&) = delete;

  private:
    const char* m_name;
    std::optional<std::string> m_old;
};

} // namespace swf::tests
