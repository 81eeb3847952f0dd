#include "CommandTestSupport.h"
#include "Commands.h"
#include "support/ExeFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace exefixtures;
using cli::tests::capture;
namespace fs = std::filesystem;

// The folder name holds the process id, so test programs running at once don't share files, and
// TearDown() removes the folder with whatever the commands wrote.
class ExtractCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("extract-command-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string path(const std::string& name) const { return (folder / name).string(); }

    fs::path folder;
};

TEST_F(ExtractCommandTest, WritesTheMovieBesideTheExecutableOrWhereAsked) {
    const Bytes film = movie('Z', 3);
    // The trailer comes last and is given the film's size; the film itself starts at byte 70000.
    const Bytes exe = concat({executableLike(70000), film, projectorTrailer(uint32_t(film.size()))});
    writeFile(path("game.exe"), exe);

    // Without --out the name comes from the executable: game.exe gives game.swf in the same
    // folder.
    auto result = capture([&] { return cli::extractCommand({path("game.exe")}); });
    EXPECT_EQ(result.code, cli::kExitOk) << result.err;
    EXPECT_NE(result.out.find("Movie has been extracted to " + path("game.swf")), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("ZWS"), std::string::npos) << result.out;
    EXPECT_EQ(readFile(path("game.swf")), film);

    result = capture([&] { return cli::extractCommand({path("game.exe"), "--out", path("elsewhere.swf")}); });
    EXPECT_EQ(result.code, cli::kExitOk) << result.err;
    EXPECT_EQ(readFile(path("elsewhere.swf")), film);
    // Two extractions later the executable must still hold its original bytes.
    EXPECT_EQ(readFile(path("game.exe")), exe);
}

TEST_F(ExtractCommandTest, FailuresExitWithTwoAndSayWhy) {
    writeFile(path("plain.exe"), executableLike(5000));
    // This file does hold a film, so the last two cases fail because of their output path and not
    // for want of a film.
    writeFile(path("game.exe"), concat({executableLike(500), movie('F')}));
    const struct {
        std::vector<std::string> words;
        std::string says;
    } cases[] = {
        {{path("plain.exe")}, "EXE file doesn't include a SWF film"},
        {{path("missing.exe")}, "can't be read"},
        {{path("game.exe"), "--out", path("game.exe")}, "over the selected file itself"},
        {{path("game.exe"), "--out", path("no/folder/x.swf")}, "could not be written"},
    };
    for (const auto& c : cases) {
        auto result = capture([&] { return cli::extractCommand(c.words); });
        EXPECT_EQ(result.code, cli::kExitRejected) << c.says;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        // The first line break has to be the last character, which means the message is a single
        // line.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
    }
    // The refused write over game.exe must not have shortened it: 500 bytes of program plus the
    // film.
    EXPECT_EQ(readFile(path("game.exe")).size(), 500 + movie('F').size());
    // A failed extraction leaves no empty output file behind.
    EXPECT_FALSE(fs::exists(path("plain.swf")));
}

TEST_F(ExtractCommandTest, UsageErrors) {
    // In turn: no file, two files, --out without a value, an empty --out and an option of another
    // command. The test creates no a.exe, so the words are judged before the file is opened.
    for (const auto& words : std::vector<std::vector<std::string>>{{},
                                                                   {"a.exe", "b.exe"},
                                                                   {"a.exe", "--out"},
                                                                   {"a.exe", "--out", ""},
                                                                   {"a.exe", "--frames", "3"}}) {
        auto result = capture([&] { return cli::extractCommand(words); });
        EXPECT_EQ(result.code, cli::kExitUsage);
    }
    auto help = capture([] { return cli::extractCommand({"--help"}); });
    EXPECT_EQ(help.code, cli::kExitOk);
    EXPECT_NE(help.out.find("extract EXE [--out SWF]"), std::string::npos);
}

} // namespace
