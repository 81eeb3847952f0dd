// Color, ColorTransform and Transform acting on a placed clip: what scripts
// write must reach the display object the renderer draws, in its 8.8 form.
#include <gtest/gtest.h>
#include <swf/DisplayList.h>
#include <swf/Player.h>
#include <swf/testing/SwfWriter.h>

#include <functional>
#include <string>
#include <vector>

#include "ClipScriptRun.h"

namespace {

using swf::ColorTransform;
using swf::avm1::ActionCode;
using swf::tests::ActionAssembler;
using swf::tests::ClipScriptRun;
using swf::tests::playOnClip;

// Pushes `new <ctor>(<target clip>)` where ctor is a global or flash.geom name.
void newOnClip(ActionAssembler& a, const std::string& ctor, bool geom) {
    // The argument goes on the stack first, then the argument count, then whatever names the
    // constructor, since the VM pops them in the opposite order. A caller that stores the object
    // pushes the variable name before calling this, so that the name lies below the new object.
    a.str("clip").op(ActionCode::GetVariable).i32(1);
    if (geom) {
        // Two lookups leave the flash.geom package object on the stack under the constructor name;
        // NewMethod needs both.
        a.str("flash").op(ActionCode::GetVariable).str("geom").op(ActionCode::GetMember);
        a.str(ctor).op(ActionCode::NewMethod);
    } else {
        a.str(ctor).op(ActionCode::NewObject);
    }
}

// obj.method(one argument) with the object in a variable; the result is dropped.
void callWith(ActionAssembler& a, const std::string& var, const std::string& method,
              const std::function<void(ActionAssembler&)>& pushArg) {
    // pushArg must leave exactly one value, as the count that follows is fixed at 1. The final Pop
    // drops the method's return value, so the call leaves the stack as it found it.
    pushArg(a);
    a.i32(1).str(var).op(ActionCode::GetVariable).str(method).op(ActionCode::CallMethod).op(ActionCode::Pop);
}

// An object literal {name: value, ...} of numbers.
std::function<void(ActionAssembler&)> literal(const std::vector<std::pair<std::string, double>>& members) {
    // The members are captured by value, so the returned function can run after the caller's
    // vector is gone.
    return [members](ActionAssembler& a) {
        for (const auto& [name, value] : members)
            a.str(name).num(value);
        // InitObject pops this count and then that many value and name pairs, so it must match
        // what the loop pushed.
        a.i32(static_cast<int32_t>(members.size())).op(ActionCode::InitObject);
    };
}

// Key 1 is the depth at which playOnClip places the clip. The result refers into the player's
// state, so run has to outlive its use.
const ColorTransform& clipColor(const ClipScriptRun& run) {
    return run.player.displayList().objects().at(1).colorTransform;
}

// expected holds the red, green, blue and alpha multipliers, then the four offsets in the same
// order; a multiplier of 256 means 1.
struct ColorCase {
    const char* what;
    std::function<void(ActionAssembler&)> script; // acts on the Color in variable "c"
    ColorTransform expected;
};

TEST(ColorScript, ColorWritesTheClipsDisplayTransform) {
    // Percentages become 8.8 fixed point as value * 256 / 100, cut toward zero and then wrapped to
    // signed 16 bits. An ra of 50 gives 128. An ra of 12800 gives 32768, which wraps to -32768. A
    // ga of -99999 gives -255997, and adding 4 * 65536 makes 6147. Offsets are not scaled but wrap
    // too: 65546 - 65536 = 10.
    const ColorCase cases[] = {
        {"setRGB tints: colour multipliers 0, offsets the colour, alpha kept",
         [](ActionAssembler& a) { callWith(a, "c", "setRGB", [](ActionAssembler& b) { b.i32(0x336699); }); },
         {0, 0, 0, 256, 0x33, 0x66, 0x99, 0}},
        {"setTransform takes percent multipliers and leaves members not given",
         [](ActionAssembler& a) {
             callWith(a, "c", "setTransform", literal({{"ra", 50}, {"ab", -300}}));
         },
         {128, 256, 256, 256, 0, 0, 0, -300}},
        {"setTransform wraps what overflows the 16-bit fields",
         [](ActionAssembler& a) {
             callWith(a, "c", "setTransform", literal({{"ra", 12800}, {"ga", -99999}, {"rb", 65546}}));
         },
         {-32768, 6147, 256, 256, 10, 0, 0, 0}},
    };
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.what);
        ActionAssembler a;
        // The name is pushed before the object is built because SetVariable pops the value first
        // and the name second.
        a.str("c");
        newOnClip(a, "Color", false);
        a.op(ActionCode::SetVariable);
        c.script(a);
        // A new player for each case keeps one case's colour from showing in the next.
        ClipScriptRun run;
        playOnClip(run, a);
        EXPECT_EQ(clipColor(run), c.expected);
    }
}

