#pragma once

#include <cstdint>
#include <optional>

#include "InputFile.h"
#include "MovieCheck.h"

namespace extract {

struct MovieLocation {
    uint64_t offset = 0;
    uint64_t length = 0;
    Container container = Container::Fws;
    bool byTrailer = false; // found through a projector trailer rather than by the scan
};

// The chunk size of the scan and of the copy.
inline constexpr size_t kChunkSize = 64000;
// A projector ends with this 32-bit little-endian value and the movie's length.
inline constexpr uint32_t kProjectorMagic = 0xFA123456;

// Finds the movie in a movie executable. A projector trailer at the file's
// end locates it when the movie it points at checks out; otherwise the file
// is scanned in chunks for the first signature that starts a movie whose
// content holds together, and failing that, the first uncompressed movie
// header that fits the file.
std::optional<MovieLocation> findMovie(const InputFile& file);

} // namespace extract
