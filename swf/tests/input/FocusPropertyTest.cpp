// What scripts read back of _focusrect and tabIndex after setting them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../ScriptHarness.h"

namespace {

using swf::tests::ActionAssembler;
using swf::tests::traceInVersion;
using Op = swf::avm1::ActionCode;

// Makes the empty clip "c" and the text field "t" on the root.
void makeObjects(ActionAssembler& a) {
    a.num(1).str("c").num(2).str("_root").op(Op::GetVariable).str("createEmptyMovieClip");
    a.op(Op::CallMethod).op(Op::Pop);
    for (int i : {10, 10, 0, 0, 2})
        a.num(i);
    a.str("t").num(6).str("_root").op(Op::GetVariable).str("createTextField").op(Op::CallMethod).op(Op::Pop);
}

// Sets `target.name` to the value `push` pushes, then traces the member and
// the movie's _focusrect.
void setAndTrace(ActionAssembler& a, const std::string& target, const std::string& name,
                 const std::function<void(ActionAssembler&)>& push) {
    a.str(target).op(Op::GetVariable).str(name);
    push(a);
    a.op(Op::SetMember);
    a.str(target).op(Op::GetVariable).str(name).op(Op::GetMember).op(Op::Trace);
    a.str("_focusrect").op(Op::GetVariable).op(Op::Trace);
}

TEST(FocusProperty, FocusRectIsTheMoviesBeforeSwf6AndEachObjectsAfter) {
    struct Case {
        int version;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // Before 6 every object reads and sets the movie's, as a number.
        {5, {"1", "1", "0", "0", "1", "1", "1", "1", "1", "0", "0", "0", "0"}},
        // From 6 an object keeps its own (null: none), read as a boolean,
        // "0" being false in 6 and true from 7.
        {6,
         {"true", "null", "false", "true", "true", "true", "null", "true", "true", "false", "false", "false",
          "false"}},
        {7,
         {"true", "null", "true", "true", "true", "true", "null", "true", "true", "false", "false", "false",
          "false"}},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        makeObjects(a);
        a.str("_focusrect").op(Op::GetVariable).op(Op::Trace);
        a.str("c").op(Op::GetVariable).str("_focusrect").op(Op::GetMember).op(Op::Trace);
        setAndTrace(a, "c", "_focusrect", [](ActionAssembler& p) { p.str("0"); });
        setAndTrace(a, "t", "_FOCUSRECT", [](ActionAssembler& p) { p.boolean(true); });
        setAndTrace(a, "c", "_focusrect", [](ActionAssembler& p) { p.undef(); });
        // The movie's own: null and what is no number leave it; an object counts as 0.
        a.str("_focusrect").op(Op::GetVariable).op(Op::Trace);
        a.str("_focusrect").num(0).op(Op::SetVariable);
        a.str("_focusrect").op(Op::GetVariable).op(Op::Trace);
        a.str("_focusrect").null().op(Op::SetVariable);
        a.str("_focusrect").op(Op::GetVariable).op(Op::Trace);
        a.str("_focusrect").str("test").op(Op::SetVariable); // not a number: still off
        a.str("_focusrect").op(Op::GetVariable).op(Op::Trace);
        a.str("_focusrect").num(0).str("Object").op(Op::NewObject).op(Op::SetVariable);
        a.str("_focusrect").op(Op::GetVariable).op(Op::Trace);
        EXPECT_EQ(traceInVersion(a, c.version), c.lines) << "version " << c.version;
    }
}

TEST(FocusProperty, TabIndexKeepsA32BitNumberByKind) {
    struct Case {
        const char* value; // pushed as a number unless it starts with a quote
        const char* clip;  // signed, NaN and out of range at the lowest
        const char* field; // unsigned
    };
    const Case cases[] = {
        {"-4", "-4", "4294967292"},
        {"2147483648", "-2147483648", "2147483648"},
        {"1.9", "1", "1"},
        {"'x", "-2147483648", "0"},
        {"u", "undefined", "undefined"},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        makeObjects(a);
        for (const char* target : {"c", "t"})
            setAndTrace(a, target, "tabIndex", [&](ActionAssembler& p) {
                std::string v = c.value;
                if (v == "u")
                    p.undef();
                else if (v[0] == '\'')
                    p.str(v.substr(1));
                else
                    p.num(std::stod(v));
            });
        std::vector<std::string> lines = traceInVersion(a, 8);
        ASSERT_EQ(lines.size(), 4u) << c.value;
        EXPECT_EQ(lines[0], c.clip) << c.value;
        EXPECT_EQ(lines[2], c.field) << c.value;
    }
}

} // namespace
