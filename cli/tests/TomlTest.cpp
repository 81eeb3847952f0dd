/*
 * Checks the TOML reader on the forms used by test files, then on lines it must refuse. Values are
 * looked up by a path of keys, whichever way the text nested them: dotted keys, table headers or
 * inline tables.
 */
#include <gtest/gtest.h>

#include "Toml.h"

namespace {

TEST(Toml, ReadsTheShapesTestFilesUse) {
    const std::string text = R"(num_ticks = 3 # a comment
known_failure.panic = "attempt to add"
image_comparisons."output.01".trigger = 1

[image_comparisons.output]
tolerance = 2
max_outliers = 1_000
trigger = "last_frame"

[[image_comparisons.output.checks]]
max_outliers = 12000

[[image_comparisons.output.checks]]
tolerance = 128

[player_options]
with_renderer = { optional = false, quality = "high" }
viewport_dimensions = { width = 20, height = 10, scale_factor = 1.5 }

[[compilers]]
scripts = [
  "a.as", # first
  "b.as",
]
)";
    cli::Toml toml;
    ASSERT_TRUE(toml.parse(text)) << toml.error();
    EXPECT_EQ(toml.integer({"num_ticks"}), 3);
    // The text sets only known_failure.panic, yet the parent key exists too, so has() finds it
    // without a value of its own.
    EXPECT_TRUE(toml.has({"known_failure"}));
    EXPECT_EQ(toml.value({"known_failure", "panic"}), "attempt to add");
    // The quotes keep "output.01" one key; unquoted, its dot would split it in two.
    EXPECT_EQ(toml.integer({"image_comparisons", "output.01", "trigger"}), 1);
    // Children come in the order of the text, not sorted.
    EXPECT_EQ(toml.children({"image_comparisons"}), (std::vector<std::string>{"output.01", "output"}));
    EXPECT_EQ(toml.integer({"image_comparisons", "output", "max_outliers"}), 1000);
    EXPECT_EQ(toml.value({"image_comparisons", "output", "trigger"}), "last_frame");
    // Repeated [[...]] tables become children named by position from 0, so "1" below is the second
    // one, with tolerance 128.
    EXPECT_EQ(toml.children({"image_comparisons", "output", "checks"}), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(toml.integer({"image_comparisons", "output", "checks", "1", "tolerance"}), 128);
    EXPECT_FALSE(toml.boolean({"player_options", "with_renderer", "optional"}));
    EXPECT_EQ(toml.integer({"player_options", "viewport_dimensions", "height"}), 10);
    EXPECT_FALSE(toml.has({"ignore"}));
}

TEST(Toml, ReportsLinesItCannotRead) {
    // In turn: no equals sign, an open header, an open string, an open array, and text after a
    // finished value.
    for (const char* text : {"key value", "[unclosed", "a = \"open", "a = [1, 2", "a = 1 b"}) {
        cli::Toml toml;
        EXPECT_FALSE(toml.parse(text)) << text;
        EXPECT_NE(toml.error().find("line"), std::string::npos);
    }
}

} // namespace
