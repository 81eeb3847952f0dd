// The drawing methods of clips through whole movies: what scripts draw
// lands in the clip's geometry, measures with getBounds and hits with hitTest.
#include <gtest/gtest.h>
#include <swf/DisplayList.h>

#include <string>
#include <variant>
#include <vector>

#include "ScriptHarness.h"

namespace {

using swf::avm1::ActionCode;
using swf::tests::ActionAssembler;
using Arg = std::variant<double, std::string>;

// clip.method(args...); its result is traced when `traced`.
void call(ActionAssembler& a, const std::string& clip, const std::string& method,
          const std::vector<Arg>& args, bool traced = false) {
    // Arguments go on the stack last to first, then the count, the clip and the method name. Arg
    // holds a double or a string and won't convert from an int, as that would be a narrowing
    // conversion; this is why the tests write 10.0 and double(0xff0000).
    for (auto it = args.rbegin(); it != args.rend(); ++it) {
        if (const double* d = std::get_if<double>(&*it))
            a.num(*d);
        else
            a.str(std::get<std::string>(*it));
    }
    a.i32(static_cast<int32_t>(args.size()))
        .str(clip)
        .op(ActionCode::GetVariable)
        .str(method)
        .op(ActionCode::CallMethod);
    // CallMethod leaves a result even for methods that return nothing, so it has to be traced or
    // popped to keep the stack level between calls.
    traced ? a.trace() : a.op(ActionCode::Pop);
}

// Traces "xMin yMin xMax yMax" of clip.getBounds(_root).
void traceBounds(ActionAssembler& a, const std::string& clip) {
    a.str("_root")
        .op(ActionCode::GetVariable)
        .i32(1)
        .str(clip)
        .op(ActionCode::GetVariable)
        .str("getBounds")
        .op(ActionCode::CallMethod);
    // The bounds object is kept in the variable b because four of its members are read in turn. A
    // later traceBounds simply overwrites it.
    a.str("b").op(ActionCode::StackSwap).op(ActionCode::SetVariable);
    bool first = true;
    // Builds one string on the stack. The first edge has nothing before it to join, and the last
    // gets no trailing space: "5 ", "5 5 ", "5 5 115 ", "5 5 115 65".
    for (const char* edge : {"xMin", "yMin", "xMax", "yMax"}) {
        a.str("b").op(ActionCode::GetVariable).str(edge).op(ActionCode::GetMember);
        if (!first)
            a.op(ActionCode::StringAdd);
        // One side is made a std::string so that the characters are compared and not the two
        // pointers.
        if (edge != std::string("yMax"))
            a.str(" ").op(ActionCode::StringAdd);
        first = false;
    }
    a.trace();
}

// A clip "c" at depth 1 of the root.
void makeClip(ActionAssembler& a) {
    a.i32(1)
        .str("c")
        .i32(2)
        .str("_root")
        .op(ActionCode::GetVariable)
        .str("createEmptyMovieClip")
        .op(ActionCode::CallMethod);
    // createEmptyMovieClip returns the new clip. The tests reach it by name, so the result is
    // dropped.
    a.op(ActionCode::Pop);
}

// Finds what scripts drew into the clip named "c" directly on the root's display list, or null if
// there is no such clip or it has no drawing. The player owns the drawing, so the pointer is good
// only while the run that holds the player lives.
const swf::geometry::Drawing* drawingOfClip(const swf::Player& player) {
    for (const auto& [depth, object] : player.displayList().objects())
        if (object.name == "c" && object.children)
            return object.children->drawing();
    return nullptr;
}

// The triangle has its corners at (10,10), (110,10) and (110,60). A 10 pixel line reaches 5 to
// each side, which makes the bounds 5 5 115 65. endFill draws the third side; it passes through
// (60,35), so (60,36) lies on its stroke. At x = 20 that side is at y = 15, so (20,50) is in the
// box but outside the shape.
TEST(ScriptDrawing, DrawnShapesMeasureAndHitLikeAuthoredOnes) {
    ActionAssembler a;
    makeClip(a);
    call(a, "c", "lineStyle", {10.0, double(0xff0000), 100.0});
    call(a, "c", "beginFill", {double(0x00ff00), 50.0});
    call(a, "c", "moveTo", {10.0, 10.0});
    call(a, "c", "lineTo", {110.0, 10.0});
    call(a, "c", "lineTo", {110.0, 60.0});
    call(a, "c", "endFill", {});
    traceBounds(a, "c");
    call(a, "c", "hitTest", {100.0, 20.0, 1.0}, true); // inside the triangle
    call(a, "c", "hitTest", {20.0, 50.0, 1.0}, true);  // beside it, inside its box
    call(a, "c", "hitTest", {60.0, 36.0, 1.0}, true);  // on the stroked closing edge
    call(a, "c", "clear", {});
    call(a, "c", "lineTo", {300.0, 300.0}); // the line style went with clear
    traceBounds(a, "c");
    swf::tests::FrameScriptRun run;
    swf::tests::runFrameScript(run, a);
    // Nothing left to measure: in _root's space, to version 8 code, the float
    // nearest the largest twip value.
    EXPECT_EQ(run.lines, (std::vector<std::string>{"5 5 115 65", "true", "false", "true",
                                                   "6710886.4 6710886.4 6710886.4 6710886.4"}));
}

// The two values are one twip apart: 6710886.35 pixels is 134217727 twips, while the nearest float
// is 134217728, or 6710886.4 pixels. The cases show the rounded value for version 8 code measuring
// in another clip's space, and the exact one for version 7 or in the clip's own space.
TEST(ScriptDrawing, EmptyBoundsReadByVersionAndSpace) {
    struct Case {
        int version;
        bool ownSpace;
        const char* xMin;
    } cases[] = {
        {7, false, "6710886.35"},
        {8, false, "6710886.4"},
        {8, true, "6710886.35"},
        {10, true, "6710886.35"},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        makeClip(a);
        // trace(c.getBounds(_root).xMin) or trace(c.getBounds().xMin)
        if (c.ownSpace)
            a.i32(0);
        else
            a.str("_root").op(ActionCode::GetVariable).i32(1);
        a.str("c").op(ActionCode::GetVariable).str("getBounds").op(ActionCode::CallMethod);
        a.str("xMin").op(ActionCode::GetMember).trace();
        EXPECT_EQ(swf::tests::traceInVersion(a, c.version), std::vector<std::string>{c.xMin})
            << c.version << (c.ownSpace ? " own space" : " root's space");
    }
}

// Checks how script arguments are stored: a width of 4 pixels becomes 80 twips, an alpha of 50
// percent becomes 128, and beginFill without an alpha is opaque. "none" turns scaling off in both
// directions.
TEST(ScriptDrawing, StylesTakeTheScriptsArguments) {
    ActionAssembler a;
    makeClip(a);
    call(a, "c", "lineStyle",
         {4.0, double(0x123456), 50.0, 1.0, std::string("none"), std::string("square"), std::string("miter"),
          7.0});
    call(a, "c", "beginFill", {double(0xabcdef)});
    call(a, "c", "lineTo", {10.0, 0.0});
    // Called without arguments this ends the line style, so the next lineTo adds an edge to the
    // fill alone. That is why a single line path with a single edge is expected below.
    call(a, "c", "lineStyle", {});
    call(a, "c", "lineTo", {10.0, 10.0});
    swf::tests::FrameScriptRun run;
    swf::tests::runFrameScript(run, a);
    const swf::geometry::Drawing* d = drawingOfClip(run.player);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->shape().layers.size(), 1u);
    const auto& layer = d->shape().layers[0];
    const swf::geometry::FillStyle& fill = layer.styles.fills.at(0);
    EXPECT_EQ(fill.type, swf::geometry::FillStyle::Solid);
    EXPECT_EQ(fill.color, (swf::Rgba{0xab, 0xcd, 0xef, 255}));
    ASSERT_EQ(layer.styles.lines.size(), 1u); // no style after lineStyle()
    const swf::geometry::LineStyle& line = layer.styles.lines[0];
    EXPECT_EQ(line.width, 80);
    EXPECT_EQ(line.color, (swf::Rgba{0x12, 0x34, 0x56, 128}));
    EXPECT_TRUE(line.noHScale && line.noVScale);
    EXPECT_EQ(line.startCap, swf::geometry::LineStyle::Cap::Square);
    EXPECT_EQ(line.join, swf::geometry::LineStyle::Join::Miter);
    EXPECT_EQ(line.miterLimit, 7);
    EXPECT_EQ(layer.lines[0].elements().size(), 2u); // move and one edge
}

