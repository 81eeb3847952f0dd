// Files movies load: which addresses lead to a file beside the movie, the
// form of loaded variables and text, and the order in which scripts hear
// of a load.
#include <gtest/gtest.h>
#include <swf/Dictionary.h>
#include <swf/DisplayList.h>
#include <swf/Player.h>
#include <swf/Tag.h>
#include <swf/loading/LoadedText.h>
#include <swf/loading/Loader.h>
#include <swf/loading/LocalPath.h>
#include <swf/loading/UrlEncoding.h>
#include <swf/storage/SharedObjectPath.h>
#include <swf/testing/SwfWriter.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ActionAssembler.h"

namespace {

namespace fs = std::filesystem;
using swf::avm1::ActionCode;
using swf::tests::ActionAssembler;

// A movie folder with files, a folder beside it, and links leading in and out:
//   movie/data.txt, movie/sub/nested.txt, movie/link-in -> sub,
//   movie/link-out -> ../outside, outside/secret.txt
class MovieFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "reeldeck-loading-XXXXXX").string();
        // mkdtemp writes the unique name over the six X's of the buffer it is given, so the
        // pattern has to be a writable string and m_root can take it only after the call. Each
        // test gets a fresh folder, which keeps files of one test out of the next.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        // create_directories makes missing parents too, so this call creates movie/ along with
        // movie/sub. The writes below need the folders in place, because opening an ofstream
        // creates a file but no folder.
        fs::create_directories(movie() / "sub");
        fs::create_directories(m_root / "outside");
        write(movie() / "data.txt", "a=1&b=two+words");
        write(movie() / "sub" / "nested.txt", "nested=yes");
        write(m_root / "outside" / "secret.txt", "secret=1");
        // The link texts are relative, and the system reads them from the folder the link lies in,
        // not from the working folder: "../outside" inside movie/ is m_root/outside. The tree
        // therefore works under whatever name mkdtemp chose.
        fs::create_directory_symlink("sub", movie() / "link-in");
        fs::create_directory_symlink("../outside", movie() / "link-out");
    }
    // remove_all deletes a symbolic link itself and does not follow it, so link-out is no way out
    // of m_root here either.
    void TearDown() override { fs::remove_all(m_root); }

    fs::path movie() const { return m_root / "movie"; }
    fs::path outside() const { return m_root / "outside"; }
    // The stream is a temporary, destroyed at the end of its statement, so the text is flushed and
    // the file closed before the caller goes on. Opening truncates, so a second write to the same
    // path replaces the old text; the loader test relies on this to change data.txt.
    static void write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path m_root;
};

