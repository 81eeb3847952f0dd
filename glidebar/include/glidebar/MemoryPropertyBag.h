#pragma once

#include <glidebar/PropertyBag.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace glidebar {

// A property bag kept in memory, header-only so a host that loads the library
// at run time can use it too: fill it from the host's own file, hand it to
// LoadState, or take the entries that SaveState wrote.
class MemoryPropertyBag final : public PropertyBag {
  public:
    Result<PropertyValue> read(std::string_view key, const PropertyValue& defaultValue) override {
        auto it = m_entries.find(fold(key));
        return it == m_entries.end() ? defaultValue : it->second.value;
    }

    Status write(std::string_view key, const PropertyValue& value,
                 const PropertyValue& defaultValue) override {
        if (value == defaultValue)
            m_entries.erase(fold(key));
        else
            m_entries[fold(key)] = Entry{std::string(key), value};
        return {};
    }

    // Store a value directly, as a host restoring its own file does.
    void set(std::string_view key, PropertyValue value) {
        m_entries[fold(key)] = Entry{std::string(key), std::move(value)};
    }
    bool contains(std::string_view key) const { return m_entries.count(fold(key)) != 0; }
    std::size_t size() const { return m_entries.size(); }

    // The stored value, or the empty value when the key is absent.
    PropertyValue get(std::string_view key) const {
        auto it = m_entries.find(fold(key));
        return it == m_entries.end() ? PropertyValue{} : it->second.value;
    }

    // The keys as last written, in case-folded order.
    std::vector<std::string> keys() const {
        std::vector<std::string> result;
        for (const auto& [folded, entry] : m_entries)
            result.push_back(entry.key);
        return result;
    }

  private:
    struct Entry {
        std::string key;
        PropertyValue value;
    };

    static std::string fold(std::string_view key) {
        std::string folded(key);
        std::transform(folded.begin(), folded.end(), folded.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return folded;
    }

    std::map<std::string, Entry> m_entries;
};

} // namespace glidebar
