// TextFormat members as scripts set and read them: the setters' rounding and
// limits by movie version, the constructor's plain 32-bit cut, and the
// members that take only some values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ScriptHarness.h"

namespace {

using swf::avm1::ActionCode;
using swf::tests::ActionAssembler;
using swf::tests::traceInVersion;

// tf = new TextFormat(); then each setter case traces tf[member] after
// tf[member] = value.
struct SetCase {
    const char* member;
    double value;
    const char* v7; // what a version 7 movie reads back
    const char* v8;
};

TEST(TextFormatScript, SettersRoundByVersion) {
    const SetCase cases[] = {
        {"size", -10.5, "-10", "-10"},
        {"size", -9.5, "-9", "-10"},
        {"size", 0.9, "0", "1"},
        {"size", 2.5, "2", "2"},
        {"size", 19.5, "19", "20"},
        {"indent", -11, "0", "-11"},
        {"leading", -0.9, "0", "-1"},
        {"blockIndent", 1.5, "1", "2"},
        {"leftMargin", -11, "0", "0"},
        {"rightMargin", 1.9, "1", "2"},
        {"leftMargin", 4294967295.0, "-2147483648", "-2147483648"},
        {"color", -10.9, "4294967286", "4294967286"},
    };
    for (int version : {7, 8}) {
        ActionAssembler a;
        a.str("tf").i32(0).str("TextFormat").op(ActionCode::NewObject).op(ActionCode::SetVariable);
        for (const SetCase& c : cases) {
            a.str("tf").op(ActionCode::GetVariable).str(c.member).num(c.value).op(ActionCode::SetMember);
            a.str("tf").op(ActionCode::GetVariable).str(c.member).op(ActionCode::GetMember).trace();
        }
        auto lines = traceInVersion(a, version);
        ASSERT_EQ(lines.size(), std::size(cases)) << version;
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i], version == 7 ? cases[i].v7 : cases[i].v8)
                << cases[i].member << " = " << cases[i].value << " in version " << version;
    }
}

TEST(TextFormatScript, ConstructorCutsNumbersWithoutLimits) {
    // new TextFormat("f", -10.9, -1, true, false, false, "u", "t", "center", -11, 2.9, -3.5, 7.7)
    ActionAssembler a;
    a.num(7.7).num(-3.5).num(2.9).num(-11).str("center").str("t").str("u");
    a.boolean(false).boolean(false).boolean(true).num(-1).num(-10.9).str("f").i32(13);
    a.str("TextFormat")
        .op(ActionCode::NewObject)
        .str("tf")
        .op(ActionCode::StackSwap)
        .op(ActionCode::SetVariable);
    for (const char* m : {"font", "size", "color", "align", "leftMargin", "rightMargin", "indent", "leading"})
        a.str("tf").op(ActionCode::GetVariable).str(m).op(ActionCode::GetMember).trace();
    for (int version : {7, 8})
        EXPECT_EQ(traceInVersion(a, version),
                  (std::vector<std::string>{"f", "-10", "4294967295", "center", "-11", "2", "-3", "7"}))
            << version;
}

// Values that only some texts take: what each member reads after being set
// to "inline", then to another value.
struct ChoiceCase {
    const char* member;
    const char* first;
    const char* second; // pushed as a text; "null" pushes null
    const char* expected;
};

TEST(TextFormatScript, MembersThatTakeOnlySomeValues) {
    const ChoiceCase cases[] = {
        {"display", "none", "Inline", "block"},  {"display", "inline", "null", "block"},
        {"display", "none", "inline", "inline"}, {"align", "right", "null", "right"},
        {"align", "right", "middle", "right"},
    };
    ActionAssembler a;
    a.str("tf").i32(0).str("TextFormat").op(ActionCode::NewObject).op(ActionCode::SetVariable);
    for (const ChoiceCase& c : cases) {
        a.str("tf").op(ActionCode::GetVariable).str(c.member).str(c.first).op(ActionCode::SetMember);
        a.str("tf").op(ActionCode::GetVariable).str(c.member);
        std::string second = c.second;
        second == "null" ? a.null() : a.str(second);
        a.op(ActionCode::SetMember);
        a.str("tf").op(ActionCode::GetVariable).str(c.member).op(ActionCode::GetMember).trace();
    }
    auto lines = traceInVersion(a, 8);
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], cases[i].expected) << cases[i].member << " = " << cases[i].second;
}

TEST(TextFormatScript, FontNamesAndTabStops) {
    ActionAssembler a;
    a.str("tf").i32(0).str("TextFormat").op(ActionCode::NewObject).op(ActionCode::SetVariable);
    // A name of 70 characters keeps its first 64.
    a.str("tf").op(ActionCode::GetVariable).str("font").str(std::string(60, 'a') + "bcdefghijk");
    a.op(ActionCode::SetMember);
    a.str("tf").op(ActionCode::GetVariable).str("font").op(ActionCode::GetMember).trace();
    // Any object with a length is a list of stops: {length: 2, 0: 3.5, 1: 8}.
    a.str("tf").op(ActionCode::GetVariable).str("tabStops");
    a.str("length").i32(2).str("0").num(3.5).str("1").i32(8).i32(3).op(ActionCode::InitObject);
    a.op(ActionCode::SetMember);
    a.str("tf").op(ActionCode::GetVariable).str("tabStops").op(ActionCode::GetMember).trace();
    EXPECT_EQ(traceInVersion(a, 8), (std::vector<std::string>{std::string(60, 'a') + "bcde", "4,8"}));
}

} // namespace
