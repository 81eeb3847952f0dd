// The operators' conversions as movies of each SWF version see them: text to
// number, objects through valueOf and toString, and which side converts first.
#include <gtest/gtest.h>
#include <swf/Player.h>

#include <limits>
#include <string>
#include <vector>

#include "ActionAssembler.h"
#include "ScriptHarness.h"

namespace {

using swf::tests::ActionAssembler;

using Op = swf::avm1::ActionCode;

// Methods in these tests trace their own names when called, so the order of the returned lines is
// the order of the conversions.
std::vector<std::string> run(const ActionAssembler& a, int version) {
    return swf::tests::traceInVersion(a, version);
}

// A function that traces `line` and returns the value the assembler pushes.
std::vector<uint8_t> tracingBody(const std::string& line, void (*pushResult)(ActionAssembler&)) {
    // The trace comes before the result is pushed, so the call is recorded whatever the result is.
    // pushResult must leave one value on the stack for Return to take. It is a plain function
    // pointer, so lambdas passed here cannot capture anything.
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
// The object must already be stored under `name`, because it is fetched by GetVariable. A method
// valueOf on o traces "o.valueOf", which is the text the expected lines refer to.
void defineMethod(ActionAssembler& a, const std::string& name, const std::string& method,
                  void (*pushResult)(ActionAssembler&)) {
    // The object and the member name stay on the stack beneath the function that defineFunction
    // leaves, in the order SetMember takes them.
    a.str(name).op(Op::GetVariable).str(method);
    a.defineFunction("", {}, tracingBody(name + "." + method, pushResult));
    a.op(Op::SetMember);
}

// Version 4 takes the number at the start of a text and gives 0 when there is none; version 5
// gives NaN for such leftovers; version 6 adds hexadecimal and octal. A leading space or a
// fraction rules octal out: " 010" is 10 and "010.5" is 10.5, while "-010" is -8.
TEST(ScriptOperators, TextBecomesANumberByTheMoviesVersion) {
    struct Case {
        const char* text;
        int version;
        // Hexadecimal and octal results wrap to a signed 32-bit number. "0x1999999981ffffff" keeps
        // its low half 0x81ffffff, which is 2181038079, and less 4294967296 that is -2113929217.
        // In the same way "037777777777" has all 32 bits set and becomes -1.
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
        // Subtract forces both sides to numbers. Add2 would join the text instead, and nothing
        // would be converted.
        a.str(c.text).num(0).op(Op::Subtract).trace();
        EXPECT_EQ(run(a, c.version), std::vector<std::string>{c.minusZero})
            << "'" << c.text << "' in version " << c.version;
    }
}

// Add2 asks valueOf first, even when the other side is text. toString is consulted only if valueOf
// returned an object and the other side is text.
TEST(ScriptOperators, AddingAnObjectUsesValueOfAndJoinsTextWithToString) {
    struct Case {
        const char* name;
        int version;
        void (*valueOf)(ActionAssembler&); // null: valueOf is set to undefined
        // In the second case the first three lines belong to "" + o, where valueOf gives an object
        // and toString then gives "T". The rest belong to o + 1: valueOf is asked twice, toString
        // not at all, and the sum is NaN.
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
        // Storing undefined on the object itself hides the valueOf it would otherwise inherit. The
        // addition then treats the object as undefined, which joins as "" and counts as 0 in
        // version 6, but gives "undefined" and NaN in version 7.
        if (c.valueOf)
            defineMethod(a, "o", "valueOf", c.valueOf);
        else
            a.str("o").op(Op::GetVariable).str("valueOf").undef().op(Op::SetMember);
        a.str("").str("o").op(Op::GetVariable).op(Op::Add2).trace();
        a.str("o").op(Op::GetVariable).i32(1).op(Op::Add2).trace();
        EXPECT_EQ(run(a, c.version), c.lines) << c.name;
    }
}

// A toString that returns something other than text is still called, as its trace line shows, but
// its result is dropped in favour of "[type Object]". The number 2 is not turned into "2".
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
        // valueOf is defined in every case and would give "V", yet neither "o.valueOf" nor "V"
        // appears in any expected result: this conversion never falls back to it.
        defineMethod(a, "o", "valueOf", [](ActionAssembler& b) { b.str("V"); });
        if (c.toString)
            defineMethod(a, "o", "toString", c.toString);
        else
            a.str("o").op(Op::GetVariable).str("toString").undef().op(Op::SetMember);
        a.str("o").op(Op::GetVariable).op(Op::ToString).trace();
        EXPECT_EQ(run(a, 8), c.lines) << c.name;
    }
}

