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
        // Every "W" with a signature letter before it and "S" after it.
        const uint8_t* const begin = buffer.data();
        const uint8_t* w = begin + 1;
        while (w < begin + valid - 1) {
            w = static_cast<const uint8_t*>(std::memchr(w, 'W', static_cast<size_t>(begin + valid - 1 - w)));
            if (!w)
                break;
            if (startsSignature(w[-1]) && w[1] == 'S') {
                const uint64_t offset = bufferStart + static_cast<uint64_t>(w - 1 - begin);
                const Candidate candidate = checkMovieAt(file, offset, file.size(), budget);
                if (candidate.confidence == Confidence::Whole)
                    return MovieLocation{offset, candidate.length, candidate.container, false};
                if (candidate.confidence == Confidence::HeaderOnly && !headerOnly)
                    headerOnly = MovieLocation{offset, candidate.length, candidate.container, false};
            }
            ++w;
        }
        carried = std::min(kCarry, valid);
        std::memmove(buffer.data(), buffer.data() + valid - carried, carried);
    }
    return headerOnly;
}

} // namespace extract
