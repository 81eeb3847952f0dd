// NetConnection, NetStream and Video as movies use them: a local FLV file
// beside the movie played on the player's clock, its status and data
// events, and the video it is attached to.
#include <gtest/gtest.h>

#include <swf/Player.h>

#include <filesystem>

#include "NetStreamScript.h"

namespace swf::testing {
namespace {

using Lines = std::vector<std::string>;

// Six colours make six pictures at 0 to 500 ms, with key frames at 0 and 300 ms. The times and the
// duration expected below depend on this count.
const std::vector<Rgba> kColors = {{200, 30, 30, 255},  {30, 200, 30, 255},  {30, 30, 200, 255},
                                   {220, 220, 40, 255}, {40, 200, 200, 255}, {128, 128, 128, 255}};

// Gives each test a folder of its own with the movie one level down, so that files can lie beside
// the movie, below it or outside its folder. A test builds scripts, passes them to run() and
// compares the traced lines, which record script output and events in the order they happened.
class NetStreamScripts : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the path, so different tests running at the same time don't
        // delete or overwrite each other's files.
        m_dir = std::filesystem::temp_directory_path() /
                ("reeldeck-netstream-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir / "movie" / "clips");
        // Empty when there is no encoder. The files are still written then, and the tests that
        // need pictures check m_flv and skip.
        m_flv = solidColourFlv(kColors);
        writeFile(m_dir / "movie" / "clips" / "colours.flv", m_flv);
        writeFile(m_dir / "outside.flv", m_flv);
        // Exists and has the right extension, but starts with "<html>" where the FLV signature
        // belongs, so it can be found but not parsed.
        writeFile(m_dir / "movie" / "page.flv", {'<', 'h', 't', 'm', 'l', '>', 0, 0, 0, 0, 0, 0});
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Loads the movie, runs `ticks` frames and gives what it traced.
    Lines run(const std::vector<StreamScript>& scripts, int ticks) {
        // Declared before the player because the trace handler holds a reference to it, so it
        // outlives the player.
        Lines lines;
        Player player;
        player.setTraceHandler([&](const std::string& l) { lines.push_back(l); });
        auto loaded = player.loadFile(writeStreamMovie(m_dir / "movie", scripts).string());
        EXPECT_TRUE(loaded.ok()) << loaded.error().message;
        // The movie runs at 10 frames a second, so each tick stands for 100 ms of stream time and
        // no real waiting is involved.
        for (int i = 0; i < ticks; ++i)
            player.tick();
        return lines;
    }

    // nc connected to nothing, ns on it with its status traced, attached to v.
    static StreamScript opening() {
        // The status handler is in place before a test adds its play call, so the first events are
        // traced too. The variable names nc and ns are fixed, and tests extend the script through
        // them.
        StreamScript s;
        s.assignNew("nc", "NetConnection", {}).call("nc", "connect", {nullptr});
        s.assignNew("ns", "NetStream", {Var{"nc"}}).statusTracer("ns");
        s.call("v", "attachVideo", {Var{"ns"}});
        return s;
    }

    // The movie itself goes into the "movie" folder below this one.
    std::filesystem::path m_dir;
    std::vector<uint8_t> m_flv;
};

// Connecting to null returns true and reports success, while a server address returns false and
// reports failure. The return values and isConnected change at once within the script; only the
// status events wait, which is why "frame 1 done" comes before them.
TEST_F(NetStreamScripts, ConnectionsAreMadeToNothingOnly) {
    StreamScript s;
    s.assignNew("nc", "NetConnection", {}).statusTracer("nc", "nc ").traceMember("nc", "isConnected");
    s.traceCall("nc", "connect", {nullptr}).traceMember("nc", "isConnected");
    s.assignNew("far", "NetConnection", {}).statusTracer("far", "far ");
    s.traceCall("far", "connect", {std::string("rtmp://127.0.0.1/live")}).traceMember("far", "isConnected");
    s.traceText("frame 1 done");
    // Closing follows the same pattern in the second frame: isConnected is already false when
    // traced, and the Closed event comes after it.
    StreamScript closing;
    closing.call("nc", "close").traceMember("nc", "isConnected");
    EXPECT_EQ(run({s, closing}, 2),
              (Lines{"false", "true", "true", "false", "false", "frame 1 done",
                     // Status arrives after the frame that asked.
                     "nc NetConnection.Connect.Success status", "far NetConnection.Connect.Failed error",
                     "false", "nc NetConnection.Connect.Closed status"}));
}

TEST_F(NetStreamScripts, PlaysAFileBesideTheMovieOnTheClock) {
    if (m_flv.empty())
        GTEST_SKIP() << "no H.263 encoder";
    // Width and bytesTotal are read before play, so both give 0; the same stream reports real
    // values in frame 3.
    StreamScript first = opening();
    first.dataTracer("ns", "onMetaData", "duration");
    first.traceMember("v", "width").traceMember("ns", "bytesTotal");
    first.call("ns", "play", {std::string("clips/colours.flv")});
    first.traceText("asked");
    // Runs in frame 3. The empty script before it lets the clock move on to 0.1 after the file has
    // been opened in frame 1.
    StreamScript second;
    second.traceMember("ns", "time").traceMember("v", "width").traceMember("v", "height");
    second.traceMember("ns", "bytesLoaded").traceMember("ns", "bufferTime");
    StreamScript later;
    later.traceMember("ns", "time");
    // The stream time read in frame f is (f - 2) / 10, so frames 3, 4 and 6 give 0.1, 0.2 and 0.4.
    // Frame 9 would give 0.7 but reads 0.5, as the clock stays at the last picture. Flush comes
    // just before the 0.4 because 0.5 - 0.4 is the buffer time of 0.1.
    Lines lines = run({first, {}, second, later, {}, later, {}, {}, later}, 8);
    const std::string size = std::to_string(m_flv.size());
    EXPECT_EQ(lines, (Lines{"0", "0", "asked",
                            // The file is read after the frame; its events follow.
                            "NetStream.Play.Start status", "NetStream.Buffer.Full status", "onMetaData 0.5",
                            // Frame 3: the first picture (32 x 32) is there.
                            "0.1", "32", "32", size, "0.1", "0.2",
                            // Within a buffer time of the end, then at the end.
                            "NetStream.Buffer.Flush status", "0.4", "NetStream.Play.Stop status",
                            "NetStream.Buffer.Empty status", "0.5"}));
}

TEST_F(NetStreamScripts, SeeksToKeyFramesAndPauses) {
    if (m_flv.empty())
        GTEST_SKIP() << "no H.263 encoder";
    StreamScript first = opening();
    first.call("ns", "play", {std::string("clips/colours.flv")});
    // The target of 0.45 s lies past the key frame at 300 ms with no later one to use, so playback
    // resumes from there and not from the exact time asked for.
    StreamScript seek;
    // To key frame 3 (300 ms); the clock then moves on by a frame.
    seek.traceText("seek").call("ns", "seek", {0.45});
    // Called without an argument, pause toggles: here it stops the clock, and the same call in
    // `resume` starts it again. It returns nothing, which traces as "undefined".
    StreamScript pause;
    pause.traceMember("ns", "time").traceCall("ns", "pause", {});
    StreamScript read;
    read.traceMember("ns", "time");
    StreamScript resume;
    resume.call("ns", "pause", {}).traceMember("ns", "time");
    // The clock reads 0.4 in frames 4 to 7: before the pause, twice while paused, and in the frame
    // that resumes. It then moves to 0.5, which is the end, so Stop and Empty come before the last
    // line.
    EXPECT_EQ(
        run({first, {}, seek, pause, read, read, resume, read}, 8),
        (Lines{"NetStream.Play.Start status", "NetStream.Buffer.Full status", "seek",
               "NetStream.Seek.Notify status", "NetStream.Buffer.Flush status", "0.4", "undefined", "0.4",
               "0.4", "0.4", "NetStream.Play.Stop status", "NetStream.Buffer.Empty status", "0.5"}));
}

// No case here needs a decodable picture, so the test also runs without an encoder.
TEST_F(NetStreamScripts, FilesThatCannotPlaySayWhy) {
    struct Case {
        std::string url;
        Lines expected;
    };
    // The file outside.flv does exist and has the same content as the playable one, so it is
    // turned down for lying outside the movie's folder. It gives the same code as a missing file,
    // as does the http address. Only page.flv gets as far as having its contents checked.
    const Case cases[] = {
        {"clips/missing.flv", {"NetStream.Play.StreamNotFound error"}},
        {"../outside.flv", {"NetStream.Play.StreamNotFound error"}},
        {"http://127.0.0.1/colours.flv", {"NetStream.Play.StreamNotFound error"}},
        {"page.flv", {"NetStream.Play.FileStructureInvalid error"}},
    };
    for (const Case& c : cases) {
        StreamScript s = opening();
        s.call("ns", "play", {c.url});
        // The second, empty frame leaves time for the status event, which follows the frame that
        // called play.
        EXPECT_EQ(run({s, {}}, 2), c.expected) << c.url;
    }

    // Without a handler of its own, an error goes to System.onStatus.
    StreamScript system;
    // Written out instead of using opening(), which would give ns a handler that catches the error
    // first.
    system.assignNew("nc", "NetConnection", {}).call("nc", "connect", {nullptr});
    system.assignNew("ns", "NetStream", {Var{"nc"}}).statusTracer("System", "system ");
    system.call("ns", "play", {std::string("clips/missing.flv")});
    EXPECT_EQ(run({system, {}}, 2), (Lines{"system NetStream.Play.StreamNotFound error"}));

    // A stream on a connection never made plays nothing.
    StreamScript unconnected;
    // Same file and calls as a working stream except that connect() is missing, so the empty trace
    // is down to the connection alone.
    unconnected.assignNew("nc", "NetConnection", {});
    unconnected.assignNew("ns", "NetStream", {Var{"nc"}}).statusTracer("ns");
    unconnected.call("ns", "play", {std::string("clips/colours.flv")});
    EXPECT_EQ(run({unconnected, {}}, 2), Lines{});
}

// The placed object's size and the picture's size are separate: _width is the declared 64, while
// width is 0 because no picture has been shown.
TEST_F(NetStreamScripts, TheVideoIsAClipWithItsOwnMembers) {
    StreamScript s;
    // Typeof and instanceof have no helper in StreamScript, so these lines drive its assembler
    // directly. InstanceOf takes the constructor from the top and the object below it.
    s.a.str("v").op(avm1::ActionCode::GetVariable).op(avm1::ActionCode::TypeOf).trace();
    s.a.str("v").op(avm1::ActionCode::GetVariable).str("Video").op(avm1::ActionCode::GetVariable);
    s.a.op(avm1::ActionCode::InstanceOf).trace();
    s.traceMember("v", "_width").traceMember("v", "_height").traceMember("v", "_name");
    s.traceMember("v", "width").traceMember("v", "smoothing").traceMember("v", "deblocking");
    s.setMember("v", "_x", 30.0).traceMember("v", "_x");
    // Scaling changes the placed size: 50 percent of 64 is 32.
    s.setMember("v", "_xscale", 50.0).traceMember("v", "_width");
    // The assigned number 1 reads back as true, so smoothing is kept as a boolean, whereas
    // deblocking keeps its number.
    s.setMember("v", "smoothing", 1.0).traceMember("v", "smoothing");
    s.setMember("v", "deblocking", 2.0).traceMember("v", "deblocking");
    // The assignment has no effect: width still reads 0 afterwards.
    s.setMember("v", "width", 5.0).traceMember("v", "width");
    EXPECT_EQ(run({s}, 1),
              (Lines{"object", "true", "64", "48", "v", "0", "false", "0", "30", "32", "true", "2", "0"}));
}

} // namespace
} // namespace swf::testing