// a is pushed first and is the left side. The order differs even between related operators: Add
// starts with a but Add2 with b, and both Less and Less2 start with a while Equals starts with b.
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
            // Both sides give the same number, so the trace lines are all that sets them apart.
            defineMethod(a, name, "valueOf", [](ActionAssembler& b) { b.i32(3); });
        }
        // The operator's result is thrown away; only the order of the two conversions matters
        // here.
        a.str("a").op(Op::GetVariable).str("b").op(Op::GetVariable).op(c.op).op(Op::Pop);
        auto lines = run(a, 8);
        // Exactly two lines means each side was converted once. The check must stop the test on
        // failure, since lines[0] is read next.
        ASSERT_EQ(lines.size(), 2u) << swf::avm1::actionName(c.op);
        EXPECT_EQ(lines[0], c.first) << swf::avm1::actionName(c.op);
    }
}

// In version 4 these names are not resolved specially, so reading one that was never set gives
// undefined. The same script in version 5 finds the timeline or the global object.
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
    // A version 4 movie can store text under "_root" and read it back, so the name has no built-in
    // meaning there to protect.
    a.str("_root").str("set").op(Op::SetVariable).str("_root").op(Op::GetVariable).trace();
    EXPECT_EQ(run(a, 4), std::vector<std::string>{"set"});
}

// Pushes the value itself as a double, so the comparison does not depend on looking up the script
// name NaN.
void pushNaN(ActionAssembler& a) {
    a.num(std::numeric_limits<double>::quiet_NaN());
}
void pushEmptyObject(ActionAssembler& a) {
    a.i32(0).op(Op::InitObject);
}
// Run on the timeline, outside any function, so `this` is the clip, the value that traces as
// "_level0" in the tests above.
void pushThisClip(ActionAssembler& a) {
    a.str("this").op(Op::GetVariable);
}

// NaN equals itself here, both loosely and strictly, unlike in C++. Less2 has two ways to fail: an
// empty object gives false on either side, while a clip or NaN gives undefined. Version 4 answers
// with 1 and 0 in place of true and false.
TEST(ScriptOperators, ComparisonsOfNaNObjectsAndClips) {
    struct Case {
        const char* name;
        int version;
        void (*left)(ActionAssembler&);
        void (*right)(ActionAssembler&);
        Op op;
        const char* result;
    } cases[] = {
        {"NaN == NaN", 7, pushNaN, pushNaN, Op::Equals2, "true"},
        {"NaN === NaN", 6, pushNaN, pushNaN, Op::StrictEquals, "true"},
        {"\"NaN\" == NaN", 7, [](ActionAssembler& a) { a.str("NaN"); }, pushNaN, Op::Equals2, "false"},
        {"1 == NaN", 7, [](ActionAssembler& a) { a.num(1); }, pushNaN, Op::Equals2, "false"},
        {"{} < 0", 6, pushEmptyObject, [](ActionAssembler& a) { a.num(0); }, Op::Less2, "false"},
        {"0 < {}", 7, [](ActionAssembler& a) { a.num(0); }, pushEmptyObject, Op::Less2, "false"},
        {"{} < {}", 7, pushEmptyObject, pushEmptyObject, Op::Less2, "false"},
        {"this < 1", 6, pushThisClip, [](ActionAssembler& a) { a.num(1); }, Op::Less2, "undefined"},
        {"1 < NaN", 6, [](ActionAssembler& a) { a.num(1); }, pushNaN, Op::Less2, "undefined"},
        {"1 == 1 in SWF 4", 4, [](ActionAssembler& a) { a.num(1); }, [](ActionAssembler& a) { a.num(1); },
         Op::Equals2, "1"},
        {"1 === 2 in SWF 4", 4, [](ActionAssembler& a) { a.num(1); }, [](ActionAssembler& a) { a.num(2); },
         Op::StrictEquals, "0"},
        {"1 < 2 in SWF 4", 4, [](ActionAssembler& a) { a.num(1); }, [](ActionAssembler& a) { a.num(2); },
         Op::Less2, "1"},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        // The left side has to be pushed first; swapping these two calls would turn "{} < 0" into
        // "0 < {}".
        c.left(a);
        c.right(a);
        a.op(c.op).trace();
        EXPECT_EQ(run(a, c.version), std::vector<std::string>{c.result}) << c.name;
    }
}