TEST_F(MovieFolder, OnlyFilesInTheMoviesFolderOrBelowAreReached) {
    struct Case {
        std::string request;
        fs::path expected; // empty: refused
    };
    // Expected paths are built on the canonical folder because the resolver answers with links
    // already followed: "link-in/nested.txt" must come back as sub/nested.txt. The temporary
    // folder may itself lie behind a link, and then paths built on movie() would not compare
    // equal. The resolver is still given the plain movie().
    const fs::path folder = fs::canonical(movie());
    const std::string folderUrl = "file://" + folder.string();
    // The refused requests for outside/secret.txt name a file that exists, so they fail for where
    // it lies and not for being absent. The check has to come after decoding and after following
    // links: "/%2E%2E/outside/secret.txt" turns into a climb only once %2E is read as a dot, and
    // link-out/secret.txt looks local until the link is followed. A query such as "?x=1&y=2" is
    // cut off before the file is looked for.
    const Case cases[] = {
        {"data.txt", folder / "data.txt"},
        {"sub/nested.txt", folder / "sub" / "nested.txt"},
        {"sub\\nested.txt", folder / "sub" / "nested.txt"},
        {"./sub/../data.txt", folder / "data.txt"},
        {"data.txt?x=1&y=2", folder / "data.txt"},
        {"link-in/nested.txt", folder / "sub" / "nested.txt"},
        {(folder / "data.txt").string(), folder / "data.txt"},
        {folderUrl + "/data.txt", folder / "data.txt"},
        {"file://localhost" + folder.string() + "/sub/nested.txt", folder / "sub" / "nested.txt"},
        {"FILE://" + folder.string() + "/data%2Etxt", folder / "data.txt"},
        {"../outside/secret.txt", {}},
        {"sub/../../outside/secret.txt", {}},
        {"link-out/secret.txt", {}},
        {(outside() / "secret.txt").string(), {}},
        {"/etc/passwd", {}},
        {"file:///etc/passwd", {}},
        {folderUrl + "/%2E%2E/outside/secret.txt", {}},
        {"file://elsewhere/data.txt", {}},
        {"file:data.txt", {}},
        {"http://example.com/data.txt", {}},
        {"https://example.com/data.txt", {}},
        {"ftp://example.com/data.txt", {}},
        {"javascript:alert(1)", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        auto resolved = swf::loading::resolveLocalPath(movie(), c.request);
        if (c.expected.empty()) {
            // The streamed value() is evaluated only if the assertion fails, that is, when there
            // is a value. ASSERT rather than EXPECT also guards the next line, which calls error()
            // on the result. A failed ASSERT leaves the whole test, so later cases do not run.
            ASSERT_FALSE(resolved.ok()) << resolved.value();
            EXPECT_FALSE(resolved.error().message.empty());
        } else {
            ASSERT_TRUE(resolved.ok()) << resolved.error().message;
            EXPECT_EQ(resolved.value(), c.expected);
        }
    }
}

TEST_F(MovieFolder, AMovieWithoutAFolderReachesNothing) {
    // "data.txt" is a request the table above accepts, so the refusal here can come only from the
    // missing folder. An empty folder must not be taken to mean the working folder.
    EXPECT_FALSE(swf::loading::resolveLocalPath({}, "data.txt").ok());
}

// A request is checked for its address at once, but the disk is read in finishAll. The test makes
// one request for each outcome: read, not there, refused and cancelled.
TEST_F(MovieFolder, TheLoaderReadsOnlyWhenItsQueueIsFinished) {
    swf::loading::Loader loader(movie());
    std::string refusal;
    // The second argument is where a refusal is reported, and it stays empty for an accepted
    // address. The same string is passed again for the refused request, so this result has to be
    // checked before that call.
    uint64_t data = loader.request("data.txt", &refusal);
    EXPECT_TRUE(refusal.empty());
    // A missing file is no refusal: the address is fine, and the failure shows only when the queue
    // is finished, as the false ok and the error text of done[1].
    uint64_t missing = loader.request("none.txt");
    // A refused request still gets a ticket and a place in the queue. Its caller hears of the
    // failure through finishAll like any other, with no bytes, and in its turn.
    uint64_t outside = loader.request("../outside/secret.txt", &refusal);
    EXPECT_FALSE(refusal.empty());
    uint64_t cancelled = loader.request("sub/nested.txt");
    loader.cancel(cancelled);
    // The file changes after the request: what is read is what is there when the queue finishes.
    write(movie() / "data.txt", "a=2");
    ASSERT_TRUE(loader.waiting());

    auto done = loader.finishAll();
    EXPECT_FALSE(loader.waiting());
    // Four requests less the cancelled one leave three results, in the order they were asked for.
    // ASSERT is needed because the lines below index up to done[2].
    ASSERT_EQ(done.size(), 3u);
    EXPECT_EQ(done[0].ticket, data);
    EXPECT_TRUE(done[0].ok);
    EXPECT_EQ(std::string(done[0].bytes.begin(), done[0].bytes.end()), "a=2");
    EXPECT_EQ(done[1].ticket, missing);
    EXPECT_FALSE(done[1].ok);
    EXPECT_FALSE(done[1].error.empty());
    EXPECT_EQ(done[2].ticket, outside);
    EXPECT_FALSE(done[2].ok);
    EXPECT_TRUE(done[2].bytes.empty());
}

TEST(UrlEncoding, VariablesDecodeInTheirOrder) {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        std::string text;
        Pairs expected;
    };
    // Pairs are split at "&" first and then at the first "=", so "eq=a=b" gives the name eq and
    // the value a=b. An empty piece between two "&" adds no pair, while a name without "=" is
    // kept. Names are decoded like values, and a broken escape such as %zz or a cut %4 stays as
    // written instead of failing the whole text.
    const Case cases[] = {
        {"a=1&b=2", {{"a", "1"}, {"b", "2"}}},
        {"msg=two+words%21&x=%41%42", {{"msg", "two words!"}, {"x", "AB"}}},
        {"a=1&&b=", {{"a", "1"}, {"b", ""}}},
        {"flag&c=3", {{"flag", ""}, {"c", "3"}}},
        {"eq=a=b", {{"eq", "a=b"}}},
        {"bad=%zz%4", {{"bad", "%zz%4"}}},
        {"na%6De=v", {{"name", "v"}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(swf::loading::decodeVariables(c.text), c.expected);
    }
    // The first pair holds the characters that would break the format if left bare: "&" and "="
    // inside the value must become %26 and %3D or decoding would find extra pairs. Spaces are
    // written as %20, though the decoder also reads "+" as a space, as the table shows.
    Pairs pairs{{"a b", "x&y=z"}, {"n", "1"}};
    EXPECT_EQ(swf::loading::encodeVariables(pairs), "a%20b=x%26y%3Dz&n=1");
    EXPECT_EQ(swf::loading::decodeVariables(swf::loading::encodeVariables(pairs)), pairs);
}

TEST(LoadedText, FilesBecomeScriptTextWhateverTheirEncoding) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string expected;
    };
    // A leading mark selects the encoding and is dropped from the text. Without one the bytes are
    // taken as UTF-8 if all of them are valid, and otherwise the whole file is read as Latin-1. In
    // the cut case the last byte C3 starts a sequence that never ends, so it becomes the character
    // U+00C3, which is C3 83 in UTF-8.
    const Case cases[] = {
        {"plain UTF-8", {'a', 0xC3, 0xA9}, "a\xC3\xA9"},
        {"UTF-8 with its mark", {0xEF, 0xBB, 0xBF, 'h', 'i'}, "hi"},
        {"UTF-16 little-endian", {0xFF, 0xFE, 'h', 0, 0xE9, 0}, "h\xC3\xA9"},
        {"UTF-16 big-endian, a pair", {0xFE, 0xFF, 0xD8, 0x3D, 0xDE, 0x00}, "\xF0\x9F\x98\x80"},
        {"Latin-1", {'n', 0xE4, 'x'}, "n\xC3\xA4x"},
        {"cut UTF-8 read as Latin-1", {'a', 0xC3}, "a\xC3\x83"},
        {"empty", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(swf::loading::decodeLoadedText(c.bytes), c.expected);
    }
}

// ---- through the player ----

// Script pieces, written as the compiler writes them.
ActionAssembler& call(ActionAssembler& a, const std::string& object, const std::string& method,
                      const std::vector<std::string>& args) {
    // Arguments are pushed last to first, so the first one ends on top, just below the count. For
    // {"holder", "5"} the stack receives "5", "holder", 2, then the object and the method name.
    for (auto it = args.rbegin(); it != args.rend(); ++it)
        a.str(*it);
    a.i32(static_cast<int32_t>(args.size())).str(object).op(ActionCode::GetVariable).str(method);
    // CallMethod leaves its result on the stack. Pop drops it, so calls can follow one another
    // without leaving anything behind; to use a result, build the call by hand or with traceCall.
    return a.op(ActionCode::CallMethod).op(ActionCode::Pop);
}

// `name = new Class()`
ActionAssembler& construct(ActionAssembler& a, const std::string& name, const std::string& className) {
    // The variable's name is pushed first and waits at the bottom of the stack until SetVariable
    // takes it together with the new object. The 0 is the argument count, so this builds
    // constructors without arguments only.
    return a.str(name).i32(0).str(className).op(ActionCode::NewObject).op(ActionCode::SetVariable);
}

// `object.onLoad = function (ok) { trace(label + ok + " " + this.a + " " + this.b); }`
ActionAssembler& traceOnLoad(ActionAssembler& a, const std::string& object, const std::string& label) {
    // The handler's body is assembled on its own and put into the outer script as bytes(). Whole
    // action blocks passed to doAction use end() instead.
    ActionAssembler body;
    body.str(label).str("ok").op(ActionCode::GetVariable).op(ActionCode::Add2);
    // Each round adds a space and one member to the text already on the stack, so one string
    // remains for trace. With data.txt loaded the line grows from "loaded true" to "loaded true 1"
    // and then "loaded true 1 two words"; with no data both members read as undefined.
    for (const char* member : {"a", "b"})
        body.str(" ")
            .op(ActionCode::Add2)
            .str("this")
            .op(ActionCode::GetVariable)
            .str(member)
            .op(ActionCode::GetMember)
            .op(ActionCode::Add2);
    body.trace();
    // The object and the member name go on the stack before the function does, which is the order
    // SetMember expects: object, name, value.
    a.str(object).op(ActionCode::GetVariable).str("onLoad");
    return a.defineFunction("", {"ok"}, body.bytes()).op(ActionCode::SetMember);
}

// The handlers set on the player hold a reference to this struct, so it must stay where it is
// while the player lives. Members are destroyed in reverse order, so with the player declared
// last, the two lists outlive it and a handler called during its destruction still has somewhere
// to write.
struct MovieRun {
    std::vector<std::string> lines;
    std::vector<std::string> warnings;
    swf::Player player;
};

// Writes the movie into the folder, loads it from there and runs `frames` frames.
void playFrom(MovieRun& run, const fs::path& file, const std::vector<uint8_t>& actions, int frames) {
    // The movie is version 10 with two frames, the script in the first and nothing in the second.
    // A script that does not stop can therefore move on a frame without running again at once.
    swf::testing::SwfWriter w(10);
    w.doAction(actions);
    w.showFrame();
    w.showFrame();
    auto bytes = w.build();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The handlers have to be in place before loadFile, because loading already runs the first
    // frame and its script may trace or warn.
    run.player.setTraceHandler([&](const std::string& l) { run.lines.push_back(l); });
    run.player.setWarningHandler([&](const std::string& w) { run.warnings.push_back(w); });
    auto loaded = run.player.loadFile(file.string());
    // ASSERT returns from this helper only, and the calling test carries on with an empty run; its
    // comparison of lines then fails too. ASSERT also requires the function to return void.
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    // Counting starts at 1 because loadFile has played the first frame. With frames = 1 there is
    // no tick, with frames = 3 there are two.
    for (int i = 1; i < frames; ++i)
        run.player.tick();
}

TEST_F(MovieFolder, LoadVarsArrivesAfterTheAskingScriptAndDecodes) {
    ActionAssembler a;
    construct(a, "lv", "LoadVars");
    traceOnLoad(a, "lv", "loaded ");
    // onLoad is set before load is called here, but the handler would be in time anywhere in this
    // script, since the file is delivered only after the script has ended.
    call(a, "lv", "load", {"data.txt"});
    a.str("asked").trace();
    // Still in the asking script: nothing has arrived.
    a.str("lv").op(ActionCode::GetVariable).str("loaded").op(ActionCode::GetMember).trace();
    a.op(ActionCode::Stop);
    MovieRun run;
    // One frame means no tick, so the file must arrive within the frame that asked for it. The
    // lines prove the order: "asked" and the member loaded, still false, come from the script, and
    // the handler's line follows.
    playFrom(run, movie() / "movie.swf", a.end(), 1);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"asked", "false", "loaded true 1 two words"}));
    EXPECT_TRUE(run.warnings.empty());
}

