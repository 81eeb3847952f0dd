// Bitmaps a script made, shown with attachBitmap: the clip draws the live
// pixels under its matrix, measures as the bitmap, and shows nothing once
// the bitmap is disposed.
#include <gtest/gtest.h>

#include <swf/Player.h>
#include <swf/render/Renderer.h>
#include <swf/testing/SwfWriter.h>

#include "../ActionAssembler.h"
#include "RenderFixture.h"

namespace swf::render::test {
namespace {

using swf::avm1::ActionCode;
using swf::tests::ActionAssembler;

// Pushes `new flash.<package>.<name>(args...)`; arguments are pushed last first.
void construct(ActionAssembler& a, const char* package, const char* name,
               std::initializer_list<double> args) {
    for (auto it = std::rbegin(args); it != std::rend(args); ++it)
        a.num(*it);
    a.i32(static_cast<int32_t>(args.size()))
        .str("flash")
        .op(ActionCode::GetVariable)
        .str(package)
        .op(ActionCode::GetMember)
        .str(name)
        .op(ActionCode::NewMethod);
}

// name.method(<what `pushArgs` pushed>, count arguments), result dropped.
template <class PushArgs>
void call(ActionAssembler& a, const char* name, const char* method, int count, PushArgs pushArgs) {
    pushArgs();
    a.i32(count)
        .str(name)
        .op(ActionCode::GetVariable)
        .str(method)
        .op(ActionCode::CallMethod)
        .op(ActionCode::Pop);
}

// A 20 x 10 red bitmap shown by clip "c" at (30, 40); a blue square painted
// into its left half after it was attached; its width traced; then, when
// asked, the bitmap disposed.
std::vector<uint8_t> movie(bool disposeAfter) {
    ActionAssembler a;
    a.str("bmp");
    construct(a, "display", "BitmapData", {20, 10, 0, double(0xff0000)});
    a.op(ActionCode::SetVariable);
    call(a, "_root", "createEmptyMovieClip", 2, [&] { a.i32(1).str("c"); });
    call(a, "c", "attachBitmap", 2, [&] { a.i32(1).str("bmp").op(ActionCode::GetVariable); });
    a.str("c").op(ActionCode::GetVariable).str("_x").num(30).op(ActionCode::SetMember);
    a.str("c").op(ActionCode::GetVariable).str("_y").num(40).op(ActionCode::SetMember);
    call(a, "bmp", "fillRect", 2, [&] {
        a.num(double(0x0000ff));
        construct(a, "geom", "Rectangle", {0, 0, 10, 10});
    });
    a.str("c").op(ActionCode::GetVariable).str("_width").op(ActionCode::GetMember).trace();
    if (disposeAfter)
        call(a, "bmp", "dispose", 0, [] {});
    testing::SwfWriter w(8, Rect{0, 100 * 20, 0, 100 * 20}); // drawn 1:1 into 100 x 100 px
    w.doAction(a.bytes());
    w.showFrame();
    return w.build();
}

TEST(ScriptBitmapRender, AnAttachedBitmapShowsItsLivePixels) {
    Player player;
    std::vector<std::string> lines;
    player.setTraceHandler([&](const std::string& l) { lines.push_back(l); });
    ASSERT_TRUE(player.load(movie(false)).ok());
    EXPECT_EQ(lines, std::vector<std::string>{"20"});
    Renderer renderer;
    QImage image = renderFrame(renderer, player, 100, 100);
    EXPECT_TRUE(pixelNear(image, 35, 45, Qt::blue, 0));  // painted after attaching
    EXPECT_TRUE(pixelNear(image, 45, 45, Qt::red, 0));   // the rest of the bitmap
    EXPECT_TRUE(pixelNear(image, 55, 45, Qt::white, 0)); // beside it
    EXPECT_TRUE(pixelNear(image, 35, 55, Qt::white, 0)); // below it
}

TEST(ScriptBitmapRender, ADisposedBitmapShowsNothing) {
    Player player;
    ASSERT_TRUE(player.load(movie(true)).ok());
    Renderer renderer;
    QImage image = renderFrame(renderer, player, 100, 100);
    EXPECT_TRUE(pixelNear(image, 35, 45, Qt::white, 0));
    EXPECT_TRUE(pixelNear(image, 45, 45, Qt::white, 0));
}

} // namespace
} // namespace swf::render::test
