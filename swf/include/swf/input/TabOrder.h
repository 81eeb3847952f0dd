#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace swf::input {

// One object Tab may move the focus to, in stage order (parents before their
// children, lower depths first).
struct TabCandidate {
    uint64_t serial = 0;
    std::optional<int32_t> tabIndex; // set by a script
    double x = 0;                    // top left of its stage bounds, twips
    double y = 0;
};

// The order Tab walks: when any candidate has a tabIndex, only those with one
// other than -1 (which stands for none), by tabIndex as a signed number (ties
// in stage order); otherwise every
// candidate by position, top to bottom, then left to right.
std::vector<uint64_t> tabOrder(std::vector<TabCandidate> candidates);

// The next object after `current` in `order` (the previous one with
// `backwards`), wrapping around; the first (or last) when `current` is not in
// it; 0 when the order is empty.
uint64_t nextInTabOrder(const std::vector<uint64_t>& order, uint64_t current, bool backwards);

} // namespace swf::input
