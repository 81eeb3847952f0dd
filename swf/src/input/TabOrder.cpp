/*
 * Puts focus candidates in Tab order and steps through that order, wrapping at both ends.
 */
#include <swf/input/TabOrder.h>

#include <algorithm>

namespace swf::input {

std::vector<uint64_t> tabOrder(std::vector<TabCandidate> candidates) {
    bool custom = std::any_of(candidates.begin(), candidates.end(),
                              [](const TabCandidate& c) { return c.tabIndex.has_value(); });
    if (custom) {
        // One explicit index anywhere switches the whole list to custom order: candidates without
        // an index, or with -1, drop out. Equal indexes keep their incoming order.
        std::erase_if(candidates, [](const TabCandidate& c) { return !c.tabIndex || *c.tabIndex == -1; });
        std::stable_sort(
            candidates.begin(), candidates.end(),
            [](const TabCandidate& a, const TabCandidate& b) { return *a.tabIndex < *b.tabIndex; });
    } else {
        std::stable_sort(
            candidates.begin(), candidates.end(),
            [](const TabCandidate& a, const TabCandidate& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    }
    std::vector<uint64_t> order;
    order.reserve(candidates.size());
    for (const TabCandidate& c : candidates)
        order.push_back(c.serial);
    return order;
}

uint64_t nextInTabOrder(const std::vector<uint64_t>& order, uint64_t current, bool backwards) {
    if (order.empty())
        return 0;
    auto at = std::find(order.begin(), order.end(), current);
    // When the current object is not in the order, Tab starts from the first entry and backwards
    // from the last.
    if (at == order.end())
        return backwards ? order.back() : order.front();
    size_t i = static_cast<size_t>(at - order.begin());
    size_t n = order.size();
    // Adding n before subtracting keeps the unsigned index from wrapping below zero: with n = 3
    // and i = 0, backwards gives 2.
    return order[backwards ? (i + n - 1) % n : (i + 1) % n];
}

} // namespace swf::input
