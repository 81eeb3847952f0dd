// What scripts reach by name: the scopes a running function closes over, per
// the version of the movie that defined it, and paths through plain values.
#include <gtest/gtest.h>
#include <swf/testing/SwfWriter.h>

#include <functional>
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
    // The bodies are assembled innermost first, because defineFunction takes the finished bytes of
    // the body it wraps: inner goes into body, and body into the timeline script.
    ActionAssembler inner;
    inner.str("foo").op(Code::GetVariable).trace();
    ActionAssembler body;
    // DefineLocal keeps this foo in f's own scope. With SetVariable it could end up on the
    // timeline instead, and the two values could no longer tell the scopes apart.
    body.str("foo").str("local").op(Code::DefineLocal);
    // g is assigned and not declared local, so it outlives the call of f and the timeline can call
    // it by name afterwards.
    body.str("g").defineFunction("", {}, inner.bytes()).op(Code::SetVariable);
    ActionAssembler a;
    a.defineFunction("f", {}, body.bytes());
    a.str("foo").str("timeline").op(Code::SetVariable);
    // A call takes the name from the top of the stack, then the argument count, here 0, then the
    // arguments. It leaves a result even when nothing is returned, so Pop clears it.
    a.i32(0).str("f").op(Code::CallFunction).op(Code::Pop);
    a.i32(0).str("g").op(Code::CallFunction).op(Code::Pop);
    return a;
}

// g runs after f has returned, so "local" can be seen only if g kept the scope it was defined in.
// Without that scope the name falls through to the timeline's foo, which is what version 5
// expects. The same script serves all three versions.
TEST(ScriptScope, OnlyFunctionsFromSwf6OnCloseOverTheirDefiningScope) {
    struct Case {
        int version;
        std::string seen;
    };
    for (const Case& c : {Case{5, "timeline"}, Case{6, "local"}, Case{8, "local"}})
        EXPECT_EQ(traceInVersion(innerFunctionReadsFoo(), c.version), std::vector<std::string>{c.seen})
            << "SWF " << c.version;
}

// A DefineFunction2 record of no name or parameters and its body.
void defineFunction2(ActionAssembler& a, uint8_t registers, uint16_t flags, const ActionAssembler& body) {
    // The first zero ends the name and the next two are the parameter count. Flags and body size
    // are 16-bit values with the low byte first, so flags 0x15 become the bytes 0x15 0x00.
    std::vector<uint8_t> p{0,
                           0,
                           0,
                           registers,
                           static_cast<uint8_t>(flags & 0xff),
                           static_cast<uint8_t>(flags >> 8),
                           static_cast<uint8_t>(body.size() & 0xff),
                           static_cast<uint8_t>(body.size() >> 8)};
    // The body follows the record and is not counted in the record's own length. The size in the
    // last two bytes of p tells where the function ends and the caller's script goes on.
    a.record(Code::DefineFunction2, p).raw(body.bytes());
}

// function C() {}; C.prototype.f = <function tracing r1, r2, r3>; new C().f(1, 2)
std::vector<std::string> registersOfMethod(uint16_t flags) {
    // The body reads registers and no names, so a value that was not preloaded shows as undefined
    // and is not looked up in some scope.
    ActionAssembler body;
    for (uint8_t r = 1; r <= 3; ++r)
        body.reg(r).trace();
    ActionAssembler a;
    a.defineFunction("C", {}, {});
    // The prototype object and the key "f" stay on the stack while the function is defined above
    // them. SetMember then finds object, key and value in the order it needs.
    a.str("C").op(Code::GetVariable).str("prototype").op(Code::GetMember).str("f");
    // Four registers are r0 to r3. Preloaded values are placed from r1 upward, so the three values
    // tested fill exactly the registers the body traces.
    defineFunction2(a, 4, flags, body);
    a.op(Code::SetMember);
    // The arguments go down last-first with their count, so f gets 1 and then 2. NewObject uses up
    // only the 0 and "C" above them, leaving the new object where CallMethod expects it, just
    // below the method name.
    a.num(2).num(1).i32(2).i32(0).str("C").op(Code::NewObject).str("f").op(Code::CallMethod).op(Code::Pop);
    // DefineFunction2 belongs to SWF 7 and later, so the movie must be at least that version.
    return traceInVersion(a, 7);
}