// beginGradientFill(type, colors, alphas, ratios, matrix, spread, interpolation, focal)
void gradientFill(ActionAssembler& a, const std::string& method, const std::string& type,
                  const std::vector<double>& matrixBox, int stops, double focal) {
    // Begins with the eighth argument and works back to the first, as the first must end up on
    // top. The spread and interpolation are fixed; the caller chooses the focal point.
    a.num(focal).str("linearRGB").str("reflect");
    // {matrixType: "box", x, y, w, h, r}
    const char* names[] = {"x", "y", "w", "h", "r"};
    // InitObject takes pairs, each name pushed before its value. The count of 6 is these five and
    // matrixType.
    for (int i = 0; i < 5; ++i)
        a.str(names[i]).num(matrixBox[i]);
    a.str("matrixType").str("box").i32(6).op(ActionCode::InitObject);
    // The numbers looped over are just marks for which array is being built: 0 the ratios, 255 the
    // alphas, 128 the colours. With three stops the ratios are 0, 127.5, 255, the alphas 100, 99,
    // 98 and the colours 0x010203, 0x020406, 0x030609. std::max keeps a single stop from dividing
    // by zero.
    for (double item : {0.0, 255.0, 128.0}) { // ratios, alphas, colours: built reversed by InitArray
        for (int i = stops - 1; i >= 0; --i)
            a.num(item == 0 ? i * 255.0 / std::max(1, stops - 1)
                            : (item == 255 ? 100.0 - i : double(0x010203 * (i + 1))));
        a.i32(stops).op(ActionCode::InitArray);
    }
    a.str(type)
        .i32(8)
        .str("c")
        .op(ActionCode::GetVariable)
        .str(method)
        .op(ActionCode::CallMethod)
        .op(ActionCode::Pop);
}

