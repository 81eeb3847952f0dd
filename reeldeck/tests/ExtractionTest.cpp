/*
 * Puts together files that look like executables with movies inside, runs the extraction on them
 * in a temporary folder and compares the results byte for byte. Most tests go through
 * extractFrom(), which writes the input, extracts, and then makes sure the input was not altered.
 * Outcomes are checked together with the output's content, and in places with the folder listing,
 * which would reveal a leftover temporary file. The last test needs no files and looks only at how
 * the output name is formed.
 */
#include "extract/Extraction.h"
#include "extract/MovieScan.h"
#include "support/ExeFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

using namespace exefixtures;
namespace fs = std::filesystem;

namespace {

class ExtractionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The random number keeps runs at the same time out of each other's folders.
        std::random_device seed;
        folder = fs::temp_directory_path() / ("extraction-test-" + std::to_string(seed()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    // Writes `bytes` as game.exe, extracts, and checks that the executable is
    // byte for byte what it was.
    extract::Extraction extractFrom(const Bytes& bytes, const std::string& name = "game.exe",
                                    const std::string& output = {}) {
        writeFile(path(name), bytes);
        // An empty output leaves the name to the extraction, which derives it from the input:
        // game.exe gives game.swf.
        auto result = extract::extractMovie(path(name), output);
        // Runs whatever the outcome was, so refused and failed extractions are held to the same
        // rule.
        EXPECT_EQ(readFile(path(name)), bytes) << "the chosen file was changed";
        return result;
    }

    std::vector<std::string> filesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no particular order; sorting lets callers compare against a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder;
};

// The name labels a failing case. The movie stays empty where no output is expected.
struct Layout {
    const char* name;
    Bytes file;
    Bytes movie; // what the output must hold
};

// Two ways of finding a movie are covered: the trailer, which gives the movie's length, and the
// scan for a signature. A trailer that leads to a movie wins even over an earlier one in the file.
// If it leads nowhere, or claims more than the file holds, the scan decides and takes the first
// movie that holds up.
TEST_F(ExtractionTest, TheOutputIsExactlyTheMovieThatWasPutIn) {
    const Bytes fws = movie('F', 4);
    const Bytes cws = movie('C', 5);
    const Bytes zws = movie('Z', 6);
    // Longer than a chunk, so a movie after it is found in a later one.
    const Bytes exe = executableLike(extract::kChunkSize + 150000);
    // Offsets that put the signature across the boundary of the first two chunks.
    const Bytes beforeBoundary1 = executableLike(extract::kChunkSize - 1, 7);
    // With this many bytes in front, F and W end the first chunk and S opens the second. One byte
    // fewer in front would leave the whole signature in the first chunk.
    const Bytes beforeBoundary2 = executableLike(extract::kChunkSize - 2, 8);
    const std::vector<Layout> layouts = {
        {"uncompressed movie appended", concat({exe, fws}), fws},
        {"compressed movie with a projector trailer",
         concat({exe, cws, projectorTrailer(uint32_t(cws.size()))}), cws},
        {"LZMA movie with a projector trailer", concat({exe, zws, projectorTrailer(uint32_t(zws.size()))}),
         zws},
        {"compressed movie without trailer", concat({exe, cws}), cws},
        {"LZMA movie without trailer", concat({exe, zws}), zws},
        {"decoys before the movie", concat({exe, decoys(), exe, fws}), fws},
        {"decoys before a compressed movie", concat({decoys(), cws, exe}), cws},
        {"signature across the boundary after F", concat({beforeBoundary1, fws}), fws},
        {"signature across the boundary after FW", concat({beforeBoundary2, fws}), fws},
        {"signature across the boundary, compressed", concat({beforeBoundary1, cws}), cws},
        {"movie followed by more data", concat({exe, fws, exe}), fws},
        {"two movies: the first", concat({exe, fws, exe, cws}), fws},
        {"movie at the very start", concat({fws, exe}), fws},
        {"trailer that names a later movie than the scan would find",
         concat({exe, fws, exe, cws, projectorTrailer(uint32_t(cws.size()))}), cws},
        {"trailer that points at no movie", concat({exe, fws, exe, projectorTrailer(1000)}), fws},
        {"trailer longer than the file", concat({exe, cws, projectorTrailer(0xfffffff0u)}), cws},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const auto result = extractFrom(layout.file);
        ASSERT_EQ(result.outcome, extract::Outcome::Extracted);
        EXPECT_EQ(result.output, path("game.swf"));
        EXPECT_EQ(readFile(path("game.swf")), layout.movie);
        EXPECT_EQ(filesInFolder(), (std::vector<std::string>{"game.exe", "game.swf"}))
            << "a temporary file stayed";
        // Without this, a later layout could find the previous output and pass on it.
        fs::remove(path("game.swf"));
    }
}

TEST_F(ExtractionTest, TheMovieIsFoundAtEveryPlaceNearTheEdgesOfABlockOrAChunk) {
    // The scan looks at blocks of bytes at a time: a signature at any place
    // in a block, at a block's edge or across a chunk's edge is found, and so
    // it is behind "WS" pairs and lone signature letters that start nothing.
    const Bytes fws = movie('F', 2);
    // Holds several near misses but no complete signature. Its final "ZW" stands directly before
    // the real "FWS", so a scan that skips too far after a false start would miss the movie.
    const Bytes noise = {'W', 'S', 'x', 'F', 'W', 'x', 'W', 'S', 'S', 'F', 'W', 'W', 'S', 'Z', 'W'};
    std::vector<size_t> offsets;
    for (size_t offset = 0; offset <= 70; ++offset)
        offsets.push_back(offset);
    // Covers 40 places on either side of the chunk's edge, so the signature lies before it, across
    // it and after it.
    for (size_t offset = extract::kChunkSize - 40; offset <= extract::kChunkSize + 40; ++offset)
        offsets.push_back(offset);
    for (const size_t offset : offsets) {
        SCOPED_TRACE(offset);
        Bytes before(offset, 0x90);
        // The noise is 15 bytes long and fits only from offset 15 on; smaller offsets keep the
        // plain filler.
        if (offset >= noise.size())
            std::copy(noise.begin(), noise.end(), before.end() - static_cast<std::ptrdiff_t>(noise.size()));
        const auto result = extractFrom(concat({before, fws, {'W', 'S'}}));
        ASSERT_EQ(result.outcome, extract::Outcome::Extracted);
        // The offset is checked as well as the content, since it tells exactly where the scan
        // stopped.
        EXPECT_EQ(result.movie.offset, offset);
        EXPECT_EQ(readFile(path("game.swf")), fws);
    }
}

TEST_F(ExtractionTest, AnUncompressedMovieWhoseTagsDoNotAddUpIsTakenWhenThereIsNothingBetter) {
    // A header that fits, with a body that is no tag stream.
    Bytes odd = {'F', 'W', 'S', 6, 40, 0, 0, 0};
    // The header gives a length of 40 in little-endian order, and the 32 filler bytes after its
    // eight make that length true. Only the tags are wrong.
    odd.resize(40, 0xee);
    auto result = extractFrom(concat({executableLike(5000), odd, {1, 2, 3}}));
    ASSERT_EQ(result.outcome, extract::Outcome::Extracted);
    EXPECT_EQ(readFile(path("game.swf")), odd);

    // A movie that holds together wins over it even when it comes later.
    const Bytes good = movie('F', 2);
    // The scan must therefore keep the doubtful movie as a fallback and read on, instead of
    // settling for it at once.
    result = extractFrom(concat({executableLike(5000), odd, good}));
    ASSERT_EQ(result.outcome, extract::Outcome::Extracted);
    EXPECT_EQ(readFile(path("game.swf")), good);
}

// Cutting bytes off makes the uncompressed movie's header promise more than the file holds. A
// compressed movie's header gives the unpacked length, so there the cut only shows when the data
// ends early. In each case the folder must hold nothing but the input.
TEST_F(ExtractionTest, AFileWithoutAMovieLeavesNothingBehind) {
    const Bytes fws = movie('F');
    const Bytes cws = movie('C');
    const std::vector<Layout> layouts = {
        {"executable only", executableLike(200000), {}},
        {"decoys only", concat({executableLike(1000), decoys(), executableLike(1000, 3)}), {}},
        {"empty file", {}, {}},
        {"a movie cut short", concat({executableLike(1000), Bytes(fws.begin(), fws.end() - 5)}), {}},
        {"a compressed movie cut short",
         concat({executableLike(1000), Bytes(cws.begin(), cws.end() - 9)}),
         {}},
        {"only a trailer", projectorTrailer(0), {}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        EXPECT_EQ(extractFrom(layout.file).outcome, extract::Outcome::NoMovie);
        EXPECT_EQ(filesInFolder(), std::vector<std::string>{"game.exe"});
    }
}

// The first run finds no movie and must leave the old content alone, so the output may not be
// opened for writing until a movie is certain.
TEST_F(ExtractionTest, AnExistingOutputIsReplacedOnlyByAMovie) {
    writeFile(path("game.swf"), {'o', 'l', 'd'});
    EXPECT_EQ(extractFrom(executableLike(3000)).outcome, extract::Outcome::NoMovie);
    EXPECT_EQ(readFile(path("game.swf")), (Bytes{'o', 'l', 'd'}));

    const Bytes fws = movie('F');
    EXPECT_EQ(extractFrom(concat({executableLike(3000), fws})).outcome, extract::Outcome::Extracted);
    EXPECT_EQ(readFile(path("game.swf")), fws);
}

// Writing to the input would destroy it, so the check has to see through different names for one
// file: the derived name, a symbolic link, the path given outright and a hard link.
TEST_F(ExtractionTest, TheChosenFileIsNeverTheOutput) {
    // A chosen name ending in ".swf" names itself as the output.
    const Bytes withMovie = concat({executableLike(3000), movie('F')});
    EXPECT_EQ(extractFrom(withMovie, "movie.swf").outcome, extract::Outcome::SameAsInput);

    // Nor through a link, nor when asked for by name.
    writeFile(path("game.exe"), withMovie);
    fs::create_symlink(path("game.exe"), path("game.swf"));
    EXPECT_EQ(extract::extractMovie(path("game.exe")).outcome, extract::Outcome::SameAsInput);
    EXPECT_EQ(readFile(path("game.exe")), withMovie);
    // The link itself must survive too, neither replaced by a file nor removed.
    EXPECT_TRUE(fs::is_symlink(path("game.swf")));
    EXPECT_EQ(extractFrom(withMovie, "game.exe", path("game.exe")).outcome, extract::Outcome::SameAsInput);
    // A hard link has no target to resolve, so comparing paths would not be enough; the two names
    // have to be recognised as the same file.
    fs::create_hard_link(path("game.exe"), path("hard.swf"));
    EXPECT_EQ(extractFrom(withMovie, "game.exe", path("hard.swf")).outcome, extract::Outcome::SameAsInput);
}

// Each kind of refusal has its own outcome. "abc" has fewer than the four characters that are to
// be replaced, and a path ending in a slash has no name at all.
TEST_F(ExtractionTest, NamesAndFilesThatCannotBeUsed) {
    const Bytes withMovie = concat({executableLike(3000), movie('F')});
    writeFile(path("abc"), withMovie);
    EXPECT_EQ(extract::extractMovie(path("abc")).outcome, extract::Outcome::NameTooShort);
    EXPECT_EQ(extract::extractMovie(folder.string() + "/").outcome, extract::Outcome::EmptyName);
    EXPECT_EQ(extract::extractMovie(path("missing.exe")).outcome, extract::Outcome::InputUnreadable);
    fs::create_directory(path("folder.exe"));
    EXPECT_EQ(extract::extractMovie(path("folder.exe")).outcome, extract::Outcome::InputUnreadable);
    // This device never comes to an end, so reading it through would never finish; it has to be
    // turned down beforehand.
    EXPECT_EQ(extract::extractMovie("/dev/zero").outcome, extract::Outcome::InputUnreadable);

    // An output that cannot be created: its folder is missing, or it is a folder.
    auto result = extractFrom(withMovie, "game.exe", path("no/such/folder/game.swf"));
    EXPECT_EQ(result.outcome, extract::Outcome::OutputFailed);
    EXPECT_FALSE(result.reason.empty());
    fs::create_directory(path("game.swf"));
    EXPECT_EQ(extractFrom(withMovie).outcome, extract::Outcome::OutputFailed);
    // Here game.swf is the folder made above, and the exact list shows that the failed attempts
    // left no temporary file.
    EXPECT_EQ(filesInFolder(), (std::vector<std::string>{"abc", "folder.exe", "game.exe", "game.swf"}));
}

// Four characters are cut whether or not they are an extension: "movie" loses "ovie" and becomes
// "m.swf". Only the last path component counts, so the dot in "b.d" plays no part. Exactly four
// characters are enough, as ".exe" shows; fewer give an empty result, which stands for no usable
// name.
TEST(OutputName, ReplacesTheLastFourCharactersOfTheName) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/a/b/movie.exe", "/a/b/movie.swf"},
        {"/a/b/movie.EXE", "/a/b/movie.swf"},
        {"/a/b.d/movie", "/a/b.d/m.swf"},
        {"movie.exe", "movie.swf"},
        {"/a/.exe", "/a/.swf"},
        {"/a/abc", ""},
        {"/a/", ""},
    };
    for (const auto& [chosen, output] : cases)
        EXPECT_EQ(extract::outputPathFor(chosen), output) << chosen;
}

} // namespace
