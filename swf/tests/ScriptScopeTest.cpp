// What a running function sees by name: the scopes it closes over, per the
// version of the movie that defined it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActionAssembler.h"
#include "ScriptHarness.h"

namespace swf::tests {
namespace {

using Code = swf::avm1::ActionCode;

// function f() { var foo = "local"; g = function () { trace(foo); }; }
// foo = "timeline"; f(); g();
ActionAssembler innerFunctionReadsFoo() {
    ActionAssembler inner;
    inner.str("foo").op(Code::GetVariable).trace();
    ActionAssembler body;
    body.str("foo").str("local").op(Code::DefineLocal);
    body.str("g").defineFunction("", {}, inner.bytes()).op(Code::SetVariable);
    ActionAssembler a;
    a.defineFunction("f", {}, body.bytes());
    a.str("foo").str("timeline").op(Code::SetVariable);
    a.i32(0).str("f").op(Code::CallFunction).op(Code::Pop);
    a.i32(0).str("g").op(Code::CallFunction).op(Code::Pop);
    return a;
}

TEST(ScriptScope, OnlyFunctionsFromSwf6OnCloseOverTheirDefiningScope) {
    struct Case {
        int version;
        std::string seen;
    };
    for (const Case& c : {Case{5, "timeline"}, Case{6, "local"}, Case{8, "local"}})
        EXPECT_EQ(traceInVersion(innerFunctionReadsFoo(), c.version), std::vector<std::string>{c.seen})
            << "SWF " << c.version;
}

} // namespace
} // namespace swf::tests
