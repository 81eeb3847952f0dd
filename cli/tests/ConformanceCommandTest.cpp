/*
 * Builds a small corpus on disk and checks the report the conformance command prints for it. The
 * fixture writes one folder per outcome, all with the same movie, so the outcomes differ only
 * through test.toml, the expected trace and the expected image. A manifest lists the folders and
 * sets the order of the report. Two further tests check the layer below: how a child process's end
 * is recorded, and how that record becomes a verdict.
 */
#include <gtest/gtest.h>
#include <swf/testing/SwfWriter.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <csignal>

#include <unistd.h>

#include <QGuiApplication>
#include <QImage>

#include "ChildProcess.h"
#include "Commands.h"
#include "ConformanceTest.h"

namespace {

namespace fs = std::filesystem;

// A corpus folder laid out like the real one, with one test per outcome.
class ConformanceCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test runs in a child process: the real command-line program.
        cli::setConformanceTestProgram(REELDECK_CLI);
        m_dir = fs::temp_directory_path() / ("reeldeck_conformance_" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left behind.
        fs::remove_all(m_dir);
        // The stage is 800 x 400 twips, which is 40 x 20 pixels at 20 twips a pixel. The movie has
        // two red frames and traces nothing, so a non-empty output.txt makes a test fail.
        swf::testing::SwfWriter movie(10, {0, 800, 0, 400}, 12);
        movie.setBackgroundColor({255, 0, 0});
        movie.showFrame().showFrame();
        m_movie = movie.build();
        addTest("a/ignored", "ignore = true\n");
        addTest("a/known", "known_failure = true\n", std::nullopt, "expected by the reference\n");
        addTest("a/known_pass", "known_failure = true\n");
        addTest("a/missing_toml", std::nullopt);
        addTest("a/pass", "num_frames = 2\n[image_comparisons.output]\ntolerance = 255\n", QSize(40, 20));
        // The trigger asks for frame 5, but the run ends after 2, so there is no picture to
        // compare.
        addTest("a/too_late", "num_frames = 2\nimage_comparisons.output.trigger = 5\n", QSize(40, 20));
        addTest("a/trace", "num_frames = 1\n", std::nullopt, "hello\n");
        // Tolerance 255 lets any colour difference through, which leaves the size as the reason to
        // fail.
        addTest("b/wrong_size", "[image_comparisons.output]\ntolerance = 255\n", QSize(10, 10));
        // Written after the addTest() calls, since they collect the rows.
        std::ofstream(m_dir / "manifest.tsv") << "path\tcategory\n" << m_rows;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    void addTest(const std::string& path, std::optional<std::string> toml, std::optional<QSize> image = {},
                 const std::string& trace = "") {
        fs::create_directories(m_dir / path);
        std::ofstream(m_dir / path / "test.swf", std::ios::binary)
            .write(reinterpret_cast<const char*>(m_movie.data()),
                   static_cast<std::streamsize>(m_movie.size()));
        if (toml)
            std::ofstream(m_dir / path / "test.toml") << *toml;
        // Written even when empty: the movie traces nothing, so an empty reference is a match.
        std::ofstream(m_dir / path / "output.txt") << trace;
        if (image) {
            QImage png(*image, QImage::Format_ARGB32);
            png.fill(Qt::red);
            png.save(QString::fromStdString((m_dir / path / "output.expected.png").string()));
        }
        // The category is the first letter of the path, so "a/pass" gives the row "a/pass", tab,
        // "a".
        m_rows += path + "\t" + path.substr(0, 1) + "\n";
    }

    std::string run(std::vector<std::string> words, int& code) {
        std::ostringstream out;
        // Redirects stdout alone; what the command writes to stderr still reaches the test log.
        auto* old = std::cout.rdbuf(out.rdbuf());
        code = cli::conformanceCommand(words);
        std::cout.rdbuf(old);
        return out.str();
    }

    fs::path m_dir;
    std::vector<uint8_t> m_movie;
    // Manifest rows in the order of the addTest() calls. A test added after SetUp() is not listed
    // on disk until the manifest is written again.
    std::string m_rows;
};

TEST_F(ConformanceCommand, ReportsEachOutcomeInManifestOrder) {
    // known_failure changes no verdict: a/known fails and a/known_pass passes like ordinary tests.
    // The report goes by manifest order, not by outcome.
    const std::string expected =
        "SKIP a/ignored: ignored\n"
        "FAIL a/known: trace output differs (output.txt): line 1: expected \"expected by the reference\", "
        "got "
        "nothing\n"
        "PASS a/known_pass\n"
        "FAIL a/missing_toml: no test.toml\n"
        "PASS a/pass\n"
        "FAIL a/too_late: image output: its frame was never reached\n"
        "FAIL a/trace: trace output differs (output.txt): line 1: expected \"hello\", got nothing\n"
        "FAIL b/wrong_size: image output: size 40x20, expected 10x10\n"
        "2 passed, 5 failed, 1 skipped\n";
    // Three jobs may finish in another order than they started, yet the text must equal that of a
    // single job.
    for (const char* jobs : {"1", "3"}) {
        int code = -1;
        EXPECT_EQ(run({m_dir.string(), "--jobs", jobs}, code), expected) << jobs;
        // Failing tests don't make the command fail: five failures still exit with 0.
        EXPECT_EQ(code, 0);
    }
}

TEST_F(ConformanceCommand, FiltersByPath) {
    int code = -1;
    // The totals count the tests that match the filter, not the whole corpus.
    EXPECT_EQ(run({m_dir.string(), "--filter", "b/"}, code),
              "FAIL b/wrong_size: image output: size 40x20, expected 10x10\n0 passed, 1 failed, 0 skipped\n");
}

TEST_F(ConformanceCommand, AnImageMarkedAsAKnownFailureIsComparedAllTheSame) {
    addTest("c/image_known", "[image_comparisons.output]\nknown_failure = true\n", QSize(10, 10));
    // Replaces the manifest from SetUp(), which lacks the row just added.
    std::ofstream(m_dir / "manifest.tsv") << "path\tcategory\n" << m_rows;
    int code = -1;
    EXPECT_EQ(
        run({m_dir.string(), "--filter", "c/"}, code),
        "FAIL c/image_known: image output: size 40x20, expected 10x10\n0 passed, 1 failed, 0 skipped\n");
}

TEST(ChildProcess, TellsHowTheChildEnded) {
    // $$ is the shell's own process id, so the shell kills itself after printing. Output from
    // before the crash must be kept.
    auto crashed = cli::runChild("/bin/sh", {"-c", "echo partial; kill -SEGV $$"}, 30);
    EXPECT_TRUE(crashed.started);
    EXPECT_EQ(crashed.signal, SIGSEGV);
    EXPECT_EQ(crashed.out, "partial\n");
    // exec replaces the shell with sleep, so the process that overruns the limit is the child
    // itself and no grandchild is left over.
    auto hung = cli::runChild("/bin/sh", {"-c", "exec sleep 30"}, 0.3);
    EXPECT_TRUE(hung.timedOut);
    // The child closes its stdout and lives on. End of output must not be taken for the end of the
    // process, or the time limit would not apply.
    auto silentHang = cli::runChild("/bin/sh", {"-c", "exec >&-; exec sleep 30"}, 0.3);
    EXPECT_TRUE(silentHang.timedOut);
    auto exited = cli::runChild("/bin/sh", {"-c", "echo PASS; exit 3"}, 30);
    EXPECT_EQ(exited.exitCode, 3);
    EXPECT_EQ(exited.signal, 0);
    EXPECT_FALSE(exited.timedOut);
}

TEST(ChildProcess, VerdictsOfTheWaysAChildEnds) {
    using cli::Verdict;
    // The child's values are, in order: started, timed out, exit code, signal, output. A printed
    // PASS counts only with exit code 0 and no signal, so a child that crashes after reporting
    // still fails.
    struct Case {
        cli::ChildResult child;
        Verdict verdict;
        std::string reason;
    } cases[] = {
        {{true, false, 0, 0, "PASS\n"}, Verdict::Pass, ""},
        {{true, false, 0, 0, "FAIL trace output differs\n"}, Verdict::Fail, "trace output differs"},
        {{true, false, 0, 0, "SKIP ignored\n"}, Verdict::Skip, "ignored"},
        {{true, false, -1, 11, "PASS\n"}, Verdict::Fail, "crashed (signal 11)"},
        {{true, true, -1, 0, ""}, Verdict::Fail, "timed out"},
        {{true, false, 1, 0, "PASS\n"}, Verdict::Fail, "the test process ended with code 1 and no verdict"},
        {{true, false, 0, 0, ""}, Verdict::Fail, "the test process ended with code 0 and no verdict"},
        {{false, false, -1, 0, ""}, Verdict::Fail, "the test process could not be started"},
    };
    for (const Case& c : cases) {
        auto v = cli::verdictOfChild(c.child);
        EXPECT_EQ(v.verdict, c.verdict) << c.reason;
        EXPECT_EQ(v.reason, c.reason);
    }
}

TEST_F(ConformanceCommand, UsageAndMissingCorpus) {
    int code = -1;
    run({}, code);
    EXPECT_EQ(code, cli::kExitUsage);
    // Zero jobs is a usage error although the corpus exists; a folder that doesn't exist is a
    // rejected input instead.
    run({m_dir.string(), "--jobs", "0"}, code);
    EXPECT_EQ(code, cli::kExitUsage);
    run({(m_dir / "nothing").string()}, code);
    EXPECT_EQ(code, cli::kExitRejected);
}

} // namespace
