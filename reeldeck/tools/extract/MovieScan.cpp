#include "MovieScan.h"

#include <array>
#include <cstring>
#include <vector>

#include <swf/Reader.h>

namespace extract {
namespace {

constexpr uint64_t kTrailerSize = 8;
// Bytes carried from one chunk to the next, so that a signature across the
// boundary is still seen.
constexpr size_t kCarry = 2;

std::optional<MovieLocation> byTrailer(const InputFile& file, CheckBudget& budget) {
    if (file.size() < kTrailerSize)
        return std::nullopt;
    std::array<uint8_t, kTrailerSize> bytes{};
    const uint64_t trailerAt = file.size() - kTrailerSize;
    if (file.readAt(trailerAt, bytes) != bytes.size())
        return std::nullopt;
    swf::Reader reader(bytes);
    if (reader.u32() != kProjectorMagic)
        return std::nullopt;
    const uint64_t length = reader.u32();
    if (length > trailerAt)
        return std::nullopt;
    const uint64_t offset = trailerAt - length;
    const Candidate candidate = checkMovieAt(file, offset, trailerAt, budget);
    if (candidate.confidence == Confidence::None)
        return std::nullopt;
    // The trailer gives the stored size; an uncompressed movie is cut at its declared length.
    const uint64_t stored = candidate.container == Container::Fws ? candidate.length : length;
    return MovieLocation{offset, stored, candidate.container, true};
}

bool startsSignature(uint8_t byte) {
    return byte == 'F' || byte == 'C' || byte == 'Z';
}

#if defined(__GNUC__)
// Sixteen bytes compared at once: the compiler's vector type, which becomes
// the machine's vector instructions where it has them.
using Lanes = uint8_t __attribute__((vector_size(16)));
using Words = uint64_t __attribute__((vector_size(16)));

Lanes loadLanes(const uint8_t* bytes) {
    Lanes lanes;
    std::memcpy(&lanes, bytes, sizeof lanes);
    return lanes;
}
#endif

// Calls found(i) for each i in [0, size - 2) where bytes i, i + 1 and i + 2
// are a signature ("FWS", "CWS", "ZWS"), in order, until found returns true.
// "WS" is rare in code and data (once in 64 KiB of random bytes) where "W"
// alone comes every 256 bytes, so the pair is looked for a block at a time
// and only a block with a hit is looked at closer.
template <typename Found> bool forEachSignature(const uint8_t* bytes, size_t size, Found&& found) {
    size_t i = 1;
#if defined(__GNUC__)
    constexpr size_t kBlock = 32;
    for (; i + kBlock + 1 <= size; i += kBlock) {
        const Lanes pairs0 = (loadLanes(bytes + i) == 'W') & (loadLanes(bytes + i + 1) == 'S');
        const Lanes pairs1 = (loadLanes(bytes + i + 16) == 'W') & (loadLanes(bytes + i + 17) == 'S');
        const Words any = reinterpret_cast<Words>(pairs0 | pairs1);
        if ((any[0] | any[1]) == 0)
            continue;
        for (size_t at = i; at < i + kBlock; ++at) {
            if (bytes[at] == 'W' && bytes[at + 1] == 'S' && startsSignature(bytes[at - 1]) && found(at - 1))
                return true;
        }
    }
#endif
    for (; i + 1 < size; ++i) {
        if (bytes[i] == 'W' && bytes[i + 1] == 'S' && startsSignature(bytes[i - 1]) && found(i - 1))
            return true;
    }
    return false;
}

} // namespace

std::optional<MovieLocation> findMovie(const InputFile& file) {
    CheckBudget budget = CheckBudget::forFile(file.size());
    if (auto found = byTrailer(file, budget))
        return found;

    std::optional<MovieLocation> headerOnly;
    std::vector<uint8_t> buffer(kCarry + kChunkSize);
    size_t carried = 0;
    uint64_t consumed = 0; // file offset just past the bytes in the buffer
    while (consumed < file.size()) {
        const size_t got = file.readAt(consumed, std::span<uint8_t>(buffer).subspan(carried, kChunkSize));
        if (got == 0)
            break; // the file shrank or cannot be read further
        consumed += got;
        const size_t valid = carried + got;
        const uint64_t bufferStart = consumed - valid;
        std::optional<MovieLocation> whole;
        forEachSignature(buffer.data(), valid, [&](size_t at) {
            const uint64_t offset = bufferStart + at;
            const Candidate candidate = checkMovieAt(file, offset, file.size(), budget);
            if (candidate.confidence == Confidence::Whole)
                whole = MovieLocation{offset, candidate.length, candidate.container, false};
            else if (candidate.confidence == Confidence::HeaderOnly && !headerOnly)
                headerOnly = MovieLocation{offset, candidate.length, candidate.container, false};
            return whole.has_value();
        });
        if (whole)
            return whole;
        carried = std::min(kCarry, valid);
        std::memmove(buffer.data(), buffer.data() + valid - carried, carried);
    }
    return headerOnly;
}

} // namespace extract
