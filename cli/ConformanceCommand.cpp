/*
 * One command plays two roles. The parent reads the manifest, and its worker threads start a child
 * process per test path, running this same command with --one. The child runs that test and prints
 * its verdict as one line, which verdictOfChild turns back into a result. Workers share an atomic
 * counter for handing out tests and a mutex for the result slots, while the main thread prints and
 * counts.
 */
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>

#include "Args.h"
#include "ChildProcess.h"
#include "Commands.h"
#include "ConformanceTest.h"
#include "Headless.h"

namespace cli {
namespace {

const char* const kHelp =
    R"(Usage: reeldeck-cli conformance DIR [--filter SUBSTR] [--jobs N] [--timeout SECONDS]

Runs every test listed in DIR/manifest.tsv: the movie runs for the frames its
test.toml asks, its trace output and images are compared with the expected
ones. Each test runs in a process of its own, so a crash or a hang fails that
test alone. Prints "PASS path", "FAIL path: reason" or "SKIP path: reason" per
test (ignored tests are skipped; known failures run like the rest), then
"N passed, N failed, N skipped". Exits 0 whatever the counts.
  --filter SUBSTR     only tests whose path contains SUBSTR
  --jobs N            run N tests at a time (default 1)
  --timeout SECONDS   time limit of one test (default 120)
)";

// The program that runs one test; the running executable unless a caller set another.
std::string& testProgram() {
    static std::string program;
    return program;
}

// The test paths of a manifest: the first column of every line after the header.
std::optional<std::vector<std::string>> manifestPaths(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in)
        return std::nullopt;
    std::string line;
    // The header must begin with "path" and a tab, so some other text file is refused and not run
    // as a list of tests.
    if (!std::getline(in, line) || line.rfind("path\t", 0) != 0)
        return std::nullopt;
    std::vector<std::string> paths;
    while (std::getline(in, line)) {
        auto tab = line.find('\t');
        // Without a tab, find returns npos and substr takes the whole line, so a one-column line
        // works; lines with an empty first column are dropped.
        std::string path = line.substr(0, tab);
        if (!path.empty())
            paths.push_back(path);
    }
    return paths;
}

ConformanceResult runOne(const std::string& corpus, const std::string& path) {
    std::string error;
    auto test = ConformanceTest::read(corpus, path, error);
    // The error comes first, because a test that could not be read has an empty skipReason and
    // would go on to run.
    if (!error.empty())
        return {Verdict::Fail, error};
    if (!test.skipReason.empty())
        return {Verdict::Skip, test.skipReason};
    return runConformanceTest(test);
}

// A data folder of the test's own for its shared objects, removed after it:
// no test writes to the user's real folder or sees another test's data.
class TemporaryDataHome {
  public:
    TemporaryDataHome() {
        // mkdtemp replaces the X's in this string in place, so afterwards the string holds the
        // folder's real name.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "reeldeck-conformance-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            m_folder = pattern;
            setenv("XDG_DATA_HOME", m_folder.c_str(), 1);
        } else {
            // Nowhere to keep them: shared objects are not stored at all.
            unsetenv("XDG_DATA_HOME");
            unsetenv("HOME");
        }
    }
    ~TemporaryDataHome() {
        // The error_code form does not report failure by throwing, which matters in a destructor;
        // a folder that cannot be removed stays behind.
        std::error_code ec;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ec);
    }
    // A copy would remove the folder while the other object still relies on it.
    TemporaryDataHome(const TemporaryDataHome&) = delete;
    TemporaryDataHome& operator=(const TemporaryDataHome&) = delete;

  private:
    std::filesystem::path m_folder;
};

// The child's side: one test, its verdict as one line on stdout.
int runOneAndReport(const std::string& corpus, const std::string& path) {
    // Comes first so that the environment is set before the movie runs. Being destroyed last, it
    // removes the folder after the GUI object is gone.
    TemporaryDataHome dataHome;
    GuiApplication gui;
    auto result = runOne(corpus, path);
    // These words are a protocol with verdictOfChild, so the two must change together.
    switch (result.verdict) {
    case Verdict::Pass:
        std::cout << "PASS\n";
        break;
    case Verdict::Fail:
        std::cout << "FAIL " << result.reason << "\n";
        break;
    case Verdict::Skip:
        std::cout << "SKIP " << result.reason << "\n";
        break;
    }
    std::cout.flush();
    // A failed test also exits with 0; a non-zero code tells the parent that the process itself
    // went wrong.
    return kExitOk;
}

} // namespace

