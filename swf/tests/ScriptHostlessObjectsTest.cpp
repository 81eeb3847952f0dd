// The objects whose other side (a file dialog, a host page, a printer, the
// context menu) this player does not give movies: what a movie reads and the
// failures and cancels it is told.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ScriptHarness.h"

namespace {

using swf::tests::pushPath;

using swf::avm1::ActionCode;
using swf::tests::ActionAssembler;

using Push = std::function<void(ActionAssembler&)>;

// var name = new <path>();
void construct(ActionAssembler& a, const std::string& name, const std::string& path) {
    // The variable name goes on first and stays at the bottom until SetVariable takes it together
    // with the new object. The 0 is the constructor's argument count.
    a.str(name).i32(0);
    // Splitting at the last dot makes "flash.net.FileReference" into the object flash.net and the
    // class name FileReference. A plain name such as "PrintJob" has no object to start from, so
    // NewObject looks it up in the scope.
    size_t dot = path.rfind('.');
    if (dot == std::string::npos) {
        a.str(path).op(ActionCode::NewObject);
    } else {
        pushPath(a, path.substr(0, dot));
        a.str(path.substr(dot + 1)).op(ActionCode::NewMethod);
    }
    a.op(ActionCode::SetVariable);
}

// name.method(args...), its result left on the stack.
void call(ActionAssembler& a, const std::string& name, const std::string& method,
          const std::vector<Push>& args) {
    // Arguments are pushed in reverse so that the first one ends on top, just under the count.
    // Each Push must leave exactly one value, or the count no longer fits.
    for (auto it = args.rbegin(); it != args.rend(); ++it)
        (*it)(a);
    a.i32(static_cast<int32_t>(args.size())).str(name).op(ActionCode::GetVariable).str(method);
    a.op(ActionCode::CallMethod);
}

// {description: d, extension: e} with either left out when null.
Push filter(const char* description, const char* extension) {
    return [=](ActionAssembler& a) {
        // Counts name and value pairs, which is what InitObject expects on top. An empty text is
        // not null, so it still makes a member; the browse cases use that to tell an empty
        // extension from a missing one.
        int n = 0;
        if (description) {
            a.str("description").str(description);
            ++n;
        }
        if (extension) {
            a.str("extension").str(extension);
            ++n;
        }
        a.i32(n).op(ActionCode::InitObject);
    };
}

// {extension: "*.txt"} whose description comes from a getter that throws.
Push throwingDescriptionFilter() {
    return [](ActionAssembler& a) {
        a.str("g").str("extension").str("*.txt").i32(1).op(ActionCode::InitObject).op(ActionCode::SetVariable);
        ActionAssembler getter;
        getter.str("oops").op(ActionCode::Throw);
        // These are the arguments of addProperty, last first: null for no setter, the getter, then
        // the property name. The unnamed function stays on the stack as the middle one.
        a.null();
        a.defineFunction("", {}, getter.bytes());
        a.str("description").i32(3).str("g").op(ActionCode::GetVariable).str("addProperty");
        a.op(ActionCode::CallMethod).op(ActionCode::Pop);
        // With the result of addProperty popped, the object is the one value left, as a caller of
        // a Push expects.
        a.str("g").op(ActionCode::GetVariable);
    };
}

Push array(const std::vector<Push>& items) {
    // The items are captured by copy, so the list passed in may be a temporary. They are pushed in
    // reverse to make the first one element 0.
    return [=](ActionAssembler& a) {
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            (*it)(a);
        a.i32(static_cast<int32_t>(items.size())).op(ActionCode::InitArray);
    };
}

TEST(ScriptHostlessObjects, BrowseRefusesFilterListsItCannotShow) {
    // args is the whole argument list, so an empty one calls browse() with nothing and gives
    // "true", while passing undefined counts as a bad list and gives "false".
    struct Case {
        const char* what;
        std::vector<Push> args;
        const char* result;
    } cases[] = {
        {"no list", {}, "true"},
        {"a good filter", {array({filter("Text", "*.txt")})}, "true"},
        {"an empty list", {array({})}, "false"},
        {"a text", {[](ActionAssembler& a) { a.str("*.txt"); }}, "false"},
        {"undefined", {[](ActionAssembler& a) { a.undef(); }}, "false"},
        {"a number in the list", {array({[](ActionAssembler& a) { a.num(1); }})}, "false"},
        {"no description", {array({filter(nullptr, "*.txt")})}, "false"},
        {"an empty extension", {array({filter("Text", "")})}, "false"},
        {"one bad filter of two", {array({filter("Text", "*.txt"), filter("", "*.png")})}, "false"},
        {"a description getter that throws", {array({throwingDescriptionFilter()})}, "false"},
    };
    for (const char* cls : {"flash.net.FileReference", "flash.net.FileReferenceList"})
        for (const Case& c : cases) {
            ActionAssembler a;
            construct(a, "f", cls);
            call(a, "f", "browse", c.args);
            a.trace();
            // One line is expected even from the getter that throws: browse has to turn the
            // exception into false. If it escaped, the script would end before its trace.
            EXPECT_EQ(swf::tests::traceFrameScript(a), std::vector<std::string>{c.result})
                << cls << ": " << c.what;
        }
}

TEST(ScriptHostlessObjects, DialogsAreCancelledAfterTheScriptAndUploadsFail) {
    struct Case {
        const char* what;
        const char* method;
        std::vector<Push> args;
        std::vector<std::string> lines; // the result, then what the listener heard
    } cases[] = {
        {"browse", "browse", {}, {"true", "onCancel", "true"}},
        {"download",
         "download",
         {[](ActionAssembler& a) { a.str("file.txt"); }},
         {"true", "onCancel", "true"}},
        {"download without an address", "download", {}, {"false"}},
        {"upload", "upload", {[](ActionAssembler& a) { a.str("http://example.com/"); }}, {"false"}},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        construct(a, "f", "flash.net.FileReference");
        // l = {}; l.onCancel = function(target) { trace("onCancel"); trace(target == f); }
        a.str("l").i32(0).op(ActionCode::InitObject).op(ActionCode::SetVariable);
        ActionAssembler body;
        body.str("onCancel").trace();
        body.str("target").op(ActionCode::GetVariable).str("f").op(ActionCode::GetVariable);
        // Equals2 checks that the listener is handed the very object that was asked, which gives
        // the second "true" in the expected lines.
        body.op(ActionCode::Equals2).trace();
        a.str("l").op(ActionCode::GetVariable).str("onCancel");
        a.defineFunction("", {"target"}, body.bytes());
        a.op(ActionCode::SetMember);
        call(a, "f", "addListener", {[](ActionAssembler& p) { p.str("l").op(ActionCode::GetVariable); }});
        a.op(ActionCode::Pop);
        call(a, "f", c.method, c.args);
        // Tracing the result right after the call fixes the order: a listener told during browse
        // would put "onCancel" before "true".
        a.trace();
        // The answer comes after the script that asked, once.
        swf::tests::FrameScriptRun run;
        swf::tests::runFrameScript(run, a);
        // The run keeps its player alive so that it can be ticked after loading. A second tick
        // shows that the cancel is not repeated, and that a refused call, which answered "false",
        // tells the listener nothing later on.
        run.player.tick(100);
        run.player.tick(200);
        EXPECT_EQ(run.lines, c.lines) << c.what;
    }
}

TEST(ScriptHostlessObjects, ExternalInterfaceWritesValuesInItsXmlForm) {
    // Some rows pin odd results. An empty text is written as null, _arrayToXML goes by the length
    // of "ab" and writes two undefined entries, and _argumentsToXML leaves out element 0.
    // _unescapeXML works in one pass, so "&amp;gt;" becomes "&gt;" and not ">", and it minds case,
    // so "&Lt;" stays.
    struct Case {
        const char* helper;
        Push value;
        const char* xml;
    } cases[] = {
        {"_toXML", [](ActionAssembler& a) { a.undef(); }, "<undefined/>"},
        {"_toXML", [](ActionAssembler& a) { a.num(-2); }, "<number>-2</number>"},
        {"_toXML", [](ActionAssembler& a) { a.str("a<&>'\""); },
         "<string>a&lt;&amp;&gt;&apos;&quot;</string>"},
        {"_toXML", [](ActionAssembler& a) { a.str(""); }, "<string>null</string>"},
        {"_toXML", array({[](ActionAssembler& a) { a.boolean(true); }, [](ActionAssembler& a) { a.null(); }}),
         "<array><property id=\"0\"><true/></property><property id=\"1\"><null/></property></array>"},
        {"_toXML", filter("d", nullptr),
         "<object><property id=\"description\"><string>d</string></property></object>"},
        {"_arrayToXML", [](ActionAssembler& a) { a.str("ab"); },
         "<array><property id=\"0\"><undefined/></property><property "
         "id=\"1\"><undefined/></property></array>"},
        {"_argumentsToXML",
         array({[](ActionAssembler& a) { a.str("f"); }, [](ActionAssembler& a) { a.num(1); }}),
         "<arguments><number>1</number></arguments>"},
        {"_objectToXML", [](ActionAssembler& a) { a.num(3); }, "<object></object>"},
        {"_unescapeXML", [](ActionAssembler& a) { a.str("a&amp;gt;&Lt;&quot;"); }, "a&gt;&Lt;\""},
        {"_unescapeXML", [](ActionAssembler& a) { a.str(""); }, "null"},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        // The stack is laid out by hand because the object is a dotted path, while the call helper
        // reads a plain variable.
        c.value(a);
        a.i32(1);
        pushPath(a, "flash.external.ExternalInterface");
        a.str(c.helper).op(ActionCode::CallMethod).trace();
        EXPECT_EQ(swf::tests::traceFrameScript(a), std::vector<std::string>{c.xml}) << c.helper;
    }
    ActionAssembler a;
    pushPath(a, "flash.external.ExternalInterface.available");
    a.trace();
    // Pushed last first, this reads addCallback("x", "f"); it is refused with false, and call
    // below gives null.
    a.str("f").str("x").i32(2);
    pushPath(a, "flash.external.ExternalInterface");
    a.str("addCallback").op(ActionCode::CallMethod).trace();
    a.str("f").i32(1);
    pushPath(a, "flash.external.ExternalInterface");
    a.str("call").op(ActionCode::CallMethod).trace();
    EXPECT_EQ(swf::tests::traceFrameScript(a), (std::vector<std::string>{"false", "false", "null"}));
}

TEST(ScriptHostlessObjects, PrintJobsNeverStartAndTheirPageSizesAreReadOnly) {
    ActionAssembler a;
    construct(a, "p", "PrintJob");
    call(a, "p", "start", {});
    a.trace();
    // p.pageWidth = 5; trace(p.pageWidth); for (k in p) trace(k);
    a.str("p").op(ActionCode::GetVariable).str("pageWidth").num(5).op(ActionCode::SetMember);
    // Still "0" after the assignment of 5, so the write was dropped without ending the script.
    a.str("p").op(ActionCode::GetVariable).str("pageWidth").op(ActionCode::GetMember).trace();
    a.str("p").op(ActionCode::GetVariable).op(ActionCode::Enumerate2);
    // The names come off the stack first to last, then the undefined end mark.
    a.op(ActionCode::Trace)
        .op(ActionCode::Trace)
        .op(ActionCode::Trace)
        .op(ActionCode::Trace)
        .op(ActionCode::Trace);
    // Five traces take the five names and this sixth one the end mark. Were there one more
    // enumerable member, a name would be traced here instead of "undefined".
    a.op(ActionCode::Trace);
    EXPECT_EQ(swf::tests::traceFrameScript(a),
              (std::vector<std::string>{"false", "0", "orientation", "pageWidth", "pageHeight", "paperWidth",
                                        "paperHeight", "undefined"}));
}

TEST(ScriptHostlessObjects, ContextMenuCopiesKeepTheSwitchesAndCopyTheItems) {
    ActionAssembler a;
    construct(a, "m", "ContextMenu");
    // m.builtInItems.zoom = false; m.customItems.push(new ContextMenuItem("Hi"));
    a.str("m").op(ActionCode::GetVariable).str("builtInItems").op(ActionCode::GetMember);
    a.str("zoom").boolean(false).op(ActionCode::SetMember);
    // The first 1 counts the constructor's argument "Hi"; the second belongs to push, whose only
    // argument is the new item.
    a.str("Hi").i32(1).str("ContextMenuItem").op(ActionCode::NewObject).i32(1);
    a.str("m").op(ActionCode::GetVariable).str("customItems").op(ActionCode::GetMember);
    a.str("push").op(ActionCode::CallMethod).op(ActionCode::Pop);
    // The name waits under the result of copy until SetVariable takes both.
    a.str("c");
    call(a, "m", "copy", {});
    a.op(ActionCode::SetVariable);
    // The copy's switches and item, and that they are copies.
    auto member = [&](const std::string& var, const std::vector<std::string>& names) {
        a.str(var).op(ActionCode::GetVariable);
        for (const auto& n : names)
            a.str(n).op(ActionCode::GetMember);
    };
    member("c", {"builtInItems", "zoom"});
    a.trace();
    member("c", {"builtInItems", "play"});
    a.trace();
    member("c", {"customItems", "0", "caption"});
    a.trace();
    // Both items are left on the stack for StrictEquals. False means two distinct objects, though
    // the caption "Hi" was carried over.
    member("c", {"customItems", "0"});
    member("m", {"customItems", "0"});
    a.op(ActionCode::StrictEquals).trace();
    member("c", {"builtInItems"});
    member("m", {"builtInItems"});
    a.op(ActionCode::StrictEquals).trace();
    // Run on the original after the copy was checked: play was true in the copy taken before, and
    // now reads false in m.
    call(a, "m", "hideBuiltInItems", {});
    a.op(ActionCode::Pop);
    member("m", {"builtInItems", "play"});
    a.trace();
    EXPECT_EQ(swf::tests::traceFrameScript(a),
              (std::vector<std::string>{"false", "true", "Hi", "false", "false", "false"}));
}

} // namespace
