#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <swf/Types.h>

namespace swf {

class Movie;

// What a look at a movie's header and top-level tags tells, for the
// command-line tool's info and for corpus checks.
struct MovieSummary {
    double widthPx = 0; // (max - min) / 20; can be fractional
    double heightPx = 0;
    std::map<uint16_t, size_t> tagCounts; // top-level tags by code, End included when present
    std::optional<Rgba> background;       // the first SetBackgroundColor
    std::vector<std::string> problems;    // damage the loader worked around, one line each

    static MovieSummary of(const Movie& movie);
};

} // namespace swf
