/*
 * Reads a movie file, parses it without running it and prints a summary of its header and tags.
 * infoCommand takes the bytes through swf::Movie and swf::MovieSummary, then hands both to one of
 * two printers, for text or JSON. The small formatters above the printers turn numbers, colours
 * and strings into text for them. Problems found by the summary are printed as warnings and leave
 * the exit code at kExitOk.
 */
#include <swf/FileBytes.h>
#include <swf/Movie.h>
#include <swf/MovieSummary.h>
#include <swf/Player.h>

#include <cstdio>
#include <iostream>
#include <sstream>

#include "Args.h"
#include "Commands.h"

namespace cli {
namespace {

const char* const kHelp = R"(Usage: reeldeck-cli info FILE [--json]

Prints the movie's signature, version, frame size in pixels, frame rate,
frame count, background colour and the count of each top-level tag.
  --json   one JSON object instead of text
)";

// Four significant digits with trailing zeros dropped: 24.0 gives 24 and 23.976 gives 23.98.
std::string number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4g", v);
    return buffer;
}

// No colour gives an empty string, so both printers test the background first and write "none" or
// null themselves. Red 255, green 128, blue 0 gives #ff8000, which with its terminator fills the 8
// bytes exactly.
std::string hexColor(const std::optional<swf::Rgba>& c) {
    if (!c)
        return "";
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c->r, c->g, c->b);
    return buffer;
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    // The unsigned type matters: as negative chars, bytes from 0x80 up would pass the test for
    // control characters below. This way they are copied unchanged, which keeps UTF-8 sequences
    // whole.
    for (unsigned char ch : text) {
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += static_cast<char>(ch);
        } else if (ch < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", ch);
            out += buffer;
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out + "\"";
}

void printText(const swf::Movie& m, const swf::MovieSummary& s) {
    std::cout << "signature:   " << m.signature() << "\n"
              << "version:     " << m.version() << "\n"
              << "frame size:  " << number(s.widthPx) << " x " << number(s.heightPx) << " px\n"
              << "frame rate:  " << number(m.frameRate()) << " fps\n"
              << "frame count: " << m.frameCount() << "\n"
              << "background:  " << (s.background ? hexColor(s.background) : "none") << "\n"
              << "tags:       ";
    // Each entry is the tag code, an x and its count, so 9x1 means that tag 9 occurs once.
    for (const auto& [code, count] : s.tagCounts)
        std::cout << " " << code << "x" << count;
    std::cout << "\n";
    for (const auto& problem : s.problems)
        std::cout << "warning:     " << problem << "\n";
}

void printJson(const swf::Movie& m, const swf::MovieSummary& s) {
    std::ostringstream out;
    out << "{\"signature\": " << jsonString(m.signature()) << ", \"version\": " << m.version()
        << ", \"width\": " << number(s.widthPx) << ", \"height\": " << number(s.heightPx)
        << ", \"frameRate\": " << number(m.frameRate()) << ", \"frameCount\": " << m.frameCount()
        << ", \"background\": " << (s.background ? jsonString(hexColor(s.background)) : "null")
        << ", \"tagCounts\": {";
    bool first = true;
    for (const auto& [code, count] : s.tagCounts) {
        // The code is quoted because JSON object keys must be strings.
        out << (first ? "" : ", ") << "\"" << code << "\": " << count;
        first = false;
    }
    out << "}, \"warnings\": [";
    for (size_t i = 0; i < s.problems.size(); ++i)
        out << (i ? ", " : "") << jsonString(s.problems[i]);
    out << "]}\n";
    std::cout << out.str();
}

} // namespace

int infoCommand(const std::vector<std::string>& words) {
    Args args({}, {"json", "help"});
    if (!args.parse(words))
        return usageError("info", args.error());
    if (args.flag("help")) {
        std::cout << kHelp;
        return kExitOk;
    }
    if (args.positionals().size() != 1)
        return usageError("info", "expects exactly one FILE");
    const std::string& path = args.positionals()[0];
    // The read is limited to the player's own maximum file size.
    auto bytes = swf::readFileBytes(path, swf::Player::kMaxFileSize);
    if (!bytes.ok()) {
        std::cerr << "reeldeck-cli info: " << bytes.error().message << "\n";
        return kExitRejected;
    }
    auto movie = swf::Movie::load(*bytes);
    if (!movie.ok()) {
        std::cerr << "reeldeck-cli info: " << path << ": " << movie.error().message << "\n";
        return kExitRejected;
    }
    auto summary = swf::MovieSummary::of(**movie);
    if (args.flag("json"))
        printJson(**movie, summary);
    else
        printText(**movie, summary);
    return kExitOk;
}

} // namespace cli
