// Which globals and class members a movie of each version sees, and the
// case table of the String methods.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActionAssembler.h"
#include "ScriptHarness.h"

namespace {

using swf::tests::ActionAssembler;
using Op = swf::avm1::ActionCode;

// trace(typeof <path>) where path is a dotted name below the scope.
void traceTypeOf(ActionAssembler& a, const std::string& path) {
    // The first name is looked up in the scope and each later one as a member, so "Camera.get"
    // reads Camera and then its member get. A missing link makes the whole path undefined: the
    // table below expects that text, not a script error, for flash.external.ExternalInterface in
    // version 5.
    swf::tests::pushPath(a, path);
    a.op(Op::TypeOf).trace();
}

TEST(ScriptGlobals, EachVersionSeesItsOwnGlobalsAndPrototypes) {
    struct Case {
        const char* path;
        const char* swf5;
        const char* swf6;
        const char* swf8;
    };
    // Visibility goes by member as well as by class: in version 5 PrintJob.prototype.pageWidth is
    // already a number while start beside it is undefined. A null value has the typeof "null"
    // here, not "object" as in browser JavaScript.
    const Case cases[] = {
        {"Function", "undefined", "function", "function"},
        {"Function.prototype", "undefined", "object", "object"},
        {"AsBroadcaster.prototype", "undefined", "object", "object"},
        {"TextField.prototype", "undefined", "object", "object"},
        {"TextField.StyleSheet", "undefined", "undefined", "function"},
        {"Camera.get", "function", "function", "function"},
        {"Microphone.names", "object", "object", "object"},
        {"Accessibility.isActive", "function", "function", "function"},
        {"LocalConnection.prototype.connect", "function", "function", "function"},
        {"XMLSocket.prototype.send", "function", "function", "function"},
        {"flash.external.ExternalInterface", "undefined", "undefined", "function"},
        {"flash.text.TextRenderer.maxLevel", "undefined", "undefined", "number"},
        {"o", "null", "null", "null"},
        {"PrintJob.prototype.start", "undefined", "undefined", "function"},
        {"PrintJob.prototype.toString", "undefined", "undefined", "function"},
        {"PrintJob.prototype.pageWidth", "number", "number", "number"},
        {"trace", "function", "function", "function"},
        {"showRedrawRegions", "function", "function", "function"},
        {"Object.prototype.hasOwnProperty", "undefined", "function", "function"},
        {"Object.prototype.isPropertyEnumerable", "undefined", "function", "function"},
        {"Object.prototype.isPrototypeOf", "undefined", "function", "function"},
        {"Object.prototype.watch", "function", "function", "function"},
        {"System.Product", "function", "function", "function"},
        {"System.Product.prototype.launch", "function", "function", "function"},
        {"flash.automation.StageCapture", "undefined", "undefined", "function"},
        {"flash.automation.Configuration.prototype.getDeviceConfiguration", "undefined", "undefined",
         "function"},
    };
    // Each version runs the whole table in one movie, and traced lines are matched to rows by
    // position. A row has to trace exactly one line, or the rows after it meet the wrong
    // expectation.
    for (int version : {5, 6, 8}) {
        ActionAssembler a;
        std::vector<std::string> expected;
        for (const Case& c : cases) {
            traceTypeOf(a, c.path);
            // Whatever is neither 5 nor 6 takes the swf8 column, so another version in the loop
            // needs its own column and branch.
            expected.push_back(version == 5 ? c.swf5 : version == 6 ? c.swf6 : c.swf8);
        }
        EXPECT_EQ(swf::tests::traceInVersion(a, version), expected) << "version " << version;
    }
}

// new gives undefined for a transform of no clip and for the renderer
// settings, which have no instances.
TEST(ScriptGlobals, SomeClassesRefuseToConstruct) {
    struct Case {
        const char* package;
        const char* name;
        bool withRoot;
        const char* type;
    } cases[] = {
        {"flash.geom", "Transform", false, "undefined"},
        {"flash.geom", "Transform", true, "object"},
        {"flash.text", "TextRenderer", false, "undefined"},
        {"flash.geom", "Point", false, "object"},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        // Constructor arguments lie deepest on the stack, under their count, the package object
        // and the class name. So _root goes on first, and the count has to agree with it: 1 with
        // _root, 0 without.
        if (c.withRoot)
            a.str("_root").op(Op::GetVariable);
        a.i32(c.withRoot ? 1 : 0);
        std::string package = c.package;
        // Packages here have one dot: "flash.geom" gives the variable "flash" and its member
        // "geom". The remainder of a deeper package would be looked up as a single member name.
        size_t dot = package.find('.');
        a.str(package.substr(0, dot)).op(Op::GetVariable).str(package.substr(dot + 1)).op(Op::GetMember);
        a.str(c.name).op(Op::NewMethod).op(Op::TypeOf).trace();
        EXPECT_EQ(swf::tests::traceInVersion(a, 8), std::vector<std::string>{c.type}) << c.name;
    }
}

TEST(ScriptGlobals, TraceCalledAsAFunctionTracesItsArgument) {
    ActionAssembler a;
    // This goes through the global function named trace, not the trace action. A function call
    // leaves a result on the stack, which Pop clears.
    a.str("called").i32(1).str("trace").op(Op::CallFunction).op(Op::Pop);
    a.i32(0).str("trace").op(Op::CallFunction).op(Op::Pop);
    EXPECT_EQ(swf::tests::traceInVersion(a, 6), (std::vector<std::string>{"called", "undefined"}));
}

TEST(ScriptGlobals, Version5FunctionAndParameterNamesAreLatin1AsTheTextIs) {
    ActionAssembler body;
    // The body finds its parameter by a pushed string, while the name itself was set by the
    // function definition. Both must be decoded alike, or the lookup misses and the line is
    // "undefined" instead of "x".
    body.str("\xE9").op(Op::GetVariable).trace();
    ActionAssembler a;
    a.defineFunction("f\xE9", {"\xE9"}, body.bytes());
    a.str("x").i32(1).str("f\xE9").op(Op::CallFunction).op(Op::Pop);
    EXPECT_EQ(swf::tests::traceInVersion(a, 5), std::vector<std::string>{"x"});
}

TEST(ScriptGlobals, ACarriageReturnEndsATracedLine) {
    ActionAssembler a;
    // One trace hands one string to the handler even with breaks inside it, so two traces give two
    // entries, not four. The final carriage return is kept as a "\n" too.
    a.str("a\rb\r").trace();
    a.str("c\nd").trace();
    EXPECT_EQ(swf::tests::traceInVersion(a, 8), (std::vector<std::string>{"a\nb\n", "c\nd"}));
}

TEST(ScriptGlobals, TheHiddenGlobalOReadsAsNull) {
    ActionAssembler a;
    a.str("o").op(Op::GetVariable).trace();
    // The traced text "null" could also come from a string, so this compares the value strictly
    // with null, reading it through _global this time.
    a.str("_global").op(Op::GetVariable).str("o").op(Op::GetMember).null().op(Op::StrictEquals).trace();
    EXPECT_EQ(swf::tests::traceInVersion(a, 8), (std::vector<std::string>{"null", "true"}));
}

TEST(ScriptGlobals, CaseMethodsUseTheOldSimpleMappings) {
    struct Case {
        const char* text;
        const char* lower;
        const char* upper;
    };
    // Current Unicode data would fail here: it turns the micro sign into a Greek capital mu, while
    // this table keeps it. When adding rows, note that a hex escape takes in all hex digits after
    // it: "\x8Bx" is fine, but a following digit or a letter from a to f needs a split literal.
    const Case cases[] = {
        {"AbC", "abc", "ABC"},
        {"\xC3\x80\xC3\xBF", "\xC3\xA0\xC3\xBF", "\xC3\x80\xC5\xB8"}, // À ÿ: ÿ goes up to Ÿ
        {"\xC4\xB0\xC4\xB1", "i\xC4\xB1", "\xC4\xB0I"},               // İ ı
        {"\xC5\xBF", "\xC5\xBF", "S"},                                // long s
        {"\xC2\xB5", "\xC2\xB5", "\xC2\xB5"},                         // micro sign keeps its case
        {"\xD0\x96\xD0\xB6", "\xD0\xB6\xD0\xB6", "\xD0\x96\xD0\x96"}, // Ж ж
        {"\xCF\x82\xCF\xB2", "\xCF\x82\xCF\xB2", "\xCE\xA2\xCE\xA3"}, // ς ϲ
        {"\xE1\x82\xA0", "\xE1\x83\x90", "\xE1\x82\xA0"},             // Georgian capital an
        {"\xE1\xBE\x80", "\xE1\xBE\x80", "\xE1\xBE\x88"},             // alpha with psili and ypogegrammeni
        {"\xC8\xBA\xD4\x80", "\xC8\xBA\xD4\x80", "\xC8\xBA\xD4\x80"}, // letters newer than the table
        {"\xEF\xBC\xA1\xEF\xBD\x81", "\xEF\xBD\x81\xEF\xBD\x81", "\xEF\xBC\xA1\xEF\xBC\xA1"}, // fullwidth A a
        {"\xF0\x9F\x98\x8Bx", "\xF0\x9F\x98\x8Bx", "\xF0\x9F\x98\x8BX"},
    };
    ActionAssembler a;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        // The string is itself the object of the method call, above a count of 0 arguments. Lower
        // is traced before upper, and expected is filled in that order, two lines to a row.
        a.i32(0).str(c.text).str("toLowerCase").op(Op::CallMethod).trace();
        a.i32(0).str(c.text).str("toUpperCase").op(Op::CallMethod).trace();
        expected.push_back(c.lower);
        expected.push_back(c.upper);
    }
    EXPECT_EQ(swf::tests::traceInVersion(a, 8), expected);
}

