// Rules of script objects that movies depend on: properties hidden by the
// movie's version, watch(), __resolve, and the limits on getters, setters and
// recursion.
#include <gtest/gtest.h>
#include <swf/Player.h>
#include <swf/testing/SwfWriter.h>

#include <string>
#include <vector>

#include "ActionAssembler.h"
#include "ScriptHarness.h"

namespace {

using swf::testing::SwfWriter;
using swf::tests::ActionAssembler;

using Op = swf::avm1::ActionCode;

// Returns the traced lines in the order they were traced, so a comparison with the whole vector
// also catches an extra, missing or misplaced line.
std::vector<std::string> run(const ActionAssembler& a, int version) {
    return swf::tests::traceInVersion(a, version);
}

// o.name, pushed.
void member(ActionAssembler& a, const char* object, const char* name) {
    // GetMember takes the name from the top and the object beneath it, so the variable is looked
    // up before the name is pushed. One value is left, for trace, TypeOf or Pop.
    a.str(object).op(Op::GetVariable).str(name).op(Op::GetMember);
}

// Most of these flags are tried on both sides of a version boundary: 128 hides p in version 5 and
// shows it in 6. Flag 256 is the odd one, hiding p in 6 but in neither 5 nor 7. The rows for 512,
// 2048 and 7 show bits that do not hide p in version 5.
TEST(ScriptObjectRules, VersionFlagsHideAPropertyFromSomeMovies) {
    struct Case {
        int flag;
        int version;
        const char* typeOf;
    } cases[] = {
        {128, 5, "undefined"}, {128, 6, "number"},     {256, 5, "number"},  {256, 6, "undefined"},
        {256, 7, "number"},    {1024, 6, "undefined"}, {1024, 7, "number"}, {4096, 7, "undefined"},
        {4096, 8, "number"},   {8192, 8, "undefined"}, {8192, 9, "number"}, {16384, 9, "undefined"},
        {16384, 10, "number"}, {512, 5, "number"},     {2048, 5, "number"}, {7, 5, "number"},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        a.str("o").i32(0).op(Op::InitObject).op(Op::SetVariable);
        a.str("o").op(Op::GetVariable).str("p").i32(1).op(Op::SetMember);
        // ASSetPropFlags(o, "p", flag, 0)
        a.i32(0).i32(c.flag).str("p").str("o").op(Op::GetVariable).i32(4).str("ASSetPropFlags");
        // Arguments are pushed last first, then their count and the function's name. The call
        // leaves a result even when nobody wants it, so Pop keeps the stack level.
        a.op(Op::CallFunction).op(Op::Pop);
        member(a, "o", "p");
        // p holds 1, so typeof tells the two outcomes apart: "number" when the movie sees it,
        // "undefined" when the flag hides it.
        a.op(Op::TypeOf).trace();
        EXPECT_EQ(run(a, c.version), std::vector<std::string>{c.typeOf})
            << c.flag << " in version " << c.version;
    }
}

TEST(ScriptObjectRules, HasOwnPropertyCameWithVersion6) {
    // The first element is spelled std::pair to fix the list's type; the bare braces after it
    // convert to that type.
    for (auto [version, typeOf] : {std::pair{5, "undefined"}, {6, "function"}, {10, "function"}}) {
        // trace(typeof {}.hasOwnProperty)
        ActionAssembler a;
        a.i32(0).op(Op::InitObject).str("hasOwnProperty").op(Op::GetMember).op(Op::TypeOf).trace();
        EXPECT_EQ(run(a, version), std::vector<std::string>{typeOf}) << "version " << version;
    }
}

// The watcher's return value is what gets stored: the script sets 2, the watcher answers "w", and
// o.p reads "w". Once unwatch has run, setting 3 stores 3 unchanged.
TEST(ScriptObjectRules, AWatcherChoosesTheValueStoredAndDoesNotSeeItsOwnSets) {
    ActionAssembler watcher;
    // function (name, old, now) { trace(name + " " + old + " " + now); o.p = "inner"; return "w"; }
    watcher.str("name").op(Op::GetVariable).str(" ").op(Op::Add2).str("old").op(Op::GetVariable).op(Op::Add2);
    watcher.str(" ").op(Op::Add2).str("now").op(Op::GetVariable).op(Op::Add2).trace();
    // This set happens while the watcher for p is running. It must not call the watcher again,
    // which the single "p 1 2" line proves, and its "inner" is then overwritten by the returned
    // "w".
    watcher.str("o").op(Op::GetVariable).str("p").str("inner").op(Op::SetMember);
    watcher.str("w").op(Op::Return);

    ActionAssembler a;
    a.str("o").i32(0).op(Op::InitObject).op(Op::SetVariable);
    a.str("o").op(Op::GetVariable).str("p").i32(1).op(Op::SetMember);
    a.defineFunction("watcher", {"name", "old", "now"}, watcher.bytes());
    // Builds o.watch("p", watcher): the function goes down first because it is the last argument,
    // and the object and method name come after the count.
    a.str("watcher").op(Op::GetVariable).str("p").i32(2).str("o").op(Op::GetVariable).str("watch");
    a.op(Op::CallMethod).trace();
    a.str("o").op(Op::GetVariable).str("p").i32(2).op(Op::SetMember);
    member(a, "o", "p");
    a.trace();
    a.str("p").i32(1).str("o").op(Op::GetVariable).str("unwatch").op(Op::CallMethod).trace();
    a.str("o").op(Op::GetVariable).str("p").i32(3).op(Op::SetMember);
    member(a, "o", "p");
    a.trace();
    // Both "true" lines are the results of watch and unwatch. The set to 3 adds no line of its
    // own, since the watcher is gone by then.
    EXPECT_EQ(run(a, 8), (std::vector<std::string>{"true", "p 1 2", "w", "true", "3"}));
}

TEST(ScriptObjectRules, ResolveAnswersForMissingMembersButNotForConversions) {
    ActionAssembler resolver;
    resolver.str("r:").str("name").op(Op::GetVariable).op(Op::Add2).op(Op::Return);
    ActionAssembler a;
    // A bare object (Object() called as a function) has no valueOf to find.
    a.str("o").i32(0).str("Object").op(Op::CallFunction).op(Op::SetVariable);
    // The object and the member name wait on the stack while the unnamed function is defined; that
    // definition leaves the function on top, as the value for SetMember.
    a.str("o").op(Op::GetVariable).str("__resolve");
    a.defineFunction("", {"name"}, resolver.bytes());
    a.op(Op::SetMember);
    member(a, "o", "missing");
    a.trace();
    // Joining with text makes the player look for valueOf, which this object lacks. The result is
    // "undefined" with no "r:" in it, so __resolve did not supply the conversion.
    a.str("").str("o").op(Op::GetVariable).op(Op::Add2).trace();
    EXPECT_EQ(run(a, 8), (std::vector<std::string>{"r:missing", "undefined"}));
}

// A getter that reads its own property: SWF 7 nests it up to the limit, SWF 6
// reads the stored value inside it.
TEST(ScriptObjectRules, GettersNestOnlyFromSwf7AndOnlySoDeep) {
    ActionAssembler getter;
    // The count goes up before the property is read again, so even the deepest call, whose own
    // read no longer starts the getter, is included.
    getter.str("calls").str("calls").op(Op::GetVariable).op(Op::Increment).op(Op::SetVariable);
    member(getter, "o", "p");
    getter.op(Op::Return);
    ActionAssembler a;
    a.str("calls").i32(0).op(Op::SetVariable);
    a.str("o").i32(0).op(Op::InitObject).op(Op::SetVariable);
    a.null();
    a.defineFunction("", {}, getter.bytes());
    // Completes o.addProperty("p", getter, null): the null pushed first is the setter, the last of
    // three arguments.
    a.str("p").i32(3).str("o").op(Op::GetVariable).str("addProperty").op(Op::CallMethod).op(Op::Pop);
    member(a, "o", "p");
    a.op(Op::Pop);
    a.str("calls").op(Op::GetVariable).trace();
    EXPECT_EQ(run(a, 6), std::vector<std::string>{"1"});
    // One read from the timeline enters the getter 65 times: the first call and 64 nested in it.
    EXPECT_EQ(run(a, 7), std::vector<std::string>{"65"});
}

TEST(ScriptObjectRules, TheMoviesRecursionLimitStopsTheScript) {
    ActionAssembler body;
    // depth is raised before f calls itself without any end condition, so it holds the number of
    // calls that really began when the limit strikes.
    body.str("depth").str("depth").op(Op::GetVariable).op(Op::Increment).op(Op::SetVariable);
    body.i32(0).str("f").op(Op::CallFunction).op(Op::Pop);
    ActionAssembler a;
    a.str("depth").i32(0).op(Op::SetVariable);
    a.defineFunction("f", {}, body.bytes());
    a.i32(0).str("f").op(Op::CallFunction).op(Op::Pop);
    // This text is in none of the expected results: hitting the limit ends the whole script, not
    // just the innermost call.
    a.str("not reached").trace();
    ActionAssembler next;
    next.str("depth").op(Op::GetVariable).trace();
    // The calls that begin are one fewer than the limit: 5 gives 4 and 20 gives 19. A limit of 0
    // means here that the tag is left out, and the player's default then allows 255.
    for (auto [limit, calls] : {std::pair{5, "4"}, std::pair{20, "19"}, std::pair{0, "255"}}) {
        SwfWriter w(8);
        if (limit > 0) {
            // ScriptLimits: the recursion depth, then the timeout in seconds.
            const uint8_t limits[] = {static_cast<uint8_t>(limit), 0, 10, 0};
            // Both fields are 16 bits wide with the low byte first, so {20, 0, 10, 0} reads as
            // depth 20 and 10 seconds. With the high byte fixed at 0, a limit in the table must
            // stay below 256.
            w.tag(65, limits);
        }
        w.doAction(a.end());
        w.doAction(next.end()); // a later script runs again
        w.showFrame();
        swf::Player player;
        std::vector<std::string> lines;
        // The handler has to be in place before load, because the scripts of the first frame run
        // during that call and nothing advances the movie afterwards.
        player.setTraceHandler([&](const std::string& l) { lines.push_back(l); });
        ASSERT_TRUE(player.load(w.build()).ok());
        EXPECT_EQ(lines, std::vector<std::string>{calls}) << "limit " << limit;
    }
}

} // namespace

