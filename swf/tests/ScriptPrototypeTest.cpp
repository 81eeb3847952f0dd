// Prototype chains: the order for-in lists inherited members in, and a
// chain that loops back on itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActionAssembler.h"
#include "ScriptHarness.h"

namespace {

using swf::tests::ActionAssembler;
using Op = swf::avm1::ActionCode;

// Enumerate leaves the names on the stack; tracing each pops it.
void traceKeys(ActionAssembler& a, const char* name, int count) {
    a.str(name).op(Op::GetVariable).op(Op::Enumerate2);
    for (int i = 0; i < count; ++i)
        a.trace();
}

TEST(ScriptPrototype, ForInListsInheritedMembersFirstAndOwnOnesWhereTheyShadow) {
    ActionAssembler a;
    // p = {}; p.x = 1; p.y = 2; p.z = 3; o = {}; o.__proto__ = p; o.y = 4; o.w = 5;
    a.str("p").i32(0).op(Op::InitObject).op(Op::SetVariable);
    for (const char* n : {"x", "y", "z"})
        a.str("p").op(Op::GetVariable).str(n).i32(1).op(Op::SetMember);
    a.str("o").i32(0).op(Op::InitObject).op(Op::SetVariable);
    a.str("o").op(Op::GetVariable).str("__proto__").str("p").op(Op::GetVariable).op(Op::SetMember);
    for (const char* n : {"y", "w"})
        a.str("o").op(Op::GetVariable).str(n).i32(1).op(Op::SetMember);
    traceKeys(a, "o", 4);
    EXPECT_EQ(swf::tests::traceInVersion(a, 8), (std::vector<std::string>{"z", "x", "w", "y"}));
}

TEST(ScriptPrototype, ALookupAroundALoopingChainStopsTheScript) {
    ActionAssembler a;
    // a = {k: 1}; a.__proto__ = a; trace(a.k); trace(a.missing); trace("after")
    a.str("a").str("k").i32(1).i32(1).op(Op::InitObject).op(Op::SetVariable);
    a.str("a").op(Op::GetVariable).str("__proto__").str("a").op(Op::GetVariable).op(Op::SetMember);
    a.str("a").op(Op::GetVariable).str("k").op(Op::GetMember).trace();
    a.str("a").op(Op::GetVariable).str("missing").op(Op::GetMember).trace();
    a.str("after").trace();
    EXPECT_EQ(swf::tests::traceInVersion(a, 8), (std::vector<std::string>{"1"}));
}

} // namespace