// ASnative(category, index).call(self, args...) traced; self and args push themselves.
void traceNative(ActionAssembler& a, int category, int index, void (*self)(ActionAssembler&),
                 void (*args)(ActionAssembler&), int argCount) {
    // The first argument of a call has to be on top, and for the call method that is self, so the
    // real arguments go under it.
    args(a);
    self(a);
    // Self counts too: pow with its 2 numbers makes 3.
    a.i32(argCount + 1);
    // The function that ASnative returns stays on the stack and becomes the object whose call
    // method runs next.
    a.i32(index).i32(category).i32(2).str("ASnative").op(Op::CallFunction);
    a.str("call").op(Op::CallMethod).trace();
}

TEST(ScriptGlobals, NativeNumbersNameTheBuiltInFunctions) {
    struct Case {
        int category;
        int index;
        void (*self)(ActionAssembler&);
        void (*args)(ActionAssembler&);
        int argCount;
        const char* result;
    };
    auto none = [](ActionAssembler& x) { x.null(); };
    // Arguments are pushed last first: pow pushes 3 and then 2 for pow(2, 3) = 8, and Date.UTC
    // pushes 0 and then 1970 for month 0 of 1970, which is time 0. An unknown index in category
    // 200 answers NaN, while the unknown category 9999 answers undefined.
    const Case cases[] = {
        {200, 0, none, [](ActionAssembler& x) { x.i32(-3); }, 1, "3"},        // abs
        {200, 17, none, [](ActionAssembler& x) { x.i32(3).i32(2); }, 2, "8"}, // pow(2, 3)
        {200, 50, none, [](ActionAssembler& x) { x.i32(1); }, 1, "NaN"},      // no such Math entry
        {100, 0, none, [](ActionAssembler& x) { x.str("a b"); }, 1, "a%20b"}, // escape
        {251, 3, [](ActionAssembler& x) { x.str("abc"); }, [](ActionAssembler&) {}, 0, "ABC"},
        {252, 7, [](ActionAssembler& x) { x.i32(2).i32(1).i32(2).op(Op::InitArray); },
         [](ActionAssembler& x) { x.str("-"); }, 1, "1-2"},                       // join
        {103, 257, none, [](ActionAssembler& x) { x.i32(0).i32(1970); }, 2, "0"}, // Date.UTC
        {9999, 1, none, [](ActionAssembler&) {}, 0, "undefined"},
    };
    ActionAssembler a;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        traceNative(a, c.category, c.index, c.self, c.args, c.argCount);
        expected.push_back(c.result);
    }
    EXPECT_EQ(swf::tests::traceInVersion(a, 8), expected);
}

