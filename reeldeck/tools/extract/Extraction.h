#pragma once

#include <string>

#include "MovieScan.h"

namespace extract {

enum class Outcome {
    Extracted,
    EmptyName,       // the chosen path names no file
    NameTooShort,    // the name has fewer than four characters to replace by ".swf"
    InputUnreadable, // the chosen file cannot be opened or read
    SameAsInput,     // the output would be the chosen file itself
    NoMovie,         // nothing in the file starts a movie
    OutputFailed,    // the output could not be created or written; nothing was left behind
};

struct Extraction {
    Outcome outcome = Outcome::NoMovie;
    std::string output; // the output path asked for
    MovieLocation movie;
    std::string reason; // the system's reason for a read or write failure
};

// The output name rule: the chosen file's folder, its name without the last
// four characters, and ".swf" (movie.exe gives movie.swf beside it). Empty
// when the name is empty or shorter than four characters.
std::string outputPathFor(const std::string& chosen);

// Extracts the movie of `chosen` into `output` (the name rule's when empty).
// The chosen file is only ever read. The movie goes to a temporary file
// beside the output, which is renamed over the output once complete, so a
// failure at any point leaves every file as it was.
Extraction extractMovie(const std::string& chosen, const std::string& output = {});

// The message that tells the user of a failed extraction what happened, in
// the words of the wizard; empty for a success.
std::string failureMessage(const Extraction& extraction);

} // namespace extract