// Scripts see no difference between a missing file and a refused address: both call onLoad with
// false. The difference is for the host, which gets a warning for the refusal alone. LoadVars and
// XML have to behave alike in this.
TEST_F(MovieFolder, AFailedOrRefusedLoadReportsFalseAndOnlyARefusalWarns) {
    struct Case {
        std::string url;
        bool warns;
    };
    const Case cases[] = {
        {"none.txt", false},
        {"../outside/secret.txt", true},
        {"link-out/secret.txt", true},
        {"http://example.com/data.txt", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        for (const char* className : {"LoadVars", "XML"}) {
            SCOPED_TRACE(className);
            ActionAssembler a;
            construct(a, "o", className);
            traceOnLoad(a, "o", "loaded ");
            call(a, "o", "load", {c.url});
            a.op(ActionCode::Stop);
            MovieRun run;
            // The extra tick gives a second report the chance to appear. Stop keeps the playhead
            // on the first frame, so the script does not ask again, and exactly one line must
            // result.
            playFrom(run, movie() / "movie.swf", a.end(), 2);
            EXPECT_EQ(run.lines, (std::vector<std::string>{"loaded false undefined undefined"}));
            EXPECT_EQ(run.warnings.size(), c.warns ? 1u : 0u);
        }
    }
}

TEST_F(MovieFolder, LoadVariablesNumSetsTheRootsVariablesBeforeTheNextFrame) {
    ActionAssembler first;
    // loadVariablesNum("sub/nested.txt", 0): GetURL2 with the load-variables flag.
    first.str("sub/nested.txt").str("_level0").record(ActionCode::GetURL2, {0x80});
    // This runs in the same script as the request, so the variable is not there yet and the first
    // line is "undefined". The second frame's script makes the same lookup and must find "yes",
    // the value in nested.txt.
    first.str("nested").op(ActionCode::GetVariable).trace();
    swf::testing::SwfWriter w(10);
    w.doAction(first.end());
    w.showFrame();
    ActionAssembler second;
    second.str("nested").op(ActionCode::GetVariable).trace().op(ActionCode::Stop);
    w.doAction(second.end());
    w.showFrame();
    auto bytes = w.build();
    fs::path file = movie() / "vars.swf";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    MovieRun run;
    run.player.setTraceHandler([&](const std::string& l) { run.lines.push_back(l); });
    ASSERT_TRUE(run.player.loadFile(file.string()).ok());
    // loadFile ran the first frame and this tick runs the second. The variables have to be set
    // between the two, or the second script would trace "undefined" again.
    run.player.tick();
    EXPECT_EQ(run.lines, (std::vector<std::string>{"undefined", "yes"}));
}

TEST(Loading, AMovieLoadedFromMemoryLoadsNothing) {
    ActionAssembler a;
    construct(a, "lv", "LoadVars");
    traceOnLoad(a, "lv", "loaded ");
    call(a, "lv", "load", {"data.txt"});
    swf::testing::SwfWriter w(10);
    w.doAction(a.end());
    w.showFrame();
    swf::Player player;
    std::vector<std::string> lines, warnings;
    player.setTraceHandler([&](const std::string& l) { lines.push_back(l); });
    player.setWarningHandler([&](const std::string& l) { warnings.push_back(l); });
    // load takes bytes, so the movie has no folder and even a plain "data.txt" is refused. The
    // script is still answered with onLoad(false) rather than left waiting, and the host gets one
    // warning.
    ASSERT_TRUE(player.load(w.build()).ok());
    EXPECT_EQ(lines, (std::vector<std::string>{"loaded false undefined undefined"}));
    EXPECT_EQ(warnings.size(), 1u);
}

// ---- local shared objects ----

namespace storage = swf::storage;

TEST(SharedObjectPath, NamesNeverLeadOutOfTheMoviesFolder) {
    const fs::path home = "/data/Reel Deck";
    const fs::path movie = "/movies/games/pong.swf";
    // The movie's path is appended below this folder without its leading slash. In std::filesystem
    // an absolute right operand of "/" replaces the left one, so base / "/movies" would lose base
    // altogether.
    const fs::path base = home / "shared-objects" / "localhost";
    struct Case {
        std::string name;
        std::string localPath;
        fs::path expected; // empty: refused
    };
    // A local path has to be "/" or a whole-folder prefix of the movie's own path. "/movies/games"
    // is accepted for /movies/games/pong.swf, with or without a slash at its end, but
    // "/movies/gam" is refused although its letters match, and so is a path deeper than the movie.
    // Names are refused rather than repaired: "a//b" is not shortened to a/b and "%2e%2e" is not
    // decoded.
    const Case cases[] = {
        {"scores", "", base / "movies/games/pong.swf/scores.sol"},
        {"level/one", "", base / "movies/games/pong.swf/level/one.sol"},
        {"scores", "/", base / "scores.sol"},
        {"scores", "/movies/games", base / "movies/games/scores.sol"},
        {"scores", "/movies/games/", base / "movies/games/scores.sol"},
        {"scores", "/movies/gam", {}},
        {"scores", "/elsewhere", {}},
        {"scores", "/movies/games/pong.swf/deeper", {}},
        {"", "", {}},
        {"../escape", "", {}},
        {"a/../../escape", "", {}},
        {"/absolute", "", {}},
        {"a//b", "", {}},
        {"a/", "", {}},
        {".", "", {}},
        {"a b", "", {}},
        {"a\\b", "", {}},
        {"c:x", "", {}},
        {"%2e%2e", "", {}},
        {"~user", "", {}},
        {"tab\there", "", {}},
        {std::string(300, 'x'), "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " | " + c.localPath);
        auto file = storage::sharedObjectFile(home, movie, c.name, c.localPath);
        if (c.expected.empty()) {
            EXPECT_FALSE(file.ok()) << file.value();
        } else {
            ASSERT_TRUE(file.ok()) << file.error().message;
            EXPECT_EQ(file.value(), c.expected);
        }
    }
    // The name and the movie are ones accepted above, so only the missing home folder can cause
    // this refusal. Without one there must be no file at all, not one relative to the working
    // folder.
    EXPECT_FALSE(storage::sharedObjectFile({}, movie, "scores").ok());
}

// A temporary data folder for the user, so no test writes to the real one.
class SharedObjectStore : public MovieFolder {
  protected:
    void SetUp() override {
        // The base class goes first because it creates m_root, which the data folder below is
        // built from.
        MovieFolder::SetUp();
        const char* old = std::getenv("XDG_DATA_HOME");
        // The value is copied, since the pointer from getenv may no longer be valid after setenv.
        // The optional keeps "not set" apart from "set", so TearDown can put back exactly the
        // state it found. The environment belongs to the whole process, so a value left behind
        // would reach later tests.
        m_oldDataHome = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
    }
    void TearDown() override {
        if (m_oldDataHome)
            setenv("XDG_DATA_HOME", m_oldDataHome->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        MovieFolder::TearDown();
    }
    // The file of the object "game" shared by every movie (local path "/").
    fs::path gameFile() const {
        // With the local path "/" no part of the movie's path appears in the file's path. That is
        // why movies in different folders meet in this one file.
        return m_root / "data" / "Reel Deck" / "shared-objects" / "localhost" / "game.sol";
    }

    std::optional<std::string> m_oldDataHome;
};

// `so = SharedObject.getLocal("game", "/")`
ActionAssembler& openGame(ActionAssembler& a) {
    // "so" waits at the bottom for SetVariable. The arguments follow last to first, "/" and then
    // "game", then their count 2. The call's result is not popped, as it is the value to be
    // assigned.
    a.str("so").str("/").str("game").i32(2).str("SharedObject").op(ActionCode::GetVariable);
    return a.str("getLocal").op(ActionCode::CallMethod).op(ActionCode::SetVariable);
}

// Pushes so.data, then each member named.
ActionAssembler& dataPath(ActionAssembler& a, const std::vector<std::string>& members = {}) {
    a.str("so").op(ActionCode::GetVariable).str("data").op(ActionCode::GetMember);
    // GetMember takes the object and the name and leaves the member's value, so one value is on
    // the stack after each round. For {"nested", "k"} that is so.data.nested.k, with neither
    // so.data nor nested left under it.
    for (const auto& m : members)
        a.str(m).op(ActionCode::GetMember);
    return a;
}

// Fills so.data with one value of each kind that readerMovie looks at: a number, a text, an array,
// an object and a second reference to that object. Change the two together. With flush set, the
// result of so.flush() is traced, which gives the writer its one line.
std::vector<uint8_t> writerMovie(bool flush) {
    ActionAssembler a;
    openGame(a);
    dataPath(a).str("n").num(5).op(ActionCode::SetMember);
    dataPath(a).str("s").str("hi").op(ActionCode::SetMember);
    // InitArray takes the count and then the elements from the top down, so the element pushed
    // last comes first: this is [1, "two"]. The reader fetches index 1 and must get "two".
    dataPath(a).str("list").str("two").num(1).i32(2).op(ActionCode::InitArray).op(ActionCode::SetMember);
    dataPath(a)
        .str("nested")
        .str("k")
        .boolean(true)
        .i32(1)
        .op(ActionCode::InitObject)
        .op(ActionCode::SetMember);
    // Stores the object already held in nested under a second name. The reader compares the two
    // with StrictEquals, so the file has to record that they are one object; two equal copies
    // would trace "false".
    dataPath(a).str("again");
    dataPath(a, {"nested"}).op(ActionCode::SetMember);
    if (flush)
        a.i32(0).str("so").op(ActionCode::GetVariable).str("flush").op(ActionCode::CallMethod).trace();
    return a.end();
}

std::vector<uint8_t> readerMovie() {
    ActionAssembler a;
    openGame(a);
    dataPath(a, {"n"}).trace();
    dataPath(a, {"s"}).trace();
    dataPath(a, {"list"}).i32(1).op(ActionCode::GetMember).trace();
    dataPath(a, {"nested", "k"}).trace();
    dataPath(a, {"again"});
    dataPath(a, {"nested"}).op(ActionCode::StrictEquals).trace();
    return a.end();
}

// The two movies run in separate players and lie in different folders, so the file is what they
// share. The writer's player is still alive when the file is checked, which shows that flush wrote
// it and not the end of the movie.
TEST_F(SharedObjectStore, DataFlushedByOneMovieIsReadByTheNext) {
    MovieRun writer;
    playFrom(writer, movie() / "writer.swf", writerMovie(true), 1);
    EXPECT_EQ(writer.lines, (std::vector<std::string>{"true"}));
    EXPECT_TRUE(fs::exists(gameFile()));

    MovieRun reader;
    playFrom(reader, movie() / "sub" / "reader.swf", readerMovie(), 1);
    EXPECT_EQ(reader.lines, (std::vector<std::string>{"5", "hi", "two", "true", "true"}));
}

TEST_F(SharedObjectStore, DataIsWrittenWhenTheMovieGoesEvenWithoutFlush) {
    {
        MovieRun writer;
        playFrom(writer, movie() / "writer.swf", writerMovie(false), 1);
        // Setting members writes nothing by itself: the file must not exist until unload. Were
        // this check left out, the test could not tell a write at unload from one made earlier.
        EXPECT_FALSE(fs::exists(gameFile()));
        writer.player.unload();
    }
    MovieRun reader;
    playFrom(reader, movie() / "reader.swf", readerMovie(), 1);
    EXPECT_EQ(reader.lines, (std::vector<std::string>{"5", "hi", "two", "true", "true"}));
}

TEST_F(SharedObjectStore, ACorruptStoredFileReadsAsEmpty) {
    // A good file's header for a body of `n` bytes after the length.
    auto header = [](uint32_t n) {
        return std::vector<uint8_t>{0x00,
                                    0xBF,
                                    uint8_t(n >> 24),
                                    uint8_t(n >> 16),
                                    uint8_t(n >> 8),
                                    uint8_t(n),
                                    'T',
                                    'C',
                                    'S',
                                    'O',
                                    0,
                                    4,
                                    0,
                                    0,
                                    0,
                                    0,
                                    0,
                                    4,
                                    'g',
                                    'a',
                                    'm',
                                    'e',
                                    0,
                                    0,
                                    0,
                                    0};
    };
    auto withBody = [&](std::vector<uint8_t> body) {
        auto file = header(static_cast<uint32_t>(body.size() + 18));
        file.insert(file.end(), body.begin(), body.end());
        return file;
    };
    std::vector<uint8_t> deep = {0x00, 0x01, 'n'};
    for (int i = 0; i < 5000; ++i)
        deep.insert(deep.end(), {0x03, 0x00, 0x01, 'n'});
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"not a shared object", {'h', 'e', 'l', 'l', 'o'}},
        {"length past the end", header(1000)},
        {"cut in a number", withBody({0x00, 0x01, 'n', 0x00, 0x40, 0x14})},
        {"unknown marker", withBody({0x00, 0x01, 'n', 0x42, 0x00})},
        {"reference to nothing", withBody({0x00, 0x01, 'n', 0x07, 0x00, 0x05, 0x00})},
        {"array longer than the file", withBody({0x00, 0x01, 'n', 0x0A, 0xFF, 0xFF, 0xFF, 0xFF, 0x00})},
        {"text longer than the file", withBody({0x00, 0x01, 'n', 0x0C, 0x7F, 0xFF, 0xFF, 0xFF, 'a'})},
        {"nested without end", withBody(deep)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp only names the data folder and does not create it, so the path has to be made
        // before the damaged file can be placed there. Opening the file truncates it, so each case
        // starts from its own bytes, whatever the run before it left.
        fs::create_directories(gameFile().parent_path());
        std::ofstream(gameFile(), std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()),
                   static_cast<std::streamsize>(c.bytes.size()));
        ActionAssembler a;
        openGame(a);
        a.str("so").op(ActionCode::GetVariable).op(ActionCode::TypeOf).trace();
        dataPath(a, {"n"}).trace();
        MovieRun run;
        playFrom(run, movie() / "reader.swf", a.end(), 1);
        // A damaged file must not show in the script: getLocal still gives an object, and its data
        // has no member n. The movie goes on as if nothing had been stored.
        EXPECT_EQ(run.lines, (std::vector<std::string>{"object", "undefined"}));
    }
}

TEST_F(SharedObjectStore, ClearEmptiesTheDataAndRemovesTheFile) {
    MovieRun writer;
    playFrom(writer, movie() / "writer.swf", writerMovie(true), 1);
    ASSERT_TRUE(fs::exists(gameFile()));
    ActionAssembler a;
    openGame(a);
    // getSize is pushed before 0 and Greater asks whether the lower value is larger than the top
    // one, so this traces size > 0. It must be true before clear is called, which proves the
    // stored data was read and that there was something to clear.
    a.i32(0).str("so").op(ActionCode::GetVariable).str("getSize").op(ActionCode::CallMethod).num(0);
    a.op(ActionCode::Greater).trace();
    a.i32(0)
        .str("so")
        .op(ActionCode::GetVariable)
        .str("clear")
        .op(ActionCode::CallMethod)
        .op(ActionCode::Pop);
    dataPath(a, {"n"}).trace();
    MovieRun run;
    playFrom(run, movie() / "reader.swf", a.end(), 1);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"true", "undefined"}));
    // The player is still alive here, so clear itself has to remove the file; it is not enough to
    // leave it out at unload.
    EXPECT_FALSE(fs::exists(gameFile()));
}

} // namespace