TEST(ScriptGlobals, SetNativeNumbersTheNamesFromTheIndexAndSkipsEmptyOnes) {
    ActionAssembler a;
    // o = {}; ASSetNative(o, 200, ",abs,,,sin", -1); trace(o.abs(-2)); trace(o.sin(0)); trace(typeof o[""])
    a.str("o").i32(0).op(Op::InitObject).op(Op::SetVariable);
    // Names are numbered upwards from the last argument: starting at -1, the empty name before the
    // first comma is -1, abs is 0 and sin is 3. That agrees with the test above, where category
    // 200, index 0 is abs.
    a.i32(-1).str(",abs,,,sin").i32(200).str("o").op(Op::GetVariable).i32(4).str("ASSetNative");
    a.op(Op::CallFunction).op(Op::Pop);
    a.i32(-2).i32(1).str("o").op(Op::GetVariable).str("abs").op(Op::CallMethod).trace();
    a.i32(0).i32(1).str("o").op(Op::GetVariable).str("sin").op(Op::CallMethod).trace();
    a.str("o").op(Op::GetVariable).str("").op(Op::GetMember).op(Op::TypeOf).trace();
    EXPECT_EQ(swf::tests::traceInVersion(a, 8), (std::vector<std::string>{"2", "0", "undefined"}));
}

