#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace swf::text {

// The character and paragraph format of a span of text. An unset member
// means "mixed" when a format describes a range, and "leave as is" when a
// format is applied to one.
struct TextFormat {
    std::optional<std::string> font;
    std::optional<double> size;    // pixels
    std::optional<uint32_t> color; // 0xRRGGBB
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<std::string> url;
    std::optional<std::string> target;
    std::optional<std::string> align; // "left", "right", "center", "justify"
    std::optional<double> leftMargin;
    std::optional<double> rightMargin;
    std::optional<double> indent;
    std::optional<double> leading;
    std::optional<double> blockIndent;
    std::optional<bool> bullet;
    std::optional<std::vector<double>> tabStops;
    std::optional<bool> kerning;
    std::optional<double> letterSpacing;
    std::optional<std::string> display; // "block", "inline", "none"

    // Every member o sets replaces this one's.
    void apply(const TextFormat& o);
    // Members that differ from o become unset (the format of a mixed range).
    void intersect(const TextFormat& o);
    bool operator==(const TextFormat&) const = default;

    // What a new text field starts with: every member set.
    static TextFormat fieldDefault();
};

} // namespace swf::text
