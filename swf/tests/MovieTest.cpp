#include <gtest/gtest.h>
#include <swf/Movie.h>
#include <swf/TagStream.h>

#include <array>
#include <vector>

#include <lzma.h>
#include <zlib.h>

namespace {

// A smallest whole movie: header, one SetBackgroundColor, one ShowFrame, End.
const std::vector<uint8_t> kSmallMovie{
    'F',  'W',  'S',  10,                   // signature, version 10
    34,   0,    0,    0,                    // file length 34
    0x78, 0x00, 0x05, 0x5f,                 // RECT nbits 15: 0, 11000, 0, 8000 (550 x 400 px) ...
    0x00, 0x00, 0x0f, 0xa0, 0x00, 0x00, 24, // frame rate 24.0 (8.8)
    1,    0,                                // frame count 1
    0x43, 0x02,                             // tag 9 (SetBackgroundColor), length 3
    0xff, 0x80, 0x00,                       // rgb
    0x40, 0x00,                             // tag 1 (ShowFrame), length 0
    0x00, 0x00,                             // End
    0x00, 0x00, 0x00, 0x00,                 // padding counted in the length (harmless)
};

std::vector<uint8_t> zlibBody(const std::vector<uint8_t>& movie) {
    std::vector<uint8_t> body(movie.begin() + 8, movie.end());
    uLongf size = compressBound(body.size());
    std::vector<uint8_t> out(size);
    EXPECT_EQ(compress2(out.data(), &size, body.data(), body.size(), 9), Z_OK);
    out.resize(size);
    return out;
}

std::vector<uint8_t> asCws(const std::vector<uint8_t>& movie) {
    std::vector<uint8_t> file(movie.begin(), movie.begin() + 8);
    file[0] = 'C';
    auto body = zlibBody(movie);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// "ZWS", version, length, compressed length, 5 property bytes, raw LZMA data.
std::vector<uint8_t> asZws(const std::vector<uint8_t>& movie) {
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 6);
    lzma_stream ls = LZMA_STREAM_INIT;
    EXPECT_EQ(lzma_alone_encoder(&ls, &options), LZMA_OK);
    std::vector<uint8_t> encoded(movie.size() + 1024);
    ls.next_in = movie.data() + 8;
    ls.avail_in = movie.size() - 8;
    ls.next_out = encoded.data();
    ls.avail_out = encoded.size();
    EXPECT_EQ(lzma_code(&ls, LZMA_FINISH), LZMA_STREAM_END);
    encoded.resize(encoded.size() - ls.avail_out);
    lzma_end(&ls);
    // The alone format is 5 property bytes, an 8-byte size, then the data.
    std::vector<uint8_t> file(movie.begin(), movie.begin() + 8);
    file[0] = 'Z';
    uint32_t compressed = static_cast<uint32_t>(encoded.size() - 13);
    for (int i = 0; i < 4; ++i)
        file.push_back(static_cast<uint8_t>(compressed >> (8 * i)));
    file.insert(file.end(), encoded.begin(), encoded.begin() + 5);
    file.insert(file.end(), encoded.begin() + 13, encoded.end());
    return file;
}

void expectSmallMovie(const swf::Movie& movie) {
    EXPECT_EQ(movie.version(), 10);
    EXPECT_EQ(movie.frameSize().width(), 11000);
    EXPECT_EQ(movie.frameSize().height(), 8000);
    EXPECT_DOUBLE_EQ(movie.frameRate(), 24.0);
    EXPECT_EQ(movie.frameCount(), 1);
    ASSERT_EQ(movie.tags().size(), 2u);
    EXPECT_EQ(movie.tags()[0].code, swf::TagCode::SetBackgroundColor);
    ASSERT_EQ(movie.tags()[0].body.size(), 3u);
    EXPECT_EQ(movie.tags()[0].body[1], 0x80);
    EXPECT_EQ(movie.tags()[0].offset, 21u);
    EXPECT_EQ(movie.tags()[1].code, swf::TagCode::ShowFrame);
    EXPECT_TRUE(movie.hasEndTag());
    EXPECT_FALSE(movie.truncated());
    EXPECT_FALSE(movie.lengthMismatch());
    EXPECT_EQ(movie.uncompressedLength(), kSmallMovie.size());
}

TEST(Movie, LoadsAllThreeContainers) {
    struct Case {
        std::vector<uint8_t> file;
        const char* signature;
        swf::Compression compression;
    };
    const Case cases[] = {{kSmallMovie, "FWS", swf::Compression::None},
                          {asCws(kSmallMovie), "CWS", swf::Compression::Zlib},
                          {asZws(kSmallMovie), "ZWS", swf::Compression::Lzma}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signature);
        EXPECT_TRUE(swf::Movie::sniff(c.file));
        auto movie = swf::Movie::load(c.file);
        ASSERT_TRUE(movie.ok()) << movie.error().message;
        EXPECT_EQ((*movie)->signature(), c.signature);
        EXPECT_EQ((*movie)->compression(), c.compression);
        expectSmallMovie(**movie);
    }
}