// A radial gradient with a focal point is stored as its own fill type, Focal. The third stop has
// the colour 0x030609 and an alpha of 98 percent, which is kept as 250.
TEST(ScriptDrawing, GradientsTakeTheirStopsMatrixAndSpread) {
    ActionAssembler a;
    makeClip(a);
    gradientFill(a, "beginGradientFill", "radial", {100, 50, 200, 100, 0}, 3, 0.5);
    call(a, "c", "lineTo", {10.0, 10.0});
    swf::tests::FrameScriptRun run;
    swf::tests::runFrameScript(run, a);
    const swf::geometry::Drawing* d = drawingOfClip(run.player);
    ASSERT_TRUE(d);
    ASSERT_FALSE(d->shape().layers.empty());
    const swf::geometry::FillStyle& fill = d->shape().layers[0].styles.fills.at(0);
    EXPECT_EQ(fill.type, swf::geometry::FillStyle::Focal);
    EXPECT_DOUBLE_EQ(fill.gradient.focal, 0.5);
    EXPECT_EQ(fill.gradient.spread, swf::geometry::Gradient::Spread::Reflect);
    EXPECT_TRUE(fill.gradient.linearRgb);
    ASSERT_EQ(fill.gradient.stops.size(), 3u);
    EXPECT_EQ(fill.gradient.stops[1].ratio, 127); // 127.5, its fraction dropped
    EXPECT_EQ(fill.gradient.stops[2].color, (swf::Rgba{3, 6, 9, 250}));
    // The gradient square is mapped onto the box: its centre and half-size.
    EXPECT_DOUBLE_EQ(fill.matrix.a * 16384, 200 * 20 / 2.0);
    EXPECT_DOUBLE_EQ(fill.matrix.d * 16384, 100 * 20 / 2.0);
    // The 200 here is the centre, 100 + 200 / 2, and not the width it happens to equal; likewise
    // the 100 below is 50 + 100 / 2. The factor 20 turns pixels into twips.
    EXPECT_DOUBLE_EQ(fill.matrix.tx, 200 * 20);
    EXPECT_DOUBLE_EQ(fill.matrix.ty, 100 * 20);
}