// Each comparison is false, so the results alone prove nothing; the single "b.valueOf" line does.
// It comes after the first "false", so b was asked only in b < a, where it is the left side.
TEST(ScriptOperators, AnObjectWithoutAPlainValueEndsTheComparisonBeforeTheOtherSideConverts) {
    // a = {}; b = {valueOf: traces}; a < b never asks b; b < a does.
    ActionAssembler a;
    defineObject(a, "a");
    defineObject(a, "b");
    defineMethod(a, "b", "valueOf", [](ActionAssembler& body) { body.num(1); });
    a.str("a").op(Op::GetVariable).str("b").op(Op::GetVariable).op(Op::Less2).trace();
    a.str("b").op(Op::GetVariable).str("a").op(Op::GetVariable).op(Op::Less2).trace();
    EXPECT_EQ(run(a, 7), (std::vector<std::string>{"false", "b.valueOf", "false"}));
}

// The version 4 rules hold only for actions outside functions. The same two expressions give
// "#ERROR#" and "1" at the top, then "Infinity" and "true" once f is called.
TEST(ScriptOperators, FunctionsInSwf4MoviesKeepTheRulesOfSwf5) {
    // trace(4 / 0); trace(1 == 1) at the top and inside a function.
    ActionAssembler body;
    body.num(4).num(0).op(Op::Divide).trace();
    body.num(1).num(1).op(Op::Equals2).trace();
    ActionAssembler a;
    a.num(4).num(0).op(Op::Divide).trace();
    a.num(1).num(1).op(Op::Equals2).trace();
    a.defineFunction("f", {}, body.bytes());
    a.i32(0).str("f").op(Op::CallFunction).op(Op::Pop);
    EXPECT_EQ(run(a, 4), (std::vector<std::string>{"#ERROR#", "1", "Infinity", "true"}));
}

// Dots and colons separate the steps of a path equally and can be mixed. A path whose last or
// middle step does not exist gives "false" and leaves o.c.d at 1.
TEST(ScriptOperators, DeletingAPathRemovesTheMemberItNames) {
    struct Case {
        const char* path;
        const char* deleted;
        const char* after; // o.c.d afterwards
    } cases[] = {
        {"o.c.d", "true", "undefined"}, {"o.c:d", "true", "undefined"}, {"o:c.d", "true", "undefined"},
        {"o:c:d", "true", "undefined"}, {"o.c.x", "false", "1"},        {"o.x.d", "false", "1"},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        // o = {c: {d: 1}}
        a.str("o").str("c").str("d").num(1).i32(1).op(Op::InitObject).i32(1).op(Op::InitObject);
        // The inner {d: 1} was built above the name "c", so the second InitObject took it as c's
        // value. "o" is still beneath the finished object, as SetVariable needs.
        a.op(Op::SetVariable);
        a.str(c.path).op(Op::Delete2).trace();
        // Reads the member step by step and not through a path, so the check does not lean on the
        // path handling under test.
        a.str("o").op(Op::GetVariable).str("c").op(Op::GetMember).str("d").op(Op::GetMember).trace();
        EXPECT_EQ(run(a, 7), (std::vector<std::string>{c.deleted, c.after})) << c.path;
    }
}

