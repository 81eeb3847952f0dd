#pragma once

#include <string>
#include <vector>

#include "AudioCheck.h"
#include "TraceCompare.h"

namespace cli {

// One corpus test as its folder and test.toml describe it, and its run.
struct ConformanceTest {
    struct Check {
        int tolerance = 0;
        long maxOutliers = 0;
    };
    struct Image {
        std::string name;
        int trigger = 0; // 1-based frame, 0 = after the last frame
        std::vector<Check> checks;
    };

    std::string path;   // relative to the corpus folder, for messages
    std::string folder; // absolute
    int frames = 1;
    int viewportWidth = 0; // 0: the movie's own size
    int viewportHeight = 0;
    std::string skipReason; // not empty: skipped
    std::vector<Image> images;
    std::vector<std::string> expectedOutputs; // trace files that must match
    Approximations approximations;            // numbers in them that may differ a little
    bool audio = false; // the movie runs with sound mixed (scripts see sounds play and end)
    std::vector<AudioAssertion> audioAssertions;

    // Reads folder/test.toml. An unreadable file is a failing test (error set).
    static ConformanceTest read(const std::string& corpus, const std::string& path, std::string& error);
};

enum class Verdict { Pass, Fail, Skip };

struct ConformanceResult {
    Verdict verdict = Verdict::Pass;
    std::string reason;
};

// Runs the movie, compares its trace output and images. Needs the GUI
// application (GuiApplication in Headless.h); safe to call from several threads.
ConformanceResult runConformanceTest(const ConformanceTest& test);

struct ChildResult;
// The verdict of a test that ran in a child process, from how the child ended.
ConformanceResult verdictOfChild(const ChildResult& child);
// Where the conformance command finds the program that runs one test (itself
// by default); tests that call the command in their own process point it at
// the real executable.
void setConformanceTestProgram(const std::string& program);

} // namespace cli