// 0.503 * 256 is 128.77, cut to 128, so 0.5 is kept. The negative cases tell cutting from rounding
// down, which would turn -0.503 into -129/256. Values beyond 1 or -1 are held to that limit.
TEST(ScriptDrawing, AFocalPointIsKeptInWhole256thsCutTowardsZero) {
    const std::pair<double, double> cases[] = {
        {0.5, 0.5}, {0.503, 0.5}, {-0.503, -0.5}, {0.999, 255 / 256.0}, {-0.999, -255 / 256.0},
        {3, 1},     {-3, -1},
    };
    for (const auto& [given, kept] : cases) {
        ActionAssembler a;
        makeClip(a);
        gradientFill(a, "beginGradientFill", "radial", {100, 50, 200, 100, 0}, 2, given);
        call(a, "c", "lineTo", {10.0, 10.0});
        swf::tests::FrameScriptRun run;
        swf::tests::runFrameScript(run, a);
        const swf::geometry::Drawing* d = drawingOfClip(run.player);
        ASSERT_TRUE(d);
        ASSERT_FALSE(d->shape().layers.empty());
        EXPECT_DOUBLE_EQ(d->shape().layers[0].styles.fills.at(0).gradient.focal, kept) << given;
    }
}

// beginGradientFill(type, [1, 2], [100, 100], ratios, {a..ty}, extra...) with
// the type null (pushed as such) or the string given.
void gradientCall(ActionAssembler& a, const char* type, std::pair<double, double> ratios, int extraArgs) {
    // The optional arguments come last in the call and so are pushed first. Their values are just
    // their push order: with three extras the spread gets 2, the interpolation 1 and the focal
    // point 0.
    for (int i = 0; i < extraArgs; ++i)
        a.num(i);
    const char* names[] = {"a", "b", "c", "d", "tx", "ty"};
    const double values[] = {0.01, 0, 0, 0.01, 50, 50};
    for (int i = 0; i < 6; ++i)
        a.str(names[i]).num(values[i]);
    a.i32(6).op(ActionCode::InitObject);
    a.num(ratios.second).num(ratios.first).i32(2).op(ActionCode::InitArray);
    a.num(100).num(100).i32(2).op(ActionCode::InitArray);
    a.num(2).num(1).i32(2).op(ActionCode::InitArray);
    type ? a.str(type) : a.null();
    // Five arguments are given every time: type, colours, alphas, ratios and matrix. The count
    // must grow with the extras, or those would be left on the stack.
    a.i32(5 + extraArgs)
        .str("c")
        .op(ActionCode::GetVariable)
        .str("beginGradientFill")
        .op(ActionCode::CallMethod);
    a.op(ActionCode::Pop);
}