// ---- movies loaded into clips and levels ----

// Writes a movie of one action block per frame into the folder.
fs::path writeMovie(const fs::path& file, int version, const std::vector<std::vector<uint8_t>>& frames) {
    swf::testing::SwfWriter w(version);
    // An empty list of actions still produces a frame. Tests pass {} to give a load time to arrive
    // before the next script runs.
    for (const auto& actions : frames) {
        if (!actions.empty()) // an empty frame has no script
            w.doAction(actions);
        w.showFrame();
    }
    auto bytes = w.build();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
}

// `trace(path.member)` and `path.member = value`
ActionAssembler& traceMember(ActionAssembler& a, const std::string& path, const std::string& member) {
    return a.str(path).op(ActionCode::GetVariable).str(member).op(ActionCode::GetMember).trace();
}
ActionAssembler& setMember(ActionAssembler& a, const std::string& path, const std::string& member,
                           const std::string& value) {
    // The value is pushed as text. Where a number is wanted, as for _x, the test writes the
    // instructions itself.
    return a.str(path).op(ActionCode::GetVariable).str(member).str(value).op(ActionCode::SetMember);
}

// `path.method(args)` traced
ActionAssembler& traceCall(ActionAssembler& a, const std::string& path, const std::string& method) {
    // The count is 0, so only methods without arguments can be called this way. Nothing is popped,
    // because trace takes the result.
    a.i32(0).str(path).op(ActionCode::GetVariable).str(method);
    return a.op(ActionCode::CallMethod).trace();
}