TEST(Movie, RejectsWhatIsNoMovie) {
    const std::vector<std::vector<uint8_t>> cases{
        {},                                           // empty
        {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0},   // another format
        {'F', 'W', 'S', 10, 35, 0},                   // cut inside the file header
        {'F', 'W', 'S', 10, 34, 0, 0, 0, 0x78, 0x00}, // cut inside the RECT
        {'C', 'W', 'S', 10, 35, 0, 0, 0, 1, 2, 3, 4}, // not zlib data
        {'Z', 'W', 'S', 10, 35, 0, 0, 0, 1, 0, 0},    // cut inside the LZMA header
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        auto movie = swf::Movie::load(cases[i]);
        ASSERT_FALSE(movie.ok());
        EXPECT_FALSE(movie.error().message.empty());
        EXPECT_EQ(movie.error().message.find('\n'), std::string::npos);
    }
}

TEST(Movie, KeepsWhatCanBePlayedOfADamagedStream) {
    // Wrong length in the header: everything is still read.
    auto wrongLength = kSmallMovie;
    wrongLength[4] = 200;
    auto movie = swf::Movie::load(wrongLength);
    ASSERT_TRUE(movie.ok());
    EXPECT_TRUE((*movie)->lengthMismatch());
    EXPECT_EQ((*movie)->tags().size(), 2u);

    // No End tag: the stream simply stops.
    std::vector<uint8_t> noEnd(kSmallMovie.begin(), kSmallMovie.begin() + 28);
    movie = swf::Movie::load(noEnd);
    ASSERT_TRUE(movie.ok());
    EXPECT_FALSE((*movie)->hasEndTag());
    EXPECT_EQ((*movie)->tags().size(), 2u);

    // A long tag header whose length runs past the end: the tags before it stay.
    auto pastEnd = std::vector<uint8_t>(kSmallMovie.begin(), kSmallMovie.begin() + 28);
    const std::array<uint8_t, 8> longTag{0xbf, 0x00,             // tag 2 (DefineShape), long length
                                         0xff, 0xff, 0x00, 0x00, // 65535 bytes
                                         0x01, 0x00};            // but only two are there
    pastEnd.insert(pastEnd.end(), longTag.begin(), longTag.end());
    movie = swf::Movie::load(pastEnd);
    ASSERT_TRUE(movie.ok());
    EXPECT_TRUE((*movie)->truncated());
    EXPECT_EQ((*movie)->tags().size(), 2u);

    // A compressed stream cut in the middle keeps what inflated before the cut.
    auto cws = asCws(kSmallMovie);
    cws.resize(cws.size() - 6);
    movie = swf::Movie::load(cws);
    ASSERT_TRUE(movie.ok()) << movie.error().message;
    EXPECT_GE((*movie)->tags().size(), 1u);
}

TEST(Movie, RefusesToInflatePastTheCap) {
    // 1 MiB of zeros compresses to about a kilobyte; a 64 KiB cap must stop it.
    std::vector<uint8_t> big(kSmallMovie.begin(), kSmallMovie.begin() + 8);
    big.resize(1024 * 1024, 0);
    auto cws = asCws(big);
    auto movie = swf::Movie::load(cws, 64 * 1024);
    ASSERT_FALSE(movie.ok());
    EXPECT_NE(movie.error().message.find("larger than"), std::string::npos);
    auto zws = asZws(big);
    movie = swf::Movie::load(zws, 64 * 1024);
    ASSERT_FALSE(movie.ok());
}

// A movie of `size` bytes uncompressed: the small movie's header and tags, then
// zeros up to the size (read as tag headers of empty tags, which is harmless).
std::vector<uint8_t> movieOfSize(size_t size) {
    std::vector<uint8_t> movie(kSmallMovie.begin(), kSmallMovie.end());
    movie.resize(size, 0);
    return movie;
}

TEST(Movie, RefusesMoviesJustPastTheCapAndTakesOnesAtIt) {
    // The cap is no multiple of the 64 KiB read chunk, so a movie a few bytes
    // past it ends inside the last chunk: it must still be refused.
    constexpr size_t kCap = 100'000;
    struct Case {
        const char* name;
        size_t size;
        bool loads;
    } cases[] = {{"at the cap", kCap, true},
                 {"one byte past", kCap + 1, false},
                 {"100 bytes past", kCap + 100, false}};
    for (const Case& c : cases) {
        auto movie = movieOfSize(c.size);
        for (const auto& file : {movie, asCws(movie), asZws(movie)}) {
            auto loaded = swf::Movie::load(file, kCap);
            EXPECT_EQ(loaded.ok(), c.loads) << c.name << " " << file[0];
            if (!loaded.ok())
                EXPECT_NE(loaded.error().message.find("larger than"), std::string::npos) << c.name;
        }
    }
}

TEST(Movie, AStreamWithMoreTagsThanTheCapIsReportedAsCut) {
    // Empty tags of code 1 (two bytes each), one more than the cap allows.
    std::vector<uint8_t> bytes(2 * (swf::TagStream::kMaxTags + 1));
    for (size_t i = 0; i < bytes.size(); i += 2)
        bytes[i] = 0x40;
    auto stream = swf::TagStream::parse(bytes, 0);
    EXPECT_TRUE(stream.tooManyTags);
    EXPECT_EQ(stream.tags.size(), swf::TagStream::kMaxTags);
    EXPECT_FALSE(stream.hasEnd);

    std::vector<uint8_t> movie(kSmallMovie.begin(), kSmallMovie.end() - 6); // without End and padding
    movie.insert(movie.end(), bytes.begin(), bytes.end());
    movie.insert(movie.end(), {0, 0});
    auto loaded = swf::Movie::load(movie);
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    EXPECT_TRUE((*loaded)->truncated());
    EXPECT_FALSE((*loaded)->hasEndTag());
}

} // namespace
