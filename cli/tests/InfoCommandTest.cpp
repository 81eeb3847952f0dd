/*
 * Checks what the info command prints for a small compressed movie, as JSON and as text, and its
 * exit codes. The values in the expected output follow from the calls that build the movie, so a
 * change there has to be matched in both output tests.
 */
#include <gtest/gtest.h>
#include <swf/testing/SwfWriter.h>

#include "CommandTestSupport.h"
#include "Commands.h"

namespace {

using cli::tests::capture;
using cli::tests::TempFile;
using swf::testing::SwfWriter;

std::vector<uint8_t> smallMovie() {
    // The size is in twips, 20 to a pixel: 8010 gives 400.5 and 6000 gives 300. The halves in
    // width and frame rate show that fractions are printed and whole numbers stay without a
    // decimal point.
    SwfWriter w(9, {0, 8010, 0, 6000}, 12.5);
    w.setBackgroundColor({0x12, 0xab, 0xef});
    w.defineRectangle(1, {0, 100, 0, 100}, {255, 0, 0});
    w.placeObject({.depth = 1, .characterId = 1});
    // Two frames give tag 1 its count of 2; the End tag that closes the movie is the single tag 0.
    w.showFrame().showFrame();
    return w.build(SwfWriter::Container::Cws);
}

TEST(InfoCommand, PrintsTheHeaderAsJson) {
    TempFile file("info.swf", smallMovie());
    auto r = capture([&] { return cli::infoCommand({file.path(), "--json"}); });
    EXPECT_EQ(r.code, cli::kExitOk);
    EXPECT_EQ(
        r.out,
        "{\"signature\": \"CWS\", \"version\": 9, \"width\": 400.5, \"height\": 300, \"frameRate\": 12.5, "
        "\"frameCount\": 2, \"background\": \"#12abef\", \"tagCounts\": {\"0\": 1, \"1\": 2, \"9\": 1, "
        "\"26\": 1, \"32\": 1}, \"warnings\": []}\n");
}

TEST(InfoCommand, PrintsTextWithWarnings) {
    auto bytes = smallMovie();
    // Bytes 4 to 7 of the header hold the file length, low byte first. Flipping this bit shifts it
    // by 64, which earns a warning while the command still succeeds.
    bytes[4] ^= 0x40; // a wrong length in the header
    TempFile file("info_text.swf", bytes);
    auto r = capture([&] { return cli::infoCommand({file.path()}); });
    EXPECT_EQ(r.code, cli::kExitOk);
    EXPECT_NE(r.out.find("signature:   CWS\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("frame size:  400.5 x 300 px\n"), std::string::npos);
    EXPECT_NE(r.out.find("background:  #12abef\n"), std::string::npos);
    EXPECT_NE(r.out.find("tags:        0x1 1x2 9x1 26x1 32x1\n"), std::string::npos);
    EXPECT_NE(r.out.find("warning:     the header says"), std::string::npos);
}

TEST(InfoCommand, ExitCodesForUsageAndRejectedFiles) {
    TempFile garbage("garbage.swf", {'G', 'I', 'F', '8', '9', 'a'});
    struct Case {
        std::vector<std::string> words;
        int code;
    };
    // The unknown option is refused even with a file name beside it, and --help succeeds without
    // one.
    const Case cases[] = {{{}, cli::kExitUsage},
                          {{"a.swf", "b.swf"}, cli::kExitUsage},
                          {{"--bogus", "a.swf"}, cli::kExitUsage},
                          {{"--help"}, cli::kExitOk},
                          {{"/nonexistent/a.swf"}, cli::kExitRejected},
                          {{garbage.path()}, cli::kExitRejected}};
    for (const auto& c : cases) {
        auto r = capture([&] { return cli::infoCommand(c.words); });
        // The case without words has no first word to show, so the message falls back to an empty
        // text.
        EXPECT_EQ(r.code, c.code) << (c.words.empty() ? "" : c.words[0]);
        if (c.code == cli::kExitRejected) {
            // One line saying why.
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        }
    }
}

} // namespace