// The movie every test loads: it says where it runs and leaves a variable.
void writeChild(const fs::path& folder) {
    // Loading this movie adds four lines to a run: the clip it runs in, its _root, its address and
    // its version. It is version 6 while the movies that load it are version 8, so the traced "6"
    // shows that it keeps its own. childVar is set for the loading movie to look for afterwards.
    ActionAssembler a;
    a.str("child in ").str("this").op(ActionCode::GetVariable).op(ActionCode::Add2).trace();
    a.str("_root").op(ActionCode::GetVariable).trace();
    traceMember(a, "this", "_url");
    traceCall(a, "this", "getSWFVersion");
    a.str("childVar").str("from child").op(ActionCode::SetVariable);
    a.op(ActionCode::Stop);
    writeMovie(folder / "child.swf", 6, {a.end()});
}

MovieRun& runMovie(MovieRun& run, const fs::path& file, int frames) {
    run.player.setTraceHandler([&](const std::string& l) { run.lines.push_back(l); });
    run.player.setWarningHandler([&](const std::string& w) { run.warnings.push_back(w); });
    auto loaded = run.player.loadFile(file.string());
    // EXPECT is used because a function that returns a value cannot contain ASSERT. Unlike
    // playFrom, this plays a file that is already written.
    EXPECT_TRUE(loaded.ok()) << loaded.error().message;
    for (int i = 1; i < frames; ++i)
        run.player.tick();
    return run;
}

TEST_F(MovieFolder, AMovieLoadedIntoALevelRunsThereWithItsOwnRootAndVersion) {
    writeChild(movie());
    ActionAssembler first;
    // loadMovieNum("child.swf", 2): GetURL2 to the window "_level2".
    first.str("child.swf").str("_level2").record(ActionCode::GetURL2, {0x00});
    // The request has only been queued, so the level does not exist yet and this traces
    // "undefined".
    first.str("_level2").op(ActionCode::GetVariable).trace();
    ActionAssembler second;
    traceMember(second, "_level2", "childVar");
    second.op(ActionCode::Stop);
    // The movie arrives at the end of the frame after the one that asked.
    fs::path main = writeMovie(movie() / "main.swf", 8, {first.end(), {}, second.end()});
    MovieRun run;
    runMovie(run, main, 3);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"undefined", "child in _level2", "_level2",
                                                   "file:///child.swf", "6", "from child"}));
    // Level 0 is not counted in this list; the one entry is _level2.
    EXPECT_EQ(run.player.levelList().objects().size(), 1u);
    EXPECT_TRUE(run.warnings.empty());
}

TEST_F(MovieFolder, AMovieLoadedIntoAClipReplacesItsContentButKeepsItsPlace) {
    writeChild(movie());
    ActionAssembler first;
    call(first, "this", "createEmptyMovieClip", {"holder", "5"});
    first.str("holder").op(ActionCode::GetVariable).str("_x").i32(40).op(ActionCode::SetMember);
    setMember(first, "holder", "old", "kept?");
    call(first, "holder", "loadMovie", {"child.swf"});
    traceMember(first, "holder", "old"); // the load has not happened yet
    // Keeps a reference to the clip from before the load. The third frame reads childVar through
    // it and must get the loaded movie's value, so the clip must stay the same object to scripts
    // while its content is exchanged.
    first.str("before").str("holder").op(ActionCode::GetVariable).op(ActionCode::SetVariable);
    ActionAssembler second;
    // Variables belong to the content and go with it, so old is undefined. Position, name and
    // depth belong to the place and stay: _x is 40, _name is holder and the depth is 5.
    for (const char* member : {"old", "_x", "_name", "childVar"})
        traceMember(second, "holder", member);
    traceCall(second, "holder", "getDepth");
    // A reference taken before the load reaches the loaded movie's clip.
    traceMember(second, "before", "childVar");
    traceCall(second, "before", "getDepth");
    second.op(ActionCode::Stop);
    fs::path main = writeMovie(movie() / "main.swf", 8, {first.end(), {}, second.end()});
    MovieRun run;
    runMovie(run, main, 3);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"kept?", "child in _level0.holder", "_level0",
                                                   "file:///child.swf", "6", "undefined", "40", "holder",
                                                   "from child", "5", "from child", "5"}));
}

