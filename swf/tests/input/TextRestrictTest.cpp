#include <gtest/gtest.h>

#include <swf/input/TextRestrict.h>

using swf::input::TextRestrict;

namespace {

std::u32string typeThrough(const TextRestrict& rules, const std::u32string& typed) {
    std::u32string out;
    for (char32_t c : typed)
        if (auto kept = rules.filter(c))
            out.push_back(*kept);
    return out;
}

const std::u32string kTyped = U"abcABC012^\\-* &ąδłĄΔŁß";

} // namespace

TEST(TextRestrict, NoRulesAllowEverything) {
    EXPECT_FALSE(TextRestrict().restricts());
    EXPECT_EQ(typeThrough(TextRestrict(), kTyped), kTyped);
}

TEST(TextRestrict, RulesTable) {
    struct Case {
        std::u32string rules;
        std::u32string kept;
    };
    const Case cases[] = {
        {U"", U""},
        {U"1", U"1"},
        {U"0.1", U"01"},
        {U"aB*Δ", U"aBaB*Δ"}, // letters change case to get in; only ASCII ones
        {U"a-z", U"abcabc"},
        {U"A-Z", U"ABCABC"},
        {U"a-bA", U"abAb"},
        {U"a-", U"aa"},               // a dash at the end is not a range
        {U"-b", U"abCABC012^\\-* &"}, // a range with nothing before it starts at 0
        {U"b-a", U"bb"},              // a backwards range is empty
        {U"A-z", U"abcABC^\\"},
        {U"--", U""},
        {U"-----b", U"abCABC012^\\-* &"},
        {U"b-----", U"bb"},
        {U"a-b-c", U"abcABC012^\\-* &"}, // after a range, the next one starts at 0 again
        {U"a-b-A", U"abAb012-* &"},
        {U"\\\\-\\^", U"^\\"},
        {U"\\^-\\\\", U"^"},
        {U"^", kTyped},
        {U"^^", kTyped},
        {U"\\^a", U"aa^"},
        {U"^\\^", U"abcABC012\\-* &ąδłĄΔŁß"},
        {U"^aą", U"AbcABC012^\\-* &δłĄΔŁß"},
        {U"a^b^c", U"acac"},
        {U"a^b^c^A^B", U"aBcaBc"},
        {U"a-zA-Z^bC", U"aBcABc"},
        {U"a\\-z", U"aa-"},
        {U"\\ab", U"abab"},
        {U"a\\", U"aa"}, // a lone backslash at the end means nothing
        {U" -~", U"abcABC012^\\-* &"},
        {U"α-ω", U"δ"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(typeThrough(TextRestrict(c.rules), kTyped), c.kept) << "rules #" << (&c - cases);
    }
}
