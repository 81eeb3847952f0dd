#pragma once

#include <optional>
#include <string>
#include <vector>

namespace swf::input {

// The characters a text field lets the user type, from its `restrict` text:
// single characters and ranges ("a-z"), "^" switching between allowing and
// refusing what follows, "\" taking the next character as it is. A letter
// the rules refuse is let in in its other case when that one is allowed.
class TextRestrict {
  public:
    // No rules: everything is allowed.
    TextRestrict() = default;
    explicit TextRestrict(const std::u32string& rules);

    bool restricts() const { return m_restricts; }
    // The character to insert for a typed one, or none when it is refused.
    std::optional<char32_t> filter(char32_t c) const;

  private:
    struct Item {
        char32_t first;
        char32_t last;
        bool allow;
    };
    bool allows(char32_t c) const;

    bool m_restricts = false;
    bool m_startsAllowing = false;
    std::vector<Item> m_items;
};

} // namespace swf::input