TEST_F(MovieFolder, AMovieLoadedIntoLevelZeroReplacesTheMainMovie) {
    writeChild(movie());
    ActionAssembler next;
    for (const char* member : {"mainVar", "_name", "holder", "_url", "_totalframes"})
        traceMember(next, "_root", member);
    traceCall(next, "_root", "getSWFVersion");
    next.op(ActionCode::Stop);
    writeMovie(movie() / "next.swf", 6, {next.end()});
    ActionAssembler first;
    first.str("mainVar").str("main").op(ActionCode::SetVariable);
    call(first, "this", "createEmptyMovieClip", {"holder", "5"});
    // The child is requested before the new main movie and so arrives and runs first, which its
    // four lines show. The replacement must then take this level away with the old movie.
    first.str("child.swf").str("_level1").record(ActionCode::GetURL2, {0x00});
    call(first, "_root", "loadMovie", {"next.swf"});
    setMember(first, "_root", "_name", "named");
    // The load of next.swf is still pending, so the old root takes the name and gives it back. The
    // main movie's second frame also runs before the replacement comes at the end of that frame.
    traceMember(first, "_root", "_name");
    ActionAssembler second;
    second.str("main frame 2").trace();
    fs::path main = writeMovie(movie() / "main.swf", 8, {first.end(), second.end()});
    MovieRun run;
    runMovie(run, main, 3);
    // The level loaded before goes with the movie it was loaded over; the
    // root keeps nothing of the main movie.
    EXPECT_EQ(run.lines, (std::vector<std::string>{"named", "main frame 2", "child in _level1", "_level1",
                                                   "file:///child.swf", "6", "undefined", "", "undefined",
                                                   "file:///next.swf", "1", "6"}));
    EXPECT_TRUE(run.player.levelList().objects().empty());
    EXPECT_TRUE(run.player.displayList().objects().empty());
    // The player's own frame count and position must follow the new movie: main.swf had two
    // frames, next.swf has one.
    EXPECT_EQ(run.player.totalFrames(), 1);
    EXPECT_EQ(run.player.currentFrame(), 1);
}

TEST_F(MovieFolder, ALoadedMoviesCodeSeesThePropertiesOfItsOwnVersion) {
    // _global.o = {t: 42}; ASSetPropFlags(o, "t", flags); trace(o.t), in a
    // version 5 movie for each flag: hidden below 6, hidden in 6, hidden below 7.
    ActionAssembler child;
    // Each round creates a new _global.o, so the flags of one round do not add to those of the
    // next. In version 5 code 128 and 1024 hide the member and 256 does not, which gives
    // "undefined", "42", "undefined".
    for (int flags : {128, 256, 1024}) {
        child.str("_global").op(ActionCode::GetVariable).str("o");
        child.str("t").i32(42).i32(1).op(ActionCode::InitObject).op(ActionCode::SetMember);
        // The arguments go last to first: the flags, the name "t" and then the object. The count 3
        // and the function's name follow, and Pop drops the result.
        child.i32(flags)
            .str("t")
            .str("_global")
            .op(ActionCode::GetVariable)
            .str("o")
            .op(ActionCode::GetMember);
        child.i32(3).str("ASSetPropFlags").op(ActionCode::CallFunction).op(ActionCode::Pop);
        child.str("_global").op(ActionCode::GetVariable).str("o").op(ActionCode::GetMember);
        child.str("t").op(ActionCode::GetMember).trace();
    }
    writeMovie(movie() / "five.swf", 5, {child.end()});
    ActionAssembler first;
    first.str("five.swf").str("_level1").record(ActionCode::GetURL2, {0x00});
    ActionAssembler second;
    // The main movie's code, version 8, sees the last object's member.
    second.str("_global").op(ActionCode::GetVariable).str("o").op(ActionCode::GetMember);
    second.str("t").op(ActionCode::GetMember).trace();
    second.op(ActionCode::Stop);
    fs::path main = writeMovie(movie() / "main.swf", 8, {first.end(), {}, second.end()});
    MovieRun run;
    runMovie(run, main, 3);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"undefined", "42", "undefined", "42"}));
}

TEST_F(MovieFolder, AClipALoadFailedForHasNoFramesAndTheAddressItAskedFor) {
    // A file that is not there, and one that is neither a movie nor an image.
    for (const char* file : {"missing.swf", "data.txt"}) {
        ActionAssembler first;
        call(first, "this", "createEmptyMovieClip", {"holder", "5"});
        setMember(first, "holder", "kept", "yes");
        call(first, "holder", "loadMovie", {file});
        // This is the very next frame, with no empty one between, because a failed load is settled
        // at the end of the frame that asked. The variable kept survives, whereas a load that
        // succeeds clears the clip's variables. The counts -1 for loaded frames and bytes mark the
        // failure.
        ActionAssembler second;
        for (const char* member : {"_framesloaded", "_totalframes", "_url", "kept"})
            traceMember(second, "holder", member);
        traceCall(second, "holder", "getBytesTotal");
        traceCall(second, "holder", "getSWFVersion");
        traceCall(second, "holder", "getDepth");
        second.op(ActionCode::Stop);
        fs::path main = writeMovie(movie() / "main.swf", 8, {first.end(), second.end()});
        MovieRun run;
        runMovie(run, main, 2);
        EXPECT_EQ(run.lines, (std::vector<std::string>{"-1", "0", std::string("file:///") + file, "yes", "-1",
                                                       "-1", "5"}))
            << file;
    }
}

// ImportAssets (or ImportAssets2) of one character: `id` as `name` from `url`.
std::vector<uint8_t> importBody(const std::string& url, uint16_t id, const std::string& name, bool second) {
    std::vector<uint8_t> body(url.begin(), url.end());
    body.push_back(0);
    // The second form of the tag has two more bytes between the address and the count. The rest is
    // shared: the count 1, then the id, both in two bytes with the low one first, and the name
    // with its closing zero. Id 9 is thus written as 9, 0.
    if (second)
        body.insert(body.end(), {1, 0});
    body.insert(body.end(), {1, 0, uint8_t(id), uint8_t(id >> 8)});
    body.insert(body.end(), name.begin(), name.end());
    body.push_back(0);
    return body;
}