// By single UTF-16 units the third case would be false, because the pair starts with 0xD800, which
// is below 0xFF61. Joined, the pair is 0x10002 and lies above it. The last case compares a pair
// with a character written in the ordinary four-byte form.
TEST(ScriptOperators, TextsOrderByCharacterCodesWithSurrogatePairsJoined) {
    struct Case {
        const char* left;
        const char* right;
        const char* less;
    } cases[] = {
        {"A", "B", "true"},
        {"B", "A", "false"},
        {"\xEF\xBD\xA1", "\xED\xA0\x80\xED\xB0\x82", "true"}, // U+FF61 < U+10002 written as a pair
        {"\xED\xA0\x80\xED\xB0\x82", "\xEF\xBD\xA1", "false"},
        {"\xED\xA0\x80\xED\xB0\x82", "\xF0\x90\x80\x83", "true"}, // U+10002 < U+10003
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        a.str(c.left).str(c.right).op(Op::Less2).trace();
        EXPECT_EQ(run(a, 7), (std::vector<std::string>{c.less})) << c.left << " < " << c.right;
    }
}

// From version 6 a character outside the basic plane counts as two units, so the emoji plus "ab"
// has length 4. Half a pair cannot stand alone: character 0xd801 comes out as U+FFFD, and the code
// of the emoji reads as 65533. Version 5 works in bytes, so code 0x1c5 keeps only 0xc5.
TEST(ScriptOperators, OldStringActionsCountUtf16UnitsFromVersion6) {
    struct Case {
        int version;
        void (*script)(ActionAssembler&);
        const char* traced;
    } cases[] = {
        {6,
         [](ActionAssembler& x) {
             // The literal is split because a and b are hexadecimal digits and would otherwise be
             // read as part of the \x8B escape.
             x.str("\xF0\x9F\x98\x8B"
                   "ab")
                 .op(Op::StringLength)
                 .trace();
         },
         "4"},
        {6,
         [](ActionAssembler& x) {
             x.str("\xF0\x9F\x98\x8B"
                   "ab")
                 .op(Op::MBStringLength)
                 .trace();
         },
         "4"},
        {6, [](ActionAssembler& x) { x.str("\xE6\x84\x9B").op(Op::CharToAscii).trace(); }, "24859"},
        {6, [](ActionAssembler& x) { x.str("\xF0\x9F\x98\x8B").op(Op::MBCharToAscii).trace(); }, "65533"},
        {6, [](ActionAssembler& x) { x.i32(0xd801).op(Op::AsciiToChar).trace(); }, "\xEF\xBF\xBD"},
        {6, [](ActionAssembler& x) { x.i32(0).op(Op::MBAsciiToChar).trace(); }, ""},
        {6,
         [](ActionAssembler& x) {
             // Positions start at 1, and a length of 2 covers both units of the emoji, so the
             // whole character comes back.
             x.str("\xF0\x9F\x98\x8B"
                   "ab")
                 .i32(1)
                 .i32(2)
                 .op(Op::MBStringExtract)
                 .trace();
         },
         "\xF0\x9F\x98\x8B"},
        {6,
         [](ActionAssembler& x) {
             // Position and length wrap to 32 bits: 4294967299 is 2^32 + 3 and becomes 3, and
             // -4294967295 becomes 1. The emoji fills positions 1 and 2, so one unit from position
             // 3 is "a".
             x.str("\xF0\x9F\x98\x8B"
                   "ab")
                 .num(4294967299.0)
                 .num(-4294967295.0);
             x.op(Op::StringExtract).trace();
         },
         "a"},
        {5,
         [](ActionAssembler& x) {
             // The lone byte 0xC5 is not valid UTF-8, yet version 5 counts it as one, giving 2
             // with the "b".
             x.str("\xC5"
                   "b")
                 .op(Op::StringLength)
                 .trace();
         },
         "2"},
        {5, [](ActionAssembler& x) { x.i32(0x1c5).op(Op::AsciiToChar).trace(); }, "\xC3\x85"},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        c.script(a);
        EXPECT_EQ(run(a, c.version), (std::vector<std::string>{c.traced})) << c.version << " " << c.traced;
    }
}

} // namespace