// A fill in force, then another call: which fill the square drawn after it
// gets, by the first stop's ratio (-1: none).
TEST(ScriptDrawing, GradientArgumentsThatMakeNoFill) {
    // firstRatio tells the outcomes apart: 3 means the fill set up first is still in force, -1
    // that there is no fill, and another value that the call under test took effect. Fractions are
    // dropped before the range is checked, so -0.99 counts as 0 and 255.9 as 255, while -1 and 256
    // are refused.
    struct Case {
        const char* name;
        const char* type;
        std::pair<double, double> ratios;
        int extraArgs;
        int firstRatio;
    } cases[] = {
        {"valid", "linear", {7, 255}, 0, 7},
        {"fractions dropped", "radial", {-0.99, 255.9}, 0, 0},
        {"ratio below 0", "linear", {-1, 255}, 0, -1},
        {"ratio above 255", "linear", {0, 256}, 0, -1},
        {"spread, interpolation and focal", "radial", {9, 20}, 3, 9},
        {"an argument past the focal point", "linear", {9, 255}, 4, -1},
        {"undefined type", "undefined-type", {9, 255}, 0, -1},
        {"null type keeps the fill in force", nullptr, {9, 255}, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionAssembler a;
        makeClip(a);
        gradientCall(a, "linear", {3, 255}, 0);
        gradientCall(a, c.type, c.ratios, c.extraArgs);
        for (auto [x, y] : {std::pair{10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}, {0.0, 0.0}})
            call(a, "c", "lineTo", {x, y});
        swf::tests::FrameScriptRun run;
        swf::tests::runFrameScript(run, a);
        const swf::geometry::Drawing* d = drawingOfClip(run.player);
        ASSERT_TRUE(d);
        // A fill replaced before anything was drawn can still be in the style list, so only fills
        // whose path has elements count. If there were several, the last would be reported.
        int firstRatio = -1;
        for (const swf::geometry::ShapeLayer& layer : d->shape().layers)
            for (size_t i = 0; i < layer.fills.size(); ++i)
                if (!layer.fills[i].elements().empty() && i < layer.styles.fills.size())
                    firstRatio = layer.styles.fills[i].gradient.stops.at(0).ratio;
        EXPECT_EQ(firstRatio, c.firstRatio);
    }
}

// Neither call may stop the script, which the traced "done" proves. With no fill and no line style
// in force, the lineTo between them leaves nothing to measure, though the clip does have a
// drawing.
TEST(ScriptDrawing, BadGradientsDrawNothing) {
    ActionAssembler a;
    makeClip(a);
    gradientFill(a, "beginGradientFill", "conic", {0, 0, 10, 10, 0}, 2, 0); // no such type
    call(a, "c", "lineTo", {10.0, 10.0});
    call(a, "c", "lineGradientStyle", {}); // no line style to colour
    a.str("done").trace();
    swf::tests::FrameScriptRun run;
    swf::tests::runFrameScript(run, a);
    EXPECT_EQ(run.lines, std::vector<std::string>{"done"});
    const swf::geometry::Drawing* d = drawingOfClip(run.player);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->shape().bounds.empty);
}

// A clip named `name` at `depth` of the root, filled over (x0,y0)-(x1,y1).
void makeFilledClip(ActionAssembler& a, const std::string& name, int depth, double x0, double y0, double x1,
                    double y1) {
    // Name and depth must differ from those of clips made earlier in the same script, as a depth
    // holds one clip. With no line style set, the clip's box is exactly the given corners, and
    // endFill closes the fourth side.
    a.i32(depth).str(name).i32(2).str("_root").op(ActionCode::GetVariable);
    a.str("createEmptyMovieClip").op(ActionCode::CallMethod).op(ActionCode::Pop);
    call(a, name, "beginFill", {double(0x00ff00)});
    call(a, name, "moveTo", {x0, y0});
    call(a, name, "lineTo", {x1, y0});
    call(a, name, "lineTo", {x1, y1});
    call(a, name, "lineTo", {x0, y1});
    call(a, name, "endFill", {});
}

// The mask covers the left half of the clip, so x = 25 is inside it and x = 75 outside. Only a hit
// test on the shape, with 1 as its last argument, heeds the mask; with 0 the clip's whole box
// counts. The lines are traced in call order, so the first must come before setMask.
TEST(ScriptDrawing, AScriptMaskLimitsWhereItsClipIsHit) {
    ActionAssembler a;
    makeFilledClip(a, "c", 1, 0, 0, 100, 100);
    makeFilledClip(a, "m", 2, 0, 0, 50, 100);
    call(a, "c", "hitTest", {75.0, 50.0, 1.0}, true); // unmasked yet
    a.str("m").op(ActionCode::GetVariable).i32(1).str("c").op(ActionCode::GetVariable);
    a.str("setMask").op(ActionCode::CallMethod).op(ActionCode::Pop);
    call(a, "c", "hitTest", {25.0, 50.0, 1.0}, true); // where the mask lets it show
    call(a, "c", "hitTest", {75.0, 50.0, 1.0}, true); // masked out
    call(a, "c", "hitTest", {75.0, 50.0, 0.0}, true); // its box stays whole
    call(a, "m", "hitTest", {25.0, 50.0, 1.0}, true); // the mask itself is still hit
    swf::tests::FrameScriptRun run;
    swf::tests::runFrameScript(run, a);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"true", "true", "false", "true", "true"}));
}

} // namespace
