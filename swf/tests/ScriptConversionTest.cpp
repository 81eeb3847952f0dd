// Conversions and the string and array built-ins that movies lean on, checked
// through whole frame scripts, with the SWF version where the rules differ.
#include <gtest/gtest.h>
#include <swf/Player.h>

#include <string>
#include <vector>

#include "ActionAssembler.h"
#include "ScriptHarness.h"

namespace {

using swf::tests::ActionAssembler;

using Op = swf::avm1::ActionCode;

// One literal pushed by a script.
struct Lit {
    // Says which of the fields below counts: text for String, number for Number, and neither for
    // the other two.
    enum class Kind { String, Number, Undefined, Null } kind;
    std::string text;
    double number = 0;
};
Lit s(std::string text) {
    return {Lit::Kind::String, std::move(text)};
}
Lit n(double number) {
    return {Lit::Kind::Number, {}, number};
}
const Lit kUndefined{Lit::Kind::Undefined, {}};
const Lit kNull{Lit::Kind::Null, {}};

// Puts exactly one value on the stack for any kind, which the argument count in pushArgs relies
// on.
void push(ActionAssembler& a, const Lit& lit) {
    switch (lit.kind) {
    case Lit::Kind::String:
        a.str(lit.text);
        break;
    case Lit::Kind::Number:
        a.num(lit.number);
        break;
    case Lit::Kind::Undefined:
        a.undef();
        break;
    case Lit::Kind::Null:
        a.null();
        break;
    }
}

// Arguments go on the stack last first, then their count.
void pushArgs(ActionAssembler& a, const std::vector<Lit>& args) {
    // The first argument ends up on top, right under the count, where the call actions and
    // InitArray look for it.
    for (auto it = args.rbegin(); it != args.rend(); ++it)
        push(a, *it);
    a.i32(static_cast<int32_t>(args.size()));
}

// Runs one frame of the script and returns its trace lines.
std::vector<std::string> run(const ActionAssembler& a, int version) {
    return swf::tests::traceInVersion(a, version);
}

// For tests that expect one trace line. Any other count comes back as a text such as "<0 lines>",
// so the comparison fails with a readable message and lines[0] is never read from an empty result.
std::string single(const ActionAssembler& a, int version) {
    auto lines = run(a, version);
    return lines.size() == 1 ? lines[0] : "<" + std::to_string(lines.size()) + " lines>";
}

// trace(fn(args...))
std::string callTrace(const std::string& fn, const std::vector<Lit>& args, int version = 8) {
    ActionAssembler a;
    pushArgs(a, args);
    a.str(fn).op(Op::CallFunction).trace();
    return single(a, version);
}

// trace(receiver.method(args...))
std::string methodTrace(const Lit& receiver, const std::string& method, const std::vector<Lit>& args,
                        int version = 8) {
    // The receiver is a literal, pushed above the argument count and below the method name. String
    // methods can thus be called on a text without storing it in a variable first.
    ActionAssembler a;
    pushArgs(a, args);
    push(a, receiver);
    a.str(method).op(Op::CallMethod).trace();
    return single(a, version);
}

// Up to version 6 both values count as 0 in arithmetic, and from version 7 on as NaN. Versions 5
// and 10 check that the rule holds away from the border.
TEST(ScriptConversion, UndefinedAndNullAsNumbersDependOnTheVersion) {
    struct Case {
        Lit value;
        int version;
        const char* minusZero; // value - 0
        const char* plusOne;   // value + 1
    } cases[] = {
        {kUndefined, 6, "0", "1"}, {kNull, 6, "0", "1"},      {kUndefined, 7, "NaN", "NaN"},
        {kNull, 7, "NaN", "NaN"},  {kUndefined, 5, "0", "1"}, {kNull, 10, "NaN", "NaN"},
    };
    for (const Case& c : cases) {
        ActionAssembler minus;
        push(minus, c.value);
        minus.num(0).op(Op::Subtract).trace();
        EXPECT_EQ(single(minus, c.version), c.minusZero) << "version " << c.version;
        ActionAssembler plus;
        push(plus, c.value);
        // Add2 joins texts if an operand is a string and adds numbers otherwise, so this checks
        // that undefined and null take the numeric way: 0 + 1 gives "1", not "undefined1".
        plus.num(1).op(Op::Add2).trace();
        EXPECT_EQ(single(plus, c.version), c.plusOne) << "version " << c.version;
    }
}

// The fraction goes first, then the value wraps modulo 2^32 into the signed range. 4294967301 is
// 2^32 + 5 and gives 5; -4294967296.5 truncates to -2^32 and gives 0; -2147483649 is one below the
// lowest number and comes out as the highest.
TEST(ScriptConversion, IntegersTruncateTowardsZeroAndWrapAt32Bits) {
    struct Case {
        double value;
        const char* orZero; // value | 0
    } cases[] = {
        {-1.5, "-1"},
        {1.5, "1"},
        {-0.9, "0"},
        {2147483647, "2147483647"},
        {2147483648.0, "-2147483648"},
        {4294967301.0, "5"},
        {-2147483649.0, "2147483647"},
        {-4294967296.5, "0"},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        // Or with zero changes no bit, so the trace shows the bare result of the conversion.
        a.num(c.value).num(0).op(Op::BitOr).trace();
        EXPECT_EQ(single(a, 8), c.orZero) << c.value;
    }
}

// Without a radix a leading zero means octal, but only if the digits allow it: "010" is 8, while
// "08" is read as decimal. An explicit 10 turns the octal reading off. Reading stops at the first
// digit that doesn't fit, so "19" in base 8 gives 1, and a radix outside 2 to 36 gives NaN.
TEST(ScriptConversion, ParseIntReadsOctalHexAndRadixes) {
    struct Case {
        std::vector<Lit> args;
        const char* result;
    } cases[] = {
        {{s("010")}, "8"},          {{s("08")}, "8"},          {{s("-012")}, "-10"},
        {{s("0x1F")}, "31"},        {{s("12abc")}, "12"},      {{s("  42")}, "42"},
        {{s("010"), n(10)}, "10"},  {{s("11"), n(2)}, "3"},    {{s("ff"), n(16)}, "255"},
        {{s("0x10"), n(16)}, "16"}, {{s("z"), n(36)}, "35"},   {{s("19"), n(8)}, "1"},
        {{s("10"), n(1)}, "NaN"},   {{s("10"), n(37)}, "NaN"}, {{s("abc")}, "NaN"},
        {{s("")}, "NaN"},
    };
    for (const Case& c : cases) {
        // Only a label for a failing case: texts in quotes, numbers bare.
        std::string args;
        for (const Lit& l : c.args)
            args += (l.kind == Lit::Kind::String ? "'" + l.text + "'" : std::to_string(l.number)) + " ";
        EXPECT_EQ(callTrace("parseInt", c.args), c.result) << args;
    }
}

// The text is "abcabf", with a at 0 and 3, b at 1 and 4, c at 2 and f at 5. The second argument of
// indexOf is the first place to look, that of lastIndexOf the last one, itself included: searching
// "a" back from 3 gives 3, back from 2 gives 0.
TEST(ScriptConversion, StringSearchesFindMatchesAtTheEdges) {
    struct Case {
        const char* method;
        std::vector<Lit> args;
        const char* result;
    } cases[] = {
        {"indexOf", {s("c")}, "2"},
        {"indexOf", {s("b"), n(2)}, "4"},
        {"indexOf", {s("f")}, "5"},
        {"indexOf", {s("a"), n(1)}, "3"},
        {"indexOf", {s("a"), n(6)}, "-1"},
        {"indexOf", {s("x")}, "-1"},
        {"indexOf", {s("")}, "0"},
        {"lastIndexOf", {s("c")}, "2"},
        {"lastIndexOf", {s("f")}, "5"},
        {"lastIndexOf", {s("a")}, "3"},
        {"lastIndexOf", {s("a"), n(2)}, "0"},
        {"lastIndexOf", {s("a"), n(3)}, "3"},
        {"lastIndexOf", {s("x")}, "-1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(methodTrace(s("abcabf"), c.method, c.args), c.result) << c.method << " " << c.args[0].text;
}

// The halves of a character past U+FFFF, cut apart by charAt, make the
// character again when joined; a half traced alone is U+FFFD.
TEST(ScriptConversion, SurrogateHalvesJoinAgain) {
    // One character of four UTF-8 bytes, which scripts see as two UTF-16 units.
    const std::string emoji = "\xF0\x9F\x98\x9C";
    auto half = [&](ActionAssembler& a, int i) {
        // text.charAt(i), leaving a string of a single unit on the stack.
        a.i32(i).i32(1).str(emoji).str("charAt").op(Op::CallMethod);
    };
    // finish starts with both halves on the stack, the second on top, and must leave its result
    // traced.
    struct Case {
        void (*finish)(ActionAssembler&);
        std::string traced;
    } cases[] = {
        {[](ActionAssembler& a) { a.op(Op::Add2).trace(); }, emoji},
        {[](ActionAssembler& a) { a.op(Op::StringAdd).trace(); }, emoji},
        {[](ActionAssembler& a) { a.op(Op::Add2).str("\xF0\x9F\x98\x9C").op(Op::StrictEquals).trace(); },
         "true"},
        {[](ActionAssembler& a) { a.op(Op::Add2).str("length").op(Op::GetMember).trace(); }, "2"},
        {[](ActionAssembler& a) { a.op(Op::Pop).trace(); }, "\xEF\xBF\xBD"},
    };
    // Joined halves must equal the whole character under === and have length 2, not merely look
    // the same when traced. The last case pops the second half and traces the first alone.
    for (const Case& c : cases) {
        ActionAssembler a;
        half(a, 0);
        half(a, 1);
        c.finish(a);
        EXPECT_EQ(single(a, 8), c.traced) << c.traced;
    }
    ActionAssembler code;
    // The argument 0 and its count wait at the bottom while half() runs a complete call of its own
    // above them. The half it leaves then serves as the receiver of charCodeAt.
    code.i32(0).i32(1);
    half(code, 0);
    code.str("charCodeAt").op(Op::CallMethod).trace();
    // 55357 is 0xD83D, in the range 0xD800 to 0xDBFF of first halves, so the unit is kept as it is
    // and only tracing turns it into U+FFFD.
    EXPECT_EQ(single(code, 8), "55357");
}

// The three methods treat odd arguments differently. substring(4, 1) swaps its ends and gives
// "bcd", where slice(4, 1) is empty. substring takes -1 as 0, while slice and substr count a
// negative start from the end. A negative length in substr sets the end from the end of the text:
// substr(2, -1) runs from 2 up to 5 and gives "cde".
TEST(ScriptConversion, SubstringsTakeNegativeAndOutOfRangeArguments) {
    struct Case {
        const char* method;
        std::vector<Lit> args;
        const char* result;
    } cases[] = {
        {"substr", {n(-2)}, "ef"},
        {"substr", {n(1), n(2)}, "bc"},
        {"substr", {n(2), n(-1)}, "cde"},
        {"substr", {n(2), n(-10)}, ""},
        {"substr", {n(10)}, ""},
        {"substr", {n(-10), n(2)}, "ab"},
        {"substr", {n(4), n(100)}, "ef"},
        {"substring", {n(4), n(1)}, "bcd"},
        {"substring", {n(-1), n(2)}, "ab"},
        {"substring", {n(2), n(100)}, "cdef"},
        {"substring", {n(3)}, "def"},
        {"substring", {n(3), n(3)}, ""},
        {"slice", {n(-2)}, "ef"},
        {"slice", {n(1), n(-1)}, "bcde"},
        {"slice", {n(4), n(1)}, ""},
        {"slice", {n(-100), n(2)}, "ab"},
        {"slice", {n(2), n(100)}, "cdef"},
    };
    // The message reads the first argument without a check, so each case needs at least one.
    for (const Case& c : cases)
        EXPECT_EQ(methodTrace(s("abcdef"), c.method, c.args), c.result)
            << c.method << "(" << c.args[0].number
            << (c.args.size() > 1 ? ", " + std::to_string(c.args[1].number) : "") << ")";
}

// trace(text.split(args...).length) and the parts joined by "|".
std::string splitTrace(const std::string& text, const std::vector<Lit>& args, int version = 8) {
    ActionAssembler a;
    // The name stays under the split call until SetVariable takes it with the result. The parts go
    // into a variable because they are read twice, for the length and for join.
    a.str("parts");
    pushArgs(a, args);
    a.str(text).str("split").op(Op::CallMethod).op(Op::SetVariable);
    // The count tells results apart that join alone would not: no parts and one empty part both
    // join to an empty text.
    a.str("parts").op(Op::GetVariable).str("length").op(Op::GetMember).op(Op::ToString);
    a.str(":").op(Op::StringAdd);
    a.str("|")
        .i32(1)
        .str("parts")
        .op(Op::GetVariable)
        .str("join")
        .op(Op::CallMethod)
        .op(Op::StringAdd)
        .trace();
    return single(a, version);
}

// Empty parts are kept, also at both ends, so ",a," gives three. An empty separator cuts between
// all characters, a missing one leaves the text whole, and a limit of 0 gives an empty array.
TEST(ScriptConversion, SplitHandlesEmptyPartsSeparatorsAndLimits) {
    struct Case {
        const char* text;
        std::vector<Lit> args;
        const char* result;
    } cases[] = {
        {"a,b,,c", {s(",")}, "4:a|b||c"},
        {"a,b,c", {s(","), n(2)}, "2:a|b"},
        {"a,b,c", {s(","), n(0)}, "0:"},
        {"abc", {s("")}, "3:a|b|c"},
        {"abc", {}, "1:abc"},
        {",a,", {s(",")}, "3:|a|"},
        {"a::b", {s("::")}, "2:a|b"},
        {"abc", {s("x")}, "1:abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitTrace(c.text, c.args), c.result) << c.text;
}

// Builds `list` as an array of strings or numbers in a variable named a.
void makeArray(ActionAssembler& a, const std::vector<Lit>& items) {
    // The variable name waits beneath the items. As pushArgs leaves the first item on top,
    // items[0] becomes element 0.
    a.str("a");
    pushArgs(a, items);
    a.op(Op::InitArray).op(Op::SetVariable);
}

// trace(a.sort(flags)) then trace(a): the result and the array afterwards.
std::vector<std::string> sortTrace(const std::vector<Lit>& items, int flags) {
    ActionAssembler a;
    makeArray(a, items);
    // The returned value and the array are traced separately, because with some flags they differ:
    // an indexed sort returns positions, and a failed unique sort returns 0.
    a.num(flags).i32(1).str("a").op(Op::GetVariable).str("sort").op(Op::CallMethod).trace();
    a.str("a").op(Op::GetVariable).trace();
    return run(a, 8);
}

TEST(ScriptConversion, ArraySortHonoursEachOption) {
    // Single bits, combined with |, so numeric descending is 16 | 2 = 18.
    constexpr int kCaseInsensitive = 1, kDescending = 2, kUnique = 4, kIndexed = 8, kNumeric = 16;
    // Two pairs that are equal only when case is ignored, each in a known order, so the results
    // show whether equal items keep their places. Descending gives "b,B,A,a", not the mirror image
    // of the ascending "A,a,b,B".
    const std::vector<Lit> letters{s("b"), s("A"), s("a"), s("B")};
    // As text 10 and 100 come before 9, so text and numeric order differ. Sorted by number the
    // items 1, 9, 10, 100 stand at positions 2, 1, 0, 3, which is the indexed result.
    const std::vector<Lit> numbers{n(10), n(9), n(1), n(100)};
    struct Case {
        const char* name;
        std::vector<Lit> items;
        int flags;
        std::vector<std::string> lines;
    } cases[] = {
        {"plain", letters, 0, {"A,B,a,b", "A,B,a,b"}},
        {"case-insensitive keeps equal items in order", letters, kCaseInsensitive, {"A,a,b,B", "A,a,b,B"}},
        {"descending, case-insensitive, stable",
         letters,
         kCaseInsensitive | kDescending,
         {"b,B,A,a", "b,B,A,a"}},
        {"numbers as text", numbers, 0, {"1,10,100,9", "1,10,100,9"}},
        {"numeric", numbers, kNumeric, {"1,9,10,100", "1,9,10,100"}},
        {"numeric descending", numbers, kNumeric | kDescending, {"100,10,9,1", "100,10,9,1"}},
        {"indexed leaves the array alone", numbers, kNumeric | kIndexed, {"2,1,0,3", "10,9,1,100"}},
        {"unique with equal items fails", letters, kCaseInsensitive | kUnique, {"0", "b,A,a,B"}},
        {"unique without equal items sorts", letters, kUnique, {"A,B,a,b", "A,B,a,b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sortTrace(c.items, c.flags), c.lines) << c.name;
}

// People with a key each; sortOn("k", flags), then their names in order.
std::string sortOnTrace(int flags) {
    struct Person {
        const char* name;
        Lit key;
    } people[] = {{"p", s("b")}, {"q", s("A")}, {"r", s("a")}, {"s", s("b")}, {"t", s("A")}};
    ActionAssembler a;
    a.str("a");
    // Built from the last person to the first, so that people[0] is on top and becomes element 0.
    // The index is signed because the loop ends when it drops below zero.
    for (int i = static_cast<int>(std::size(people)) - 1; i >= 0; --i) {
        a.str("name").str(people[i].name).str("k");
        push(a, people[i].key);
        a.i32(2).op(Op::InitObject);
    }
    a.i32(static_cast<int32_t>(std::size(people))).op(Op::InitArray).op(Op::SetVariable);
    // The array is sorted in place, so the returned value is dropped and the order is read from a
    // afterwards.
    a.num(flags).str("k").i32(2).str("a").op(Op::GetVariable).str("sortOn").op(Op::CallMethod).op(Op::Pop);
    // Start of the text that the loop below extends by one name per element; it stays on the stack
    // throughout.
    a.str("");
    for (size_t i = 0; i < std::size(people); ++i) {
        a.str("a")
            .op(Op::GetVariable)
            .i32(static_cast<int32_t>(i))
            .op(Op::GetMember)
            .str("name")
            .op(Op::GetMember);
        a.op(Op::StringAdd);
    }
    a.trace();
    return single(a, 8);
}

// By key, q and t have "A", r has "a", p and s have "b". Plain order gives qt, r, ps; ignoring
// case makes q, r and t equal, so they stay as qrt. Descending reverses the groups but not the
// people inside them: ps, r, qt.
TEST(ScriptConversion, SortOnKeepsEqualItemsInTheirOrder) {
    constexpr int kCaseInsensitive = 1, kDescending = 2;
    EXPECT_EQ(sortOnTrace(0), "qtrps");
    EXPECT_EQ(sortOnTrace(kCaseInsensitive), "qrtps");
    EXPECT_EQ(sortOnTrace(kDescending), "psrqt");
    EXPECT_EQ(sortOnTrace(kCaseInsensitive | kDescending), "psqrt");
}

// A broken escape loses the percent sign and everything up to and including the character that
// breaks it; reading goes on after that. "aaa%4zz" loses "%4z" and keeps the last z, and "%u0100"
// loses only "%u", as u is no hex digit. An escape cut off by the end of the text disappears.
TEST(ScriptConversion, UnescapeDropsBrokenEscapes) {
    struct Case {
        const char* text;
        const char* result;
    } cases[] = {
        {"%40%2a%5F", "@*_"}, {"Hello+World", "Hello World"},
        {"%u0100", "0100"},   {"aaa%", "aaa"},
        {"aaa%z", "aaa"},     {"aaa%zz", "aaaz"},
        {"aaa%4", "aaa"},     {"aaa%4zz", "aaaz"},
        {"%%", ""},           {"%_a%@b%.c", "abc"},
        {"100%", "100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(callTrace("unescape", {s(c.text)}), c.result) << c.text;
}

// In version 5 an undefined separator acts like a missing one and still obeys the limit, so
// split(undefined, 2) gives "a|b". An empty separator leaves the text whole there, but cuts it
// into characters in version 6.
TEST(ScriptConversion, Swf5MoviesSplitAtCommasAndReadPastTheEndAsZero) {
    struct Case {
        std::vector<Lit> args;
        int version;
        const char* result;
    } cases[] = {
        {{}, 5, "3:a|b|c"},      {{}, 6, "1:a,b,c"},          {{kUndefined, n(2)}, 5, "2:a|b"},
        {{s("")}, 5, "1:a,b,c"}, {{s("")}, 6, "5:a|,|b|,|c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitTrace("a,b,c", c.args, c.version), c.result) << c.version;
    EXPECT_EQ(methodTrace(s("foo"), "charCodeAt", {n(5)}, 5), "0");
    EXPECT_EQ(methodTrace(s("foo"), "charCodeAt", {n(5)}, 6), "NaN");
    // Only positions past the end read as 0 in version 5; one before the start gives NaN even
    // there.
    EXPECT_EQ(methodTrace(s("foo"), "charCodeAt", {n(-1)}, 5), "NaN");
}

} // namespace
