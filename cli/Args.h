#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace cli {

// The arguments of one subcommand: positionals, options with a value
// ("--frames 3" or "--frames=3") and flags ("--json"). Anything not declared
// is a usage error.
class Args {
  public:
    Args(std::set<std::string> valueOptions, std::set<std::string> flags)
        : m_valueOptions(std::move(valueOptions)), m_flags(std::move(flags)) {}

    // False with error() set on an unknown option or a missing value.
    bool parse(const std::vector<std::string>& words);
    const std::string& error() const { return m_error; }

    const std::vector<std::string>& positionals() const { return m_positionals; }
    bool flag(const std::string& name) const { return m_setFlags.count(name) > 0; }
    std::optional<std::string> value(const std::string& name) const;
    // A whole number within [min, max]; fallback when absent; nullopt (and an
    // error) when present but not such a number.
    std::optional<long> number(const std::string& name, long fallback, long min, long max);

  private:
    std::set<std::string> m_valueOptions;
    std::set<std::string> m_flags;
    std::vector<std::string> m_positionals;
    std::set<std::string> m_setFlags;
    std::map<std::string, std::string> m_values;
    std::string m_error;
};

} // namespace cli
