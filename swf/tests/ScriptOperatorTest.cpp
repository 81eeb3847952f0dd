// The operators' conversions as movies of each SWF version see them: text to
// number, objects through valueOf and toString, and which side converts first.
#include <gtest/gtest.h>
#include <swf/Player.h>

#include <string>
#include <vector>

#include "ActionAssembler.h"
#include "ScriptHarness.h"

namespace {

using swf::tests::ActionAssembler;

using Op = swf::avm1::ActionCode;

std::vector<std::string> run(const ActionAssembler& a, int version) {
    return swf::tests::traceInVersion(a, version);
}

// A function that traces `line` and returns the value the assembler pushes.
std::vector<uint8_t> tracingBody(const std::string& line, void (*pushResult)(ActionAssembler&)) {
    ActionAssembler body;
    body.str(line).trace();
    pushResult(body);
    body.op(Op::Return);
    return body.bytes();
}

// var name = {}; name[method] = function() { trace(name + "." + method); return ...; }
void defineObject(ActionAssembler& a, const std::string& name) {
    a.str(name).i32(0).op(Op::InitObject).op(Op::SetVariable);
}
void defineMethod(ActionAssembler& a, const std::string& name, const std::string& method,
                  void (*pushResult)(ActionAssembler&)) {
    a.str(name).op(Op::GetVariable).str(method);
    a.defineFunction("", {}, tracingBody(name + "." + method, pushResult));
    a.op(Op::SetMember);
}

TEST(ScriptOperators, TextBecomesANumberByTheMoviesVersion) {
    struct Case {
        const char* text;
        int version;
        const char* minusZero; // text - 0
    } cases[] = {
        {"0x10", 5, "NaN"},
        {"0x10", 6, "16"},
        {"0x-10", 6, "-16"},
        {"-0x10", 6, "-16"},
        {"0x10.5", 6, "NaN"},
        {"0x1999999981ffffff", 6, "-2113929217"},
        {"037777777777", 5, "37777777777"},
        {"037777777777", 6, "-1"},
        {"-010", 6, "-8"},
        {"010.5", 6, "10.5"},
        {" 010", 6, "10"},
        {" \t 12", 8, "12"},
        {"  5  ", 8, "NaN"},
        {"12abc", 5, "NaN"},
        {"12abc", 4, "12"},
        {"-1.5e2x", 4, "-150"},
        {"abc", 4, "0"},
        {"", 4, "0"},
        {"", 5, "NaN"},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        a.str(c.text).num(0).op(Op::Subtract).trace();
        EXPECT_EQ(run(a, c.version), std::vector<std::string>{c.minusZero})
            << "'" << c.text << "' in version " << c.version;
    }
}

TEST(ScriptOperators, AddingAnObjectUsesValueOfAndJoinsTextWithToString) {
    struct Case {
        const char* name;
        int version;
        void (*valueOf)(ActionAssembler&); // null: valueOf is set to undefined
        std::vector<std::string> lines;    // for "" + o, then o + 1
    } cases[] = {
        {"valueOf gives a number",
         8,
         [](ActionAssembler& a) { a.i32(4); },
         {"o.valueOf", "4", "o.valueOf", "5"}},
        {"valueOf gives an object: text from toString, else NaN",
         8,
         [](ActionAssembler& a) { a.i32(0).op(Op::InitObject); },
         {"o.valueOf", "o.toString", "T", "o.valueOf", "o.valueOf", "NaN"}},
        {"no valueOf in version 6", 6, nullptr, {"", "1"}},
        {"no valueOf in version 7", 7, nullptr, {"undefined", "NaN"}},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        defineObject(a, "o");
        defineMethod(a, "o", "toString", [](ActionAssembler& b) { b.str("T"); });
        if (c.valueOf)
            defineMethod(a, "o", "valueOf", c.valueOf);
        else
            a.str("o").op(Op::GetVariable).str("valueOf").undef().op(Op::SetMember);
        a.str("").str("o").op(Op::GetVariable).op(Op::Add2).trace();
        a.str("o").op(Op::GetVariable).i32(1).op(Op::Add2).trace();
        EXPECT_EQ(run(a, c.version), c.lines) << c.name;
    }
}

TEST(ScriptOperators, TextOfAnObjectComesOnlyFromAToStringThatGivesText) {
    struct Case {
        const char* name;
        void (*toString)(ActionAssembler&); // null: toString is set to undefined
        std::vector<std::string> lines;
    } cases[] = {
        {"text", [](ActionAssembler& a) { a.str("T"); }, {"o.toString", "T"}},
        {"a number", [](ActionAssembler& a) { a.i32(2); }, {"o.toString", "[type Object]"}},
        {"an object",
         [](ActionAssembler& a) { a.i32(0).op(Op::InitObject); },
         {"o.toString", "[type Object]"}},
        {"no toString, and valueOf is not asked", nullptr, {"[type Object]"}},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        defineObject(a, "o");
        defineMethod(a, "o", "valueOf", [](ActionAssembler& b) { b.str("V"); });
        if (c.toString)
            defineMethod(a, "o", "toString", c.toString);
        else
            a.str("o").op(Op::GetVariable).str("toString").undef().op(Op::SetMember);
        a.str("o").op(Op::GetVariable).op(Op::ToString).trace();
        EXPECT_EQ(run(a, 8), c.lines) << c.name;
    }
}

TEST(ScriptOperators, EachOperatorConvertsItsSidesInItsOwnOrder) {
    struct Case {
        Op op;
        const char* first;
    } cases[] = {
        {Op::Add, "a.valueOf"},    {Op::Add2, "b.valueOf"},   {Op::Multiply, "a.valueOf"},
        {Op::Less, "a.valueOf"},   {Op::Less2, "a.valueOf"},  {Op::Subtract, "b.valueOf"},
        {Op::Divide, "b.valueOf"}, {Op::Equals, "b.valueOf"},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        for (const char* name : {"a", "b"}) {
            defineObject(a, name);
            defineMethod(a, name, "valueOf", [](ActionAssembler& b) { b.i32(3); });
        }
        a.str("a").op(Op::GetVariable).str("b").op(Op::GetVariable).op(c.op).op(Op::Pop);
        auto lines = run(a, 8);
        ASSERT_EQ(lines.size(), 2u) << swf::avm1::actionName(c.op);
        EXPECT_EQ(lines[0], c.first) << swf::avm1::actionName(c.op);
    }
}

TEST(ScriptOperators, Swf4MoviesHaveNoGlobalsAndNoSpecialTimelineNames) {
    struct Case {
        const char* name;
        const char* inSwf4;
        const char* inSwf5;
    } cases[] = {
        {"_root", "undefined", "_level0"},
        {"this", "undefined", "_level0"},
        {"NaN", "undefined", "NaN"},
        {"Math", "undefined", "[object Object]"},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        a.str(c.name).op(Op::GetVariable).trace();
        EXPECT_EQ(run(a, 4), std::vector<std::string>{c.inSwf4}) << c.name;
        EXPECT_EQ(run(a, 5), std::vector<std::string>{c.inSwf5}) << c.name;
    }
    // There they are variables like any other.
    ActionAssembler a;
    a.str("_root").str("set").op(Op::SetVariable).str("_root").op(Op::GetVariable).trace();
    EXPECT_EQ(run(a, 4), std::vector<std::string>{"set"});
}

} // namespace
