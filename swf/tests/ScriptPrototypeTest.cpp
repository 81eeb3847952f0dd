// Prototype chains: the order for-in lists inherited members in, and a
// chain that loops back on itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActionAssembler.h"
#include "ScriptHarness.h"

namespace {

using swf::tests::pushPath;

using swf::tests::ActionAssembler;
using Op = swf::avm1::ActionCode;

// Enumerate leaves the names on the stack; tracing each pops it.
void traceKeys(ActionAssembler& a, const char* name, int count) {
    // `count` must be the number of names expected. With a smaller count the names left on the
    // stack would go unnoticed, since they are never traced.
    a.str(name).op(Op::GetVariable).op(Op::Enumerate2);
    for (int i = 0; i < count; ++i)
        a.trace();
}

// Names come out newest first within each object: z and x from p, then w and y from o. The y of p
// is hidden by o's own y, so it is listed once, at o's place in the order.
TEST(ScriptPrototype, ForInListsInheritedMembersFirstAndOwnOnesWhereTheyShadow) {
    ActionAssembler a;
    // p = {}; p.x = 1; p.y = 2; p.z = 3; o = {}; o.__proto__ = p; o.y = 4; o.w = 5;
    a.str("p").i32(0).op(Op::InitObject).op(Op::SetVariable);
    // The listing shows names alone, so the same value 1 serves for every member.
    for (const char* n : {"x", "y", "z"})
        a.str("p").op(Op::GetVariable).str(n).i32(1).op(Op::SetMember);
    a.str("o").i32(0).op(Op::InitObject).op(Op::SetVariable);
    a.str("o").op(Op::GetVariable).str("__proto__").str("p").op(Op::GetVariable).op(Op::SetMember);
    for (const char* n : {"y", "w"})
        a.str("o").op(Op::GetVariable).str(n).i32(1).op(Op::SetMember);
    // Five members were set on the two objects, but y is shared, which leaves four names to trace.
    traceKeys(a, "o", 4);
    EXPECT_EQ(swf::tests::traceInVersion(a, 8), (std::vector<std::string>{"z", "x", "w", "y"}));
}

// k is found on the object itself, so the loop does not matter and "1" is traced. The missing name
// sends the lookup round the loop until the player gives up and stops the script: neither
// "undefined" nor "after" is traced.
TEST(ScriptPrototype, ALookupAroundALoopingChainStopsTheScript) {
    ActionAssembler a;
    // a = {k: 1}; a.__proto__ = a; trace(a.k); trace(a.missing); trace("after")
    a.str("a").str("k").i32(1).i32(1).op(Op::InitObject).op(Op::SetVariable);
    // Makes a its own prototype, the shortest possible loop.
    a.str("a").op(Op::GetVariable).str("__proto__").str("a").op(Op::GetVariable).op(Op::SetMember);
    a.str("a").op(Op::GetVariable).str("k").op(Op::GetMember).trace();
    a.str("a").op(Op::GetVariable).str("missing").op(Op::GetMember).trace();
    a.str("after").trace();
    EXPECT_EQ(swf::tests::traceInVersion(a, 8), (std::vector<std::string>{"1"}));
}

// Whatever is stored in __proto__ reads back with its own type. Only the object case still reaches
// an inherited toString; a number, a text, null or undefined leaves o without any chain to search.
TEST(ScriptPrototype, ProtoHoldsAnyValueButOnlyAnObjectLinks) {
    struct Case {
        void (*value)(ActionAssembler&);
        const char* read;
        const char* type;
        const char* toStringType; // typeof o.toString afterwards
    } cases[] = {
        {[](ActionAssembler& x) { x.i32(123); }, "123", "number", "undefined"},
        {[](ActionAssembler& x) { x.str("abc"); }, "abc", "string", "undefined"},
        {[](ActionAssembler& x) { x.null(); }, "null", "null", "undefined"},
        {[](ActionAssembler& x) { x.undef(); }, "undefined", "undefined", "undefined"},
        {[](ActionAssembler& x) { x.i32(0).op(Op::InitObject); }, "[object Object]", "object", "function"},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        a.str("o").i32(0).op(Op::InitObject).op(Op::SetVariable);
        // The object and the name are left waiting, so c.value must push exactly one value for the
        // SetMember that follows.
        a.str("o").op(Op::GetVariable).str("__proto__");
        c.value(a);
        a.op(Op::SetMember);
        a.str("o").op(Op::GetVariable).str("__proto__").op(Op::GetMember).trace();
        a.str("o").op(Op::GetVariable).str("__proto__").op(Op::GetMember).op(Op::TypeOf).trace();
        a.str("o").op(Op::GetVariable).str("toString").op(Op::GetMember).op(Op::TypeOf).trace();
        EXPECT_EQ(swf::tests::traceInVersion(a, 8),
                  (std::vector<std::string>{c.read, c.type, c.toStringType}))
            << c.read;
    }
}

TEST(ScriptPrototype, ProtoIsWatchedAndDeletedOnlyOnceItsFlagsAllowIt) {
    ActionAssembler watcher;
    // Returning v lets the assignment go ahead with the value the script gave; the traced word is
    // the only side effect.
    watcher.str("watched").trace().str("v").op(Op::GetVariable).op(Op::Return);
    ActionAssembler a;
    a.str("o").i32(0).op(Op::InitObject).op(Op::SetVariable);
    // o.watch("__proto__", function (n, old, v) { trace("watched"); return v; })
    a.defineFunction("", {"n", "old", "v"}, watcher.bytes());
    // The watcher defined above is already on the stack as the second argument, so only the name
    // and the count are added before the call.
    a.str("__proto__").i32(2).str("o").op(Op::GetVariable).str("watch").op(Op::CallMethod).op(Op::Pop);
    a.str("o").op(Op::GetVariable).str("__proto__").i32(0).op(Op::InitObject).op(Op::SetMember);
    // delete o.__proto__ is refused until ASSetPropFlags(o, "__proto__", 0, 7)
    a.str("o").op(Op::GetVariable).str("__proto__").op(Op::Delete).trace();
    // Arguments run from last to first: 7 is the mask of flags to clear and 0 the flags to set.
    // Clearing them is what turns the second delete from "false" into "true".
    a.i32(7).i32(0).str("__proto__").str("o").op(Op::GetVariable).i32(4).str("ASSetPropFlags");
    a.op(Op::CallFunction).op(Op::Pop);
    a.str("o").op(Op::GetVariable).str("__proto__").op(Op::Delete).trace();
    // After the delete, reading the name finds nothing, so typeof gives "undefined".
    a.str("o").op(Op::GetVariable).str("__proto__").op(Op::GetMember).op(Op::TypeOf).trace();
    EXPECT_EQ(swf::tests::traceInVersion(a, 8),
              (std::vector<std::string>{"watched", "false", "true", "undefined"}));
}

// The upper-case spelling reaches the real __proto__ in version 6, an object. In version 7 it is
// just an unknown member and reads as undefined.
TEST(ScriptPrototype, ProtoNameIgnoresCaseBeforeVersion7) {
    for (int version : {6, 7}) {
        ActionAssembler a;
        a.str("o").i32(0).op(Op::InitObject).op(Op::SetVariable);
        a.str("o").op(Op::GetVariable).str("__PROTO__").op(Op::GetMember).op(Op::TypeOf).trace();
        EXPECT_EQ(swf::tests::traceInVersion(a, version),
                  std::vector<std::string>{version == 6 ? "object" : "undefined"});
    }
}

// <name> implements <interfaces...> (each a variable's name)
void implement(ActionAssembler& a, const char* name, std::initializer_list<const char*> interfaces) {
    // The interfaces go beneath their count, and the class goes on top. An empty list still runs
    // the action, with a count of 0.
    for (const char* i : interfaces)
        a.str(i).op(Op::GetVariable);
    a.i32(static_cast<int32_t>(interfaces.size())).str(name).op(Op::GetVariable).op(Op::ImplementsOp);
}

void traceInstanceOf(ActionAssembler& a, const char* ctor) {
    // The object is pushed before the constructor, as InstanceOf expects. Both are looked up when
    // the line runs, so the same call can answer differently after a later declaration.
    a.str("obj").op(Op::GetVariable).str(ctor).op(Op::GetVariable).op(Op::InstanceOf).trace();
}

TEST(ScriptPrototype, AClassDeclaresItsInterfacesOnceWithTheirPrototypesAtThatTime) {
    ActionAssembler getter;
    getter.str("getter ran").trace().str("kept").op(Op::GetVariable).op(Op::Return);
    ActionAssembler a;
    for (const char* f : {"C", "I", "J", "N"})
        a.defineFunction(f, {}, {});
    a.str("obj").i32(0).str("C").op(Op::NewObject).op(Op::SetVariable);
    // K = {} has no prototype when it is declared; it gets one afterwards.
    a.str("K").i32(0).op(Op::InitObject).op(Op::SetVariable);
    implement(a, "C", {});
    traceInstanceOf(a, "I"); // false: nothing declared
    implement(a, "C", {"I", "K"});
    // Giving K a prototype now is too late, and obj is not an instance of K; what counts is what K
    // had when C declared it.
    a.str("K").op(Op::GetVariable).str("prototype").i32(0).op(Op::InitObject).op(Op::SetMember);
    implement(a, "C", {"J"}); // C has declared already
    // N reaches obj only through I. This runs after C declared I, so the interfaces of an
    // interface are followed at the time of the test.
    implement(a, "I", {"N"}); // an interface's own interfaces count
    // I.prototype read through a getter by scripts; instanceof takes it as stored.
    a.str("kept").str("I").op(Op::GetVariable).str("prototype").op(Op::GetMember).op(Op::SetVariable);
    a.null().defineFunction("", {}, getter.bytes()).str("prototype").i32(3).str("I").op(Op::GetVariable);
    a.str("addProperty").op(Op::CallMethod).op(Op::Pop);
    for (const char* c : {"I", "J", "K", "N"})
        traceInstanceOf(a, c);
    EXPECT_EQ(swf::tests::traceInVersion(a, 8),
              (std::vector<std::string>{"false", "true", "false", "false", "true"}));
}

TEST(ScriptPrototype, SuperIntoABuiltInClassSetsUpTheNewObject) {
    // function F() { super(3, 4); } F.prototype.__constructor__ = flash.geom.Point; f = new F();
    ActionAssembler body;
    // Arguments are pushed in reverse, so 3 becomes x and 4 becomes y. An undefined method name
    // makes CallMethod call the super object itself, which is the constructor call.
    body.i32(4).i32(3).i32(2).str("super").op(Op::GetVariable).undef().op(Op::CallMethod).op(Op::Pop);
    ActionAssembler a;
    a.defineFunction("F", {}, body.bytes());
    // Storing Point in __constructor__ is what makes super inside F lead to it. This has to happen
    // before the new object is made below.
    a.str("F").op(Op::GetVariable).str("prototype").op(Op::GetMember).str("__constructor__");
    a.str("flash").op(Op::GetVariable).str("geom").op(Op::GetMember).str("Point").op(Op::GetMember);
    a.op(Op::SetMember);
    a.str("f").i32(0).str("F").op(Op::NewObject).op(Op::SetVariable);
    // F itself never sets x or y, so 3 and 4 can only have come from Point's constructor working
    // on the object F was given.
    a.str("f").op(Op::GetVariable).str("x").op(Op::GetMember).trace();
    a.str("f").op(Op::GetVariable).str("y").op(Op::GetMember).trace();
    EXPECT_EQ(swf::tests::traceInVersion(a, 8), (std::vector<std::string>{"3", "4"}));
}

// What the player backs natively cannot be made a date by a super() call
// into Date; an object its class builds as a script would can. Some keep
// their __proto__ whatever is stored there.
TEST(ScriptPrototype, NativeBackingDecidesWhetherDateCanClaimAnObject) {
    // The number of arguments can decide the outcome: TextSnapshot resists Date with one argument
    // but not with none or two, and XMLNode with two but not with one. The two result columns are
    // independent: Color can become a date and still keeps its __proto__ in the second check.
    struct Case {
        const char* ctor;
        int argCount;          // the first arguments of (_root, 4)
        const char* dateField; // typeof Date.prototype.getDate.call(o) after super()
        const char* protoKept; // o.__proto__ = null; o.__proto__ != null
    } cases[] = {
        {"Object", 0, "number", "false"},
        {"LoadVars", 0, "undefined", "false"},
        {"LocalConnection", 0, "undefined", "false"},
        {"MovieClipLoader", 0, "undefined", "false"},
        {"PrintJob", 0, "undefined", "false"},
        {"Button", 0, "undefined", "false"},
        {"TextField", 0, "undefined", "false"},
        {"flash.net.FileReference", 0, "undefined", "false"},
        {"flash.net.FileReferenceList", 0, "number", "false"},
        {"Color", 0, "number", "true"},
        {"System.Product", 0, "number", "true"},
        {"TextSnapshot", 0, "number", "false"},
        {"TextSnapshot", 1, "undefined", "false"},
        {"TextSnapshot", 2, "number", "false"},
        {"XMLNode", 1, "number", "false"},
        {"XMLNode", 2, "undefined", "false"},
        {"NetConnection", 0, "undefined", "true"},
    };
    ActionAssembler init;
    // Calls super() with no arguments. The same body serves every case, because super is looked up
    // on the object that init is called on.
    init.i32(0).str("super").op(Op::GetVariable).undef().op(Op::CallMethod).op(Op::Pop);
    for (const Case& c : cases) {
        ActionAssembler a;
        // fake = {__proto__: Date.prototype, __constructor__: Date, init: function () { super(); }}
        a.str("fake").str("__proto__").str("Date").op(Op::GetVariable).str("prototype").op(Op::GetMember);
        a.str("__constructor__").str("Date").op(Op::GetVariable);
        // Three name and value pairs make up fake, and the name "fake" pushed before them is still
        // there for SetVariable.
        a.str("init").defineFunction("", {}, init.end()).i32(3).op(Op::InitObject).op(Op::SetVariable);
        // Emits `name = new ctor(...)` for the current case. It is used twice so that the second
        // check starts with an object the first has not touched.
        auto make = [&](const char* name) {
            a.str(name);
            // The second argument goes down before the first, so with two arguments the
            // constructor gets (_root, 4), and with one it gets _root alone.
            if (c.argCount > 1)
                a.i32(4);
            if (c.argCount > 0)
                a.str("_root").op(Op::GetVariable);
            a.i32(c.argCount);
            std::string path = c.ctor;
            size_t dot = path.rfind('.');
            // A plain name goes to NewObject. A dotted one is split at its last dot:
            // "flash.net.FileReference" pushes the object flash.net and then calls NewMethod with
            // "FileReference".
            if (dot == std::string::npos) {
                a.str(path).op(Op::NewObject);
            } else {
                pushPath(a, path.substr(0, dot));
                a.str(path.substr(dot + 1)).op(Op::NewMethod);
            }
            a.op(Op::SetVariable);
        };
        make("o");
        // ASSetPropFlags(o, "__proto__", 0, 4): writable, as far as that goes
        a.i32(4).i32(0).str("__proto__").str("o").op(Op::GetVariable).i32(4).str("ASSetPropFlags");
        a.op(Op::CallFunction).op(Op::Pop);
        // With fake as its prototype, o gains init and leads super to Date. The cleared flag
        // matters for Color: its "number" result shows that o accepted fake, while p, whose flags
        // are left alone, refuses null.
        a.str("o").op(Op::GetVariable).str("__proto__").str("fake").op(Op::GetVariable).op(Op::SetMember);
        // Runs o.init(), whose super() lets Date try to make o a date. The call returns nothing
        // useful, so the outcome is read separately below.
        a.i32(0).str("o").op(Op::GetVariable).str("init").op(Op::CallMethod).op(Op::Pop);
        a.str("o")
            .op(Op::GetVariable)
            .i32(1)
            .str("Date")
            .op(Op::GetVariable)
            .str("prototype")
            .op(Op::GetMember);
        // getDate is borrowed from Date.prototype and called on o, so the answer does not depend
        // on what o inherits. It gives a number if o became a date and undefined if it did not.
        a.str("getDate").op(Op::GetMember).str("call").op(Op::CallMethod).op(Op::TypeOf).trace();
        make("p");
        a.str("p").op(Op::GetVariable).str("__proto__").null().op(Op::SetMember);
        // Not turns the comparison round, so "true" means that p's __proto__ survived the attempt
        // to store null.
        a.str("p")
            .op(Op::GetVariable)
            .str("__proto__")
            .op(Op::GetMember)
            .null()
            .op(Op::Equals2)
            .op(Op::Not)
            .trace();
        EXPECT_EQ(swf::tests::traceInVersion(a, 8), (std::vector<std::string>{c.dateField, c.protoKept}))
            << c.ctor << " with " << c.argCount << " arguments";
    }
}

} // namespace
