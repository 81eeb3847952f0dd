// The numbered clip properties as scripts set and read them: on a placed
// clip and on the root, with values that are no number, infinite ones, and
// scales and turns a matrix alone cannot hold.
#include <gtest/gtest.h>
#include <swf/Player.h>
#include <swf/testing/SwfWriter.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ActionAssembler.h"
#include "ScriptHarness.h"

namespace swf::tests {
namespace {

using swf::testing::SpriteWriter;
using swf::testing::SwfWriter;
using Code = swf::avm1::ActionCode;

// Each test assembles a small script, runs it in a movie that has a clip named "clip", and
// compares the traced lines with the expected ones. Properties are addressed by number, as the
// SetProperty and GetProperty actions take them, through setProperty and traceProperty; other
// tests go through member names and method calls. The assembler only appends, so the order of
// calls in a test is the order in which the player meets the actions, and trace lines come out in
// that order. Numbers without a constant here are 1 for _y, 4 for _currentframe, 5 for
// _totalframes, 8 for _width and 9 for _height.
constexpr int kX = 0, kXScale = 2, kYScale = 3, kAlpha = 6, kVisible = 7, kRotation = 10, kName = 13,
              kHighQuality = 16, kSoundBufTime = 18, kQuality = 19;

using Push = std::function<void(ActionAssembler&)>;

// SetProperty takes the value from the top of the stack, then the index, then the target, so the
// target must be pushed first. `push` has to leave exactly one value, or the action would read the
// wrong entries. An empty target means the clip that the script runs on.
void setProperty(ActionAssembler& a, const std::string& target, int index, const Push& push) {
    a.str(target).i32(index);
    push(a);
    a.op(Code::SetProperty);
}

// Appends a read of the property as it stands at this point of the script, so a call between two
// setProperty calls shows the state in between.
void traceProperty(ActionAssembler& a, const std::string& target, int index) {
    a.str(target).i32(index).op(Code::GetProperty).op(Code::Trace);
}

// One row of the setter table. Setting `first` before `second` gives the property a known value,
// so a refused `second` shows up as `first` read back, not as a default that happened to be there.
struct SetCase {
    const char* what;
    int index;
    // Must be a value the property accepts, otherwise a row about an ignored value proves nothing.
    Push first;  // set first
    Push second; // then this
    const char* read;
};

// Two rows follow from the units of storage. Positions are kept in twips, 20 to a pixel, in 32
// bits, so the lowest is -2147483648 / 20 = -107374182.4. Alpha is kept in 256ths: -5 percent is
// -12.8 of them, cut towards zero to -12, and -12 / 256 * 100 reads back as -4.6875. Rotation is
// brought into range by whole turns, so 370 reads as 10.
const SetCase kSetCases[] = {
    {"x", kX, [](ActionAssembler& a) { a.num(1); }, [](ActionAssembler& a) { a.num(2.5); }, "2.5"},
    {"x ignores undefined", kX, [](ActionAssembler& a) { a.num(1); }, [](ActionAssembler& a) { a.undef(); },
     "1"},
    {"x ignores null", kX, [](ActionAssembler& a) { a.num(1); }, [](ActionAssembler& a) { a.null(); }, "1"},
    {"x ignores a text that is no number", kX, [](ActionAssembler& a) { a.num(1); },
     [](ActionAssembler& a) { a.str("10x"); }, "1"},
    {"x takes a text that is one", kX, [](ActionAssembler& a) { a.num(1); },
     [](ActionAssembler& a) { a.str("10"); }, "10"},
    {"an infinite x is the lowest twip count", kX, [](ActionAssembler& a) { a.num(1); },
     [](ActionAssembler& a) { a.num(1.0 / 0.0); }, "-107374182.4"},
    {"a negative x scale stays negative", kXScale, [](ActionAssembler& a) { a.num(1); },
     [](ActionAssembler& a) { a.num(-5); }, "-5"},
    {"a scale of 0 is kept", kYScale, [](ActionAssembler& a) { a.num(1); },
     [](ActionAssembler& a) { a.num(0); }, "0"},
    {"an infinite scale", kXScale, [](ActionAssembler& a) { a.num(1); },
     [](ActionAssembler& a) { a.num(-1.0 / 0.0); }, "-Infinity"},
    {"scale ignores NaN", kXScale, [](ActionAssembler& a) { a.num(1); },
     [](ActionAssembler& a) { a.num(0.0 / 0.0); }, "1"},
    {"alpha is cut to 8.8 fixed point", kAlpha, [](ActionAssembler& a) { a.num(1); },
     [](ActionAssembler& a) { a.num(-5); }, "-4.6875"},
    {"an infinite alpha is 0", kAlpha, [](ActionAssembler& a) { a.num(1); },
     [](ActionAssembler& a) { a.num(1.0 / 0.0); }, "0"},
    {"visible ignores a text that is no number", kVisible, [](ActionAssembler& a) { a.num(1); },
     [](ActionAssembler& a) { a.str("true"); }, "true"},
    {"visible is any number but 0", kVisible, [](ActionAssembler& a) { a.num(1); },
     [](ActionAssembler& a) { a.num(0); }, "false"},
    {"rotation turns to between -180 and 180", kRotation, [](ActionAssembler& a) { a.num(1); },
     [](ActionAssembler& a) { a.num(370); }, "10"},
    {"an infinite rotation is NaN", kRotation, [](ActionAssembler& a) { a.num(1); },
     [](ActionAssembler& a) { a.num(1.0 / 0.0); }, "NaN"},
};

// Runs the whole table twice, once on a placed clip and once on the root, because the root has to
// obey the same rules although no tag places it.
TEST(ClipProperty, SettersKeepWhatIsNoNumberOutAndReadBackWhatWasSet) {
    for (const char* target : {"clip", "_level0"}) {
        for (const SetCase& c : kSetCases) {
            // A new assembler for each row keeps one row's values from leaking into the next.
            ActionAssembler a;
            setProperty(a, target, c.index, c.first);
            setProperty(a, target, c.index, c.second);
            traceProperty(a, target, c.index);
            EXPECT_EQ(traceWithClip(a), std::vector<std::string>{c.read}) << target << ": " << c.what;
        }
    }
}

TEST(ClipProperty, SwfFourReadsPropertyTextsAsLaterVersionsDo) {
    // SWF 4 reads "10x" as 10 elsewhere; a property takes it as no number.
    ActionAssembler a;
    // 3 is neither the default 0 nor the 10 that a lenient reading of "10x" would give, so the
    // result tells the three outcomes apart.
    setProperty(a, "clip", kX, [](ActionAssembler& p) { p.num(3); });
    setProperty(a, "clip", kX, [](ActionAssembler& p) { p.str("10x"); });
    traceProperty(a, "clip", kX);
    EXPECT_EQ(traceWithClip(a, 4), std::vector<std::string>{"3"});
}

// A matrix cannot say whether x was flipped or y was flipped with half a turn added, and a scale
// of 0 wipes out the direction of an axis. The values read back therefore have to come from scales
// and rotation kept beside the matrix, not from taking the matrix apart.
TEST(ClipProperty, AFlipOrZeroScaleKeepsTheOtherPropertiesAsSet) {
    ActionAssembler a;
    setProperty(a, "clip", kXScale, [](ActionAssembler& p) { p.num(-100); });
    setProperty(a, "clip", kRotation, [](ActionAssembler& p) { p.num(30); });
    traceProperty(a, "clip", kXScale);
    traceProperty(a, "clip", kRotation);
    // With y at 0 the matrix no longer holds a y axis. The rotation set next must still be
    // remembered, so that the 50 given afterwards brings the axis back at -45 degrees.
    setProperty(a, "clip", kYScale, [](ActionAssembler& p) { p.num(0); });
    setProperty(a, "clip", kRotation, [](ActionAssembler& p) { p.num(-45); });
    setProperty(a, "clip", kYScale, [](ActionAssembler& p) { p.num(50); });
    traceProperty(a, "clip", kXScale);
    traceProperty(a, "clip", kYScale);
    traceProperty(a, "clip", kRotation);
    // A copy reads them as the original does.
    a.i32(5).str("copy").i32(2).str("clip").op(Code::GetVariable).str("duplicateMovieClip");
    // Method arguments are pushed last first, then their count, the object and the method name.
    // This is clip.duplicateMovieClip("copy", 5), and Pop drops its result to keep the stack
    // level.
    a.op(Code::CallMethod).op(Code::Pop);
    traceProperty(a, "copy", kXScale);
    // The matrix made from them turns the clip's own axes.
    a.str("m").str("clip").op(Code::GetVariable).str("transform").op(Code::GetMember);
    // The name "m" pushed first has been waiting under the member reads; SetVariable now uses it
    // together with the matrix.
    a.str("matrix").op(Code::GetMember).op(Code::SetVariable);
    // The product stays on the stack as the argument of Math.round. With x scale -100 and rotation
    // -45, a is -1 * cos(-45) = -0.7071, which traces as -707 after the factor of 1000; rounding
    // keeps the last digits of the floating point value out of the comparison.
    a.str("m").op(Code::GetVariable).str("a").op(Code::GetMember).num(1000).op(Code::Multiply);
    a.i32(1).str("Math").op(Code::GetVariable).str("round").op(Code::CallMethod).op(Code::Trace);
    EXPECT_EQ(traceWithClip(a),
              (std::vector<std::string>{"-100", "30", "-100", "50", "-45", "-100", "-707"}));
}

TEST(ClipProperty, TheRootKeepsItsOwnNameAndLook) {
    ActionAssembler a;
    // The name is set by number and the position and alpha below by member name, so both ways of
    // writing are covered on the root.
    setProperty(a, "_level0", kName, [](ActionAssembler& p) { p.str("main"); });
    traceProperty(a, "_level0", kName);
    a.str("_root").op(Code::GetVariable).str("_x").num(12).op(Code::SetMember);
    a.str("_root").op(Code::GetVariable).str("_alpha").num(50).op(Code::SetMember);
    a.str("_root").op(Code::GetVariable).str("_x").op(Code::GetMember).op(Code::Trace);
    a.str("_root").op(Code::GetVariable).str("_alpha").op(Code::GetMember).op(Code::Trace);
    // Its clips' stage positions follow it.
    a.str("p").str("x").num(0).str("y").num(0).i32(2).op(Code::InitObject).op(Code::SetVariable);
    // localToGlobal changes the point object in place, so p is read again afterwards. The clip
    // lies at 0 in the root and the root at 12, hence (0, 0) becomes x 12.
    a.str("p").op(Code::GetVariable).i32(1).str("clip").op(Code::GetVariable).str("localToGlobal");
    a.op(Code::CallMethod).op(Code::Pop);
    a.str("p").op(Code::GetVariable).str("x").op(Code::GetMember).op(Code::Trace);
    EXPECT_EQ(traceWithClip(a), (std::vector<std::string>{"main", "12", "50", "12"}));
}

// The values are set through "clip" but read through "_level0", which shows that they belong to
// the movie and not to the clip addressed.
TEST(ClipProperty, QualityAndSoundBufferTimeAreTheMovies) {
    struct Case {
        const char* what;
        int index;
        Push push;
        // Three reads for every row, so that a change to one setting also shows what it does to
        // the others. The two quality properties share one state: 7 reads back as 2 and "BEST".
        // Rows that leave a setting alone expect its default, which is 1, "HIGH" or 5.
        std::vector<std::string> reads; // _highquality, _quality, _soundbuftime
    };
    const Case cases[] = {
        {"0 is low", kHighQuality, [](ActionAssembler& a) { a.num(0); }, {"0", "LOW", "5"}},
        {"2 and above are best", kHighQuality, [](ActionAssembler& a) { a.num(7); }, {"2", "BEST", "5"}},
        {"other numbers are high", kHighQuality, [](ActionAssembler& a) { a.num(-3); }, {"1", "HIGH", "5"}},
        {"a quality by name in any case",
         kQuality,
         [](ActionAssembler& a) { a.str("medium"); },
         {"1", "MEDIUM", "5"}},
        {"an unknown name changes nothing",
         kQuality,
         [](ActionAssembler& a) { a.str("fast"); },
         {"1", "HIGH", "5"}},
        {"buffer time in whole seconds",
         kSoundBufTime,
         [](ActionAssembler& a) { a.num(2.7); },
         {"1", "HIGH", "2"}},
        {"an infinite buffer time",
         kSoundBufTime,
         [](ActionAssembler& a) { a.num(1.0 / 0.0); },
         {"1", "HIGH", "-2147483648"}},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        setProperty(a, "clip", c.index, c.push);
        for (int index : {kHighQuality, kQuality, kSoundBufTime})
            traceProperty(a, "_level0", index);
        EXPECT_EQ(traceWithClip(a), c.reads) << c.what;
    }
}

// The number is turned into text by the rules of the movie's version, so the same NaN gives a
// different name in version 6 than in 7 and 8.
TEST(ClipProperty, ANaNNameIsSpelledByVersion6AndZeroFromVersion7) {
    for (auto [version, read] : {std::pair{6, "NaN"}, std::pair{7, "0"}, std::pair{8, "0"}}) {
        ActionAssembler a;
        setProperty(a, "_level0", kName, [](ActionAssembler& p) { p.num(0.0 / 0.0); });
        traceProperty(a, "_level0", kName);
        EXPECT_EQ(traceWithClip(a, version), std::vector<std::string>{read}) << "version " << version;
    }
}

// An object given to _focusrect turns the rectangle off; it is not asked
// for a number (its valueOf is not called).
TEST(ClipProperty, AnObjectGivenToFocusRectTurnsItOff) {
    constexpr int kFocusRect = 17;
    for (int version : {5, 7}) {
        ActionAssembler valueOf;
        // The trace inside makes a call visible: it would add a line to the output, and the
        // comparison is against exactly one line.
        valueOf.str("valueOf called").op(Code::Trace).i32(1).op(Code::Return);
        ActionAssembler a;
        // Turns the rectangle on first, so that reading it as off can only come from the object
        // set next.
        setProperty(a, "", kFocusRect, [](ActionAssembler& p) { p.num(1); });
        setProperty(a, "", kFocusRect, [&](ActionAssembler& p) {
            p.str("valueOf").defineFunction("", {}, valueOf.end()).i32(1).op(Code::InitObject);
        });
        traceProperty(a, "_level0", kFocusRect);
        // The same off state reads as the number 0 in version 5 and as a boolean in version 7.
        EXPECT_EQ(traceWithClip(a, version), std::vector<std::string>{version < 6 ? "0" : "false"})
            << "version " << version;
    }
}

// Frame 1 runs `touch` on "clip"; frame 2 moves it to x 100 and fades it
// out by its placement, then traces its _x and _alpha.
std::vector<std::string> moveAfter(const std::function<void(ActionAssembler&)>& touch) {
    SwfWriter w;
    SpriteWriter empty;
    empty.showFrame();
    w.defineSprite(1, empty);
    w.placeObject({.depth = 1, .characterId = 1, .name = "clip"});
    ActionAssembler first;
    touch(first);
    w.doAction(first.end());
    w.showFrame();
    ColorTransform faded;
    faded.aMult = 0;
    // `move` changes the object already at depth 1 instead of placing a new one. The matrix offset
    // is in twips: 2000 / 20 = 100 pixels. With aMult at 0, the alpha reads 0 if the placement is
    // applied.
    w.placeObject({.depth = 1, .move = true, .matrix = Matrix{1, 0, 0, 1, 2000, 0}, .colorTransform = faded});
    ActionAssembler second;
    // Holds the root on its last frame, so that it cannot loop back to frame 1 and run `touch`
    // again.
    second.op(Code::Stop);
    traceProperty(second, "clip", kX);
    traceProperty(second, "clip", kAlpha);
    w.doAction(second.end());
    w.showFrame();
    return traceFrames(w, 2);
}

// Position and colour are given up together: setting only _y also keeps the timeline's alpha out,
// and setting only _alpha or a colour also keeps its position out. Reading a property or changing
// _visible leaves the timeline in charge.
TEST(ClipProperty, TheTimelineNoLongerMovesAClipAScriptMovedOrColoured) {
    struct Case {
        const char* what;
        std::function<void(ActionAssembler&)> touch;
        std::vector<std::string> reads; // _x, _alpha in frame 2
    };
    const Case cases[] = {
        {"untouched: the timeline moves it", [](ActionAssembler&) {}, {"100", "0"}},
        {"only read",
         [](ActionAssembler& a) { a.str("clip").i32(kX).op(Code::GetProperty).op(Code::Pop); },
         {"100", "0"}},
        {"made invisible",
         [](ActionAssembler& a) { setProperty(a, "clip", kVisible, [](ActionAssembler& p) { p.num(0); }); },
         {"100", "0"}},
        {"its _y set",
         [](ActionAssembler& a) { setProperty(a, "clip", 1, [](ActionAssembler& p) { p.num(5); }); },
         {"0", "100"}},
        {"its _alpha set",
         [](ActionAssembler& a) { setProperty(a, "clip", kAlpha, [](ActionAssembler& p) { p.num(50); }); },
         {"0", "50"}},
        {"swapped away and back",
         [](ActionAssembler& a) {
             // Makes a clip "other" at depth 0 for "clip" to change places with.
             a.i32(0).str("other").i32(2).str("this").op(Code::GetVariable);
             a.str("createEmptyMovieClip").op(Code::CallMethod).op(Code::Pop);
             a.str("other").op(Code::GetVariable).i32(1).str("clip").op(Code::GetVariable);
             a.str("swapDepths").op(Code::CallMethod).op(Code::Pop);
             // Scripts count the timeline's depths from -16384, so -16383 is depth 1, where the
             // clip was placed. Being back at that depth does not give it back to the timeline.
             a.i32(-16383).i32(1).str("clip").op(Code::GetVariable);
             a.str("swapDepths").op(Code::CallMethod).op(Code::Pop);
         },
         {"0", "100"}},
        {"coloured by a Color",
         [](ActionAssembler& a) {
             // The variable name "c" lies under the constructor's arguments until SetVariable
             // stores the new Color.
             a.str("c").str("clip").op(Code::GetVariable).i32(1).str("Color").op(Code::NewObject);
             a.op(Code::SetVariable);
             a.i32(0x00ff00).i32(1).str("c").op(Code::GetVariable).str("setRGB").op(Code::CallMethod);
             a.op(Code::Pop);
         },
         {"0", "100"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moveAfter(c.touch), c.reads) << c.what;
}

// Draws a filled 10 px high box of the given width into "clip".
void drawBox(ActionAssembler& a, double width) {
    // Appends one method call on "clip". `args` must push exactly `count` values, the last
    // argument first, so lineTo's y comes before its x.
    auto call = [&](const std::function<void(ActionAssembler&)>& args, int count, const char* method) {
        args(a);
        a.i32(count).str("clip").op(Code::GetVariable).str(method).op(Code::CallMethod).op(Code::Pop);
    };
    call([](ActionAssembler& p) { p.i32(100).i32(0xff0000); }, 2, "beginFill");
    call([](ActionAssembler& p) { p.num(0).num(0); }, 2, "moveTo");
    call([&](ActionAssembler& p) { p.num(0).num(width); }, 2, "lineTo");
    call([&](ActionAssembler& p) { p.num(10).num(width); }, 2, "lineTo");
    call([](ActionAssembler& p) { p.num(10).num(0); }, 2, "lineTo");
    call([](ActionAssembler&) {}, 0, "endFill");
}

// A width of 20 cannot be reached from a size of 0, so both scales drop to 0, and the box drawn
// later still measures 0 by 0. Once there is a box, sizes work again from its own 40 by 10: width
// 20 is 50 percent, height 20 is 200 percent.
TEST(ClipProperty, AWidthGivenToWhatHasNoSizeShrinksTheClip) {
    // Empty, then drawn into: it stays shrunk until a size is given again.
    ActionAssembler a;
    setProperty(a, "clip", 8, [](ActionAssembler& p) { p.num(20); });
    drawBox(a, 40);
    for (int index : {8, 9, kXScale, kYScale})
        traceProperty(a, "clip", index);
    setProperty(a, "clip", 8, [](ActionAssembler& p) { p.num(20); });
    setProperty(a, "clip", 9, [](ActionAssembler& p) { p.num(20); });
    traceProperty(a, "clip", kXScale);
    traceProperty(a, "clip", kYScale);
    EXPECT_EQ(traceWithClip(a), (std::vector<std::string>{"0", "0", "0", "0", "50", "200"}));
}

TEST(ClipProperty, WidthCannotScaleWhatIsThinnerThanATwip) {
    // A drawing of the smallest number's width has no size in twips.
    ActionAssembler a;
    // The width is above zero as a number but 0 once counted in twips, so the x axis behaves as if
    // empty, while the height of 10 pixels can still be scaled to 20.
    drawBox(a, 5e-324);
    setProperty(a, "clip", 8, [](ActionAssembler& p) { p.num(100); });
    traceProperty(a, "clip", 8);
    traceProperty(a, "clip", kXScale);
    setProperty(a, "clip", 9, [](ActionAssembler& p) { p.num(20); });
    traceProperty(a, "clip", 9);
    EXPECT_EQ(traceWithClip(a), (std::vector<std::string>{"0", "0", "20"}));
}

// Reading and writing the same name part ways here: GetMember finds the child clip, while
// SetMember reaches the root's own property, which only the numbered read then shows.
TEST(ClipProperty, AChildNamedAsAPropertyHidesItFromMemberReads) {
    // The root holds "clip" and a second clip named "_x".
    SwfWriter w;
    SpriteWriter empty;
    empty.showFrame();
    w.defineSprite(1, empty);
    w.placeObject({.depth = 1, .characterId = 1, .name = "clip"});
    w.placeObject({.depth = 2, .characterId = 1, .matrix = Matrix{1, 0, 0, 1, 200, 0}, .name = "_x"});
    ActionAssembler a;
    a.str("_root").op(Code::GetVariable).str("_x").op(Code::GetMember).op(Code::TargetPath).trace();
    a.str("_root").op(Code::GetVariable).str("_x").num(42).op(Code::SetMember); // sets the property
    traceProperty(a, "_level0", kX);
    // The first _x yields the child, the second that child's own position: 200 twips, or 10
    // pixels, untouched by the 42 given to the root.
    a.str("_root").op(Code::GetVariable).str("_x").op(Code::GetMember).str("_x").op(Code::GetMember).trace();
    w.doAction(a.end());
    w.showFrame();
    EXPECT_EQ(traceFirstFrame(w), (std::vector<std::string>{"_level0._x", "42", "10"}));
}

// The number is kept in 32 bits: 4294967296 is 2 to the 32nd and wraps to level 0, while
// 2147483648 wraps to a negative number, which names no level. No digits at all count as 0, and
// letters after the digits are passed over.
TEST(ClipProperty, LevelNamesReadTheNumberTheirDigitsStart) {
    struct Case {
        const char* name;
        const char* path; // targetPath of what it names, or "undefined"
    };
    const Case cases[] = {
        {"_level0", "_level0"},
        {"_flash0", "_level0"},
        {"_level", "_level0"},
        {"_level0a", "_level0"},
        {"_level-1", "undefined"},
        {"_level4294967296", "_level0"},
        {"_level2147483648", "undefined"},

    };
    for (const Case& c : cases) {
        ActionAssembler a;
        a.str(c.name).op(Code::GetVariable).op(Code::TargetPath).trace();
        EXPECT_EQ(traceWithClip(a), std::vector<std::string>{c.path}) << c.name;
    }
    // A member of that name the root was given hides the level.
    ActionAssembler a;
    // Done in a script of its own, since the member would hide the level from the cases above.
    a.str("_root").op(Code::GetVariable).str("_level0").num(50).op(Code::SetMember);
    a.str("_level0").op(Code::GetVariable).trace();
    a.str("_root").op(Code::GetVariable).str("_level0").op(Code::GetMember).trace();
    EXPECT_EQ(traceWithClip(a), (std::vector<std::string>{"50", "50"}));
}

TEST(ClipProperty, ATurnedClipTakesItsWidthAlongItsOwnAxes) {
    // A 200 x 100 drawing turned a quarter: _width scales the clip's own x
    // axis as if unturned, and the y axis keeps the height it shows.
    ActionAssembler a;
    // There is no moveTo below, so the outline starts at the pen's first position, (0, 0).
    auto call = [&](const std::function<void(ActionAssembler&)>& args, int count, const char* method) {
        args(a);
        a.i32(count).str("clip").op(Code::GetVariable).str(method).op(Code::CallMethod).op(Code::Pop);
    };
    call([](ActionAssembler& p) { p.i32(100).i32(0xff0000); }, 2, "beginFill");
    call([](ActionAssembler& p) { p.num(0).num(200); }, 2, "lineTo");
    call([](ActionAssembler& p) { p.num(100).num(200); }, 2, "lineTo");
    call([](ActionAssembler& p) { p.num(100).num(0); }, 2, "lineTo");
    call([](ActionAssembler&) {}, 0, "endFill");
    setProperty(a, "clip", kRotation, [](ActionAssembler& p) { p.num(90); });
    setProperty(a, "clip", 8, [](ActionAssembler& p) { p.num(50); });
    for (int index : {kXScale, kYScale, 8, 9})
        traceProperty(a, "clip", index);
    // The x scale of 50 shortens the drawing's 200 side to 100, and after a quarter turn that side
    // is the shown height. The 100 side, still at scale 100, is the shown width, so _width reads
    // 100 and not the 50 it was given.
    EXPECT_EQ(traceWithClip(a), (std::vector<std::string>{"50", "100", "100", "100"}));
}

// The text "yes" reads back as true, so the flag is stored as a boolean and not as the value
// given. _lockroot starts as false, enabled and useHandCursor as true.
TEST(ClipProperty, LockRootAndTheButtonFlagsAreBooleansWithDefaults) {
    ActionAssembler a;
    for (const char* target : {"clip", "_root"}) {
        a.str(target).op(Code::GetVariable).str("_lockroot").op(Code::GetMember).trace();
        a.str(target).op(Code::GetVariable).str("_lockroot").str("yes").op(Code::SetMember);
        a.str(target).op(Code::GetVariable).str("_lockroot").op(Code::GetMember).trace();
    }
    for (const char* name : {"enabled", "useHandCursor"})
        a.str("clip").op(Code::GetVariable).str(name).op(Code::GetMember).trace();
    EXPECT_EQ(traceWithClip(a), (std::vector<std::string>{"false", "true", "false", "true", "true", "true"}));
}

TEST(ClipProperty, BoundsMapAClipsOwnBoxWholeIntoTheTarget) {
    // inner holds a 100 px square turned by 45 degrees, clip turns back by 45.
    ActionAssembler a;
    a.i32(1).str("inner").i32(2).str("clip").op(Code::GetVariable).str("createEmptyMovieClip");
    a.op(Code::CallMethod).op(Code::Pop);
    // Like a plain method call on "clip", but it looks up "inner" through its parent each time.
    auto draw = [&](const std::function<void(ActionAssembler&)>& args, int count, const char* method) {
        args(a);
        a.i32(count).str("clip").op(Code::GetVariable).str("inner").op(Code::GetMember).str(method);
        a.op(Code::CallMethod).op(Code::Pop);
    };
    draw([](ActionAssembler& p) { p.i32(100).i32(0xff0000); }, 2, "beginFill");
    draw([](ActionAssembler& p) { p.num(0).num(100); }, 2, "lineTo");
    draw([](ActionAssembler& p) { p.num(100).num(100); }, 2, "lineTo");
    draw([](ActionAssembler& p) { p.num(100).num(0); }, 2, "lineTo");
    draw([](ActionAssembler&) {}, 0, "endFill");
    a.str("clip").op(Code::GetVariable).str("inner").op(Code::GetMember).str("_rotation").num(45);
    a.op(Code::SetMember);
    setProperty(a, "clip", kRotation, [](ActionAssembler& p) { p.num(-45); });
    struct Case {
        const char* method;
        // Pushes the single argument; an empty function stands for a call without arguments.
        Push target;
    };
    const Case cases[] = {
        {"getBounds", [](ActionAssembler& p) { p.str("_root").op(Code::GetVariable); }},
        {"getBounds", [](ActionAssembler& p) { p.str("/"); }},
        {"getRect", [](ActionAssembler& p) { p.str("_root").op(Code::GetVariable); }},
        {"getBounds", nullptr},                               // its own box: the turned square's
        {"getBounds", [](ActionAssembler& p) { p.str(""); }}, // names nothing
        {"getBounds", [](ActionAssembler& p) { p.str("nowhere"); }},
    };
    for (const Case& c : cases) {
        // The variable's name goes under everything the call pushes and is used only by the
        // SetVariable after it.
        a.str("r");
        if (c.target) {
            c.target(a);
            a.i32(1);
        } else {
            a.i32(0);
        }
        a.str("clip").op(Code::GetVariable).str(c.method).op(Code::CallMethod).op(Code::SetVariable);
        // trace(r == undefined ? "none" : Math.round(r.xMax - r.xMin))
        a.str("r").op(Code::GetVariable).str("xMax").op(Code::GetMember);
        a.str("r").op(Code::GetVariable).str("xMin").op(Code::GetMember).op(Code::Subtract);
        a.i32(1).str("Math").op(Code::GetVariable).str("round").op(Code::CallMethod).op(Code::Trace);
    }
    // The turned square's box in the clip is 100 * 1.414 = 141 wide. Turning that whole box back
    // by 45 degrees gives 141 * 1.414 = 200 in the root, where mapping the square itself would
    // have given 100. A target that names nothing yields no box, so the subtraction gives NaN.
    EXPECT_EQ(traceWithClip(a), (std::vector<std::string>{"200", "200", "200", "141", "NaN", "NaN"}));
}

// The clip reports one frame in total but stands on frame 0, and still does so a frame later, so
// the playhead does not enter that frame as time passes.
TEST(ClipProperty, AnEmptyClipAScriptMadeStandsOnNoFrame) {
    SwfWriter w;
    ActionAssembler first;
    first.i32(1).str("made").i32(2).str("this").op(Code::GetVariable).str("createEmptyMovieClip");
    first.op(Code::CallMethod).op(Code::Pop);
    traceProperty(first, "made", 4);
    traceProperty(first, "made", 5);
    w.doAction(first.end());
    w.showFrame();
    ActionAssembler second;
    traceProperty(second, "made", 4);
    second.op(Code::Stop);
    w.doAction(second.end());
    w.showFrame();
    EXPECT_EQ(traceFrames(w, 2), (std::vector<std::string>{"0", "1", "0"}));
}

TEST(ClipProperty, HitTestTakesPathsAndBoxesAsTheStageShowsThem) {
    // "clip" holds a 100 x 10 px box at the root's origin; "other" a 40 x 4 one at (60, 30).
    ActionAssembler a;
    drawBox(a, 100);
    a.i32(2).str("other").i32(2).str("this").op(Code::GetVariable).str("createEmptyMovieClip");
    a.op(Code::CallMethod).op(Code::Pop);
    a.str("other").op(Code::GetVariable).str("_x").num(60).op(Code::SetMember);
    a.str("other").op(Code::GetVariable).str("_y").num(30).op(Code::SetMember);
    a.i32(0xff).i32(1).str("other").op(Code::GetVariable).str("beginFill").op(Code::CallMethod).op(Code::Pop);
    // Corners of the box in its own coordinates; the position set above moves it to x 60 to 100
    // and y 30 to 34.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{40, 0}, std::pair{40, 4}, std::pair{0, 4}}) {
        a.i32(y).i32(x).i32(2).str("other").op(Code::GetVariable).str("lineTo").op(Code::CallMethod);
        a.op(Code::Pop);
    }
    // Traces clip.hitTest(...). One argument is a target, two are a stage point x and y, and a
    // third asks for the drawn shape instead of its box.
    auto hit = [&](const std::function<void(ActionAssembler&)>& args, int count) {
        args(a);
        a.i32(count).str("clip").op(Code::GetVariable).str("hitTest").op(Code::CallMethod).op(Code::Trace);
    };
    hit([](ActionAssembler& p) { p.str("/other"); }, 1);
    hit([](ActionAssembler& p) { p.str("../nowhere"); }, 1);
    hit([](ActionAssembler& p) { p.i32(20).i32(50); }, 2); // just below the box
    // Turned by 45 degrees, the root shows the box larger on the stage: the point
    // and "other" now fall inside it, though not inside the box itself.
    a.str("_root").op(Code::GetVariable).str("_rotation").num(45).op(Code::SetMember);
    // On the stage the clip's box now spans about x -7 to 71 and y 0 to 78, and that of "other"
    // about x 18 to 50 and y 64 to 95, so they overlap.
    hit([](ActionAssembler& p) { p.str("/other"); }, 1);
    hit([](ActionAssembler& p) { p.i32(20).i32(50); }, 2);
    // The boolean is the last argument and so is pushed first. Turned back into the clip, the
    // point (50, 20) lies near (49, -21), above the drawing, so the shape test fails where the box
    // test passed.
    hit([](ActionAssembler& p) { p.boolean(true).i32(20).i32(50); }, 3);
    EXPECT_EQ(traceWithClip(a),
              (std::vector<std::string>{"false", "false", "false", "true", "true", "false"}));
}

} // namespace
} // namespace swf::tests
