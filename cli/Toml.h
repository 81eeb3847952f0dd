#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace cli {

// The part of TOML that test.toml files use: tables, arrays of tables, dotted
// and quoted keys, inline tables, strings, numbers and booleans (other arrays
// are kept as raw text). Every value is stored under its full key path;
// the n-th [[table]] of a name gets the path segment "n" (0-based).
class Toml {
  public:
    using Path = std::vector<std::string>;

    // False with error() set on a line it cannot read.
    bool parse(const std::string& text);
    const std::string& error() const { return m_error; }

    std::optional<std::string> value(const Path& path) const;
    bool boolean(const Path& path) const { return value(path) == "true"; }
    std::optional<long> integer(const Path& path) const;
    std::optional<double> number(const Path& path) const;
    // The strings of an array value (other elements are left out).
    std::vector<std::string> strings(const Path& path) const;
    // True when a value or a table exists at path (known_failure = { ... } counts).
    bool has(const Path& path) const;
    // The distinct next segments below path, in order of appearance.
    std::vector<std::string> children(const Path& path) const;

  private:
    std::optional<std::string> numberText(const Path& path) const;
    std::map<Path, std::string> m_values;
    std::vector<Path> m_order;
    std::map<Path, int> m_arrayCounts;
    std::string m_error;

    void set(const Path& path, std::string value);
    friend struct TomlParser;
};

} // namespace cli