TEST_F(MovieFolder, ImportedCharactersArePlacedFromTheMovieThatExportsThem) {
    // lib.swf (version 6) exports a sprite that says where it runs and its
    // movie's version; its own timeline never runs.
    {
        swf::testing::SwfWriter w(6);
        swf::testing::SpriteWriter sprite;
        ActionAssembler a;
        a.str("ball in ").str("this").op(ActionCode::GetVariable).op(ActionCode::Add2).trace();
        traceCall(a, "this", "getSWFVersion");
        sprite.doAction(a.end());
        sprite.showFrame();
        w.defineSprite(3, sprite);
        // One export, character 3 under the name "ball". The importing movie gives it the id 9, so
        // the test would notice if the two movies' ids were mixed up.
        w.tag(swf::TagCode::ExportAssets, std::vector<uint8_t>{1, 0, 3, 0, 'b', 'a', 'l', 'l', 0});
        // Its init actions run once for the importer, before its frame scripts.
        std::vector<uint8_t> init{3, 0};
        auto code = ActionAssembler().str("ball's init").trace().end();
        init.insert(init.end(), code.begin(), code.end());
        w.tag(swf::TagCode::DoInitAction, init);
        // This text is in none of the expected lists, so a run of the library's own timeline would
        // fail the comparison of lines.
        w.doAction(ActionAssembler().str("lib's own timeline").trace().end());
        w.showFrame();
        auto bytes = w.build();
        std::ofstream(movie() / "lib.swf", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    struct Case {
        const char* what;
        std::string url;
        std::string name;
        bool second;
        std::vector<std::string> lines;
        size_t warnings;
    } cases[] = {
        {"ImportAssets",
         "lib.swf",
         "ball",
         false,
         {"ball's init", "ball in _level0.b", "6", "a ball", "ball in _level0.c", "undefined"},
         0},
        {"ImportAssets2",
         "lib.swf",
         "ball",
         true,
         {"ball's init", "ball in _level0.b", "6", "a ball", "ball in _level0.c", "undefined"},
         0},
        {"a name not exported", "lib.swf", "cube", true, {"undefined"}, 0},
        {"a file that is not there", "none.swf", "ball", true, {"undefined"}, 1},
        {"a file outside the folder", "../outside/lib.swf", "ball", true, {"undefined"}, 1},
    };
    // When the import works the six lines are the init script, two lines from b, the kind of c,
    // and two from c. When it does not, c is never attached and only the lookup of c.kind traces
    // "undefined". A file that cannot be had warns, even when it is just missing, unlike
    // loadMovie; a name the library does not export gives no warning.
    for (const Case& c : cases) {
        swf::testing::SwfWriter w(8);
        w.tag(c.second ? swf::TagCode::ImportAssets2 : swf::TagCode::ImportAssets,
              importBody(c.url, 9, c.name, c.second));
        swf::testing::Place place{.depth = 1, .characterId = 9};
        place.name = "b";
        w.placeObject(place);
        // function Ball() {}; Ball.prototype.kind = "a ball"; Object.registerClass(name, Ball);
        // then attachMovie(name, "c", 2) by the name it was imported as, and trace(c.kind).
        // Ball is no MovieClip: c's own script finds no getSWFVersion. b, placed
        // before this script, runs its first frame first.
        ActionAssembler attach;
        attach.defineFunction("Ball", {}, ActionAssembler().bytes());
        attach.str("Ball").op(ActionCode::GetVariable).str("prototype").op(ActionCode::GetMember);
        attach.str("kind").str("a ball").op(ActionCode::SetMember);
        attach.str("Ball")
            .op(ActionCode::GetVariable)
            .str(c.name)
            .i32(2)
            .str("Object")
            .op(ActionCode::GetVariable);
        attach.str("registerClass").op(ActionCode::CallMethod).op(ActionCode::Pop);
        attach.i32(2).str("c").str(c.name).i32(3).str("this").op(ActionCode::GetVariable);
        attach.str("attachMovie").op(ActionCode::CallMethod).op(ActionCode::Pop);
        attach.str("c").op(ActionCode::GetVariable).str("kind").op(ActionCode::GetMember).trace();
        w.doAction(attach.end());
        w.showFrame();
        auto bytes = w.build();
        std::ofstream(movie() / "main.swf", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        MovieRun run;
        // No tick follows, so the import has to be resolved while the movie loads, before its
        // first frame places character 9.
        runMovie(run, movie() / "main.swf", 1);
        EXPECT_EQ(run.lines, c.lines) << c.what;
        EXPECT_EQ(run.warnings.size(), c.warnings) << c.what;
        // One line marks the cases where the import failed: then neither b nor c exists. Otherwise
        // both are on the display list.
        EXPECT_EQ(run.player.displayList().objects().size(), c.lines.size() == 1 ? 0u : 2u) << c.what;
    }
}

TEST_F(MovieFolder, ALockedRootStaysWithItsClipAcrossALoadAndIsTheLoadedMoviesRoot) {
    writeChild(movie());
    ActionAssembler first;
    // The clips need different depths to exist side by side. The name is a plain char pointer, so
    // it is compared through std::string; "==" on two pointers would compare addresses.
    for (const char* name : {"locked", "open"})
        call(first, "this", "createEmptyMovieClip", {name, name == std::string("locked") ? "1" : "2"});
    traceMember(first, "locked", "_lockroot");
    // Any value sets it by its truth: the text "0" is true in version 8.
    setMember(first, "locked", "_lockroot", "0");
    traceMember(first, "locked", "_lockroot");
    setMember(first, "open", "_lockroot", "");
    call(first, "locked", "loadMovie", {"child.swf"});
    call(first, "open", "loadMovie", {"child.swf"});
    ActionAssembler second;
    traceMember(second, "locked", "_lockroot");
    traceMember(second, "open", "_lockroot");
    second.op(ActionCode::Stop);
    fs::path main = writeMovie(movie() / "main.swf", 8, {first.end(), {}, second.end()});
    MovieRun run;
    // Both clips load the same child, so only the flag separates them: its _root is _level0.locked
    // in the locked clip and _level0 in the open one. The last two lines show that the flag
    // outlives the change of content.
    runMovie(run, main, 3);
    EXPECT_EQ(run.lines,
              (std::vector<std::string>{"false", "true", "child in _level0.locked", "_level0.locked",
                                        "file:///child.swf", "6", "child in _level0.open", "_level0",
                                        "file:///child.swf", "6", "true", "false"}));
}

TEST_F(MovieFolder, AnUnloadedClipStaysWithNoFramesAndNoFile) {
    writeChild(movie());
    ActionAssembler first;
    call(first, "this", "createEmptyMovieClip", {"holder", "5"});
    traceCall(first, "holder", "getBytesTotal");   // a script's empty clip holds no file
    traceMember(first, "holder", "_currentframe"); // and stands on no frame
    call(first, "holder", "loadMovie", {"child.swf"});
    ActionAssembler third;
    // The child has arrived by the end of the second frame, so the third unloads a movie that is
    // really there, and the fourth looks at what remains.
    call(third, "holder", "unloadMovie", {});
    ActionAssembler fourth;
    // An unloaded clip reports 0 for frames and bytes, not the -1 of a failed load. With no file
    // of its own it answers with the address and version of the movie around it, main.swf and 8,
    // and keeps its depth 5.
    for (const char* member : {"_currentframe", "_framesloaded", "_totalframes", "_url"})
        traceMember(fourth, "holder", member);
    for (const char* method : {"getBytesLoaded", "getBytesTotal", "getSWFVersion", "getDepth"})
        traceCall(fourth, "holder", method);
    fourth.op(ActionCode::Stop);
    fs::path main = writeMovie(movie() / "main.swf", 8, {first.end(), {}, third.end(), fourth.end()});
    MovieRun run;
    runMovie(run, main, 4);
    EXPECT_EQ(run.lines,
              (std::vector<std::string>{"0", "0", "child in _level0.holder", "_level0", "file:///child.swf",
                                        "6", "0", "0", "0", "file:///main.swf", "0", "0", "8", "5"}));
}

TEST_F(MovieFolder, AnUnloadedLevelIsGoneAndAnUnloadCancelsTheLoadBeforeIt) {
    writeChild(movie());
    ActionAssembler first;
    first.str("child.swf").str("_level1").record(ActionCode::GetURL2, {0x00});
    // Loaded and at once unloaded: the child never runs.
    call(first, "this", "createEmptyMovieClip", {"holder", "1"});
    call(first, "holder", "loadMovie", {"child.swf"});
    // The unload comes while the load is still queued and must cancel it. Otherwise the child
    // would arrive later and add four more lines for holder.
    call(first, "holder", "unloadMovie", {});
    ActionAssembler second;
    // unloadMovieNum(1)
    second.str("").str("_level1").record(ActionCode::GetURL2, {0x00});
    // This script runs in the fourth frame, since the list of frames has an empty one in second
    // place. The unload asked for in the third is done by then, so the level's name no longer
    // leads to anything.
    ActionAssembler third;
    third.str("_level1").op(ActionCode::GetVariable).trace();
    traceMember(third, "holder", "childVar");
    third.op(ActionCode::Stop);
    fs::path main = writeMovie(movie() / "main.swf", 8, {first.end(), {}, second.end(), third.end()});
    MovieRun run;
    runMovie(run, main, 4);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"child in _level1", "_level1", "file:///child.swf", "6",
                                                   "undefined", "undefined"}));
    EXPECT_TRUE(run.player.levelList().objects().empty());
}

