// What scripts set on a clip that changes how it draws: an opaque background
// behind its bounds, a scroll rectangle showing part of it, a mask clip set
// by setMask, and the blendMode and cacheAsBitmap properties as scripts read
// them back.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <swf/Player.h>
#include <swf/render/Renderer.h>
#include <swf/testing/InteractiveTags.h>
#include <swf/testing/SwfWriter.h>

#include "../ActionAssembler.h"
#include "RenderFixture.h"

namespace swf::render::test {
namespace {

using swf::avm1::ActionCode;
using swf::tests::ActionAssembler;

// target.method(<what `pushArgs` pushed>, count arguments), the result left on the stack.
void callKeep(ActionAssembler& a, const char* target, const char* method, int count,
              const std::function<void()>& pushArgs) {
    pushArgs();
    a.i32(count).str(target).op(ActionCode::GetVariable).str(method).op(ActionCode::CallMethod);
}

void call(ActionAssembler& a, const char* target, const char* method, int count,
          const std::function<void()>& pushArgs) {
    callKeep(a, target, method, count, pushArgs);
    a.op(ActionCode::Pop);
}

void newClip(ActionAssembler& a, const char* name, int depth) {
    call(a, "_root", "createEmptyMovieClip", 2, [&] { a.i32(depth).str(name); });
}

// A filled rectangle drawn into clip `name` with the drawing API (pixels).
void drawRect(ActionAssembler& a, const char* name, double x, double y, double w, double h, uint32_t rgb) {
    call(a, name, "beginFill", 1, [&] { a.num(rgb); });
    call(a, name, "moveTo", 2, [&] { a.num(y).num(x); });
    call(a, name, "lineTo", 2, [&] { a.num(y).num(x + w); });
    call(a, name, "lineTo", 2, [&] { a.num(y + h).num(x + w); });
    call(a, name, "lineTo", 2, [&] { a.num(y + h).num(x); });
    call(a, name, "lineTo", 2, [&] { a.num(y).num(x); });
    call(a, name, "endFill", 0, [] {});
}

void setMember(ActionAssembler& a, const char* target, const char* member,
               const std::function<void()>& value) {
    a.str(target).op(ActionCode::GetVariable).str(member);
    value();
    a.op(ActionCode::SetMember);
}

void traceMember(ActionAssembler& a, const char* target, const char* member) {
    a.str(target).op(ActionCode::GetVariable).str(member).op(ActionCode::GetMember).trace();
}

struct Drawn {
    std::vector<std::string> lines;
    QImage image;
};

// Runs one frame of the script on a 100 x 100 pixel white stage and draws it.
Drawn run(const ActionAssembler& a) {
    testing::SwfWriter w(8, Rect{0, 100 * 20, 0, 100 * 20});
    w.setBackgroundColor(Rgba{255, 255, 255, 255});
    w.doAction(a.bytes());
    w.showFrame();
    Player player;
    Drawn out;
    player.setTraceHandler([&](const std::string& l) { out.lines.push_back(l); });
    EXPECT_TRUE(player.load(w.build()).ok());
    Renderer renderer;
    out.image = renderFrame(renderer, player, 100, 100);
    return out;
}

// A clip in a button's state draws the frame it plays, not its first one.
TEST(ClipDisplay, AButtonDrawsTheFrameItsClipPlays) {
    testing::SwfWriter w(8, Rect{0, 100 * 20, 0, 100 * 20});
    w.setBackgroundColor(Rgba{255, 255, 255, 255});
    w.defineRectangle(1, {0, 100 * 20, 0, 100 * 20}, {255, 0, 0});
    w.defineRectangle(2, {0, 100 * 20, 0, 100 * 20}, {0, 0, 255});
    testing::SpriteWriter clip; // red, then blue, then it stops
    clip.placeObject({.depth = 1, .characterId = 1}).showFrame();
    clip.removeObject(1).placeObject({.depth = 1, .characterId = 2});
    clip.doAction(ActionAssembler().op(ActionCode::Stop).end()).showFrame();
    w.defineSprite(3, clip);
    testing::ButtonSpec button;
    button.records = {{testing::ButtonSpec::kUp | testing::ButtonSpec::kHit, 3, 1, {}}};
    testing::defineButton2(w, 4, button);
    w.placeObject({.depth = 1, .characterId = 4});
    w.showFrame();
    Player player;
    ASSERT_TRUE(player.load(w.build()).ok());
    Renderer renderer;
    EXPECT_TRUE(pixelNear(renderFrame(renderer, player, 100, 100), 50, 50, Qt::red, 0));
    player.tick();
    EXPECT_TRUE(pixelNear(renderFrame(renderer, player, 100, 100), 50, 50, Qt::blue, 0));
}

TEST(ClipDisplay, AnOpaqueBackgroundFillsTheClipsBoundsBehindIt) {
    ActionAssembler a;
    newClip(a, "c", 1);
    drawRect(a, "c", 10, 10, 10, 10, 0xff0000);
    drawRect(a, "c", 60, 60, 10, 10, 0x0000ff);
    setMember(a, "c", "opaqueBackground", [&] { a.num(0x00ff00); });
    traceMember(a, "c", "opaqueBackground");
    newClip(a, "plain", 2);
    traceMember(a, "plain", "opaqueBackground");
    Drawn r = run(a);
    EXPECT_EQ(r.lines, (std::vector<std::string>{"65280", "undefined"}));
    EXPECT_TRUE(pixelNear(r.image, 15, 15, Qt::red, 0)); // the clip's own drawing stays on top
    EXPECT_TRUE(pixelNear(r.image, 65, 65, Qt::blue, 0));
    EXPECT_TRUE(pixelNear(r.image, 40, 40, Qt::green, 0)); // between its parts, inside its bounds
    EXPECT_TRUE(pixelNear(r.image, 5, 5, Qt::white, 0));   // outside its bounds
    EXPECT_TRUE(pixelNear(r.image, 80, 80, Qt::white, 0));
}

TEST(ClipDisplay, AScrollRectShowsThatPartAtTheClipsOrigin) {
    ActionAssembler a;
    newClip(a, "c", 1);
    drawRect(a, "c", 0, 0, 40, 40, 0xff0000);
    drawRect(a, "c", 40, 0, 40, 40, 0x0000ff);
    setMember(a, "c", "_x", [&] { a.num(10); });
    setMember(a, "c", "scrollRect", [&] {
        a.num(30).num(20).num(0).num(30).i32(4).str("flash").op(ActionCode::GetVariable);
        a.str("geom").op(ActionCode::GetMember).str("Rectangle").op(ActionCode::NewMethod);
    });
    a.str("c").op(ActionCode::GetVariable).str("scrollRect").op(ActionCode::GetMember).str("x");
    a.op(ActionCode::GetMember).trace();
    Drawn r = run(a);
    EXPECT_EQ(r.lines, std::vector<std::string>{"30"});
    EXPECT_TRUE(pixelNear(r.image, 15, 5, Qt::red, 0));    // red from x 30 to 40 of the clip
    EXPECT_TRUE(pixelNear(r.image, 25, 5, Qt::blue, 0));   // then blue
    EXPECT_TRUE(pixelNear(r.image, 35, 5, Qt::white, 0));  // past the rectangle's width
    EXPECT_TRUE(pixelNear(r.image, 15, 35, Qt::white, 0)); // past its height
}

TEST(ClipDisplay, SetMaskShowsTheClipOnlyWhereTheMaskIsAndHidesTheMask) {
    ActionAssembler a;
    newClip(a, "c", 1);
    drawRect(a, "c", 0, 0, 100, 100, 0xff0000);
    newClip(a, "m", 2);
    drawRect(a, "m", 20, 20, 20, 20, 0x00ff00);
    newClip(a, "other", 3);
    // The outcomes of setMask with what scripts pass it.
    callKeep(a, "other", "setMask", 1, [&] { a.str("nothing_here"); });
    a.trace();
    callKeep(a, "other", "setMask", 0, [] {});
    a.trace();
    callKeep(a, "other", "setMask", 1, [&] { a.null(); });
    a.trace();
    callKeep(a, "c", "setMask", 1, [&] { a.str("m").op(ActionCode::GetVariable); });
    a.trace();
    Drawn r = run(a);
    EXPECT_EQ(r.lines, (std::vector<std::string>{"false", "undefined", "true", "true"}));
    EXPECT_TRUE(pixelNear(r.image, 30, 30, Qt::red, 0));   // the clip, not the mask's own green
    EXPECT_TRUE(pixelNear(r.image, 60, 60, Qt::white, 0)); // outside the mask
    EXPECT_TRUE(pixelNear(r.image, 10, 30, Qt::white, 0));
}

TEST(ClipDisplay, AScrollRectInsideAMaskMovesTheMaskWithoutCuttingIt) {
    ActionAssembler a;
    newClip(a, "c", 1);
    drawRect(a, "c", 0, 0, 100, 100, 0xff0000);
    newClip(a, "m", 2);
    call(a, "m", "createEmptyMovieClip", 2, [&] { a.i32(1).str("inner"); });
    drawRect(a, "m.inner", 20, 20, 20, 20, 0x00ff00);
    setMember(a, "m.inner", "scrollRect", [&] {
        a.num(5).num(5).num(10).num(10).i32(4).str("flash").op(ActionCode::GetVariable);
        a.str("geom").op(ActionCode::GetMember).str("Rectangle").op(ActionCode::NewMethod);
    });
    call(a, "c", "setMask", 1, [&] { a.str("m").op(ActionCode::GetVariable); });
    Drawn r = run(a);
    EXPECT_TRUE(pixelNear(r.image, 12, 12, Qt::red, 0)); // moved up and left by the rectangle's corner
    EXPECT_TRUE(pixelNear(r.image, 25, 25, Qt::red, 0)); // far outside the rectangle's 5 x 5 pixels
    EXPECT_TRUE(pixelNear(r.image, 35, 35, Qt::white, 0));
    EXPECT_TRUE(pixelNear(r.image, 5, 5, Qt::white, 0));
}

// A text field masks with its glyphs, those past its box too.
TEST(ClipDisplay, ATextFieldMasksWithItsGlyphs) {
    ActionAssembler a;
    newClip(a, "c", 1);
    drawRect(a, "c", 0, 0, 100, 100, 0xff0000);
    call(a, "_root", "createTextField", 6, [&] { a.i32(60).i32(20).i32(0).i32(0).i32(2).str("t"); });
    a.str("f").i32(0).str("TextFormat").op(ActionCode::NewObject).op(ActionCode::SetVariable);
    setMember(a, "f", "size", [&] { a.i32(40); });
    call(a, "t", "setNewTextFormat", 1, [&] { a.str("f").op(ActionCode::GetVariable); });
    setMember(a, "t", "text", [&] { a.str("WWWWWW"); });
    callKeep(a, "c", "setMask", 1, [&] { a.str("t").op(ActionCode::GetVariable); });
    a.trace();
    Drawn r = run(a);
    EXPECT_EQ(r.lines, std::vector<std::string>{"true"});
    int red = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 30; x < 100; ++x)
            red += pixelNear(r.image, x, y, Qt::red, 64);
    EXPECT_GT(red, 100);                                   // glyphs right of the 20-pixel box
    EXPECT_TRUE(pixelNear(r.image, 50, 90, Qt::white, 0)); // below the text
}

TEST(ClipDisplay, RemovingTheMaskShowsBothAgain) {
    ActionAssembler a;
    newClip(a, "c", 1);
    drawRect(a, "c", 0, 0, 100, 100, 0xff0000);
    newClip(a, "m", 2);
    drawRect(a, "m", 20, 20, 20, 20, 0x00ff00);
    call(a, "c", "setMask", 1, [&] { a.str("m"); }); // a path names the clip too
    call(a, "c", "setMask", 1, [&] { a.null(); });
    Drawn r = run(a);
    EXPECT_TRUE(pixelNear(r.image, 30, 30, Qt::green, 0));
    EXPECT_TRUE(pixelNear(r.image, 60, 60, Qt::red, 0));
}

TEST(ClipDisplay, BlendModeReadsBackByNameAndIgnoresUnknownValues) {
    struct Case {
        std::function<void(ActionAssembler&)> value;
        const char* read;
    };
    const std::vector<Case> cases = {
        {[](ActionAssembler& a) { a.str("multiply"); }, "multiply"},
        {[](ActionAssembler& a) { a.num(14); }, "hardlight"},
        {[](ActionAssembler& a) { a.str("no such mode"); }, "normal"},
        {[](ActionAssembler& a) { a.num(15); }, "normal"},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        newClip(a, "c", 1);
        setMember(a, "c", "blendMode", [&] { c.value(a); });
        traceMember(a, "c", "blendMode");
        Drawn r = run(a);
        EXPECT_EQ(r.lines, std::vector<std::string>{c.read});
    }
}

TEST(ClipDisplay, CacheAsBitmapDrawsTheSameAndReadsBack) {
    ActionAssembler a;
    newClip(a, "c", 1);
    drawRect(a, "c", 10, 10, 30, 30, 0x0000ff);
    setMember(a, "c", "cacheAsBitmap", [&] { a.boolean(true); });
    setMember(a, "c", "_alpha", [&] { a.num(50); });
    traceMember(a, "c", "cacheAsBitmap");
    Drawn r = run(a);
    EXPECT_EQ(r.lines, std::vector<std::string>{"true"});
    EXPECT_TRUE(pixelNear(r.image, 20, 20, QColor(127, 127, 255), 2));
    EXPECT_TRUE(pixelNear(r.image, 50, 50, Qt::white, 0));
}

} // namespace
} // namespace swf::render::test
