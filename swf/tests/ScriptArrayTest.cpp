// Array rules movies depend on: the length as a signed 32-bit number, what
// shortening drops, and the order the methods leave elements in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActionAssembler.h"
#include "ScriptHarness.h"

namespace {

using swf::tests::ActionAssembler;
using Op = swf::avm1::ActionCode;

// a = [];  then a[key] = "x" for each key, tracing a.length after each.
TEST(ScriptArray, ElementNamesMoveTheLengthAsWrappingSignedNumbers) {
    struct Case {
        const char* key;
        const char* length;
    } cases[] = {
        {"3", "4"},                        // past the end: one more than the index
        {"-5", "4"},                       // a negative index is below the end
        {"2147483648", "4"},               // wraps to -2^31
        {"2147483647", "-2147483648"},     // one past it wraps too
        {"-2147483649", "-2147483648"},    // wraps to 2^31 - 1 again
        {"4294967295", "0"},               // -1
        {"4294967296", "1"},               // 0
        {"302231454903657293676545", "2"}, // digits wrap one by one: 1
        {"01", "2"},                       // a leading zero: no index
        {"1e3", "2"},                      // nor an exponent
    };
    ActionAssembler a;
    a.str("a").i32(0).op(Op::InitArray).op(Op::SetVariable);
    for (const Case& c : cases) {
        a.str("a").op(Op::GetVariable).str(c.key).str("x").op(Op::SetMember);
        a.str("a").op(Op::GetVariable).str("length").op(Op::GetMember).trace();
    }
    std::vector<std::string> expected;
    for (const Case& c : cases)
        expected.emplace_back(c.length);
    EXPECT_EQ(swf::tests::traceInVersion(a, 8), expected);
}

TEST(ScriptArray, SettingTheLengthKeepsItsWholeNumberAndDropsOnlyElementsPastIt) {
    struct Case {
        double length;
        const char* expected; // length, then the elements left as "0,1,2,-1"
    } cases[] = {
        {2, "2 a,b,undefined,m"},
        {-1, "-1 undefined,undefined,undefined,m"},
        {4294967297.0, "1 a,undefined,undefined,m"},
        {2.9, "2 a,b,undefined,m"},
        {5, "5 a,b,c,m"},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        a.str("c").str("b").str("a").i32(3).op(Op::InitArray);
        a.str("a").op(Op::StackSwap).op(Op::SetVariable);
        a.str("a").op(Op::GetVariable).str("-1").str("m").op(Op::SetMember);
        a.str("a").op(Op::GetVariable).str("length").num(c.length).op(Op::SetMember);
        a.str("a").op(Op::GetVariable).str("length").op(Op::GetMember);
        a.str(" ").op(Op::Add2);
        for (const char* key : {"0", "1", "2", "-1"}) {
            a.str("a").op(Op::GetVariable).str(key).op(Op::GetMember).op(Op::Add2);
            if (std::string(key) != "-1")
                a.str(",").op(Op::Add2);
        }
        a.trace();
        EXPECT_EQ(swf::tests::traceInVersion(a, 8), std::vector<std::string>{c.expected}) << c.length;
    }
}

TEST(ScriptArray, ConstructorWithOneNumberTakesItAsTheSignedLength) {
    struct Case {
        double n;
        const char* length;
    } cases[] = {{5, "5"}, {-1, "-1"}, {4294967296.0 + 3, "3"}, {0, "0"}};
    for (const Case& c : cases) {
        ActionAssembler a;
        a.num(c.n).i32(1).str("Array").op(Op::NewObject).str("length").op(Op::GetMember).trace();
        EXPECT_EQ(swf::tests::traceInVersion(a, 8), std::vector<std::string>{c.length}) << c.n;
    }
}

// Any object may borrow the methods: they read and write its "length" member.
TEST(ScriptArray, MethodsCalledOnAPlainObjectKeepItsLengthAndElements) {
    auto borrowed = [](const char* method, std::initializer_list<const char*> args) {
        ActionAssembler a;
        a.str("o").i32(0).op(Op::InitObject).op(Op::SetVariable);
        for (const char* key : {"0", "1", "2"})
            a.str("o").op(Op::GetVariable).str(key).str(std::string("e") + key).op(Op::SetMember);
        a.str("o").op(Op::GetVariable).str("length").i32(3).op(Op::SetMember);
        // Array.prototype[method].call(o, args...)
        for (auto it = std::rbegin(args); it != std::rend(args); ++it)
            a.str(*it);
        a.str("o").op(Op::GetVariable).i32(static_cast<int32_t>(args.size()) + 1);
        a.str("Array").op(Op::GetVariable).str("prototype").op(Op::GetMember).str(method).op(Op::GetMember);
        a.str("call").op(Op::CallMethod).str(" ").op(Op::Add2);
        a.str("o").op(Op::GetVariable).str("length").op(Op::GetMember).op(Op::Add2);
        for (const char* key : {"0", "1", "2", "3"})
            a.str(" ").op(Op::Add2).str("o").op(Op::GetVariable).str(key).op(Op::GetMember).op(Op::Add2);
        a.trace();
        return swf::tests::traceInVersion(a, 8);
    };
    EXPECT_EQ(borrowed("pop", {}), std::vector<std::string>{"e2 2 e0 e1 undefined undefined"});
    EXPECT_EQ(borrowed("splice", {"1", "1"}), std::vector<std::string>{"e1 2 e0 e2 e2 undefined"});
    EXPECT_EQ(borrowed("unshift", {"n"}), std::vector<std::string>{"4 4 n e0 e1 e2"});
}

// unshift writes the moved elements from the new end down, then the new
// ones from the start; a for-in loop lists the newest member first.
TEST(ScriptArray, UnshiftRewritesElementsInTheOrderLoopsSee) {
    ActionAssembler a;
    a.str("c").str("b").i32(2).op(Op::InitArray);
    a.str("a").op(Op::StackSwap).op(Op::SetVariable);
    a.str("y").str("x").i32(2).str("a").op(Op::GetVariable).str("unshift").op(Op::CallMethod).op(Op::Pop);
    a.str("a").op(Op::GetVariable).op(Op::Enumerate2);
    // The four names come off the stack in the loop's order, then the end mark.
    for (int i = 0; i < 5; ++i)
        a.trace();
    EXPECT_EQ(swf::tests::traceInVersion(a, 8), (std::vector<std::string>{"1", "0", "2", "3", "undefined"}));
}

} // namespace
