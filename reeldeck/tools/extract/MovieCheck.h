#pragma once

#include <cstdint>

#include "InputFile.h"

namespace extract {

enum class Container { Fws, Cws, Zws };

// How sure a check is that a movie starts at an offset.
enum class Confidence {
    None,       // no movie header there
    HeaderOnly, // an uncompressed movie's header that fits the file, but its tags do not add up
    Whole,      // a header whose tags, or compressed stream, hold together up to the declared length
};

struct Candidate {
    Confidence confidence = Confidence::None;
    Container container = Container::Fws;
    uint64_t length = 0; // the bytes the movie occupies in the file
};

// Deep checks inflate streams and walk tags; an input made of nothing but
// overlapping movie headers could make that quadratic, so one scan shares a
// budget of bytes to examine. Once it is spent, uncompressed headers count as
// header-only and compressed ones are no longer taken.
struct CheckBudget {
    uint64_t bytesLeft = 0;
    static CheckBudget forFile(uint64_t fileSize);
};

// Checks for a movie starting at offset and ending no later than end: the
// signature "FWS", "CWS" or "ZWS" in capitals, a version from 1 to 50 and a
// declared length that fits; compressed movies must inflate without error up
// to the declared length.
Candidate checkMovieAt(const InputFile& file, uint64_t offset, uint64_t end, CheckBudget& budget);

} // namespace extract
