// A text field bound to a variable and that variable agree within the
// frame a script runs in, not only after it.
#include <gtest/gtest.h>

#include <swf/Player.h>
#include <swf/testing/InteractiveTags.h>
#include <swf/testing/SwfWriter.h>

#include <string>
#include <vector>

#include "../ActionAssembler.h"

namespace {

using Op = swf::avm1::ActionCode;
using swf::tests::ActionAssembler;

// A field "field" bound to theVar, holding "Hello", placed on frame 1 with
// `script` as that frame's actions; a second frame traces theVar and the text.
std::vector<std::string> runBound(const ActionAssembler& script) {
    swf::testing::SwfWriter w;
    swf::testing::EditTextSpec spec;
    spec.variable = "theVar";
    spec.initialText = "Hello";
    swf::testing::defineEditText(w, 1, spec);
    w.placeObject({.depth = 1, .characterId = 1, .name = "field"});
    ActionAssembler frame1 = script;
    w.doAction(frame1.end());
    w.showFrame();
    w.doAction(ActionAssembler()
                   .str("theVar")
                   .op(Op::GetVariable)
                   .trace()
                   .str("field")
                   .op(Op::GetVariable)
                   .str("text")
                   .op(Op::GetMember)
                   .trace()
                   .op(Op::Stop)
                   .end());
    w.showFrame();
    swf::Player player;
    std::vector<std::string> traces;
    player.setTraceHandler([&](const std::string& line) { traces.push_back(line); });
    EXPECT_TRUE(player.load(w.build()).ok());
    player.tick();
    return traces;
}

ActionAssembler& traceVar(ActionAssembler& a, const char* name) {
    return a.str(name).op(Op::GetVariable).trace();
}
ActionAssembler& traceText(ActionAssembler& a) {
    return a.str("field").op(Op::GetVariable).str("text").op(Op::GetMember).trace();
}
ActionAssembler& setVar(ActionAssembler& a, const char* name, const char* value) {
    return a.str(name).str(value).op(Op::SetVariable);
}

TEST(TextFieldBinding, ANewFieldGivesItsUnsetVariableItsTextBeforeTheFramesScript) {
    ActionAssembler a;
    traceVar(a, "theVar");
    EXPECT_EQ(runBound(a), (std::vector<std::string>{"Hello", "Hello", "Hello"}));
}

TEST(TextFieldBinding, ASetVariableShowsInTheFieldAtOnce) {
    ActionAssembler a;
    setVar(a, "theVar", "Set");
    traceText(a);
    EXPECT_EQ(runBound(a), (std::vector<std::string>{"Set", "Set", "Set"}));
}

TEST(TextFieldBinding, BoundToAnUnsetVariableTheFieldStartsOverFromItsDefinition) {
    ActionAssembler a;
    setVar(a, "theVar", "Changed");
    // field.variable = "other"
    a.str("field").op(Op::GetVariable).str("variable").str("other").op(Op::SetMember);
    traceVar(a, "other");
    traceText(a);
    // theVar keeps what it was given; the field no longer follows it.
    EXPECT_EQ(runBound(a), (std::vector<std::string>{"Hello", "Hello", "Changed", "Hello"}));
}

TEST(TextFieldBinding, AVariableOfAPlainObjectReachesTheFieldAtTheFramesEnd) {
    ActionAssembler a;
    // obj = new Object(); obj.v = "obj"; field.variable = "obj.v"
    a.str("obj").i32(0).str("Object").op(Op::NewObject).op(Op::SetVariable);
    a.str("obj").op(Op::GetVariable).str("v").str("obj").op(Op::SetMember);
    a.str("field").op(Op::GetVariable).str("variable").str("obj.v").op(Op::SetMember);
    traceText(a);
    a.str("obj").op(Op::GetVariable).str("v").str("later").op(Op::SetMember);
    traceText(a);
    EXPECT_EQ(runBound(a), (std::vector<std::string>{"obj", "obj", "Hello", "later"}));
}

} // namespace