ConformanceResult verdictOfChild(const ChildResult& child) {
    // A child that never started or was timed out has signal 0 and exitCode -1, so without these
    // early tests it would be reported as ending without a verdict.
    if (!child.started)
        return {Verdict::Fail, "the test process could not be started"};
    if (child.timedOut)
        return {Verdict::Fail, "timed out"};
    if (child.signal != 0)
        return {Verdict::Fail, "crashed (signal " + std::to_string(child.signal) + ")"};
    // The verdict is the first line, or the whole output when there is no newline. Later lines are
    // ignored, so a reason that spans lines is cut at its first.
    std::string line = child.out.substr(0, child.out.find('\n'));
    // A verdict counts only with exit code 0: a child that prints PASS and then exits with 3 is a
    // failure.
    if (child.exitCode == 0) {
        if (line == "PASS")
            return {Verdict::Pass, {}};
        if (line.rfind("FAIL ", 0) == 0)
            return {Verdict::Fail, line.substr(5)};
        if (line.rfind("SKIP ", 0) == 0)
            return {Verdict::Skip, line.substr(5)};
    }
    return {Verdict::Fail,
            "the test process ended with code " + std::to_string(child.exitCode) + " and no verdict"};
}

// Must be called before conformanceCommand, which reads the value once before starting its
// workers.
void setConformanceTestProgram(const std::string& program) {
    testProgram() = program;
}

int conformanceCommand(const std::vector<std::string>& words) {
    // "one" is the option the parent passes to its children; the help text leaves it out.
    Args args({"filter", "jobs", "timeout", "one"}, {"help"});
    if (!args.parse(words))
        return usageError("conformance", args.error());
    if (args.flag("help")) {
        std::cout << kHelp;
        return kExitOk;
    }
    if (args.positionals().size() != 1)
        return usageError("conformance", "expects exactly one DIR");
    auto jobs = args.number("jobs", 1, 1, 64);
    auto timeout = args.number("timeout", 120, 1, 86400);
    if (!jobs || !timeout)
        return usageError("conformance", args.error());
    const std::string corpus = args.positionals()[0];
    // Answered before the manifest is read, since a child needs just the folder and its own path.
    // It also stops a child from starting children itself.
    if (auto one = args.value("one"))
        return runOneAndReport(corpus, *one);
    auto paths = manifestPaths(std::filesystem::path(corpus) / "manifest.tsv");
    if (!paths) {
        std::cerr << "reeldeck-cli conformance: " << corpus << " has no readable manifest.tsv\n";
        return kExitRejected;
    }
    if (auto filter = args.value("filter"))
        std::erase_if(*paths, [&](const std::string& p) { return p.find(*filter) == std::string::npos; });
    const std::string program = testProgram().empty() ? currentProgram() : testProgram();

    // Workers take tests in order; the results print in manifest order as soon
    // as each one and all before it are done.
    std::vector<std::optional<ConformanceResult>> results(paths->size());
    // The increment hands each index to exactly one worker: with 3 tests, a worker that draws 3 or
    // more stops.
    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::condition_variable done;
    auto worker = [&] {
        for (size_t i = next++; i < paths->size(); i = next++) {
            // The child runs outside the lock, or the jobs would take turns; the lock covers just
            // the storing of the result.
            auto child = runChild(program, {"conformance", corpus, "--one", (*paths)[i]},
                                  static_cast<double>(*timeout));
            auto result = verdictOfChild(child);
            std::lock_guard lock(mutex);
            results[i] = std::move(result);
            done.notify_all();
        }
    };
    std::vector<std::thread> threads;
    // Never more threads than tests; with no tests none start, and the summary shows zeros.
    for (long j = 0; j < std::min<long>(*jobs, static_cast<long>(paths->size())); ++j)
        threads.emplace_back(worker);

    size_t passed = 0, failed = 0, skipped = 0;
    for (size_t i = 0; i < paths->size(); ++i) {
        std::unique_lock lock(mutex);
        // If test 2 finishes before test 0, its result waits in its slot until 0 and 1 are
        // printed. The condition is checked before sleeping, so a result stored earlier is not
        // missed.
        done.wait(lock, [&] { return results[i].has_value(); });
        const auto& r = *results[i];
        const std::string& path = (*paths)[i];
        switch (r.verdict) {
        case Verdict::Pass:
            ++passed;
            std::cout << "PASS " << path << "\n";
            break;
        case Verdict::Fail:
            ++failed;
            std::cout << "FAIL " << path << ": " << r.reason << "\n";
            break;
        case Verdict::Skip:
            ++skipped;
            std::cout << "SKIP " << path << ": " << r.reason << "\n";
            break;
        }
        std::cout.flush();
    }
    // The workers use this function's locals by reference, so they must end before it returns.
    for (auto& t : threads)
        t.join();
    std::cout << passed << " passed, " << failed << " failed, " << skipped << " skipped\n";
    return kExitOk;
}

} // namespace cli
