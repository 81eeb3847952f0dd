#include <gtest/gtest.h>
#include <swf/testing/SwfWriter.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <QGuiApplication>
#include <QImage>

#include "Commands.h"

namespace {

namespace fs = std::filesystem;

// A corpus folder laid out like the real one, with one test per outcome.
class ConformanceCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("reeldeck_conformance_" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        swf::testing::SwfWriter movie(10, {0, 800, 0, 400}, 12);
        movie.setBackgroundColor({255, 0, 0});
        movie.showFrame().showFrame();
        m_movie = movie.build();
        addTest("a/known", "known_failure = true\n");
        addTest("a/missing_toml", std::nullopt);
        addTest("a/pass", "num_frames = 2\n[image_comparisons.output]\ntolerance = 255\n", QSize(40, 20));
        addTest("a/too_late", "num_frames = 2\nimage_comparisons.output.trigger = 5\n", QSize(40, 20));
        addTest("a/trace", "num_frames = 1\n", std::nullopt, "hello\n");
        addTest("b/wrong_size", "[image_comparisons.output]\ntolerance = 255\n", QSize(10, 10));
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
        std::ofstream(m_dir / path / "output.txt") << trace;
        if (image) {
            QImage png(*image, QImage::Format_ARGB32);
            png.fill(Qt::red);
            png.save(QString::fromStdString((m_dir / path / "output.expected.png").string()));
        }
        m_rows += path + "\t" + path.substr(0, 1) + "\n";
    }

    std::string run(std::vector<std::string> words, int& code) {
        std::ostringstream out;
        auto* old = std::cout.rdbuf(out.rdbuf());
        code = cli::conformanceCommand(words);
        std::cout.rdbuf(old);
        return out.str();
    }

    fs::path m_dir;
    std::vector<uint8_t> m_movie;
    std::string m_rows;
};

TEST_F(ConformanceCommand, ReportsEachOutcomeInManifestOrder) {
    const std::string expected =
        "SKIP a/known: known failure\n"
        "FAIL a/missing_toml: no test.toml\n"
        "PASS a/pass\n"
        "FAIL a/too_late: image output: its frame was never reached\n"
        "FAIL a/trace: trace output differs (output.txt): line 1: expected \"hello\", got nothing\n"
        "FAIL b/wrong_size: image output: size 40x20, expected 10x10\n"
        "1 passed, 4 failed, 1 skipped\n";
    for (const char* jobs : {"1", "3"}) {
        int code = -1;
        EXPECT_EQ(run({m_dir.string(), "--jobs", jobs}, code), expected) << jobs;
        EXPECT_EQ(code, 0);
    }
}

TEST_F(ConformanceCommand, FiltersByPath) {
    int code = -1;
    EXPECT_EQ(run({m_dir.string(), "--filter", "b/"}, code),
              "FAIL b/wrong_size: image output: size 40x20, expected 10x10\n0 passed, 1 failed, 0 skipped\n");
}

TEST_F(ConformanceCommand, UsageAndMissingCorpus) {
    int code = -1;
    run({}, code);
    EXPECT_EQ(code, cli::kExitUsage);
    run({m_dir.string(), "--jobs", "0"}, code);
    EXPECT_EQ(code, cli::kExitUsage);
    run({(m_dir / "nothing").string()}, code);
    EXPECT_EQ(code, cli::kExitRejected);
}

} // namespace
