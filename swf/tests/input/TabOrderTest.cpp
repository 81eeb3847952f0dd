/*
 * Checks the order in which candidates are visited and the step from one id to the next. With no
 * index set, the order comes from positions; once a candidate has one, positions stop counting and
 * candidates without an index drop out. The step function works on a finished list of ids and
 * wraps at both ends.
 */
#include <gtest/gtest.h>

#include <swf/input/TabOrder.h>

using swf::input::nextInTabOrder;
using swf::input::TabCandidate;
using swf::input::tabOrder;

TEST(TabOrder, AutomaticOrderGoesByRowsThenColumns) {
    // Stage order deliberately differs from the positions.
    std::vector<TabCandidate> candidates = {
        {1, std::nullopt, 200, 100}, {2, std::nullopt, 0, 100}, {3, std::nullopt, 500, 0},
        {4, std::nullopt, 100, 0},   {5, std::nullopt, 0, 300},
    };
    // Sorted by y, then x: the row at 0 gives 4 (x 100) and 3 (x 500), the row at 100 gives 2 and
    // 1, and 5 at y 300 comes last.
    EXPECT_EQ(tabOrder(candidates), (std::vector<uint64_t>{4, 3, 2, 1, 5}));
}

TEST(TabOrder, TabIndexesTakeOnlyTheIndexedInIndexOrder) {
    struct Case {
        const char* what;
        std::vector<TabCandidate> candidates;
        std::vector<uint64_t> order;
    };
    const Case cases[] = {
        {"indexed only, by index",
         {{1, 3, 0, 0}, {2, std::nullopt, 0, 0}, {3, 1, 50, 50}, {4, 2, 0, 0}},
         {3, 4, 1}},
        {"-1 stands for none and is left out", {{1, -1, 0, 0}, {2, 5, 0, 0}, {3, 0, 0, 0}}, {3, 2}},
        {"other negative indexes sort first", {{1, 0, 0, 0}, {2, -2, 0, 0}, {3, -3, 0, 0}}, {3, 2, 1}},
        {"equal indexes keep stage order", {{7, 1, 90, 90}, {8, 1, 0, 0}, {9, 0, 0, 0}}, {9, 7, 8}},
        {"a large index sorts last", {{1, 2147483647, 0, 0}, {2, 0, 0, 0}}, {2, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tabOrder(c.candidates), c.order) << c.what;
}

TEST(TabOrder, NextWrapsAndStartsAtTheEnds) {
    const std::vector<uint64_t> order = {10, 20, 30};
    struct Case {
        uint64_t current;
        bool backwards;
        uint64_t next;
    };
    // Neither 0 nor 99 is in the list, so both start at its first id going forwards and its last
    // going backwards.
    const Case cases[] = {
        {0, false, 10}, {0, true, 30},  {10, false, 20}, {30, false, 10},
        {10, true, 30}, {20, true, 10}, {99, false, 10}, {99, true, 30},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextInTabOrder(order, c.current, c.backwards), c.next) << c.current << " " << c.backwards;
    // An empty order has no id to step to, and 0 says so.
    EXPECT_EQ(nextInTabOrder({}, 10, false), 0u);
}