// `mcl.name = function (target, a, b) { trace(label + " " + target + " " + a + " " + b); }`
ActionAssembler& traceEvent(ActionAssembler& a, const std::string& name) {
    // The event's name is both the member that is set and the label of the line. An event that
    // passes fewer than three arguments still gives a full line, with "undefined" for the rest, so
    // the expected lines also fix how many arguments come.
    ActionAssembler body;
    body.str(name);
    for (const char* param : {"target", "a", "b"})
        body.str(" ").op(ActionCode::Add2).str(param).op(ActionCode::GetVariable).op(ActionCode::Add2);
    body.trace();
    a.str("mcl").op(ActionCode::GetVariable).str(name);
    return a.defineFunction("", {"target", "a", "b"}, body.bytes()).op(ActionCode::SetMember);
}

TEST_F(MovieFolder, ALoaderHearsItsEventsInOrderAndARefusedFileAsAnError) {
    writeChild(movie());
    ActionAssembler first;
    construct(first, "mcl", "MovieClipLoader");
    for (const char* event : {"onLoadStart", "onLoadProgress", "onLoadComplete", "onLoadInit", "onLoadError"})
        traceEvent(first, event);
    call(first, "this", "createEmptyMovieClip", {"a", "1"});
    call(first, "this", "createEmptyMovieClip", {"b", "2"});
    call(first, "this", "createEmptyMovieClip", {"c", "3"});
    // mcl.loadClip(url, clip) for each clip, its result traced.
    const std::pair<const char*, const char*> loads[] = {
        {"child.swf", "a"}, {"../outside/secret.swf", "b"}, {"missing.swf", "c"}};
    for (const auto& [url, clip] : loads) {
        // loadClip takes the address first, so the clip is pushed before it. The result is traced
        // and is true for all three, the refused address included: it tells that the request was
        // taken, and failure comes later through onLoadError.
        first.str(clip).op(ActionCode::GetVariable).str(url).i32(2).str("mcl").op(ActionCode::GetVariable);
        first.str("loadClip").op(ActionCode::CallMethod).trace();
    }
    first.op(ActionCode::Stop);
    fs::path main = writeMovie(movie() / "main.swf", 8, {first.end()});
    MovieRun run;
    runMovie(run, main, 2);
    // The size is read from the file just written, so the expected progress line stays right if
    // writeChild changes. Loaded and total are equal because the file is reported once, as a
    // whole.
    const std::string size = std::to_string(fs::file_size(movie() / "child.swf"));
    EXPECT_EQ(run.lines, (std::vector<std::string>{
                             "true",
                             "true",
                             "true",
                             // A file refused or not there fails at the end of
                             // the frame; a movie arrives a frame later.
                             "onLoadError _level0.b URLNotFound 0",
                             "onLoadError _level0.c URLNotFound 0",
                             "onLoadStart _level0.a undefined undefined",
                             "onLoadProgress _level0.a " + size + " " + size,
                             "onLoadComplete _level0.a 0 undefined",
                             "child in _level0.a",
                             "_level0",
                             "file:///child.swf",
                             "6",
                             "onLoadInit _level0.a undefined undefined",
                         }));
    // ASSERT protects the index below. The warning has to quote the address as the script wrote
    // it, so that the host can tell which request was refused.
    ASSERT_EQ(run.warnings.size(), 1u); // the refused address, not the missing file
    EXPECT_NE(run.warnings[0].find("../outside/secret.swf"), std::string::npos);
}

TEST_F(MovieFolder, AnImageLoadsIntoAClipAsABitmap) {
    // A 1x1 PNG.
    const std::vector<uint8_t> png = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D,
                                      0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
                                      0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00,
                                      0x0C, 0x49, 0x44, 0x41, 0x54, 0x08, 0xD7, 0x63, 0xF8, 0xCF, 0xC0, 0x00,
                                      0x00, 0x03, 0x01, 0x01, 0x00, 0x18, 0xDD, 0x8D, 0xB0, 0x00, 0x00, 0x00,
                                      0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    std::ofstream(movie() / "pixel.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    ActionAssembler first;
    call(first, "this", "createEmptyMovieClip", {"holder", "1"});
    call(first, "holder", "loadMovie", {"pixel.png"});
    ActionAssembler second;
    // The image has an address and a size like a loaded movie, but its version is -1. Width and
    // height come from the bitmap and must be 1 and 1.
    traceMember(second, "holder", "_url");
    traceCall(second, "holder", "getBytesTotal");
    traceCall(second, "holder", "getSWFVersion"); // an image is no movie of any version
    traceMember(second, "holder", "_width");
    traceMember(second, "holder", "_height");
    second.op(ActionCode::Stop);
    fs::path main = writeMovie(movie() / "main.swf", 8, {first.end(), {}, second.end()});
    MovieRun run;
    runMovie(run, main, 3);
    EXPECT_EQ(run.lines,
              (std::vector<std::string>{"file:///pixel.png", std::to_string(png.size()), "-1", "1", "1"}));
    // The clip holds the bitmap, found in the image's own characters.
    const swf::DisplayObject& holder = run.player.displayList().objects().begin()->second;
    ASSERT_TRUE(holder.children);
    ASSERT_EQ(holder.children->objects().size(), 1u);
    const swf::DisplayObject& bitmap = holder.children->objects().begin()->second;
    // Character ids are counted per movie, so the bitmap's own movie selects the dictionary to
    // search. Looking the id up in the main movie's dictionary would miss it or find another
    // character. The image is held as a DefineBitsJpeg2 character even though the file is a PNG.
    EXPECT_EQ(run.player.dictionary(bitmap.movie).find(bitmap.characterId), bitmap.character);
    EXPECT_EQ(bitmap.character->tagCode, swf::TagCode::DefineBitsJpeg2);
}
