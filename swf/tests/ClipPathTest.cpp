// How scripts name clips: target paths in their slash, dot and colon forms,
// tellTarget on clips that do not exist, default instance names, frame
// numbers given to gotos, and the unload handlers of clips leaving the stage.
#include <gtest/gtest.h>
#include <swf/Player.h>
#include <swf/testing/InteractiveTags.h>
#include <swf/testing/SwfWriter.h>

#include <functional>
#include <string>
#include <vector>

#include "ActionAssembler.h"
#include "ScriptHarness.h"

namespace swf::tests {
namespace {

using swf::testing::SpriteWriter;
using swf::testing::SwfWriter;
using Code = swf::avm1::ActionCode;

// Sprite 1: an empty clip of one frame. Sprite 2: holds sprite 1 as "child".
void defineNestedClips(SwfWriter& w) {
    SpriteWriter empty;
    empty.showFrame();
    w.defineSprite(1, empty);
    SpriteWriter outer;
    outer.placeObject({.depth = 1, .characterId = 1, .name = "child"}).showFrame();
    w.defineSprite(2, outer);
}

// typeof eval(path) from the root's frame script, for a root holding clip
// "a" (with "child" inside and a.variable = "value"), root_var = 5, and a
// shape named "box".
TEST(ClipPath, VariablePathsResolveAsPlayersReadThem) {
    struct Case {
        const char* path;
        const char* type;
    };
    const Case cases[] = {
        {"a", "movieclip"},
        {"/a", "movieclip"},
        {"/a/", "movieclip"},
        {"//a", "undefined"}, // an empty element between slashes
        {"a/child", "movieclip"},
        {"a.child", "movieclip"},
        {"a:child", "movieclip"},
        {"a:variable", "string"},
        {"a.variable", "string"},
        {"a/:variable", "string"},
        {"a/../a:variable", "string"},
        {"a/..:a", "movieclip"},
        {"a/..", "undefined"},      // the variable after the last '.' is empty
        {":root_var", "undefined"}, // no path before the colon
        {"/:root_var", "number"},
        {"_level0/a.child", "movieclip"},
        {"_level0.a/child", "undefined"}, // the variable is "a/child"
        {"a/child.child", "undefined"},
        {"_level0/a:child.child", "undefined"},
        {"_flash0/a", "movieclip"},
        {"/this", "undefined"},
        {"box", "movieclip"}, // a named shape stands for its clip
        {"a/child/", "movieclip"},
    };
    SwfWriter w(8);
    defineNestedClips(w);
    w.defineRectangle(3, {0, 200, 0, 200}, {255, 0, 0});
    w.placeObject({.depth = 1, .characterId = 2, .name = "a"});
    w.placeObject({.depth = 2, .characterId = 3, .name = "box"});
    ActionAssembler a;
    a.str("root_var").num(5).op(Code::SetVariable);
    a.str("a").op(Code::GetVariable).str("variable").str("value").op(Code::SetMember);
    for (const Case& c : cases)
        a.str(std::string(c.path) + " ")
            .str(c.path)
            .op(Code::GetVariable)
            .op(Code::TypeOf)
            .op(Code::Add2)
            .trace();
    w.doAction(a.end()).showFrame();
    std::vector<std::string> expected;
    for (const Case& c : cases)
        expected.push_back(std::string(c.path) + " " + c.type);
    EXPECT_EQ(traceFrames(w, 1), expected);
}

// A path element names a child clip before a variable of the same name.
TEST(ClipPath, ChildrenComeBeforeVariablesInPaths) {
    SwfWriter w(8);
    defineNestedClips(w);
    w.placeObject({.depth = 1, .characterId = 2, .name = "a"});
    ActionAssembler a;
    a.str("a").op(Code::GetVariable).str("child").str("a variable").op(Code::SetMember);
    a.str("a.child").op(Code::GetVariable).trace();
    a.str("a.child._name").op(Code::GetVariable).trace();
    w.doAction(a.end()).showFrame();
    std::vector<std::string> expected{"a variable", "child"};
    EXPECT_EQ(traceFrames(w, 1), expected);
}

// tellTarget from a clip's script: a clip that does not exist sends the
// actions to the root, where variables are found, but its own properties
// read as nothing; an empty target is the clip the script runs on.
// undefined names that clip up to SWF 6 and reads as the text "undefined"
// (no clip: the root) from SWF 7 on.
TEST(ClipPath, TellTargetOfAMissingClipGoesToTheRoot) {
    struct Case {
        int version;
        std::vector<std::string> lines;
    };
    for (const Case& c :
         {Case{6, {"root", "undefined", "clip", "clip"}}, Case{7, {"root", "undefined", "root", "clip"}}}) {
        SwfWriter w(c.version);
        ActionAssembler a;
        a.str("n").str("clip").op(Code::SetVariable);
        a.str("nothere").op(Code::SetTarget2).str("n").op(Code::GetVariable).trace();
        a.str("").num(13).op(Code::GetProperty).op(Code::TypeOf).trace(); // _name of the lost target
        a.undef().op(Code::SetTarget2).str("n").op(Code::GetVariable).trace();
        a.str("").op(Code::SetTarget2).str("n").op(Code::GetVariable).trace();
        SpriteWriter clip;
        clip.doAction(a.end()).showFrame();
        w.defineSprite(1, clip);
        ActionAssembler root;
        root.str("n").str("root").op(Code::SetVariable);
        w.doAction(root.end()).placeObject({.depth = 1, .characterId = 1, .name = "clip"}).showFrame();
        EXPECT_EQ(traceFrames(w, 1), c.lines) << c.version;
    }
}

// Unnamed clips, buttons, text fields and videos take "instanceN" from one
// count; named objects and shapes take no number.
TEST(ClipPath, DefaultNamesCountOnlyUnnamedScriptableObjects) {
    SwfWriter w(8);
    defineNestedClips(w);
    w.defineRectangle(3, {0, 200, 0, 200}, {255, 0, 0});
    w.placeObject({.depth = 1, .characterId = 1});
    w.placeObject({.depth = 2, .characterId = 3});
    w.placeObject({.depth = 3, .characterId = 1, .name = "named"});
    w.placeObject({.depth = 4, .characterId = 1});
    ActionAssembler a;
    a.str("instance1").op(Code::GetVariable).trace();
    a.str("instance2").op(Code::GetVariable).trace();
    a.str("instance3").op(Code::GetVariable).op(Code::TypeOf).trace();
    w.doAction(a.end()).showFrame();
    std::vector<std::string> expected{"_level0.instance1", "_level0.instance2", "undefined"};
    EXPECT_EQ(traceFrames(w, 1), expected);
}

// for-in over a clip lists its own members, then its display objects by
// name, the newest first: named shapes too, unnamed ones not.
TEST(ClipPath, ForInOverAClipListsItsDisplayObjectsByName) {
    SwfWriter w(8);
    defineNestedClips(w);
    w.defineRectangle(3, {0, 200, 0, 200}, {255, 0, 0});
    w.placeObject({.depth = 4, .characterId = 1});
    w.placeObject({.depth = 2, .characterId = 3});
    w.placeObject({.depth = 3, .characterId = 2, .name = "outer"});
    w.placeObject({.depth = 1, .characterId = 3, .name = "box"});
    ActionAssembler a;
    a.str("v").i32(1).op(Code::SetVariable);
    a.str("this").op(Code::GetVariable).op(Code::Enumerate2);
    for (int i = 0; i < 5; ++i)
        a.trace();
    w.doAction(a.end()).showFrame();
    std::vector<std::string> expected{"v", "box", "outer", "instance1", "undefined"};
    EXPECT_EQ(traceFrames(w, 1), expected);
}

// The clips of a button's up state are objects of their own inside the
// button: they run their frames, their paths and _parent go through it, and
// the button finds them by name. Clips of other states are not made.
TEST(ClipPath, ClipsInAButtonsUpStateAreItsChildren) {
    using swf::testing::ButtonSpec;
    SwfWriter w(8);
    auto tracePaths = [] { // trace(this); trace(_parent); trace(_currentframe)
        ActionAssembler a;
        a.str("this").op(Code::GetVariable).op(Code::TargetPath).trace();
        a.str("_parent").op(Code::GetVariable).op(Code::TargetPath).trace();
        a.str("").i32(4).op(Code::GetProperty).trace();
        return a.end();
    };
    SpriteWriter part;
    part.doAction(tracePaths()).showFrame();
    part.doAction(tracePaths()).showFrame();
    w.defineSprite(1, part);
    SpriteWriter overOnly;
    overOnly.doAction(ActionAssembler().str("over").trace().end()).showFrame();
    w.defineSprite(2, overOnly);
    w.defineRectangle(3, {0, 200, 0, 200}, {255, 0, 0});
    ButtonSpec button;
    button.records = {
        {ButtonSpec::kUp, 1, 1, {}}, {ButtonSpec::kOver, 2, 2, {}}, {ButtonSpec::kHit, 3, 3, {}}};
    swf::testing::defineButton2(w, 4, button);
    w.placeObject({.depth = 1, .characterId = 4, .name = "b"});
    ActionAssembler root; // trace(b.instance1)
    root.str("b").op(Code::GetVariable).str("instance1").op(Code::GetMember).op(Code::TargetPath).trace();
    root.op(Code::Stop);
    w.doAction(root.end()).showFrame();
    w.showFrame();
    std::vector<std::string> expected{"_level0.b.instance1", "_level0.b", "1", "_level0.b.instance1",
                                      "_level0.b.instance1", "_level0.b", "2"};
    EXPECT_EQ(traceFrames(w, 2), expected);
}

// Before version 6 a button is no object to scripts: its name stands for
// the clip it lies in, and that clip is the _parent of the clips in it.
TEST(ClipPath, OldMoviesSeeNoButtonObjectAboveTheClipsInAButton) {
    using swf::testing::ButtonSpec;
    struct Case {
        int version;
        std::vector<std::string> lines;
    };
    for (const Case& c : {Case{5, {"_level0", "_level0"}}, Case{6, {"_level0.b", "_level0.b"}}}) {
        SwfWriter w(c.version);
        SpriteWriter part;
        part.doAction(
            ActionAssembler().str("_parent").op(Code::GetVariable).op(Code::TargetPath).trace().end());
        part.showFrame();
        w.defineSprite(1, part);
        ButtonSpec button;
        button.records = {{ButtonSpec::kUp, 1, 1, {}}};
        swf::testing::defineButton2(w, 2, button);
        w.placeObject({.depth = 1, .characterId = 2, .name = "b"});
        w.doAction(ActionAssembler().str("b").op(Code::GetVariable).op(Code::TargetPath).trace().end());
        w.showFrame();
        EXPECT_EQ(traceFrames(w, 1), c.lines) << c.version;
    }
}

// gotoAndStop(n): the frame counts from 0 in 32 bits, so 0 and below go
// nowhere and the lowest number wraps past the end; texts and objects name
// labels or numbers.
TEST(ClipPath, GotoFrameNumbersWrapAsThirtyTwoBitCounts) {
    struct Case {
        std::function<void(ActionAssembler&)> push;
        int frame;
    };
    const Case cases[] = {
        {[](ActionAssembler& a) { a.num(999); }, 3},
        {[](ActionAssembler& a) { a.num(0); }, 1},
        {[](ActionAssembler& a) { a.num(-99); }, 1},
        {[](ActionAssembler& a) { a.num(2147483648.0); }, 3},
        {[](ActionAssembler& a) { a.num(-2147483648.0); }, 3},
        {[](ActionAssembler& a) { a.num(-2147483647.0); }, 1},
        {[](ActionAssembler& a) { a.num(4294967298.0); }, 2},
        {[](ActionAssembler& a) { a.str("2"); }, 2},
        {[](ActionAssembler& a) { a.str("second"); }, 2},
        {[](ActionAssembler& a) { a.str("nowhere"); }, 1},
        // { toString: function() { return "second"; } }
        {[](ActionAssembler& a) {
             ActionAssembler body;
             body.str("second").op(Code::Return);
             a.str("toString").defineFunction("", {}, body.bytes()).num(1).op(Code::InitObject);
         },
         2},
    };
    SwfWriter w(8);
    SpriteWriter clip;
    ActionAssembler stop;
    stop.op(Code::Stop);
    clip.doAction(stop.end()).showFrame().frameLabel("second").showFrame().showFrame();
    w.defineSprite(1, clip);
    w.placeObject({.depth = 1, .characterId = 1, .name = "clip"});
    ActionAssembler a;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        a.num(1)
            .num(1)
            .str("clip")
            .op(Code::GetVariable)
            .str("gotoAndStop")
            .op(Code::CallMethod)
            .op(Code::Pop);
        c.push(a);
        a.num(1).str("clip").op(Code::GetVariable).str("gotoAndStop").op(Code::CallMethod).op(Code::Pop);
        a.str("clip").op(Code::GetVariable).str("_currentframe").op(Code::GetMember).trace();
        expected.push_back(std::to_string(c.frame));
    }
    w.doAction(a.end()).showFrame();
    EXPECT_EQ(traceFrames(w, 1), expected);
}

// this.onUnload = function () { trace("unload " + this); }, set on `path`.
void setUnloadHandler(ActionAssembler& a, const std::string& path) {
    ActionAssembler body;
    body.str("unload ").str("this").op(Code::GetVariable).op(Code::Add2).trace();
    a.str(path)
        .op(Code::GetVariable)
        .str("onUnload")
        .defineFunction("", {}, body.bytes())
        .op(Code::SetMember);
}

// trace(label + " " + typeof path)
std::vector<uint8_t> traceType(const std::string& label, const std::string& path) {
    ActionAssembler a;
    a.str(label + " ").str(path).op(Code::GetVariable).op(Code::TypeOf).op(Code::Add2).trace();
    return a.end();
}

// A clip the timeline removes runs its unload handlers (its own and those
// of clips inside it) before the frame's scripts; it keeps its path while
// they run and scripts find it for the rest of that frame; then it is gone.
TEST(ClipPath, RemovedClipsRunTheirUnloadHandlersFirst) {
    struct Case {
        const char* handlerOn;
        std::vector<std::string> lines;
    };
    for (const Case& c :
         {Case{"outer", {"unload _level0.outer", "frame 2 movieclip", "frame 3 undefined"}},
          Case{"outer.child", {"unload _level0.outer.child", "frame 2 movieclip", "frame 3 undefined"}},
          Case{"", {"frame 2 undefined", "frame 3 undefined"}}}) {
        SwfWriter w(8);
        defineNestedClips(w);
        ActionAssembler a;
        if (*c.handlerOn)
            setUnloadHandler(a, c.handlerOn);
        w.placeObject({.depth = 1, .characterId = 2, .name = "outer"}).doAction(a.end()).showFrame();
        w.removeObject(1).doAction(traceType("frame 2", "outer")).showFrame();
        w.doAction(traceType("frame 3", "outer")).showFrame();
        EXPECT_EQ(traceFrames(w, 3), c.lines) << c.handlerOn;
    }
}

// removeMovieClip: the handlers of the removed clip and its children run
// after the script that removed it, inner clips first.
TEST(ClipPath, RemoveMovieClipRunsTheUnloadHandlersOfTheWholeClip) {
    SwfWriter w(8);
    ActionAssembler a;
    a.num(1).str("outer").num(2).str("this").op(Code::GetVariable).str("createEmptyMovieClip");
    a.op(Code::CallMethod).op(Code::Pop);
    a.num(1).str("inner").num(2).str("outer").op(Code::GetVariable).str("createEmptyMovieClip");
    a.op(Code::CallMethod).op(Code::Pop);
    setUnloadHandler(a, "outer");
    setUnloadHandler(a, "outer.inner");
    a.num(0).str("outer").op(Code::GetVariable).str("removeMovieClip").op(Code::CallMethod).op(Code::Pop);
    a.str("removed").trace();
    w.doAction(a.end()).showFrame();
    w.doAction(traceType("frame 2", "outer")).showFrame();
    std::vector<std::string> expected{"removed", "unload _level0.outer.inner", "unload _level0.outer",
                                      "frame 2 undefined"};
    EXPECT_EQ(traceFrames(w, 2), expected);
}

// A script whose clip leaves the stage goes on until it calls a function
// (or until the call that took the clip away returns), then stops.
TEST(ClipPath, AScriptStopsAtACallOnceItsClipIsGone) {
    struct Case {
        bool removedByCall;
        std::vector<std::string> lines;
    };
    for (const Case& c : {Case{false, {"start", "after goto"}}, Case{true, {"start"}}}) {
        ActionAssembler a;
        a.str("start").trace();
        if (c.removedByCall) {
            a.num(2)
                .num(1)
                .str("_parent")
                .op(Code::GetVariable)
                .str("gotoAndStop")
                .op(Code::CallMethod)
                .op(Code::Pop);
        } else {
            std::vector<uint8_t> root{'_', 'r', 'o', 'o', 't', 0}, none{0}, frame2{1, 0};
            a.record(Code::SetTarget, root).record(Code::GotoFrame, frame2).record(Code::SetTarget, none);
            a.str("after goto").trace();
        }
        a.num(0).str("nothing").op(Code::CallFunction).op(Code::Pop);
        a.str("BAD").trace();
        SpriteWriter clip;
        clip.doAction(a.end()).showFrame();
        SwfWriter w(8);
        w.defineSprite(1, clip);
        ActionAssembler stop;
        stop.op(Code::Stop);
        w.doAction(stop.end()).placeObject({.depth = 1, .characterId = 1}).showFrame();
        w.removeObject(1).showFrame();
        EXPECT_EQ(traceFrames(w, 2), c.lines) << c.removedByCall;
    }
}

} // namespace
} // namespace swf::tests