namespace {

// trace(this)
void traceThis(ActionAssembler& a) {
    a.str("this").op(Op::GetVariable).trace();
}

// Expected lines in order: "test" from the timeline, "_level0" and "1234" from outer before and
// after its set, "_level0" and "null" from inner, and "1234" from outer again. Neither function
// sees the timeline's "test", and inner does not see outer's 1234.
TEST(ScriptObjectRules, AScriptMayGiveThisAValueOfItsOwnThatStaysWithItsScope) {
    // function inner() { trace(this); this = null; trace(this); }
    ActionAssembler inner;
    traceThis(inner);
    inner.str("this").null().op(Op::SetVariable);
    traceThis(inner);
    // function outer() { trace(this); this = 1234; trace(this); inner(); trace(this); }
    ActionAssembler outer;
    traceThis(outer);
    outer.str("this").i32(1234).op(Op::SetVariable);
    traceThis(outer);
    // The call sits between two traces of outer's this, so the last one shows whether inner's null
    // leaked into its caller.
    outer.i32(0).str("inner").op(Op::CallFunction).op(Op::Pop);
    traceThis(outer);

    ActionAssembler a;
    a.defineFunction("inner", {}, inner.bytes());
    a.defineFunction("outer", {}, outer.bytes());
    // On the timeline: this = "test" is a timeline variable, read back by name.
    a.str("this").str("test").op(Op::SetVariable);
    traceThis(a);
    a.i32(0).str("outer").op(Op::CallFunction).op(Op::Pop);
    EXPECT_EQ(run(a, 8), (std::vector<std::string>{"test", "_level0", "1234", "_level0", "null", "1234"}));
}

// One set of o.a starts wa, which sets o.b and so starts wb, which sets o.a again. In version 6 a
// running watcher is not entered again, giving one call each; from 7 the pair goes round until
// each has run 65 times.
TEST(ScriptObjectRules, WatchersCallEachOtherAgainFromVersion7AsDeepAsAccessorsNest) {
    // watcher of `from`: calls.<from>++; o.<to> = 1; return now;
    auto watcherOf = [](const char* from, const char* to) {
        ActionAssembler w;
        w.str("calls").op(Op::GetVariable).str(from);
        // Reads calls.<from> so that the SetMember below stores it plus one. This comes before the
        // set of the other property, which may nest deeply.
        member(w, "calls", from);
        w.i32(1).op(Op::Add2).op(Op::SetMember);
        w.str("o").op(Op::GetVariable).str(to).i32(1).op(Op::SetMember);
        w.str("now").op(Op::GetVariable).op(Op::Return);
        return w;
    };
    struct Case {
        int version;
        const char* calls; // calls of each watcher for one set of o.a
    } cases[] = {{6, "1 1"}, {7, "65 65"}, {8, "65 65"}};
    for (const Case& c : cases) {
        ActionAssembler a;
        a.str("o").i32(0).op(Op::InitObject).op(Op::SetVariable);
        // InitObject takes two name and value pairs here, making {a: 0, b: 0}, a separate counter
        // for each watcher.
        a.str("calls").str("a").i32(0).str("b").i32(0).i32(2).op(Op::InitObject).op(Op::SetVariable);
        a.defineFunction("wa", {"name", "old", "now"}, watcherOf("a", "b").bytes());
        a.defineFunction("wb", {"name", "old", "now"}, watcherOf("b", "a").bytes());
        for (const char* n : {"a", "b"}) {
            a.str(n[0] == 'a' ? "wa" : "wb").op(Op::GetVariable).str(n).i32(2).str("o").op(Op::GetVariable);
            a.str("watch").op(Op::CallMethod).op(Op::Pop);
        }
        a.str("o").op(Op::GetVariable).str("a").i32(0).op(Op::SetMember);
        member(a, "calls", "a");
        // The space between the counters turns the additions into text, so 65 and 65 come out as
        // "65 65" and not as 130.
        a.str(" ").op(Op::Add2);
        member(a, "calls", "b");
        a.op(Op::Add2).trace();
        EXPECT_EQ(run(a, c.version), std::vector<std::string>{c.calls}) << "version " << c.version;
    }
}

TEST(ScriptObjectRules, EachPropertysGettersNestOnTheirOwn) {
    // getter of `from`: calls++; return o.<to>;
    auto getterOf = [](const char* to) {
        ActionAssembler g;
        g.str("calls").str("calls").op(Op::GetVariable).op(Op::Increment).op(Op::SetVariable);
        // Reads the other property, so a's getter starts b's and b's starts a's.
        member(g, "o", to);
        g.op(Op::Return);
        return g;
    };
    ActionAssembler a;
    // The script resets its own counter, which lets the same actions run for both versions below.
    a.str("calls").i32(0).op(Op::SetVariable);
    a.str("o").i32(0).op(Op::InitObject).op(Op::SetVariable);
    for (auto [name, other] : {std::pair{"a", "b"}, std::pair{"b", "a"}}) {
        a.null();
        a.defineFunction("", {}, getterOf(other).bytes());
        a.str(name).i32(3).str("o").op(Op::GetVariable).str("addProperty").op(Op::CallMethod).op(Op::Pop);
    }
    member(a, "o", "a");
    a.op(Op::Pop);
    a.str("calls").op(Op::GetVariable).trace();
    // a and b take turns, each 65 deep.
    EXPECT_EQ(run(a, 7), std::vector<std::string>{"130"});
    // In version 6 a's getter runs, then b's; b's read of a finds a's getter busy and takes the
    // stored value, so the count stops at 2.
    EXPECT_EQ(run(a, 6), std::vector<std::string>{"2"});
}

} // namespace
