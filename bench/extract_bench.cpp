// The EXE extractor on a 256 MiB movie executable whose movie sits at its end,
// against cp of the same file in the same run. Both read a file the page cache
// holds. Throughput is the executable's size over the time taken; the scan
// case reads every byte before it finds the movie, the trailer case jumps to
// it. The extraction also flushes its output to the disk before renaming it,
// which cp does not.
#include "extract/Extraction.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kFileSize = 256ull * 1024 * 1024;
constexpr uint32_t kMovieSize = 4 * 1024 * 1024;

fs::path folder() {
    static const fs::path path = [] {
        fs::path p = fs::temp_directory_path() / "reeldeck-extract-bench";
        fs::create_directories(p);
        return p;
    }();
    return path;
}

// Pseudo-random bytes, as the code and data of an executable look to a scan.
void fill(std::vector<uint8_t>& bytes, uint32_t& state) {
    for (auto& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<uint8_t>(state >> 24);
    }
}

void put32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// An uncompressed movie of kMovieSize bytes: a frame header, one long tag of
// data, ShowFrame and End.
std::vector<uint8_t> movie() {
    std::vector<uint8_t> bytes = {'F', 'W', 'S', 8};
    put32(bytes, kMovieSize);
    bytes.insert(bytes.end(), {0x00, 0x00, 0x0c, 0x01, 0x00}); // empty rectangle, 12 fps, 1 frame
    const uint32_t dataLength = kMovieSize - static_cast<uint32_t>(bytes.size()) - 6 - 2 - 2;
    const uint16_t tagHeader = (87 << 6) | 0x3f; // binary data, with a long length
    bytes.push_back(static_cast<uint8_t>(tagHeader & 0xff));
    bytes.push_back(static_cast<uint8_t>(tagHeader >> 8));
    put32(bytes, dataLength);
    std::vector<uint8_t> data(dataLength);
    uint32_t state = 99;
    fill(data, state);
    bytes.insert(bytes.end(), data.begin(), data.end());
    bytes.insert(bytes.end(), {0x40, 0x00, 0x00, 0x00}); // ShowFrame, End
    return bytes;
}

// The executable with its movie at the end, made once per run.
const std::string& executable(bool withTrailer) {
    static std::string paths[2];
    std::string& path = paths[withTrailer];
    if (!path.empty())
        return path;
    path = (folder() / (withTrailer ? "projector.exe" : "appended.exe")).string();
    const std::vector<uint8_t> film = movie();
    const uint64_t trailer = withTrailer ? 8 : 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::vector<uint8_t> block(1 << 20);
    uint32_t state = 1;
    uint64_t left = kFileSize - film.size() - trailer;
    while (left > 0) {
        fill(block, state);
        const size_t n = static_cast<size_t>(std::min<uint64_t>(block.size(), left));
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(n));
        left -= n;
    }
    out.write(reinterpret_cast<const char*>(film.data()), static_cast<std::streamsize>(film.size()));
    if (withTrailer) {
        std::vector<uint8_t> tail;
        put32(tail, extract::kProjectorMagic);
        put32(tail, static_cast<uint32_t>(film.size()));
        out.write(reinterpret_cast<const char*>(tail.data()), static_cast<std::streamsize>(tail.size()));
    }
    return path;
}

void extractOnce(benchmark::State& state, bool withTrailer) {
    const std::string& exe = executable(withTrailer);
    const std::string out = (folder() / "out.swf").string();
    for (auto _ : state) {
        const auto result = extract::extractMovie(exe, out);
        if (result.outcome != extract::Outcome::Extracted || result.movie.length != kMovieSize)
            state.SkipWithError("the movie was not extracted");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
    fs::remove(out);
}

void BM_ExtractByScan(benchmark::State& state) {
    extractOnce(state, false);
}
void BM_ExtractByTrailer(benchmark::State& state) {
    extractOnce(state, true);
}

void BM_CpSameFile(benchmark::State& state) {
    const std::string command = "cp '" + executable(false) + "' '" + (folder() / "copy.exe").string() + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("cp failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
    fs::remove(folder() / "copy.exe");
}

void BM_CpSameFileAgain(benchmark::State& state) {
    BM_CpSameFile(state);
}

} // namespace

BENCHMARK(BM_CpSameFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_ExtractByScan)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_ExtractByTrailer)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
// cp once more, so that a change of the machine's load during the run shows.
BENCHMARK(BM_CpSameFileAgain)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

BENCHMARK_MAIN();
