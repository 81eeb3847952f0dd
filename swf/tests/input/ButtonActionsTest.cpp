/*
 * Passes raw action bytes to parseButtonActions and checks how they are split into conditions, key
 * code and action block. The second kind of button has a chain of records with headers, the first
 * a single bare block. Empty input counts as a button without actions, while damaged records and
 * other tags are errors.
 */
#include <gtest/gtest.h>

#include <swf/Tag.h>
#include <swf/input/ButtonActions.h>

#include <vector>

using namespace swf;
using namespace swf::input;

namespace {

// Copies the view into a vector, as std::span has no equality operator to compare with.
std::vector<uint8_t> bytesOf(std::span<const uint8_t> s) {
    return {s.begin(), s.end()};
}

} // namespace

TEST(ButtonActions, ConditionRecordsCarryTransitionsKeysAndTheirOwnActions) {
    // A record's size includes its 4-byte header, so 6 leaves two bytes of actions. Size 0 marks
    // the last record, whose actions run to the end of the data. Its condition bytes form 0x1b41,
    // low byte first: the low nine bits, 0x141, are the transitions and the upper seven give key
    // 13.
    const std::vector<uint8_t> records = {
        0x06, 0x00,        // record size 6
        0x04, 0x00,        // press
        0x06, 0x00,        // play, end
        0x00, 0x00,        // last record
        0x41, 13 << 1 | 1, // roll over, release outside; Enter; drag out as a menu
        0x07, 0x00,        // stop, end
    };
    auto parsed = parseButtonActions(TagCode::DefineButton2, records);
    ASSERT_TRUE(parsed.ok()) << parsed.error().message;
    ASSERT_EQ(parsed->size(), 2u);
    const auto& first = (*parsed)[0];
    const auto& last = (*parsed)[1];
    EXPECT_EQ(first.conditions, ButtonCondition::OverUpToOverDown);
    EXPECT_EQ(first.keyCode, 0);
    EXPECT_EQ(bytesOf(first.actions), (std::vector<uint8_t>{0x06, 0x00}));
    EXPECT_EQ(last.conditions, ButtonCondition::IdleToOverUp | ButtonCondition::OutDownToIdle |
                                   ButtonCondition::OverDownToIdle);
    EXPECT_EQ(last.keyCode, 13);
    EXPECT_EQ(bytesOf(last.actions), (std::vector<uint8_t>{0x07, 0x00}));
}

TEST(ButtonActions, NoRecordsNoActions) {
    auto parsed = parseButtonActions(TagCode::DefineButton2, {});
    ASSERT_TRUE(parsed.ok());
    EXPECT_TRUE(parsed->empty());
    parsed = parseButtonActions(TagCode::DefineButton, {});
    ASSERT_TRUE(parsed.ok());
    EXPECT_TRUE(parsed->empty());
}

TEST(ButtonActions, FirstButtonKindRunsItsOneBlockOnRelease) {
    // The block has no header to name a transition, so the parser has to supply the release
    // condition itself.
    const std::vector<uint8_t> block = {0x06, 0x00}; // play, end
    auto parsed = parseButtonActions(TagCode::DefineButton, block);
    ASSERT_TRUE(parsed.ok()) << parsed.error().message;
    ASSERT_EQ(parsed->size(), 1u);
    EXPECT_EQ((*parsed)[0].conditions, ButtonCondition::OverDownToOverUp);
    EXPECT_EQ(bytesOf((*parsed)[0].actions), block);
}

TEST(ButtonActions, BrokenRecordsAreErrors) {
    struct Case {
        const char* what;
        uint16_t code;
        std::vector<uint8_t> records;
    };
    // The fourth case starts with a valid record of size 4, which has no actions, so the error
    // must come from the lone byte after it. The last is a well-formed record and fails by its tag
    // alone.
    const Case cases[] = {
        {"shorter than its header", TagCode::DefineButton2, {0x03, 0x00, 0x04, 0x00}},
        {"past the end", TagCode::DefineButton2, {0x20, 0x00, 0x04, 0x00, 0x06}},
        {"header cut short", TagCode::DefineButton2, {0x06, 0x00, 0x04}},
        {"second record cut short", TagCode::DefineButton2, {0x04, 0x00, 0x04, 0x00, 0x01}},
        {"not a button", TagCode::DefineShape, {0x00, 0x00, 0x04, 0x00}},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(parseButtonActions(c.code, c.records).ok()) << c.what;
}
