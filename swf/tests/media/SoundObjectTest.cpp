// The script Sound object: levels as scripts read them back, sounds started
// and stopped by scripts as the mix plays them, files loaded beside the movie.
#include <gtest/gtest.h>

#include <swf/Player.h>
#include <swf/Tag.h>
#include <swf/media/Mp3File.h>
#include <swf/media/Recording.h>
#include <swf/testing/Sounds.h>
#include <swf/testing/SwfWriter.h>

#include <filesystem>
#include <fstream>
#include <variant>

#include "../ActionAssembler.h"
#include "ToneEncoder.h"

namespace swf::testing {
namespace {

using avm1::ActionCode;
using tests::ActionAssembler;

constexpr int kRate = media::kRecordingRate;
constexpr double kFps = 24;
// Sample frames in one movie frame, kept as a double because the rate need not divide evenly by
// 24: at 44100 it would be 1837.5. The tests multiply by a frame number first and cut to a whole
// index last, so rounding does not add up.
constexpr double kFrame = kRate / kFps;

using Arg = std::variant<double, std::string>;

// Statements of the scripts below, one call each.
struct Script {
    // The statements are written for a stack machine: operands are pushed first and the action
    // that uses them comes last. The methods return the script itself, so calls chain, and a test
    // can still append raw actions here between them.
    ActionAssembler a;

