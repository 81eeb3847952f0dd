/*
 * Takes one executable's path from the command line, has extract::extractMovie cut the movie out
 * of it and reports the outcome. Wrong usage ends the command before the executable is opened. A
 * failed extraction gives one line on stderr and kExitRejected; a successful one prints where the
 * movie went, its container, its length and its offset.
 */
#include <iostream>

#include "Args.h"
#include "Commands.h"
#include "extract/Extraction.h"

namespace cli {
namespace {

const char* const kHelp = R"(Usage: reeldeck-cli extract EXE [--out SWF]

Cuts the movie out of a movie executable, as the player's EXE Extractor does.
A projector trailer at the end of the file locates the movie; otherwise the
first FWS, CWS or ZWS movie whose content holds together is taken. The output
is exactly the movie's bytes; the executable is only read.
  --out SWF   where to write it (default: the executable's name with its last
              four characters replaced by ".swf", in its folder)
Exit codes: 0 extracted, 1 usage error, 2 no movie found or a file that cannot
be read or written (nothing is changed then).
)";

// Fws leaves the switch and shares the final return, so a value outside the enumeration would also
// be reported as FWS.
const char* containerName(extract::Container container) {
    switch (container) {
    case extract::Container::Cws:
        return "CWS";
    case extract::Container::Zws:
        return "ZWS";
    case extract::Container::Fws:
        break;
    }
    return "FWS";
}

} // namespace

int extractCommand(const std::vector<std::string>& words) {
    Args args({"out"}, {"help"});
    if (!args.parse(words))
        return usageError("extract", args.error());
    // Help is answered before the positionals are counted, so --help works without an EXE.
    if (args.flag("help")) {
        std::cout << kHelp;
        return kExitOk;
    }
    if (args.positionals().size() != 1)
        return usageError("extract", "expects exactly one EXE");
    // An absent --out becomes an empty string, which stands for the default name. An explicitly
    // empty one is therefore refused below; otherwise it would silently mean the same as leaving
    // the option out.
    const std::string out = args.value("out").value_or(std::string());
    if (args.value("out") && out.empty())
        return usageError("extract", "--out needs a file name");

    const std::string& exe = args.positionals()[0];
    const extract::Extraction result = extract::extractMovie(exe, out);
    if (result.outcome != extract::Outcome::Extracted) {
        std::cerr << "reeldeck-cli extract: " << exe << ": " << extract::failureMessage(result) << "\n";
        return kExitRejected;
    }
    std::cout << "Movie has been extracted to " << result.output << " ("
              << containerName(result.movie.container) << ", " << result.movie.length << " bytes from offset "
              << result.movie.offset << (result.movie.byTrailer ? ", located by the projector trailer" : "")
              << ")\n";
    return kExitOk;
}

} // namespace cli