TEST(ScriptScope, Function2RegistersOfPreloadedAndSuppressedValues) {
    // this 0x01, suppress this 0x02, arguments 0x04, suppress arguments 0x08, super 0x10, suppress super 0x20
    struct Case {
        const char* name;
        uint16_t flags;
        std::vector<std::string> registers;
    };
    // 0x15 is the three preload bits (0x01 + 0x04 + 0x10) and 0x3f adds the suppress bits 0x02,
    // 0x08 and 0x20. With both set, this and super still take up r1 and r3 but read as undefined,
    // while arguments is filled in all the same. 0x2a has the suppress bits alone and leaves every
    // register traced undefined.
    const Case cases[] = {
        {"preloaded", 0x15, {"[object Object]", "1,2", "[object Object]"}},
        {"preloaded and suppressed", 0x3f, {"undefined", "1,2", "undefined"}},
        {"nothing preloaded", 0x2a, {"undefined", "undefined", "undefined"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(registersOfMethod(c.flags), c.registers) << c.name;
}

// function C() {}; C.prototype.<setup>; C.prototype.f = function () { <body> }
ActionAssembler methodOnPrototype(const ActionAssembler& body) {
    // The script is returned without its end, so callers can append more members and the call that
    // runs f. Nothing is left on the stack: SetMember consumes the prototype, the key and the
    // function.
    ActionAssembler a;
    a.defineFunction("C", {}, {});
    a.str("C").op(Code::GetVariable).str("prototype").op(Code::GetMember).str("f");
    a.defineFunction("", {}, body.bytes()).op(Code::SetMember);
    return a;
}

// One body is run as a method from two places. What super reaches must depend on where this sits
// in its prototype chain, not on the code of the method.
TEST(ScriptScope, SuperStartsAboveThePrototypeOfThis) {
    ActionAssembler typeOfSuperToString; // trace(typeof super.toString)
    typeOfSuperToString.str("super").op(Code::GetVariable).str("toString").op(Code::GetMember);
    typeOfSuperToString.op(Code::TypeOf).trace();
    // new C().f(): C.prototype's own prototype has toString.
    ActionAssembler onPrototype = methodOnPrototype(typeOfSuperToString);
    // The first 0 is the argument count of f and waits on the stack. The second belongs to the
    // constructor and is consumed by NewObject.
    onPrototype.i32(0).i32(0).str("C").op(Code::NewObject).str("f").op(Code::CallMethod).op(Code::Pop);
    // o = {f: ...}; o.f(): above Object.prototype there is nothing.
    ActionAssembler own;
    // InitObject takes the count of pairs from the top, then each value and its name. The "o"
    // pushed first stays below for the SetVariable that follows.
    own.str("o").str("f").defineFunction("", {}, typeOfSuperToString.bytes()).i32(1).op(Code::InitObject);
    own.op(Code::SetVariable);
    own.i32(0).str("o").op(Code::GetVariable).str("f").op(Code::CallMethod).op(Code::Pop);
    // The prototype of this is C.prototype, so super starts at Object.prototype and finds
    // toString. For the literal o the prototype is Object.prototype itself, and the step above it
    // leads nowhere.
    EXPECT_EQ(traceInVersion(onPrototype, 8), std::vector<std::string>{"function"});
    EXPECT_EQ(traceInVersion(own, 8), std::vector<std::string>{"undefined"});
}

// The order of the lines matters: "A" before "B" shows that super() ran the upper constructor at
// the point of the call, and that B then went on.
TEST(ScriptScope, SuperCalledByNameRunsTheConstructorAbove) {
    // function A() { trace("A") }; function B() { super(); trace("B") }; B extends A; new B()
    ActionAssembler a, ctorA, ctorB;
    ctorA.str("A").trace();
    // Here super is a plain function name given to CallFunction. The next test reaches the same
    // call through GetVariable and CallMethod, so both forms are covered.
    ctorB.i32(0).str("super").op(Code::CallFunction).op(Code::Pop).str("B").trace();
    a.defineFunction("A", {}, ctorA.bytes()).defineFunction("B", {}, ctorB.bytes());
    // Extends takes the upper class from the top of the stack and the lower one below it, so B is
    // pushed before A. It must run before new B(), which looks up its chain through what Extends
    // sets.
    a.str("B").op(Code::GetVariable).str("A").op(Code::GetVariable).op(Code::Extends);
    a.i32(0).str("B").op(Code::NewObject).op(Code::Pop);
    EXPECT_EQ(traceInVersion(a, 8), (std::vector<std::string>{"A", "B"}));
}

// If super() were looked up like a missing member, __resolve would be asked and the function it
// returns would run. That function traces "resolved", so the single line "done" shows that the
// handler was left alone.
TEST(ScriptScope, SuperCallAsksNoResolveHandler) {
    // C.prototype.__resolve = function () { return function () { trace("resolved") } };
    // C.prototype.f = function () { super(); trace("done") }; new C().f()
    ActionAssembler resolved, resolver, body;
    resolved.str("resolved").trace();
    resolver.defineFunction("", {}, resolved.bytes()).op(Code::Return);
    // An undefined method name makes CallMethod call the object itself, which is how super() is
    // written when super comes from GetVariable.
    body.i32(0)
        .str("super")
        .op(Code::GetVariable)
        .undef()
        .op(Code::CallMethod)
        .op(Code::Pop)
        .str("done")
        .trace();
    ActionAssembler a = methodOnPrototype(body);
    a.str("C").op(Code::GetVariable).str("prototype").op(Code::GetMember).str("__resolve");
    a.defineFunction("", {}, resolver.bytes()).op(Code::SetMember);
    a.i32(0).i32(0).str("C").op(Code::NewObject).str("f").op(Code::CallMethod).op(Code::Pop);
    EXPECT_EQ(traceInVersion(a, 8), std::vector<std::string>{"done"});
}

// The name is set as an ordinary variable and read straight back. GetVariable must therefore look
// at the timeline's variables before it gives these names their built-in meaning.
TEST(ScriptScope, TimelineVariablesHideTheRootAndGlobalNames) {
    for (const char* name : {"_root", "_global", "_level0"}) {
        ActionAssembler a;
        a.str(name).str("fake").op(Code::SetVariable).str(name).op(Code::GetVariable).trace();
        EXPECT_EQ(traceInVersion(a, 8), std::vector<std::string>{"fake"}) << name;
    }
}

TEST(ScriptScope, TargetPathNamesTextFieldsAndOnlyDisplayObjects) {
    // _root.createTextField("field", 1, 0, 0, 10, 10); targetPath(field); targetPath("field"); targetPath({})
    ActionAssembler a;
    // The arguments go down last-first: height, width, y, x, depth and name, then the count 6 and
    // the object the method is called on.
    a.i32(10).i32(10).i32(0).i32(0).i32(1).str("field").i32(6).str("_root").op(Code::GetVariable);
    a.str("createTextField").op(Code::CallMethod).op(Code::Pop);
    // Here the field object itself is passed, so its path comes back. The two lines after it pass
    // the field's name as text and a plain object, and neither is turned into a path.
    a.str("field").op(Code::GetVariable).op(Code::TargetPath).trace();
    a.str("field").op(Code::TargetPath).trace();
    a.i32(0).op(Code::InitObject).op(Code::TargetPath).trace();
    EXPECT_EQ(traceInVersion(a, 8), (std::vector<std::string>{"_level0.field", "undefined", "undefined"}));
}

// Expected as an entry among the traced lines, so the tests check where the warning comes as well
// as that it comes.
constexpr const char* kPrimitiveWarning =
    "Parameters of primitive types are no longer coerced into the required type - Object.";

// createEmptyMovieClip("a", 1); root_var = 5; trace(getProperty(<path>, _target))
TEST(ScriptScope, DotsInTargetPathsSeparateOnlyBetweenNames) {
    struct Case {
        const char* path;
        std::vector<std::string> lines;
    };
    // The answer is a path in slash form: "/" is the root and "/a" the clip. The last two rows
    // differ in what they find: with the colon the path reaches root_var, whose value 5 is a
    // primitive and draws the warning, while with the dot no such name exists and there is nothing
    // to warn about.
    const Case cases[] = {
        {"_level0.a", {"/a"}},
        {"_level0...", {"/"}},        // the dots after a name go nowhere, not up
        {"a/..", {"/"}},              // after a slash ".." is the parent
        {".root_var", {"undefined"}}, // a leading dot is part of the name
        {":root_var", {kPrimitiveWarning, "undefined"}},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        // The depth is pushed before the name, since the first argument has to lie on top. Clip a
        // must exist before the path is read, or "a/.." would have nothing to start from.
        a.i32(1).str("a").i32(2).str("createEmptyMovieClip").op(Code::CallFunction).op(Code::Pop);
        a.str("root_var").i32(5).op(Code::SetVariable);
        a.str(c.path).i32(11).op(Code::GetProperty).trace();
        EXPECT_EQ(traceInVersion(a, 6), c.lines) << c.path;
    }
}

// An SWF 4 movie whose root holds clip "a", which holds clip "child"; its
// script traces "t:" + getProperty(<path>, _target) and typeof eval(<path>).
std::vector<std::string> swf4Target(const std::string& path) {
    // Version 4 is built by hand as nested sprites, so both clips are in place from the tags alone
    // and the script needs no later method to make them.
    testing::SwfWriter w(4);
    testing::SpriteWriter empty;
    empty.showFrame();
    w.defineSprite(1, empty);
    testing::SpriteWriter outer;
    // Sprite 1 is defined before sprite 2 places it, and sprite 2 before the root does, as a
    // placement refers to a character by its id.
    outer.placeObject({.depth = 1, .characterId = 1, .name = "child"}).showFrame();
    w.defineSprite(2, outer);
    w.placeObject({.depth = 1, .characterId = 2, .name = "a"});
    ActionAssembler a;
    // The prefix is pushed first and joined last, so a path that finds nothing still leaves the
    // recognisable line "t:".
    a.str("t:").str(path).i32(11).op(Code::GetProperty).op(Code::StringAdd).trace();
    a.str(path).op(Code::GetVariable).op(Code::TypeOf).trace();
    // The script comes after the placement in the same frame, so the clips already exist when it
    // asks for them.
    w.doAction(a.end());
    w.showFrame();
    return traceFirstFrame(w);
}

TEST(ScriptScope, Swf4PathsKnowSlashesAloneAndClipsAreNoValues) {
    struct Case {
        const char* path;
        const char* target;
    };
    // Colons and dots do not separate clips here, and _root is no known name, so those three rows
    // find no target. In "_level0:a" the level is read up to the 0 and the rest is dropped, which
    // leaves the root and not clip a.
    const Case cases[] = {
        {"a", "t:/a"},         {"/a/child", "t:/a/child"}, {"a/..", "t:/"},
        {"a:child", "t:"},     {"a.child", "t:"},          {"_root/a", "t:"},
        {"_level0/a", "t:/a"}, {"_level0:a", "t:/"}, // the level's number ends at its last digit
    };
    // The second line must be "undefined" for every path, also for those whose first line shows
    // that the clip was found: version 4 has clips as targets but not as values.
    for (const Case& c : cases)
        EXPECT_EQ(swf4Target(c.path), (std::vector<std::string>{c.target, "undefined"})) << c.path;
}

TEST(ScriptScope, ActionBlocksOfOneFrameShareTheirStack) {
    // Frame 1: one block leaves a value, the next traces what it pops;
    // frame 2 starts with an empty stack.
    testing::SwfWriter w(8);
    // end() closes the block but does not empty the stack. The value is still there when the
    // second block of the same frame runs its trace.
    w.doAction(ActionAssembler().str("left over").end());
    w.doAction(ActionAssembler().trace().end());
    w.showFrame();
    w.doAction(ActionAssembler().str("left in frame 1").end()).showFrame();
    // The frame before pushed a value and never popped it. Tracing here pops an empty stack, which
    // gives undefined and not the leftover. Stop keeps the movie from looping.
    w.doAction(ActionAssembler().trace().op(Code::Stop).end()).showFrame();
    EXPECT_EQ(traceFrames(w, 3), (std::vector<std::string>{"left over", "undefined"}));
}

TEST(ScriptScope, ASpriteCountingFewerFramesThanItsTagsHoldPlaysThemAll) {
    testing::SwfWriter w(8);
    testing::SpriteWriter sprite;
    // Each sprite frame traces its own number, so "sprite 2" can appear only if the sprite moves
    // past the single frame its header counts.
    sprite.doAction(ActionAssembler().str("sprite 1").trace().end()).showFrame();
    sprite.doAction(ActionAssembler().str("sprite 2").trace().op(Code::Stop).end()).showFrame();
    w.defineSprite(1, sprite, 1); // the header counts one frame
    w.placeObject({.depth = 1, .characterId = 1}).showFrame();
    // The root needs further frames so that the sprite gets time to reach its second one.
    w.showFrame();
    w.doAction(ActionAssembler().op(Code::Stop).end()).showFrame();
    EXPECT_EQ(traceFrames(w, 3), (std::vector<std::string>{"sprite 1", "sprite 2"}));
}

// o = {valueOf: function () { trace("valueOf"); return 1 },
//      toString: function () { trace("toString"); return "x" }}
void defineTracingObject(ActionAssembler& a) {
    // Each method leaves a line when it runs, so the trace tells whether an action asked for a
    // number or for text. Both return primitives, so one conversion does not fall back on the
    // other method and add a second line.
    ActionAssembler valueOf, toString;
    valueOf.str("valueOf").trace().i32(1).op(Code::Return);
    toString.str("toString").trace().str("x").op(Code::Return);
    a.str("o").str("valueOf").defineFunction("", {}, valueOf.bytes());
    a.str("toString")
        .defineFunction("", {}, toString.bytes())
        .i32(2)
        .op(Code::InitObject)
        .op(Code::SetVariable);
}

TEST(ScriptScope, TimelineActionsConvertObjectsAsTheirArgumentsAsk) {
    struct Case {
        const char* name;
        // act pushes only the target and the index. The value has to lie on top of them, so the
        // loop pushes o afterwards.
        std::function<void(ActionAssembler&)> act; // o is on the stack
        std::vector<std::string> lines;
    };
    // The target does not exist in any row, so a line can come only from reading the value. A
    // number property asks for valueOf, _name for toString, and _url is expected to convert
    // nothing.
    const Case cases[] = {
        // setProperty("nowhere", <index>, o): the value is read even with no target.
        {"a number property", [](ActionAssembler& a) { a.str("nowhere").i32(0); }, {"valueOf"}},
        {"_name", [](ActionAssembler& a) { a.str("nowhere").i32(13); }, {"toString"}},
        {"_url", [](ActionAssembler& a) { a.str("nowhere").i32(15); }, {}},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        defineTracingObject(a);
        c.act(a);
        a.str("o").op(Code::GetVariable).op(Code::SetProperty);
        EXPECT_EQ(traceInVersion(a, 8), c.lines) << c.name;
    }
    ActionAssembler wait; // ifFrameLoaded(o) names its frame by its text
    defineTracingObject(wait);
    wait.str("o").op(Code::GetVariable).record(Code::WaitForFrame2, {0});
    EXPECT_EQ(traceInVersion(wait, 8), std::vector<std::string>{"toString"});
    ActionAssembler load; // loadVariables(o, "nowhere"): the address is read though no clip is there
    defineTracingObject(load);
    load.str("o").op(Code::GetVariable).str("nowhere").record(Code::GetURL2, {0xc0});
    EXPECT_EQ(traceInVersion(load, 8), std::vector<std::string>{"toString"});
}

TEST(ScriptScope, ColonsAndSlashesInVariablePaths) {
    // createEmptyMovieClip("c", 1); c.v = "in c"; then one read or write.
    struct Case {
        const char* name;
        std::function<void(ActionAssembler&)> act;
        std::string seen;
    };
    // Two colons after the clip still lead to its variable. A third colon, or a slash before the
    // two, makes the path lead nowhere.
    const Case cases[] = {
        {"c::v read", [](ActionAssembler& a) { a.str("c::v").op(Code::GetVariable).trace(); }, "in c"},
        {"c:::v read", [](ActionAssembler& a) { a.str("c:::v").op(Code::GetVariable).trace(); }, "undefined"},
        {"c/::v read", [](ActionAssembler& a) { a.str("c/::v").op(Code::GetVariable).trace(); }, "undefined"},
        {"c::w written",
         [](ActionAssembler& a) {
             // The write goes through the path and the read through the member w of c, so the
             // value must really have landed on the clip.
             a.str("c::w").str("set").op(Code::SetVariable);
             a.str("c").op(Code::GetVariable).str("w").op(Code::GetMember).trace();
         },
         "set"},
        {"slashes alone name a variable of their own",
         [](ActionAssembler& a) {
             // Reading the member named "c/w" from the timeline shows that the slash became part
             // of a plain variable name and that no clip was entered.
             a.str("c/w").str("set").op(Code::SetVariable);
             a.str("this").op(Code::GetVariable).str("c/w").op(Code::GetMember).trace();
         },
         "set"},
        {"a variable named as a path is read before the path",
         [](ActionAssembler& a) {
             a.str("c/w").str("set").op(Code::SetVariable);
             a.str("c/w").op(Code::GetVariable).trace();
         },
         "set"},
        {"tellTarget(\"c::\") finds nothing",
         [](ActionAssembler& a) {
             // SetTarget2 takes the path from the stack and changes the target that getProperty
             // then reports on. The SetTarget record after it puts the target back, so the rest of
             // the script would run on the timeline again.
             a.str("c::").op(Code::SetTarget2).str("").i32(11).op(Code::GetProperty).trace();
             a.record(Code::SetTarget, {0});
         },
         "undefined"},
        {"tellTarget(\"c:\") finds c",
         [](ActionAssembler& a) {
             a.str("c:").op(Code::SetTarget2).str("").i32(11).op(Code::GetProperty).trace();
             a.record(Code::SetTarget, {0});
         },
         "/c"},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        a.i32(1).str("c").i32(2).str("createEmptyMovieClip").op(Code::CallFunction).op(Code::Pop);
        a.str("c").op(Code::GetVariable).str("v").str("in c").op(Code::SetMember);
        c.act(a);
        EXPECT_EQ(traceInVersion(a, 8), std::vector<std::string>{c.seen}) << c.name;
    }
}

// The two names are the upper and lower case of one letter outside ASCII, one on the prototype and
// one on the object, so only the case rule decides whether they are the same member.
TEST(ScriptScope, ForInBeforeSwf7HidesAnInheritedMemberOfTheSameNameInAnyCase) {
    // Object.prototype["\xC3\x84"] = 1; o = {}; o["\xC3\xA4"] = 2; for (k in o) trace(k)
    for (int version : {6, 7}) {
        ActionAssembler a;
        a.str("Object").op(Code::GetVariable).str("prototype").op(Code::GetMember).str("\xC3\x84").i32(1);
        a.op(Code::SetMember);
        a.str("o").i32(0).op(Code::InitObject).op(Code::SetVariable);
        a.str("o").op(Code::GetVariable).str("\xC3\xA4").i32(2).op(Code::SetMember);
        // Enumerate2 leaves the names above an undefined end mark. Two traces show either both
        // names or one name and the mark.
        a.str("o").op(Code::GetVariable).op(Code::Enumerate2).trace().trace();
        // Before version 7 the own member hides the inherited one, so one name comes and then the
        // mark. From 7 on the names differ and both come, the inherited one first.
        std::vector<std::string> expected = version < 7 ? std::vector<std::string>{"\xC3\xA4", "undefined"}
                                                        : std::vector<std::string>{"\xC3\x84", "\xC3\xA4"};
        EXPECT_EQ(traceInVersion(a, version), expected) << version;
    }
}

TEST(ScriptScope, ANameAloneStartingAsALevelIsThatLevel) {
    struct Case {
        const char* name;
        const char* seen;
    };
    // The prefix matches in any case and whatever follows the digits is ignored. With no digits at
    // all the level counts as 0. "_level7abc" names level 7, where this movie has nothing.
    for (const Case& c : {Case{"_level0undefined", "_level0"}, Case{"_LEVEL0abc", "_level0"},
                          Case{"_level7abc", "undefined"}, Case{"_levelabc", "_level0"}}) {
        ActionAssembler a;
        a.str(c.name).op(Code::GetVariable).trace();
        EXPECT_EQ(traceInVersion(a, 6), std::vector<std::string>{c.seen}) << c.name;
    }
}

TEST(ScriptScope, TellTargetFindsAClipAgainByItsPath) {
    // a = createEmptyMovieClip("c", 1); b = createEmptyMovieClip("c", 2); a.x = "a"; b.x = "b";
    // tellTarget(b) { trace(x) }; trace(b.x)
    ActionAssembler a;
    // Both clips are named "c" but lie at depths 1 and 2, so they exist side by side and share one
    // path. Each gets its variable's name as x, which tells them apart in the trace.
    for (const char* var : {"a", "b"}) {
        a.str(var)
            .i32(var[0] == 'a' ? 1 : 2)
            .str("c")
            .i32(2)
            .str("createEmptyMovieClip")
            .op(Code::CallFunction);
        a.op(Code::SetVariable);
        a.str(var).op(Code::GetVariable).str("x").str(var).op(Code::SetMember);
    }
    // The target is given as clip b, yet the lookup goes by its path and stops at the clip at
    // depth 1, so x reads "a". The member read after the target is restored goes through the
    // variable and still gives "b".
    a.str("b").op(Code::GetVariable).op(Code::SetTarget2).str("x").op(Code::GetVariable).trace();
    a.record(Code::SetTarget, {0});
    a.str("b").op(Code::GetVariable).str("x").op(Code::GetMember).trace();
    EXPECT_EQ(traceInVersion(a, 7), (std::vector<std::string>{"a", "b"}));
}

TEST(ScriptScope, AFunctionCalledByPathRunsOnWhatThePathLeadsTo) {
    // obj = {n: "obj", f: function () { trace(this.n) }}; <name>()
    ActionAssembler body;
    // this.n is "obj" only when this is the object before the last name of the path. Run on the
    // timeline, the function would not find that n.
    body.str("this").op(Code::GetVariable).str("n").op(Code::GetMember).trace();
    for (const char* name : {"obj.f", "_root.obj.f", "_root:obj.f"}) {
        ActionAssembler a;
        a.str("obj").str("n").str("obj").str("f").defineFunction("", {}, body.bytes()).i32(2);
        a.op(Code::InitObject).op(Code::SetVariable);
        a.i32(0).str(name).op(Code::CallFunction).op(Code::Pop);
        EXPECT_EQ(traceInVersion(a, 8), std::vector<std::string>{"obj"}) << name;
    }
}

TEST(ScriptScope, AFunctionCalledByPathReadsThePathOnce) {
    // q = {f: function () { trace("called") }};
    // o = {}; o.__resolve = function (n) { trace("resolve " + n); return q }; o.p.f()
    ActionAssembler called, resolver, a;
    called.str("called").trace();
    // The handler traces the name it is asked for, so a second reading of the path would show as a
    // second "resolve p".
    resolver.str("resolve ").str("n").op(Code::GetVariable).op(Code::Add2).trace();
    resolver.str("q").op(Code::GetVariable).op(Code::Return);
    a.str("q")
        .str("f")
        .defineFunction("", {}, called.bytes())
        .i32(1)
        .op(Code::InitObject)
        .op(Code::SetVariable);
    a.str("o").i32(0).op(Code::InitObject).op(Code::SetVariable);
    a.str("o").op(Code::GetVariable).str("__resolve").defineFunction("", {"n"}, resolver.bytes());
    a.op(Code::SetMember);
    // o has no member p, so the handler stands in for it and answers q, whose f is then called.
    // Finding the function and finding its this must share that one reading.
    a.i32(0).str("o.p.f").op(Code::CallFunction).op(Code::Pop);
    EXPECT_EQ(traceInVersion(a, 8), (std::vector<std::string>{"resolve p", "called"}));
}

TEST(ScriptScope, AFunctionCalledByNameRunsOnTheScopeThatHasIt) {
    // function outer() { function inner() { trace(typeof this.marker) }; var marker = 1; inner() }
    ActionAssembler inner, outer, a;
    // typeof is traced in place of the value, so the test can tell a this that has marker
    // ("number") from one that lacks it ("undefined").
    inner.str("this").op(Code::GetVariable).str("marker").op(Code::GetMember).op(Code::TypeOf).trace();
    outer.defineFunction("inner", {}, inner.bytes());
    // marker is local to outer, so it can be seen through this only if this is the scope of
    // outer's call, where the name inner was found.
    outer.str("marker").i32(1).op(Code::DefineLocal);
    outer.i32(0).str("inner").op(Code::CallFunction).op(Code::Pop);
    a.defineFunction("outer", {}, outer.bytes());
    a.i32(0).str("outer").op(Code::CallFunction).op(Code::Pop);
    EXPECT_EQ(traceInVersion(a, 8), std::vector<std::string>{"number"});
}

TEST(ScriptScope, NamesBeforeSwf7MatchAcrossTheCasesOfLettersBeyondAscii) {
    struct Case {
        const char* set;
        const char* get;
        int version;
        const char* seen;
    };
    // Both signs in the last row are 0x20 apart, just like Latin-1 letter pairs, so shifting by a
    // fixed distance would wrongly match them. In the DZ row the upper-case and the title-case
    // form both have to match the lower-case one.
    const Case cases[] = {
        {"\xC3\x84", "\xC3\xA4", 6, "v"},                 // Latin-1 A with diaeresis
        {"\xD3\xA4", "\xD3\xA5", 6, "v"},                 // Cyrillic I with diaeresis
        {"\xC7\xB1\xC7\xB2", "\xC7\xB3\xC7\xB3", 6, "v"}, // DZ, Dz and dz
        {"\xC8\xBA", "\xE2\xB1\xA5", 6, "undefined"},     // a letter pair of later Unicode
        {"\xE1\xB8\x80", "\xE1\xB8\x81", 6, "v"},         // Latin Extended Additional
        {"\xC3\x84", "\xC3\xA4", 7, "undefined"},         // SWF 7 names keep their case
        {"\xC3\x97", "\xC3\xB7", 6, "undefined"},         // multiplication and division signs
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        // Names are set and read as members of this, so they are taken whole and not searched for
        // path separators.
        a.str("this").op(Code::GetVariable).str(c.set).str("v").op(Code::SetMember);
        a.str("this").op(Code::GetVariable).str(c.get).op(Code::GetMember).trace();
        EXPECT_EQ(traceInVersion(a, c.version), std::vector<std::string>{c.seen})
            << c.get << " in " << c.version;
    }
}

TEST(ScriptScope, ForInVisitsInheritedMembersFirstThenOwnNewestFirst) {
    // function C() {}; C.prototype.a = 1; C.prototype.shadowed = 1; o = new C(); o.b = 2; o.shadowed = 2; o.c
    // = 3
    ActionAssembler a;
    a.defineFunction("C", {}, {});
    for (const char* name : {"a", "shadowed"})
        a.str("C")
            .op(Code::GetVariable)
            .str("prototype")
            .op(Code::GetMember)
            .str(name)
            .i32(1)
            .op(Code::SetMember);
    a.str("o").i32(0).str("C").op(Code::NewObject).op(Code::SetVariable);
    // Only the order of creation matters, so all three own members get the same value. "shadowed"
    // is also on the prototype and must be listed once, at its place among the own members.
    for (const char* name : {"b", "shadowed", "c"})
        a.str("o").op(Code::GetVariable).str(name).i32(2).op(Code::SetMember);
    // The names lie on the stack in the order the loop takes them, above undefined.
    a.str("o").op(Code::GetVariable).op(Code::Enumerate2);
    // Five traces take the four names and the undefined below them, which also shows that no fifth
    // name was listed.
    for (int i = 0; i < 5; ++i)
        a.trace();
    EXPECT_EQ(traceInVersion(a, 7), (std::vector<std::string>{"a", "c", "shadowed", "b", "undefined"}));
}

TEST(ScriptScope, AReferenceToARemovedRenamedClipFindsTheClipAtItsFirstName) {
    // clip = createEmptyMovieClip("first", 1); clip._name = "renamed"; trace(clip);
    // clip.removeMovieClip(); createEmptyMovieClip(<name>, 2); trace(clip)
    struct Case {
        const char* newName;
        const char* seen;
    };
    // The reference goes back to the name the clip was created with. A later clip called "first"
    // is therefore found, while one called "renamed" is not, although that was the old clip's name
    // when it was removed.
    for (const Case& c : {Case{"first", "_level0.first"}, Case{"renamed", ""}}) {
        ActionAssembler a;
        a.str("clip").i32(1).str("first").i32(2).str("createEmptyMovieClip").op(Code::CallFunction);
        a.op(Code::SetVariable);
        a.str("clip").op(Code::GetVariable).str("_name").str("renamed").op(Code::SetMember);
        a.str("clip").op(Code::GetVariable).trace();
        a.i32(0).str("clip").op(Code::GetVariable).str("removeMovieClip").op(Code::CallMethod).op(Code::Pop);
        // The new clip lies at depth 2, so it matches the old one by name alone and not by its
        // place in the display list.
        a.i32(2).str(c.newName).i32(2).str("createEmptyMovieClip").op(Code::CallFunction).op(Code::Pop);
        a.str("clip").op(Code::GetVariable).trace();
        EXPECT_EQ(traceInVersion(a, 8), (std::vector<std::string>{"_level0.renamed", c.seen})) << c.newName;
    }
}

// o = {}; o.t = <value>; trace(delete "o.t.y"); trace(getProperty("o.t", _x));
TEST(ScriptScope, PathsThroughPlainValuesReachNothingAndSaySo) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since none of the lambdas captures anything.
        void (*push)(ActionAssembler&);
        bool warns;
    };
    const Case cases[] = {
        {"string", [](ActionAssembler& a) { a.str("text"); }, true},
        {"number", [](ActionAssembler& a) { a.num(2); }, true},
        {"boolean", [](ActionAssembler& a) { a.boolean(true); }, true},
        {"undefined", [](ActionAssembler& a) { a.undef(); }, false},
        {"null", [](ActionAssembler& a) { a.null(); }, false},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        a.str("o").i32(0).op(Code::InitObject).op(Code::SetVariable);
        // The object and the key wait on the stack for whatever value the case pushes, then
        // SetMember takes all three.
        a.str("o").op(Code::GetVariable).str("t");
        c.push(a);
        a.op(Code::SetMember);
        a.str("o.t.y").op(Code::Delete2).trace();
        // The prefix keeps a line in the trace even when the property yields no text, so a silent
        // answer can be told from a missing one.
        a.str("x:").str("o:t").i32(0).op(Code::GetProperty).op(Code::StringAdd).trace();
        // Each of the two lookups warns for itself, just before its own result. A string gives
        // four lines: warning, "false", warning, "x:". Undefined and null give only the two
        // results.
        std::vector<std::string> expected;
        if (c.warns)
            expected.push_back(kPrimitiveWarning);
        expected.push_back("false");
        if (c.warns)
            expected.push_back(kPrimitiveWarning);
        expected.push_back("x:");
        EXPECT_EQ(traceInVersion(a, 6), expected) << c.name;
    }
}

} // namespace
} // namespace swf::tests