    Script& push(const Arg& v) {
        if (auto* d = std::get_if<double>(&v))
            a.num(*d);
        else
            a.str(std::get<std::string>(v));
        return *this;
    }
    // var = new Sound(target clip variable, or none)
    Script& newSound(const std::string& var, const std::string& target = {}) {
        // The variable's name goes on the stack before anything else, because SetVariable at the
        // end takes the new object from the top and the name from beneath it.
        a.str(var);
        // GetVariable turns the target's name into the clip itself, so the constructor receives a
        // clip and not a text path. With no target the argument count is 0. The tests of text
        // paths assemble the constructor call by hand for this reason.
        if (!target.empty())
            a.str(target).op(ActionCode::GetVariable).i32(1);
        else
            a.i32(0);
        a.str("Sound").op(ActionCode::NewObject).op(ActionCode::SetVariable);
        return *this;
    }
    // Leaves var.method(args...) on the stack.
    Script& callValue(const std::string& var, const std::string& method, const std::vector<Arg>& args = {}) {
        // Arguments are pushed last to first, so that the first one ends up on top, just under the
        // count. For start(0, 4) the stack receives 4, 0, 2, then the object and the method name.
        for (auto it = args.rbegin(); it != args.rend(); ++it)
            push(*it);
        a.i32(static_cast<int32_t>(args.size())).str(var).op(ActionCode::GetVariable).str(method);
        a.op(ActionCode::CallMethod);
        return *this;
    }
    Script& call(const std::string& var, const std::string& method, const std::vector<Arg>& args = {}) {
        // CallMethod leaves a result even when the script has no use for it; without the Pop it
        // would stay on the stack under the next statement.
        callValue(var, method, args).a.op(ActionCode::Pop);
        return *this;
    }
    Script& traceCall(const std::string& var, const std::string& method, const std::vector<Arg>& args = {}) {
        callValue(var, method, args).a.trace();
        return *this;
    }
    // trace(var.a.b...)
    Script& traceMember(const std::string& var, const std::vector<std::string>& path) {
        a.str(var).op(ActionCode::GetVariable);
        for (const auto& name : path)
            a.str(name).op(ActionCode::GetMember);
        a.trace();
        return *this;
    }
    // var.setTransform({ll: .., lr: .., rr: .., rl: ..})
    Script& setTransform(const std::string& var, double ll, double lr, double rr, double rl) {
        // InitObject takes the four name and value pairs and leaves one object. That object is
        // already in place as the single argument when the count 1, the Sound object and the
        // method name are pushed after it.
        a.str("ll").num(ll).str("lr").num(lr).str("rr").num(rr).str("rl").num(rl).i32(4);
        a.op(ActionCode::InitObject).i32(1).str(var).op(ActionCode::GetVariable).str("setTransform");
        a.op(ActionCode::CallMethod).op(ActionCode::Pop);
        return *this;
    }
    // var.event = function(ok) { trace(text); trace(ok); } (ok only with withArgument)
    Script& handler(const std::string& var, const std::string& event, const std::string& text,
                    bool withArgument = false) {
        // The function's body is assembled separately, because defineFunction embeds it as a
        // finished block. The object and the event name are pushed before the function, the order
        // in which SetMember expects them.
        ActionAssembler body;
        body.str(text).trace();
        if (withArgument)
            body.str("ok").op(ActionCode::GetVariable).trace();
        a.str(var).op(ActionCode::GetVariable).str(event);
        a.defineFunction("", withArgument ? std::vector<std::string>{"ok"} : std::vector<std::string>{},
                         body.bytes());
        a.op(ActionCode::SetMember);
        return *this;
    }
    Script& createClip(const std::string& name, int depth) {
        // The depth is pushed before the name, since arguments go in reverse. The clip is made on
        // _root whichever timeline runs the script, so a loaded movie that needs a clip of its own
        // cannot use this.
        a.str(name).i32(depth).str(name).i32(2).str("_root").op(ActionCode::GetVariable);
        a.str("createEmptyMovieClip").op(ActionCode::CallMethod).op(ActionCode::Pop);
        return *this;
    }
    std::vector<uint8_t> bytes() const { return a.end(); }
};

std::vector<uint8_t> exportBody(uint16_t id, const std::string& name) {
    // One export: a count of 1 and the character id, both 16 bits with the low byte first, then
    // the name closed by a zero byte.
    std::vector<uint8_t> b{1, 0, static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
    b.insert(b.end(), name.begin(), name.end());
    b.push_back(0);
    return b;
}

// Half a second of 440 Hz at 22.05 kHz as sound 1, exported as "tone"; frame
// f runs scripts[f - 1]; the movie has `frames` frames and stops on its last.
std::vector<uint8_t> soundMovie(const std::vector<Script>& scripts, int frames) {
    SwfWriter w(8, {0, 2000, 0, 2000}, kFps);
    auto tone = sineTone(440, 22050, 11025, 0.5);
    w.tag(TagCode::DefineSound, defineSoundBody(1, {3, 2, true, false}, 11025, pcm16Bytes(tone)));
    w.tag(TagCode::ExportAssets, exportBody(1, "tone"));
    for (int f = 1; f <= frames; ++f) {
        // Frames past the end of the list get no script, so a short list can be followed by plain
        // frames in which the sound runs on. Scripts past `frames` are left out.
        if (f <= static_cast<int>(scripts.size()))
            w.doAction(scripts[static_cast<size_t>(f) - 1].bytes());
        // Stop goes in an action block of its own after the frame's script, so the last frame can
        // have both. Without it the movie would loop and run frame 1's script again, starting its
        // sounds anew.
        if (f == frames)
            w.doAction(ActionAssembler().op(ActionCode::Stop).end());
        w.showFrame();
    }
    return w.build();
}

struct Played {
    std::vector<std::string> traces;
    Mix mix;
};

// Runs a movie with sound on, the first `frames` frames; from a file when a
// path is given (so that it finds files beside it).
Played run(const std::vector<uint8_t>& movie, long frames, const std::string& path = {}) {
    // The trace handler below holds a reference to this object. It is declared before the player,
    // so it is destroyed after it, and the handler is set before loading so that lines traced
    // during the load are kept.
    Played r;
    Player player;
    player.setAudioRate(kRate);
    player.setTraceHandler([&](const std::string& line) { r.traces.push_back(line); });
    if (path.empty()) {
        EXPECT_TRUE(player.load(movie).ok());
    } else {
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // disk before loadFile opens the path.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(movie.data()), static_cast<std::streamsize>(movie.size()));
        EXPECT_TRUE(player.loadFile(path).ok());
    }
    r.mix.values = media::recordAudio(player, frames).samples;
    return r;
}

// Loads the movie and never advances it, so the lines returned are those traced during the load.
// Scripts tested this way belong in frame 1.
std::vector<std::string> traceOnly(const std::vector<uint8_t>& movie) {
    Player player; // sound off, as trace runs: levels still read back
    std::vector<std::string> traces;
    player.setTraceHandler([&](const std::string& line) { traces.push_back(line); });
    EXPECT_TRUE(player.load(movie).ok());
    return traces;
}

TEST(SoundObject, LevelsReadBackAsScriptsSetThem) {
    struct Case {
        const char* name;
        std::function<void(Script&)> set;
        std::vector<std::string> expected; // getVolume, getPan, ll, lr, rr, rl
    };
    // The expected pans fit one reading of the transform: 100 - |ll| when |ll| is not 100, else
    // |rr| - 100. Thus ll 10 reads as 90, and a pan of -200 gives rr -100, which reads back as 0.
    // Large numbers differ by method: setVolume(3e9) gives the lowest 32-bit value, while
    // setTransform wraps, 3e9 - 2^32 = -1294967296.
    const Case cases[] = {
        {"untouched", [](Script&) {}, {"100", "0", "100", "0", "100", "0"}},
        {"volume cut to a whole number",
         [](Script& s) { s.call("s", "setVolume", {50.7}); },
         {"50", "0", "100", "0", "100", "0"}},
        {"volume out of range",
         [](Script& s) { s.call("s", "setVolume", {3e9}); },
         {"-2147483648", "0", "100", "0", "100", "0"}},
        {"pan right turns the left down",
         [](Script& s) { s.call("s", "setPan", {30.0}); },
         {"100", "30", "70", "0", "100", "0"}},
        {"pan left turns the right down",
         [](Script& s) { s.call("s", "setPan", {-40.0}); },
         {"100", "-40", "100", "0", "60", "0"}},
        {"pan past the end",
         [](Script& s) { s.call("s", "setPan", {-200.0}); },
         {"100", "0", "100", "0", "-100", "0"}},
        {"transform",
         [](Script& s) { s.setTransform("s", 10, 20, 30, 40); },
         {"100", "90", "10", "20", "30", "40"}},
        {"transform wraps at 32 bits",
         [](Script& s) { s.setTransform("s", 3e9, 0, 100, 0); },
         {"100", "-1294967196", "-1294967296", "0", "100", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Script s;
        s.newSound("s");
        c.set(s);
        s.traceCall("s", "getVolume").traceCall("s", "getPan");
        // The object from getTransform is stored in a script variable once, so the four members
        // traced next come from the same reading.
        s.a.str("t").i32(0).str("s").op(ActionCode::GetVariable).str("getTransform");
        s.a.op(ActionCode::CallMethod).op(ActionCode::SetVariable);
        for (const char* member : {"ll", "lr", "rr", "rl"})
            s.traceMember("t", {member});
        EXPECT_EQ(traceOnly(soundMovie({s}, 1)), c.expected);
    }
}

TEST(SoundObject, EachClipHasItsOwnLevelsAndAGoneClipHasNone) {
    Script s;
    s.createClip("a", 1).createClip("b", 2);
    // Two objects share clip "a": the volume set through "sa" must be read through "sa2", which
    // shows that the level belongs to the clip and not to the Sound object. "all" has no target
    // and keeps its own level, still 100.
    s.newSound("sa", "a").newSound("sa2", "a").newSound("sb", "b").newSound("all");
    s.call("sa", "setVolume", {30.0});
    s.traceCall("sa2", "getVolume").traceCall("sb", "getVolume").traceCall("all", "getVolume");
    // Renamed, the clip no longer answers at the path the object holds.
    s.a.str("a").op(ActionCode::GetVariable).str("_name").str("moved").op(ActionCode::SetMember);
    s.traceCall("sa", "getVolume");
    EXPECT_EQ(traceOnly(soundMovie({s}, 1)), (std::vector<std::string>{"30", "100", "100", "undefined"}));
}

TEST(SoundObject, DurationComesFromTheAttachedSound) {
    Script s;
    s.newSound("s").traceCall("s", "getDuration").traceMember("s", {"duration"});
    // Attaching an unknown name must leave the duration undefined, not turn it into 0. The tone
    // then gives 11025 / 22050 s = 500 ms, by method and by member alike, with a position of 0 as
    // nothing was started.
    s.call("s", "attachSound", {std::string("no such sound")}).traceCall("s", "getDuration");
    s.call("s", "attachSound", {std::string("tone")});
    s.traceCall("s", "getDuration").traceMember("s", {"duration"}).traceMember("s", {"position"});
    EXPECT_EQ(traceOnly(soundMovie({s}, 1)),
              (std::vector<std::string>{"undefined", "undefined", "undefined", "500", "500", "0"}));
}

TEST(SoundObject, TimingsAppearOnTheFirstAttachAndIgnoreAssignments) {
    auto assign = [](Script& s, const std::string& var, const std::string& member) {
        s.a.str(var).op(ActionCode::GetVariable).str(member).str("x").op(ActionCode::SetMember);
    };
    Script s;
    // Before any sound is attached, an assignment makes a plain member...
    s.newSound("early");
    assign(s, "early", "position");
    s.call("early", "attachSound", {std::string("tone")});
    // ...that hides the reading; once attached, assignments change nothing.
    s.newSound("late").call("late", "attachSound", {std::string("tone")});
    assign(s, "late", "duration");
    assign(s, "late", "position");
    // "early" keeps the "x" assigned to position, yet its duration, never assigned, reads 500.
    // "late" ignores both assignments, and hasOwnProperty is false although the member can be
    // read.
    s.traceMember("early", {"position"}).traceMember("early", {"duration"});
    s.traceMember("late", {"duration"}).traceMember("late", {"position"});
    s.traceCall("late", "hasOwnProperty", {std::string("duration")});
    EXPECT_EQ(traceOnly(soundMovie({s}, 1)), (std::vector<std::string>{"x", "500", "500", "0", "false"}));
}

TEST(SoundObject, StartPlaysTheAttachedSoundWithOffsetLoopsAndLevels) {
    struct Case {
        const char* name;
        std::vector<Arg> startArgs;
        std::function<void(Script&)> levels;
        // Follows from the 0.5 s tone: three loops last 1.5 s, and an offset counts across the
        // loops, so 0.75 s into two loops (1 s in total) leaves 0.25 s.
        double seconds;  // how long the tone sounds
        int left, right; // its peak on each side
    };
    // The tone's amplitude of 0.5 is 16384 in 16-bit samples. Half volume halves that to 8192, and
    // a full pan silences the far side while leaving the near one as it was.
    const Case cases[] = {
        {"once", {}, [](Script&) {}, 0.5, 16384, 16384},
        {"three loops", {0.0, 3.0}, [](Script&) {}, 1.5, 16384, 16384},
        {"from a quarter second in", {0.25}, [](Script&) {}, 0.25, 16384, 16384},
        {"offset into the second loop", {0.75, 2.0}, [](Script&) {}, 0.25, 16384, 16384},
        {"half volume", {}, [](Script& s) { s.call("s", "setVolume", {50.0}); }, 0.5, 8192, 8192},
        {"panned left", {}, [](Script& s) { s.call("s", "setPan", {-100.0}); }, 0.5, 16384, 0},
        {"panned right", {}, [](Script& s) { s.call("s", "setPan", {100.0}); }, 0.5, 0, 16384},
        {"the whole movie muted",
         {},
         [](Script& s) { s.newSound("all").call("all", "setVolume", {0.0}); },
         0,
         0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Script s;
        // The sound belongs to a clip, not to the main timeline, so the last case can show that a
        // Sound without a target mutes clips too.
        s.createClip("mc", 1).newSound("s", "mc").call("s", "attachSound", {std::string("tone")});
        c.levels(s);
        s.call("s", "start", c.startArgs);
        // 60 frames are 2.5 s, enough to hold the longest case of 1.5 s and a stretch of silence
        // after it.
        Played r = run(soundMovie({s}, 1), 60);
        auto end = static_cast<size_t>(c.seconds * kRate);
        // For the muted case `end` is 0, and `end - 500` on an unsigned type would wrap to a huge
        // index. Its silence is covered by the last check, which starts at 500.
        if (c.seconds > 0) {
            EXPECT_NEAR(r.mix.peak(0, end - 500, 0), c.left, 900);
            EXPECT_NEAR(r.mix.peak(0, end - 500, 1), c.right, 900);
            if (c.left > 0)
                EXPECT_NEAR(r.mix.frequency(500, end - 500, kRate), 440, 12);
        }
        // The 500 samples left out on either side of `end` keep the checks away from the edge
        // itself, where the sound may stop slightly early or late.
        EXPECT_LT(r.mix.peak(end + 500, r.mix.frames()), 100) << "silent after";
    }
}

TEST(SoundObject, StopSilencesAndCompletionIsToldOnce) {
    Script first;
    first.newSound("s").call("s", "attachSound", {std::string("tone")});
    first.handler("s", "onSoundComplete", "complete");
    first.createClip("mc", 1).newSound("t", "mc");
    // Four loops would last 2 s, longer than the 40 frames recorded (about 1.67 s). If the stop in
    // frame 6 did not work, t would still be heard at the end.
    first.call("t", "attachSound", {std::string("tone")}).call("t", "start", {0.0, 4.0});
    first.call("s", "start");
    std::vector<Script> frames(6);
    frames[0] = first;
    frames[5].call("t", "stop").traceCall("t", "getPosition");
    Played r = run(soundMovie(frames, 40), 40);
    EXPECT_EQ(r.traces, (std::vector<std::string>{"208", "complete"}))
        << "where t stopped (five frames of 1/24 s were mixed before frame 6), then one call when s ends";
    // Frame 6's script runs after five frames of sound, so this lies one frame beyond the stop. It
    // is 0.25 s in, well before s ends at 0.5 s, which leaves a stretch where s must sound alone.
    auto stopAt = static_cast<size_t>(6 * kFrame);
    auto sEnds = static_cast<size_t>(kRate / 2);
    // Both tones start in the same script and so run in step: their peaks add up to nearly 32768.
    EXPECT_GT(r.mix.peak(0, stopAt - 100), 30000) << "both together";
    EXPECT_NEAR(r.mix.peak(stopAt + 100, sEnds - 500), 16384, 900) << "s alone once t stopped";
    EXPECT_LT(r.mix.peak(sEnds + 500, r.mix.frames()), 100) << "s ended";
}

TEST(SoundObject, AClipsLevelsAndStopsReachTheClipsInsideIt) {
    struct Case {
        const char* name;
        std::function<void(Script&)> first; // before the inner clip's tone starts
        std::function<void(Script&)> third; // in frame 3
        // A stop in frame 3 comes after two frames of sound, hence 2 / 24 s, about 83 ms, instead
        // of the tone's full 0.5 s.
        double seconds;                     // how long the tone sounds
        int peak;
    };
    const Case cases[] = {
        {"untouched", [](Script&) {}, [](Script&) {}, 0.5, 16384},
        {"the outer clip at half volume", [](Script& s) { s.call("so", "setVolume", {50.0}); },
         [](Script&) {}, 0.5, 8192},
        {"the outer clip stops the tone by name", [](Script&) {},
         [](Script& s) { s.call("so", "stop", {std::string("tone")}); }, 2 / kFps, 16384},
        {"the outer clip stops all its sounds", [](Script&) {}, [](Script& s) { s.call("so", "stop"); },
         2 / kFps, 16384},
        {"a clip beside it stops only its own", [](Script&) {},
         [](Script& s) { s.call("sa", "stop", {std::string("tone")}); }, 0.5, 16384},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Script s;
        s.createClip("outer", 1).createClip("apart", 2);
        // Makes "inner" inside "outer" and keeps the clip in a variable. The first "inner" is that
        // variable's name, waiting at the bottom of the stack for SetVariable; the second is the
        // clip's name.
        s.a.str("inner").i32(1).str("inner").i32(2).str("outer").op(ActionCode::GetVariable);
        s.a.str("createEmptyMovieClip").op(ActionCode::CallMethod).op(ActionCode::SetVariable);
        s.newSound("si", "inner").call("si", "attachSound", {std::string("tone")});
        s.newSound("so", "outer").newSound("sa", "apart");
        c.first(s);
        s.call("si", "start");
        std::vector<Script> frames(3);
        frames[0] = s;
        // Frame 3 uses objects made in frame 1: "so" and "sa" are variables of the same timeline
        // and outlive the frame that made them.
        c.third(frames[2]);
        Played r = run(soundMovie(frames, 30), 30);
        auto end = static_cast<size_t>(c.seconds * kRate);
        EXPECT_NEAR(r.mix.peak(0, end - 500), c.peak, 900);
        EXPECT_LT(r.mix.peak(end + 500, r.mix.frames()), 100) << "silent after";
    }
}

TEST(SoundObject, APathFindsTheClipMadeOrNamedLater) {
    Script s;
    // "later" is passed as text with no GetVariable, when no such clip exists yet. The object must
    // accept that, answer undefined, find the clip once it is made, and lose it again after the
    // rename.
    s.a.str("s").str("later").i32(1).str("Sound").op(ActionCode::NewObject).op(ActionCode::SetVariable);
    s.traceCall("s", "getVolume");
    s.createClip("later", 1);
    s.traceCall("s", "getVolume");
    s.a.str("later").op(ActionCode::GetVariable).str("_name").str("gone").op(ActionCode::SetMember);
    s.traceCall("s", "getVolume");
    EXPECT_EQ(traceOnly(soundMovie({s}, 1)), (std::vector<std::string>{"undefined", "100", "undefined"}));
}

// A path given as text is looked up anew at each use, from the clip of the
// script using the object; a clip given as itself is found from anywhere.
TEST(SoundObject, ATextPathIsFoundFromTheClipOfTheScriptUsingIt) {
    Script inClip; // in clip "c": inner = createEmptyMovieClip("inner", 1)
    // CallFunction names no object, so the clip is created in the timeline running the script,
    // here "c", and not on the root as createClip would do.
    inClip.a.str("inner").i32(1).str("inner").i32(2).str("createEmptyMovieClip").op(ActionCode::CallFunction);
    inClip.a.op(ActionCode::SetVariable);
    inClip.a.str("byPath")
        .str("inner")
        .i32(1)
        .str("Sound")
        .op(ActionCode::NewObject)
        .op(ActionCode::SetVariable);
    inClip.newSound("byClip", "inner");
    inClip.call("byPath", "setVolume", {40.0}).traceCall("byPath", "getVolume");
    Script fromRoot; // c.byPath.getVolume(), c.byClip.getVolume()
    for (const char* name : {"byPath", "byClip"}) {
        fromRoot.a.i32(0).str("c").op(ActionCode::GetVariable).str(name).op(ActionCode::GetMember);
        fromRoot.a.str("getVolume").op(ActionCode::CallMethod).trace();
    }
    SwfWriter w(8, {0, 2000, 0, 2000}, kFps);
    testing::SpriteWriter clip;
    clip.doAction(inClip.a.end()).showFrame();
    w.defineSprite(1, clip);
    w.placeObject({.depth = 1, .characterId = 1, .name = "c"});
    w.doAction(fromRoot.a.end()).showFrame();
    // The first 40 is traced inside "c". From the root "inner" leads nowhere, so byPath gives
    // undefined, while byClip still reaches the clip and reads the 40 that was set through byPath.
    EXPECT_EQ(traceOnly(w.build()), (std::vector<std::string>{"40", "undefined", "40"}));
}

// An MP3 file of the tone with an ID3 tag naming it.
std::vector<uint8_t> mp3File(const std::vector<int16_t>& tone) {
    auto encoded = encodeTone(ToneCodec::Mp3, tone, 22050);
    std::vector<uint8_t> file{'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0};
    // The frame's size of 6 counts the text encoding byte and the five letters of "Tone!", but not
    // the frame's own ten-byte header.
    std::vector<uint8_t> frame{'T', 'I', 'T', '2', 0, 0, 0, 6, 0, 0, 0, 'T', 'o', 'n', 'e', '!'};
    // The tag's size leaves out its ten-byte header. It is stored with seven bits to a byte, so
    // the last byte alone is enough while the size stays below 128; here it is 16.
    file[9] = static_cast<uint8_t>(frame.size());
    file.insert(file.end(), frame.begin(), frame.end());
    auto frames = joinPackets(encoded);
    file.insert(file.end(), frames.begin(), frames.end());
    return file;
}

class SoundFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the path, so tests of this fixture running side by side do
        // not delete each other's files.
        m_dir = std::filesystem::temp_directory_path() /
                ("reeldeck-sound-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir / "movie" / "sounds");
        auto tone = sineTone(440, 22050, 22050, 0.5);
        auto bytes = mp3File(tone);
        // The copy outside the movie's folder is a complete, playable file: when a load of it
        // fails, the cause is its place and not its contents.
        for (auto path : {m_dir / "movie" / "sounds" / "tone.mp3", m_dir / "outside.mp3"})
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::string moviePath() const { return (m_dir / "movie" / "test.swf").string(); }

    std::filesystem::path m_dir;
};

TEST_F(SoundFiles, LoadSoundReadsTheTagsDecodesAndStreams) {
    Script s;
    s.newSound("s").handler("s", "onID3", "id3").handler("s", "onLoad", "load", true);
    s.call("s", "loadSound", {std::string("sounds/tone.mp3"), 1.0});
    s.traceCall("s", "getDuration").traceCall("s", "getBytesTotal");
    std::vector<Script> frames(3);
    frames[0] = s;
    frames[2].traceMember("s", {"id3", "songname"}).traceMember("s", {"id3", "TIT2"});
    frames[2].traceCall("s", "getDuration").traceCall("s", "getBytesLoaded");
    // The movie stops on frame 3, but 48 frames are recorded, 2 s of sound, so the one-second tone
    // is heard to its end.
    Played r = run(soundMovie(frames, 3), 48, moviePath());
    // An ASSERT, since the checks below index the list and must not run on a shorter one.
    ASSERT_EQ(r.traces.size(), 9u);
    EXPECT_EQ(r.traces[0], "undefined") << "nothing known before the file arrives";
    EXPECT_EQ(r.traces[1], "undefined");
    EXPECT_EQ(r.traces[2], "id3");
    EXPECT_EQ(r.traces[3], "load");
    EXPECT_EQ(r.traces[4], "true");
    EXPECT_EQ(r.traces[5], "Tone!");
    EXPECT_EQ(r.traces[6], "Tone!");
    double duration = std::stod(r.traces[7]);
    EXPECT_GE(duration, 1000) << "the tone's length";
    EXPECT_LE(duration, 1100) << "and at most the encoder's delay and padding more";
    EXPECT_EQ(r.traces[8],
              std::to_string(std::filesystem::file_size(m_dir / "movie" / "sounds" / "tone.mp3")));
    // A streaming sound plays as it arrives: the frame after the request.
    size_t from = static_cast<size_t>(kFrame);
    EXPECT_NEAR(r.mix.frequency(from + 4410, from + 30000, kRate), 440, 12);
    EXPECT_GT(r.mix.peak(from, from + 30000), 12000);
}

TEST_F(SoundFiles, ALoadedMovieAttachesItsOwnSoundsWhichStopWhenItIsUnloaded) {
    // The child exports a 660 Hz sound as "beep" (the parent has only its
    // "tone"); a clip of its own plays it and is then replaced at its depth.
    SwfWriter child(8, {0, 2000, 0, 2000}, kFps);
    auto beep = sineTone(660, 22050, 22050, 0.5);
    // Both movies use character id 1 for their sound. Hearing 660 Hz and not 440 shows that the
    // name and the id were looked up in the child.
    child.tag(TagCode::DefineSound, defineSoundBody(1, {3, 2, true, false}, 22050, pcm16Bytes(beep)));
    child.tag(TagCode::ExportAssets, exportBody(1, "beep"));
    auto makeClip = [](Script& s, const std::string& name) {
        // Makes the clip on `this`, the child's own timeline; _root would be the movie that loaded
        // it. The depth is fixed at 1, so a second call replaces the clip made by the first.
        s.a.i32(1).str(name).i32(2).str("this").op(ActionCode::GetVariable);
        s.a.str("createEmptyMovieClip").op(ActionCode::CallMethod).op(ActionCode::Pop);
    };
    Script inChild;
    makeClip(inChild, "c");
    inChild.newSound("s", "c").call("s", "attachSound", {std::string("beep")}).call("s", "start");
    makeClip(inChild, "d");
    child.doAction(inChild.a.op(ActionCode::Stop).end());
    child.showFrame();
    std::vector<uint8_t> childBytes = child.build();
    std::ofstream((m_dir / "movie" / "child.swf").string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(childBytes.data()),
               static_cast<std::streamsize>(childBytes.size()));

    std::vector<Script> frames(8);
    frames[0].createClip("holder", 5).call("holder", "loadMovie", {std::string("child.swf")});
    frames[7].call("holder", "removeMovieClip");
    Played r = run(soundMovie(frames, 8), 24, moviePath());
    const auto at = [](double frame) { return static_cast<size_t>(frame * kFrame); };
    EXPECT_NEAR(r.mix.frequency(at(3), at(7), kRate), 660, 12) << "the child's own sound plays on";
    EXPECT_GT(r.mix.peak(at(3), at(7)), 12000);
    // The beep lasts a second, 24 frames, so without the removal in frame 8 it would still sound
    // in most of this range. The peak must be exactly 0.
    EXPECT_EQ(r.mix.peak(at(9), at(23)), 0) << "and stops with its movie";
}

TEST_F(SoundFiles, OnlyFilesBesideTheMovieLoad) {
    // The second path starts in a folder that exists and then climbs out, so a check of its
    // beginning alone would let it through. The empty entry stands for the absolute path, which is
    // known at run time only and is built below.
    const char* refused[] = {"../outside.mp3", "sounds/../../outside.mp3", "http://127.0.0.1/tone.mp3",
                             "sounds/missing.mp3", ""};
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        std::string absolute = (m_dir / "outside.mp3").string();
        for (const std::string& u :
             {std::string(url), std::string(*url ? "" : "file://") + (*url ? "" : absolute)}) {
            if (u.empty())
                continue;
            Script s;
            s.newSound("s").handler("s", "onLoad", "load", true).call("s", "loadSound", {u, 0.0});
            Played r = run(soundMovie({s}, 2), 2, moviePath());
            // A refused address and a missing file look the same to the script: onLoad is called
            // with false within the two frames.
            EXPECT_EQ(r.traces, (std::vector<std::string>{"load", "false"})) << u;
        }
    }
}

TEST(Mp3File, ReadsTagsAndCutsThemOff) {
    // The 27 bytes are two frames with ten-byte headers: 10 + 4 for the artist and 10 + 3 for the
    // album. The four bytes after them must come out as `frames`.
    std::vector<uint8_t> bytes{
        'I',  'D',  '3',  3,    0, 0, 0, 0, 0, 27, // version 2.3, no flags, 27 bytes of frames
        'T',  'P',  'E',  '1',  0, 0, 0, 4, 0, 0,  0, 'A',  'b',  'c', // artist, Latin-1
        'T',  'A',  'L',  'B',  0, 0, 0, 3, 0, 0,  1, 0xFF, 0xFE, // album, UTF-16: its byte order mark only
        0xFF, 0xFB, 0x90, 0x00,                                   // where the frames start
    };
    auto file = media::Mp3File::read(bytes);
    EXPECT_TRUE(file.hasTags);
    ASSERT_EQ(file.frames.size(), 4u);
    EXPECT_EQ(file.frames[0], 0xFF);
    // Each text is listed under its readable name and then under its frame id. The count is a
    // lower bound, leaving open whether the album, whose text is empty, is listed.
    ASSERT_GE(file.tags.size(), 2u);
    EXPECT_EQ(file.tags[0], (std::pair<std::string, std::string>{"artist", "Abc"}));
    EXPECT_EQ(file.tags[1], (std::pair<std::string, std::string>{"TPE1", "Abc"}));
}

TEST(Mp3File, DamagedTagsNeverReadPastTheEnd) {
    // Worked sizes: four bytes of 0x7F at seven bits each claim 268435455 bytes; the second tag
    // ends exactly at the input's end, leaving no room for a footer; the third holds 12 bytes,
    // while its frame claims 0xFF000000.
    const std::vector<std::vector<uint8_t>> inputs = {
        {'I', 'D', '3', 3, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F},  // tag longer than the file
        {'I', 'D', '3', 4, 0, 0x10, 0, 0, 0, 2, 'T', 'I'}, // footer past the end
        {'I', 'D', '3', 3,    0, 0, 0, 0, 0, 12, 'T',
         'I', 'T', '2', 0xFF, 0, 0, 0, 0, 0, 0,  0}, // frame size past the tag
        {'I', 'D', '3'},
    };
    for (const auto& input : inputs) {
        auto file = media::Mp3File::read(input);
        EXPECT_LE(file.frames.size(), input.size());
        // Together with the size check above, this shows that `frames` does not begin before the
        // input.
        if (!file.frames.empty())
            EXPECT_GE(file.frames.data(), input.data());
    }
    std::vector<uint8_t> tail(200, 0xAA);
    // A version 1 tag is the last 128 bytes and starts with "TAG", so 200 - 128 = 72 bytes remain
    // as sound.
    std::copy_n("TAGSong", 7, tail.end() - 128);
    auto file = media::Mp3File::read(tail);
    EXPECT_EQ(file.frames.size(), 72u) << "the version 1 tag is cut off";
    ASSERT_FALSE(file.tags.empty());
    // The title field is wider than four letters and the rest of it is still 0xAA filler, so the
    // comparison stops after "Song".
    EXPECT_EQ(file.tags[0].second.substr(0, 4), "Song");
}

} // namespace
} // namespace swf::testing
