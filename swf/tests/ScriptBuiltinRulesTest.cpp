// Rules of built-in functions that movies depend on: which listeners a
// broadcaster keeps, how ASSetPropFlags reads its names, property indices,
// with blocks on nothing, a boxed string's length, parsed XML's prototype.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "ActionAssembler.h"
#include "ScriptHarness.h"

namespace {

using swf::tests::ActionAssembler;
using Op = swf::avm1::ActionCode;

// Fixes the SWF version at 8 for most tests here; the two getProperty tests call traceInVersion
// themselves with version 5.
std::vector<std::string> run(const ActionAssembler& a) {
    return swf::tests::traceInVersion(a, 8);
}

// object.method(args...), the result left on the stack; each arg pushes one value.
void callMethod(ActionAssembler& a, const char* object, const char* method,
                std::initializer_list<void (*)(ActionAssembler&)> args) {
    // Pushed last to first, so the first argument ends up on top. Each function must leave exactly
    // one value, because the count below is simply the number of functions.
    for (auto it = std::rbegin(args); it != std::rend(args); ++it)
        (*it)(a);
    // CallMethod takes the method name, the object, the count and then the arguments off the
    // stack, so they are pushed in the reverse of that order. The object is given as a variable
    // name and looked up when the script runs.
    a.i32(static_cast<int32_t>(args.size())).str(object).op(Op::GetVariable).str(method).op(Op::CallMethod);
}

// trace(object._listeners.length + " " + object._listeners.join())
void traceListeners(ActionAssembler& a) {
    // Works on the variable b only. The growing text stays on the stack beneath each new operand,
    // so nothing else may be pushed between these steps.
    a.str("b").op(Op::GetVariable).str("_listeners").op(Op::GetMember).str("length").op(Op::GetMember);
    a.str(" ").op(Op::Add2);
    // join without arguments puts commas between the items, so a list of false and null reads "2
    // false,null" in the end.
    a.i32(0).str("b").op(Op::GetVariable).str("_listeners").op(Op::GetMember).str("join").op(Op::CallMethod);
    a.op(Op::Add2).trace();
}

// The list goes from [undefined] to [null] to [null, false] to [false, null] and ends as [false].
TEST(ScriptBuiltinRules, BroadcasterListenersCompareAsEqualsDoesAndMoveToTheEndWhenAddedAgain) {
    ActionAssembler a;
    a.str("b").i32(0).op(Op::InitObject).op(Op::SetVariable);
    // AsBroadcaster.initialize(b): b is the argument, under the count of 1, and AsBroadcaster is
    // the receiver. It must run first, since the later calls use the methods and the _listeners
    // array it puts on b.
    a.str("b").op(Op::GetVariable).i32(1).str("AsBroadcaster").op(Op::GetVariable).str("initialize");
    a.op(Op::CallMethod).op(Op::Pop);
    callMethod(a, "b", "addListener", {[](ActionAssembler& x) { x.undef(); }});
    a.op(Op::Pop);
    // null == undefined: the undefined listener makes room for null.
    callMethod(a, "b", "addListener", {[](ActionAssembler& x) { x.null(); }});
    a.op(Op::Pop);
    traceListeners(a);
    // false does not equal null under ==, so it joins the list behind null. Adding null again then
    // takes out the old entry and appends a new one, which gives "2 false,null" and not a list of
    // three.
    callMethod(a, "b", "addListener", {[](ActionAssembler& x) { x.boolean(false); }});
    a.op(Op::Pop);
    callMethod(a, "b", "addListener", {[](ActionAssembler& x) { x.null(); }});
    a.op(Op::Pop);
    traceListeners(a);
    // removeListener() takes null out; a second call finds nothing.
    callMethod(a, "b", "removeListener", {});
    a.trace();
    // The missing argument counts as undefined, which equals null but not false. With only false
    // left the call returns false and the list stays as it is.
    callMethod(a, "b", "removeListener", {});
    a.trace();
    traceListeners(a);
    EXPECT_EQ(run(a), (std::vector<std::string>{"1 null", "2 false,null", "true", "false", "1 false"}));
}

// With an empty name there is no member to look up on the listener, so the listener, here a
// function, is called directly.
TEST(ScriptBuiltinRules, BroadcastingAnEmptyNameCallsEachListenerItself) {
    ActionAssembler body;
    body.str("called").trace();
    ActionAssembler a;
    // The body has to be complete before bytes() is read, as its bytes become part of the outer
    // script.
    a.defineFunction("f", {}, body.bytes());
    a.str("b").i32(0).op(Op::InitObject).op(Op::SetVariable);
    a.str("b").op(Op::GetVariable).i32(1).str("AsBroadcaster").op(Op::GetVariable).str("initialize");
    a.op(Op::CallMethod).op(Op::Pop);
    callMethod(a, "b", "addListener", {[](ActionAssembler& x) { x.str("f").op(Op::GetVariable); }});
    a.op(Op::Pop);
    // The result of the broadcast is traced after the call returns, so the listener's own "called"
    // comes before "true".
    callMethod(a, "b", "broadcastMessage", {[](ActionAssembler& x) { x.str(""); }});
    a.trace();
    EXPECT_EQ(run(a), (std::vector<std::string>{"called", "true"}));
}

// Flag 1 hides a member from for-in loops. Naming a and b by text, by String object or by array
// leaves c, while null as the names hides all three members.
TEST(ScriptBuiltinRules, SetPropFlagsReadsAnyObjectButAnArrayAsATextOfNames) {
    struct Case {
        void (*names)(ActionAssembler&);
        std::vector<std::string> enumerated; // for-in over {a, b, c} after hiding the names
    } cases[] = {
        {[](ActionAssembler& x) { x.str("a,b"); }, {"c", "undefined"}},
        // new String("a,b"): an object, read by its text.
        {[](ActionAssembler& x) { x.str("a,b").i32(1).str("String").op(Op::NewObject); }, {"c", "undefined"}},
        {[](ActionAssembler& x) { x.str("b").str("a").i32(2).op(Op::InitArray); }, {"c", "undefined"}},
        {[](ActionAssembler& x) { x.null(); }, {"undefined", "undefined"}},
    };
    // Each case builds its own script and a new o, so flags set in one case can't leak into the
    // next.
    for (const Case& c : cases) {
        ActionAssembler a;
        a.str("o")
            .str("a")
            .i32(1)
            .str("b")
            .i32(2)
            .str("c")
            .i32(3)
            .i32(3)
            .op(Op::InitObject)
            .op(Op::SetVariable);
        // ASSetPropFlags(o, names, 1, 0)
        a.i32(0).i32(1);
        // Leaves one value, the second argument. It goes above the two flags and below o, which is
        // pushed next as the first argument.
        c.names(a);
        a.str("o").op(Op::GetVariable).i32(4).str("ASSetPropFlags").op(Op::CallFunction).op(Op::Pop);
        // Enumerate2 pushes an end mark and then the names. With c left, the two traces show "c"
        // and the mark; with nothing left, the first shows the mark and the second takes from an
        // empty stack, which also reads undefined.
        a.str("o").op(Op::GetVariable).op(Op::Enumerate2);
        a.trace().trace();
        EXPECT_EQ(run(a), c.enumerated) << c.enumerated.front();
    }
}

// -0.8 truncates to 0 and so is a valid index, and "11" converts to 11. "11ABC" is no number as a
// whole, and -1 lies below the first index, so both give undefined.
TEST(ScriptBuiltinRules, GetPropertyWithAnIndexThatIsNoNumberGivesUndefined) {
    // Only the type of the property is compared, so the cases don't depend on its value.
    struct Case {
        void (*index)(ActionAssembler&);
        const char* typeOf;
    } cases[] = {
        {[](ActionAssembler& x) { x.num(-0.8); }, "number"}, // _x
        {[](ActionAssembler& x) { x.str("11"); }, "string"}, // _target
        {[](ActionAssembler& x) { x.str("11ABC"); }, "undefined"},
        {[](ActionAssembler& x) { x.i32(-1); }, "undefined"},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        // GetProperty takes the index off first and then the target, so the target, here the root
        // clip, goes on the stack before the index.
        a.str("/");
        c.index(a);
        a.op(Op::GetProperty).op(Op::TypeOf).trace();
        EXPECT_EQ(swf::tests::traceInVersion(a, 5), std::vector<std::string>{c.typeOf}) << c.typeOf;
    }
}

TEST(ScriptBuiltinRules, AnObjectNamesATargetClipByItsText) {
    // o = {}; o.toString = function () { trace("toString"); return "/"; };
    ActionAssembler body;
    // Traces before it returns, so that the output shows when and how often the conversion runs.
    body.str("toString").trace().str("/").op(Op::Return);
    ActionAssembler a;
    a.defineFunction("ts", {}, body.bytes());
    a.str("o").i32(0).op(Op::InitObject).op(Op::SetVariable);
    // The own member is found before the toString of Object.prototype, so turning o into text runs
    // ts.
    a.str("o").op(Op::GetVariable).str("toString").str("ts").op(Op::GetVariable).op(Op::SetMember);
    // getProperty(o, _target)
    a.str("o").op(Op::GetVariable).i32(11).op(Op::GetProperty).trace();
    // A single "toString" line means the object is converted once; the "/" it returns then names
    // the root, whose _target is "/".
    EXPECT_EQ(swf::tests::traceInVersion(a, 5), (std::vector<std::string>{"toString", "/"}));
}

TEST(ScriptBuiltinRules, WithOnUndefinedOrNullSkipsItsBlock) {
    for (bool null : {false, true}) {
        ActionAssembler block;
        block.str("inside").trace();
        ActionAssembler a;
        null ? a.null() : a.undef();
        // With carries the length of its block in two bytes, and the block follows the record. The
        // length must match the block exactly, or the skip would end somewhere other than at the
        // "after" trace.
        const auto size = static_cast<uint16_t>(block.bytes().size());
        // Low byte first: a block of 300 bytes, 0x012c, would be written as 0x2c, 0x01.
        a.record(Op::With, {static_cast<uint8_t>(size & 0xff), static_cast<uint8_t>(size >> 8)});
        a.raw(block.bytes());
        a.str("after").trace();
        EXPECT_EQ(run(a), std::vector<std::string>{"after"}) << null;
    }
}

TEST(ScriptBuiltinRules, AStringObjectsLengthIsItsOwnHiddenLastingMember) {
    ActionAssembler a;
    a.str("s").str("abcd").i32(1).str("String").op(Op::NewObject).op(Op::SetVariable);
    callMethod(a, "s", "hasOwnProperty", {[](ActionAssembler& x) { x.str("length"); }});
    a.trace();
    // A plain assignment replaces the number with a string, and the delete that follows returns
    // false and leaves it, so reading length still gives "hmm".
    a.str("s").op(Op::GetVariable).str("length").str("hmm").op(Op::SetMember);
    a.str("s").op(Op::GetVariable).str("length").op(Op::Delete).trace();
    a.str("s").op(Op::GetVariable).str("length").op(Op::GetMember).trace();
    // Nothing is listed, so the one trace takes the end mark of the loop and shows undefined.
    a.str("s").op(Op::GetVariable).op(Op::Enumerate2).trace();
    EXPECT_EQ(run(a), (std::vector<std::string>{"true", "false", "hmm", "undefined"}));
}

TEST(ScriptBuiltinRules, NewXmlNodesTakeTheXmlNodePrototypeOfTheMoment) {
    ActionAssembler a;
    // Replaces the whole prototype object by {custom: "yes"} before any node exists, so that the
    // nodes made later show which prototype they were given.
    a.str("XMLNode").op(Op::GetVariable).str("prototype");
    a.str("custom").str("yes").i32(1).op(Op::InitObject).op(Op::SetMember);
    a.str("x").str("<a><b/></a>").i32(1).str("XML").op(Op::NewObject).op(Op::SetVariable);
    // A parsed node and a made one; the XML object itself keeps its own class.
    a.str("x")
        .op(Op::GetVariable)
        .str("firstChild")
        .op(Op::GetMember)
        .str("custom")
        .op(Op::GetMember)
        .trace();
    callMethod(a, "x", "createElement", {[](ActionAssembler& x) { x.str("c"); }});
    // callMethod left the new node on the stack, so the member name goes straight on top of it.
    a.str("custom").op(Op::GetMember).trace();
    a.str("x").op(Op::GetVariable).str("custom").op(Op::GetMember).trace();
    EXPECT_EQ(run(a), (std::vector<std::string>{"yes", "yes", "undefined"}));
}

// Any attribute starting "xmlns" declares a namespace: what follows "xmlns:"
// is its prefix, and "xmlns", "xmlns:" and "xmlnsfoo" all declare the
// default one; the first declaration in the document wins.
TEST(ScriptBuiltinRules, XmlNamespacesAreDeclaredByAnyXmlnsAttribute) {
    // For the prefix, "null" means that no declaration has the URI "b", while an empty text means
    // that the default namespace has it. In the fourth case the node's URI is "a", from the first
    // declaration, yet "b" is still found as a default one.
    struct Case {
        const char* document;
        const char* uri;        // firstChild.namespaceURI
        const char* prefixForB; // firstChild.getPrefixForNamespace("b")
    } cases[] = {
        {"<n xmlns='a'/>", "a", "null"},
        {"<n xmlns:='a'/>", "a", "null"},
        {"<n xmlnsfoo='a'/>", "a", "null"},
        {"<n xmlns='a' xmlns:='b'/>", "a", ""},
        {"<n xmlnsfoo='b' xmlns='a'/>", "b", ""},
        {"<p:n xmlns:p='a' xmlns='b'/>", "a", ""},
        {"<n xmlns:q='b'/>", "", "q"},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        a.str("x").str(c.document).i32(1).str("XML").op(Op::NewObject).op(Op::SetVariable);
        a.str("x").op(Op::GetVariable).str("firstChild").op(Op::GetMember).str("namespaceURI");
        a.op(Op::GetMember).trace();
        a.str("b").i32(1).str("x").op(Op::GetVariable).str("firstChild").op(Op::GetMember);
        a.str("getPrefixForNamespace").op(Op::CallMethod).trace();
        EXPECT_EQ(run(a), (std::vector<std::string>{c.uri, c.prefixForB})) << c.document;
    }
}

// A clip reference is its path: two clips of one name under one parent
// compare equal, clips of other names or parents do not.
TEST(ScriptBuiltinRules, ClipsCompareByTheirPaths) {
    ActionAssembler a;
    auto make = [&](const char* var, const char* parent, const char* name, int depth) {
        // var = parent.createEmptyMovieClip(name, depth). The variable name is pushed first and
        // waits under the call until SetVariable takes it together with the new clip.
        a.str(var).i32(depth).str(name).i32(2).str(parent).op(Op::GetVariable);
        a.str("createEmptyMovieClip").op(Op::CallMethod).op(Op::SetVariable);
    };
    make("first", "_root", "twin", 1);
    // Same name and parent but another depth, so this clip exists beside the first and doesn't
    // replace it.
    make("second", "_root", "twin", 2);
    make("other", "_root", "other", 3);
    // Made inside the clip other, which must exist by now. Its path ends in the same name as first
    // but has another parent.
    make("inner", "other", "twin", 1);
    for (auto [left, right, op] :
         {std::tuple{"first", "second", Op::StrictEquals}, std::tuple{"first", "second", Op::Equals2},
          std::tuple{"first", "other", Op::StrictEquals}, std::tuple{"first", "inner", Op::StrictEquals}}) {
        a.str(left).op(Op::GetVariable).str(right).op(Op::GetVariable).op(op).trace();
    }
    EXPECT_EQ(run(a), (std::vector<std::string>{"true", "true", "false", "false"}));
}

TEST(ScriptBuiltinRules, CallNamesItsFrameByAnObjectsText) {
    // call(new String("nowhere")): the object's text names no frame, and the
    // script goes on.
    ActionAssembler a;
    // Call belongs to the action codes that carry a length, so it is written as a record even
    // though it has no data.
    a.str("nowhere").i32(1).str("String").op(Op::NewObject).record(Op::Call, {});
    a.str("after").trace();
    EXPECT_EQ(run(a), (std::vector<std::string>{"after"}));
}

} // namespace