TEST(ColorScript, GetTransformAndGetRGBReadTheClip) {
    ActionAssembler a;
    a.str("c");
    newOnClip(a, "Color", false);
    a.op(ActionCode::SetVariable);
    callWith(a, "c", "setTransform", literal({{"aa", 1}, {"rb", -50}, {"gb", -25}, {"bb", 25}}));
    // The offsets are combined with a bitwise OR, not a sum, so a negative one fills the bits
    // above it. Green gives -25 << 8 = 0xFFFFE700, whose sign bits cover red's -50 << 16
    // completely; blue's 25 then makes 0xFFFFE719, which is -6375.
    a.i32(0).str("c").op(ActionCode::GetVariable).str("getRGB").op(ActionCode::CallMethod).trace();
    a.i32(0).str("c").op(ActionCode::GetVariable).str("getTransform").op(ActionCode::CallMethod);
    a.str("aa").op(ActionCode::GetMember).trace();
    ClipScriptRun run;
    playOnClip(run, a);
    // Offsets pack as signed 32-bit; 1% of 256 keeps only its whole part (2/256).
    EXPECT_EQ(run.lines, (std::vector<std::string>{"-6375", "0.78125"}));
}

TEST(ColorScript, TransformWritesMatrixAndColorTransformOfTheClip) {
    ActionAssembler a;
    a.str("t");
    newOnClip(a, "Transform", true);
    a.op(ActionCode::SetVariable);
    // t.matrix = new Matrix(2, 0, 0, 0.5, 10, -3)
    for (double v : {-3.0, 10.0, 0.5, 0.0, 0.0, 2.0})
        a.num(v);
    // Arguments were pushed last to first, so that a = 2 is on top when the constructor takes
    // them; 6 is their count.
    a.i32(6).str("flash").op(ActionCode::GetVariable).str("geom").op(ActionCode::GetMember);
    // Here the object exists before its variable name is pushed, so StackSwap puts the name below
    // the value, as SetVariable expects.
    a.str("Matrix").op(ActionCode::NewMethod).str("m").op(ActionCode::StackSwap).op(ActionCode::SetVariable);
    a.str("t")
        .op(ActionCode::GetVariable)
        .str("matrix")
        .str("m")
        .op(ActionCode::GetVariable)
        .op(ActionCode::SetMember);
    // t.colorTransform = new ColorTransform(0.5, 1, 1, 1, 300, 0, 0, -10)
    for (double v : {-10.0, 0.0, 0.0, 300.0, 1.0, 1.0, 1.0, 0.5})
        a.num(v);
    a.i32(8).str("flash").op(ActionCode::GetVariable).str("geom").op(ActionCode::GetMember);
    a.str("ColorTransform")
        .op(ActionCode::NewMethod)
        .str("ct")
        .op(ActionCode::StackSwap)
        .op(ActionCode::SetVariable);
    // SetMember pops the value, the member name and the object, hence the push order t, name, ct.
    a.str("t").op(ActionCode::GetVariable).str("colorTransform").str("ct").op(ActionCode::GetVariable);
    a.op(ActionCode::SetMember);
    // Read back through the clip's own transform property.
    a.str("clip").op(ActionCode::GetVariable).str("transform").op(ActionCode::GetMember);
    a.str("matrix").op(ActionCode::GetMember).trace();
    a.str("clip").op(ActionCode::GetVariable).str("transform").op(ActionCode::GetMember);
    a.str("colorTransform").op(ActionCode::GetMember).trace();
    ClipScriptRun run;
    playOnClip(run, a);
    const auto& object = run.player.displayList().objects().at(1);
    // Scripts give pixels and the display object holds 20 twips to a pixel: 10 becomes 200 and -3
    // becomes -60.
    EXPECT_EQ(object.matrix, (swf::Matrix{2, 0, 0, 0.5, 200, -60})); // translation in twips
    // The geom class takes multipliers as fractions, not percentages, so 0.5 becomes 128; the
    // offsets pass through unscaled.
    EXPECT_EQ(object.colorTransform, (ColorTransform{128, 256, 256, 256, 300, 0, 0, -10}));
    EXPECT_EQ(run.lines, (std::vector<std::string>{
                             "(a=2, b=0, c=0, d=0.5, tx=10, ty=-3)",
                             "(redMultiplier=0.5, greenMultiplier=1, blueMultiplier=1, alphaMultiplier=1, "
                             "redOffset=300, greenOffset=0, blueOffset=0, alphaOffset=-10)"}));
}

TEST(ColorScript, WithoutAClipEveryMethodAnswersUndefined) {
    ActionAssembler a;
    // A count of 0 builds the Color without a target.
    a.i32(0)
        .str("Color")
        .op(ActionCode::NewObject)
        .str("c")
        .op(ActionCode::StackSwap)
        .op(ActionCode::SetVariable);
    callWith(a, "c", "setRGB", [](ActionAssembler& b) { b.i32(0x112233); });
    a.i32(0).str("c").op(ActionCode::GetVariable).str("getRGB").op(ActionCode::CallMethod).trace();
    a.i32(0).str("c").op(ActionCode::GetVariable).str("getTransform").op(ActionCode::CallMethod).trace();
    ClipScriptRun run;
    playOnClip(run, a);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"undefined", "undefined"}));
    // The setRGB call above must not reach the placed clip either, although it is the one clip in
    // the movie.
    EXPECT_TRUE(clipColor(run).isIdentity());
}

} // namespace
