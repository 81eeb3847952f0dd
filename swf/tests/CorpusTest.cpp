/*
 * Runs the player library over a folder of sample movies named by the REELDECK_CORPUS environment
 * variable, and skips when that folder or its manifest.tsv is missing. The manifest's first line
 * names the columns, and each later line describes one movie, stored as test.swf in its own
 * folder. One test parses each movie and compares its header and tags with the row. The other
 * plays it through Player, checking that the current frame stays within the timeline before,
 * during and after a jump back to the start.
 */
#include <gtest/gtest.h>
#include <swf/Movie.h>
#include <swf/MovieSummary.h>
#include <swf/Player.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// std::getline yields no last part when the text ends in a separator, so one is added by hand:
// "a\t\t" splits into "a", "" and "". Without it, a manifest row with an empty last column would
// come out shorter than the header. An empty line gives no parts.
std::vector<std::string> split(const std::string& line, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(line);
    std::string part;
    while (std::getline(in, part, separator))
        parts.push_back(part);
    if (!line.empty() && line.back() == separator)
        parts.emplace_back();
    return parts;
}

// A file that cannot be opened gives an empty vector, not an error, so the failure shows up later,
// when the movie is loaded.
std::vector<uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Every movie of the corpus loads, and its header reads as the manifest says.
TEST(Corpus, EveryMovieHeaderMatchesTheManifest) {
    const char* root = std::getenv("REELDECK_CORPUS");
    if (!root || !std::filesystem::exists(std::filesystem::path(root) / "manifest.tsv"))
        GTEST_SKIP() << "corpus not found (REELDECK_CORPUS)";
    std::ifstream manifest(std::filesystem::path(root) / "manifest.tsv");
    std::string line;
    std::getline(manifest, line);
    auto header = split(line, '\t');
    // Columns are found by name, so this test does not depend on their order in the manifest.
    auto column = [&](const std::string& name) {
        auto it = std::find(header.begin(), header.end(), name);
        EXPECT_NE(it, header.end()) << name;
        return static_cast<size_t>(it - header.begin());
    };
    const size_t path = column("path"), version = column("swf_version"), rate = column("frame_rate"),
                 count = column("frame_count"), width = column("width_px"), height = column("height_px"),
                 compressed = column("compressed"), tags = column("tags"), flags = column("flags");
    int movies = 0;
    while (std::getline(manifest, line)) {
        auto row = split(line, '\t');
        // The indexes come from the header line, so a row has to be just as long before its cells
        // are read.
        ASSERT_EQ(row.size(), header.size()) << line;
        SCOPED_TRACE(row[path]);
        auto bytes = readFile(std::filesystem::path(root) / row[path] / "test.swf");
        auto movie = swf::Movie::load(bytes);
        ASSERT_TRUE(movie.ok()) << movie.error().message;
        const auto& m = **movie;
        auto summary = swf::MovieSummary::of(m);
        EXPECT_EQ(m.signature(), row[compressed]);
        EXPECT_EQ(m.version(), std::stoi(row[version]));
        EXPECT_NEAR(m.frameRate(), std::stod(row[rate]), 1e-6);
        EXPECT_EQ(m.frameCount(), std::stoi(row[count]));
        EXPECT_NEAR(summary.widthPx, std::stod(row[width]), 1e-6);
        EXPECT_NEAR(summary.heightPx, std::stod(row[height]), 1e-6);
        // Movies flagged as malformed still have their header checked above, but their tag list
        // and reported problems are not compared.
        if (row[flags].find("malformed_swf") == std::string::npos) {
            // Joins the distinct tag codes with commas, as in "9,12,59", leaving out how often
            // each occurs.
            std::string codes;
            for (const auto& [code, n] : summary.tagCounts)
                codes += (codes.empty() ? "" : ",") + std::to_string(code);
            EXPECT_EQ(codes, row[tags]);
            EXPECT_TRUE(summary.problems.empty());
        }
        ++movies;
    }
    // A manifest with no rows would otherwise pass without testing a movie.
    EXPECT_GT(movies, 0);
}

// Every movie of the corpus plays the frames its test asks for, and goes back
// to its first frame, without a fault (the sanitizers of the test build watch).
TEST(Corpus, EveryMoviePlaysItsFramesAndGoesBack) {
    const char* root = std::getenv("REELDECK_CORPUS");
    if (!root || !std::filesystem::exists(std::filesystem::path(root) / "manifest.tsv"))
        GTEST_SKIP() << "corpus not found (REELDECK_CORPUS)";
    std::ifstream manifest(std::filesystem::path(root) / "manifest.tsv");
    std::string line;
    std::getline(manifest, line);
    auto header = split(line, '\t');
    const size_t frames =
        static_cast<size_t>(std::find(header.begin(), header.end(), "num_frames") - header.begin());
    const size_t tags = static_cast<size_t>(std::find(header.begin(), header.end(), "tags") - header.begin());
    // A column that is not found has the index header.size(), which would read past the end of a
    // row.
    ASSERT_LT(frames, header.size());
    ASSERT_LT(tags, header.size());
    while (std::getline(manifest, line)) {
        auto row = split(line, '\t');
        SCOPED_TRACE(row[0]);
        // A frame script may go elsewhere (gotoAndStop(3) on frame 1); movies
        // without DoAction or DoInitAction tags must stay where they are put.
        auto codes = split(row[tags], ',');
        // Codes are compared whole, so 12 is not found inside a longer number.
        const bool scripted = std::find(codes.begin(), codes.end(), "12") != codes.end() ||
                              std::find(codes.begin(), codes.end(), "59") != codes.end();
        swf::Player player;
        auto loaded = player.loadFile((std::filesystem::path(root) / row[0] / "test.swf").string());
        ASSERT_TRUE(loaded.ok()) << loaded.error().message;
        if (!scripted)
            EXPECT_EQ(player.currentFrame(), 1);
        EXPECT_GE(player.currentFrame(), 1);
        EXPECT_LE(player.currentFrame(), player.totalFrames());
        // Loading already shows the first frame, so the loop ticks one time fewer than the frames
        // asked for: 5 frames take 4 ticks. The cap of 200 bounds the time spent on long movies.
        const int run = std::min(std::stoi(row[frames]), 200);
        for (int i = 1; i < run; ++i)
            player.tick();
        EXPECT_GE(player.currentFrame(), 1);
        EXPECT_LE(player.currentFrame(), player.totalFrames());
        player.gotoFrame(1);
        if (!scripted)
            EXPECT_EQ(player.currentFrame(), 1);
        // For scripted movies the range is all that can be checked, as a script on frame 1 may
        // move the playhead on.
        EXPECT_GE(player.currentFrame(), 1);
        EXPECT_LE(player.currentFrame(), player.totalFrames());
    }
}

} // namespace