TEST(ScriptGlobals, PrimitivesAreBoxedByWhatTheGlobalOfTheirClassNameIsNow) {
    struct Case {
        const char* global;
        void (*replacement)(ActionAssembler&); // pushes the new global
        void (*value)(ActionAssembler&);
        const char* member;
        std::vector<std::string> traced;
    };
    // function Box(v) { trace("made " + v); } Box.prototype.tag = "mine";
    auto box = [](ActionAssembler& x) { x.str("Box").op(Op::GetVariable); };
    // With a function in the global's place, reading a member of 42 first runs Box with 42, hence
    // "made 42", and then finds the tag in Box.prototype, hence "mine". An object or a text in
    // that place constructs nothing, and the read gives undefined with no line from Box.
    const Case cases[] = {
        {"Number", box, [](ActionAssembler& x) { x.i32(42); }, "tag", {"made 42", "mine"}},
        {"String", box, [](ActionAssembler& x) { x.str("abc"); }, "length", {"made abc", "undefined"}},
        {"Boolean", box, [](ActionAssembler& x) { x.boolean(true); }, "tag", {"made true", "mine"}},
        {"Number",
         [](ActionAssembler& x) { x.i32(0).op(Op::InitObject); },
         [](ActionAssembler& x) { x.i32(1); },
         "toString",
         {"undefined"}},
        {"String",
         [](ActionAssembler& x) { x.str("no class"); },
         [](ActionAssembler& x) { x.str("abc"); },
         "length",
         {"undefined"}},
    };
    ActionAssembler made;
    made.str("made ").str("v").op(Op::GetVariable).op(Op::Add2).trace();
    for (const Case& c : cases) {
        ActionAssembler a;
        a.defineFunction("Box", {"v"}, made.bytes());
        a.str("Box").op(Op::GetVariable).str("prototype").op(Op::GetMember).str("tag").str("mine");
        a.op(Op::SetMember);
        a.str("_global").op(Op::GetVariable).str(c.global);
        // The replacement must leave exactly one value, because SetMember takes that value, the
        // global's name and _global off the stack.
        c.replacement(a);
        a.op(Op::SetMember);
        // The primitive's box is made by the member read that follows, so the global has to be
        // replaced before this point.
        c.value(a);
        a.str(c.member).op(Op::GetMember).trace();
        EXPECT_EQ(swf::tests::traceInVersion(a, 8), c.traced) << c.global << "." << c.member;
    }
}

TEST(ScriptGlobals, ACallWithNoObjectForThisRunsOnGlobal) {
    ActionAssembler body;
    body.str("this").op(Op::GetVariable).str("_global").op(Op::GetVariable).op(Op::StrictEquals).trace();
    ActionAssembler a;
    a.defineFunction("f", {}, body.bytes());
    // The unary plus turns each lambda into a plain function pointer. Two lambdas have different
    // types, and the braced list needs a single one.
    for (auto push : {+[](ActionAssembler& x) { x.undef(); }, +[](ActionAssembler& x) { x.null(); }}) {
        push(a);
        a.i32(1).str("f").op(Op::GetVariable).str("call").op(Op::CallMethod).op(Op::Pop);
    }
    EXPECT_EQ(swf::tests::traceInVersion(a, 8), (std::vector<std::string>{"true", "true"}));
}

TEST(ScriptGlobals, Version5TextIsReadAsLatin1) {
    // Length counts characters, not bytes. In version 5 the bytes C3 85 are two characters and
    // trace as four bytes; in version 6 the same pair is one character, so with the A before it
    // the length is 2 again.
    struct Case {
        int version;
        const char* pushed;
        const char* traced;
        const char* length;
    } cases[] = {
        {5, "A\xC5", "A\xC3\x85", "2"},
        {5, "\xC3\x85", "\xC3\x83\xC2\x85", "2"}, // two Latin-1 characters
        {6, "A\xC3\x85", "A\xC3\x85", "2"},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        a.str(c.pushed).trace();
        a.str(c.pushed).str("length").op(Op::GetMember).trace();
        EXPECT_EQ(swf::tests::traceInVersion(a, c.version), (std::vector<std::string>{c.traced, c.length}))
            << c.version << " " << c.traced;
    }
}

} // namespace
