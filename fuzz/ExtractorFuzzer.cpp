// Runs the EXE extractor on any bytes as a chosen file: the movie it writes
// must be exactly a stretch of the input, the input must stay as it was, and
// no temporary file may stay behind.
#include "extract/Extraction.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path& workFolder() {
    // Initialised once per process, so every run shares this folder and must leave nothing in it
    // but input.exe, or the file counts of later runs go wrong.
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "extractor-fuzz-XXXXXX").string();
        // mkdtemp replaces the X characters in place, hence the writable string.
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return fs::path(pattern);
    }();
    return folder;
}

std::vector<uint8_t> readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Aborts instead of returning, so the fuzzer records the current input as a crash.
void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "extractor fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path input = workFolder() / "input.exe";
    const fs::path output = workFolder() / "input.swf";
    {
        // The inner scope closes the stream, so the bytes are flushed before the extractor opens
        // the file. Truncation drops the tail of a longer earlier input.
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const extract::Extraction result = extract::extractMovie(input.string());
    const std::vector<uint8_t> after = readAll(input);
    // The size test comes first so that memcmp is not called for an empty input, whose pointer may
    // be null.
    check(after.size() == size && (size == 0 || std::memcmp(after.data(), data, size) == 0),
          "the input changed");
    // Counts what the extractor left: input.exe alone gives 1, and with input.swf beside it 2.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(workFolder()))
        ++files;
    if (result.outcome == extract::Outcome::Extracted) {
        // Tested before the comparison below, which reads the input starting at the movie's
        // offset.
        check(result.movie.offset + result.movie.length <= size, "the movie lies outside the input");
        const std::vector<uint8_t> movie = readAll(output);
        check(movie.size() == result.movie.length, "the output is not the movie's length");
        check(movie.empty() || std::memcmp(movie.data(), data + result.movie.offset, movie.size()) == 0,
              "the output is not the input's bytes");
        check(files == 2, "a stray file beside the movie");
        // Removed so that the next run starts without an old movie, which would spoil its count.
        fs::remove(output);
    } else {
        // NoMovie is the one other outcome accepted; anything else aborts the run.
        check(result.outcome == extract::Outcome::NoMovie, "an unexpected failure");
        check(files == 1, "a file was left behind");
    }
    return 0;
}
