/*
 * Drives the control through its mouse handlers and checks the pointer's pixel, the stored
 * position and the PositionChanged calls. A left press off the pointer jumps at once; a press on
 * it only arms a drag through an idle flag, which later moves consult and a left release sets
 * again. A drag step yields to the host first, then computes the new position, raises the event
 * and stores what the handler left in newPosition. Each test starts from the same seek bar, so the
 * pixel sums can be followed by hand.
 */
#include "SliderFixture.h"

#include <cmath>

namespace glidebar::testing {
namespace {

// The main program's seek bar with Max 1000: slider 320 long from x 15,
// pointer 30 wide, position 0 so the pointer covers x 0 .. 30.
class Mouse : public SliderFixture {
  protected:
    // Builds the seek bar anew for each test. The first test expects a single redraw and a single
    // notification, so the bar must be handed over with its records empty.
    void SetUp() override { makeSeekBar(1000); }
    Status press(float x, std::int16_t button = 1) { return control.HandleMouseDown(button, 0, x, 9); }
    Status move(float x, std::int16_t button = 1) { return control.HandleMouseMove(button, 0, x, 9); }
    // Passes 0, 0 because a release takes no position from its coordinates: it ends the drag and
    // leaves the pointer where it was.
    Status release(std::int16_t button = 1) { return control.HandleMouseUp(button, 0, 0, 0); }
};

TEST_F(Mouse, PressOffThePointerJumps) {
    ASSERT_TRUE(press(175).ok());
    // The press is measured from the slider's start: 175 - 15 = 160, and 160 / 320 x 1000 = 500.
    EXPECT_EQ(state().pointerX, 160);
    ASSERT_EQ(events.calls.size(), 1u);
    EXPECT_EQ(events.calls[0].oldPosition, 0);
    EXPECT_EQ(events.calls[0].newPosition, 500);
    EXPECT_EQ(control.CurPosition(), 500);
    EXPECT_EQ(host.changed, std::vector<std::string>{"CurPosition"});
    EXPECT_EQ(host.showCount, 1);
    // True means no drag is under way; a jump leaves the flag alone.
    EXPECT_TRUE(state().dragIdleH);
}

struct JumpCase {
    float x;
    std::int32_t pointer, position;
};

TEST_F(Mouse, PressesClampToTheSlider) {
    ASSERT_TRUE(control.setCurPosition(500).ok()); // pointer at 160 .. 190, out of the way
    const JumpCase cases[] = {
        {5, 0, 0},  {-1000, 0, 0},    {349, 320, 1000}, {1e9f, 320, 1000},
        {15, 0, 0}, {335, 320, 1000}, {16, 1, 3}, // 1 / 320 x 1000 = 3.125
    };
    for (const auto& c : cases) {
        // Goes back to the middle before each case. Otherwise the jump to 0 would leave the
        // pointer over 0 to 30, and the next press at 15 would arm a drag instead of jumping.
        ASSERT_TRUE(control.setCurPosition(500).ok());
        events.calls.clear();
        ASSERT_TRUE(press(c.x).ok());
        EXPECT_EQ(state().pointerX, c.pointer) << c.x;
        EXPECT_EQ(control.CurPosition(), c.position) << c.x;
        EXPECT_EQ(events.calls.size(), 1u) << c.x;
    }
}

TEST_F(Mouse, PointerEdgesAreOffThePointer) {
    // The hit test is strict on both sides: x 160 and x 190 themselves count as beside the
    // pointer. The position is reset in the loop because the first jump moves the pointer away.
    for (float edge : {160.0f, 190.0f}) {
        ASSERT_TRUE(control.setCurPosition(500).ok());
        ASSERT_EQ(state().pointerX, 160);
        events.calls.clear();
        ASSERT_TRUE(press(edge).ok());
        EXPECT_EQ(events.calls.size(), 1u) << edge;
        EXPECT_TRUE(state().dragIdleH) << edge;
    }
}

TEST_F(Mouse, PressOnThePointerArmsADragAndNothingElse) {
    ASSERT_TRUE(control.setCurPosition(500).ok());
    // Assigning the position has already redrawn the control; only redraws caused by the presses
    // should count.
    host.showCount = 0;
    for (float inside : {160.5f, 175.0f, 189.9f}) {
        ASSERT_TRUE(press(inside).ok());
        EXPECT_FALSE(state().dragIdleH) << inside;
        EXPECT_TRUE(state().dragIdleV);
        ASSERT_TRUE(release().ok());
        EXPECT_TRUE(state().dragIdleH);
    }
    EXPECT_TRUE(events.calls.empty());
    EXPECT_EQ(control.CurPosition(), 500);
    EXPECT_EQ(host.showCount, 0);
}

TEST_F(Mouse, DragRecentresThePointerUnderTheMouse) {
    ASSERT_TRUE(control.setCurPosition(500).ok()); // pointer 160 .. 190
    // Grabs the pointer near its right edge. The grip offset is not kept: moving by a single pixel
    // to 190 centres the pointer on the mouse, which takes it from 160 to 190 - 15 = 175.
    ASSERT_TRUE(press(189).ok());
    ASSERT_TRUE(move(190).ok());
    EXPECT_EQ(state().pointerX, 175);
    ASSERT_EQ(events.calls.size(), 1u);
    EXPECT_EQ(events.calls[0].newPosition, 547); // 175 / 320 x 1000 = 546.875
    ASSERT_TRUE(move(190).ok());
    ASSERT_EQ(events.calls.size(), 2u); // raised also when nothing changed
    EXPECT_EQ(events.calls[1].oldPosition, 547);
    EXPECT_EQ(events.calls[1].newPosition, 547);
    ASSERT_TRUE(release().ok());
    // The button argument still says left, but after the release the flag is idle and the move is
    // ignored.
    ASSERT_TRUE(move(300).ok());
    EXPECT_EQ(events.calls.size(), 2u);
}

TEST_F(Mouse, PressOffThePointerNeverStartsADrag) {
    ASSERT_TRUE(press(175).ok());
    // 180 lies on the pointer at its new place, 160 to 190, and still does not drag, because only
    // a press can arm one.
    for (float x : {180.0f, 200.0f, 10.0f})
        ASSERT_TRUE(move(x).ok());
    EXPECT_EQ(events.calls.size(), 1u);
    EXPECT_EQ(control.CurPosition(), 500);
}

TEST_F(Mouse, OnlyTheLeftButtonCounts) {
    // The button value must be exactly 1. Combinations that include the left button, such as 3 and
    // 5, do not count.
    for (std::int16_t button : {0, 2, 4, 3, 5}) {
        ASSERT_TRUE(press(175, button).ok());
        EXPECT_TRUE(state().dragIdleH);
    }
    EXPECT_TRUE(events.calls.empty());
    ASSERT_TRUE(press(15).ok()); // on the pointer at 0 .. 30: arm
    ASSERT_FALSE(state().dragIdleH);
    ASSERT_TRUE(move(100, 3).ok()); // left and right held
    // Releasing another button does not end an armed drag.
    ASSERT_TRUE(release(2).ok());
    EXPECT_FALSE(state().dragIdleH);
    EXPECT_TRUE(events.calls.empty());
    // A move with the wrong button returns before it yields to the host.
    EXPECT_EQ(host.yields, 0);
}

TEST_F(Mouse, WithoutAPointerPictureTheMouseIsIgnored) {
    ASSERT_TRUE(control.setImagePointer(nullptr).ok());
    ASSERT_TRUE(press(175).ok());
    ASSERT_TRUE(move(175).ok());
    EXPECT_TRUE(events.calls.empty());
    EXPECT_EQ(control.CurPosition(), 0);
}

TEST_F(Mouse, DragOutsideTheControlStaysInRange) {
    ASSERT_TRUE(press(15).ok());
    // -500 clamps to pixel 0 and 5000 to pixel 320, the two ends of the range.
    ASSERT_TRUE(move(-500).ok());
    EXPECT_EQ(control.CurPosition(), 0);
    ASSERT_TRUE(move(5000).ok());
    EXPECT_EQ(control.CurPosition(), 1000);
    EXPECT_EQ(state().pointerX, 320);
}

TEST_F(Mouse, RightToLeftRunsInReverse) {
    ASSERT_TRUE(control.setOrientation(gbRightLeft).ok());
    ASSERT_EQ(state().pointerX, 320); // position 0 is at the right end
    ASSERT_TRUE(press(335).ok());
    ASSERT_FALSE(state().dragIdleH);
    // The clamp works on pixels and the direction is applied afterwards, so the left end gives Max
    // here.
    ASSERT_TRUE(move(0).ok());
    EXPECT_EQ(control.CurPosition(), 1000);
    ASSERT_TRUE(move(400).ok());
    EXPECT_EQ(control.CurPosition(), 0);
}

TEST_F(Mouse, VerticalUsesYAndItsOwnFlag) {
    // Both pictures are turned on their side, so the slider is 320 high and starts at y 15, half
    // the pointer's height of 30.
    ASSERT_TRUE(control.setImageSlider(solidPicture(18, 320, 0x00404040)).ok());
    ASSERT_TRUE(control.setImagePointer(solidPicture(18, 30, 0x00F0F0F0)).ok());
    ASSERT_TRUE(control.setOrientation(gbTopBottom).ok());
    ASSERT_EQ(state().sliderY, 15);
    ASSERT_TRUE(control.HandleMouseDown(1, 0, 9999, 15).ok()); // on the pointer: x is not examined
    EXPECT_FALSE(state().dragIdleV);
    EXPECT_TRUE(state().dragIdleH);
    // 175 - 15 = 160 along y, which is 500 as in the horizontal case; x is off the control and has
    // no effect.
    ASSERT_TRUE(control.HandleMouseMove(1, 0, -50, 175).ok());
    EXPECT_EQ(state().pointerY, 160);
    EXPECT_EQ(control.CurPosition(), 500);
}

TEST_F(Mouse, HandlerSeesTheOldPositionAndDecidesTheNewOne) {
    ASSERT_TRUE(control.setCurPosition(200).ok());
    events.rewrite = [](std::int32_t&, std::int32_t& newPosition) { newPosition = 7; };
    ASSERT_TRUE(press(175).ok());
    ASSERT_EQ(events.calls.size(), 1u);
    // While the handler runs, the property still returns the old value; the new one is stored
    // after the handler returns.
    EXPECT_EQ(events.calls[0].curPositionDuring, 200);
    EXPECT_EQ(control.CurPosition(), 7);

    // Stored unclamped, and a write to oldPosition is overwritten.
    events.rewrite = [](std::int32_t& oldPosition, std::int32_t& newPosition) {
        oldPosition = -1;
        newPosition = 5000;
    };
    ASSERT_TRUE(press(300).ok());
    EXPECT_EQ(control.CurPosition(), 5000);
}

TEST_F(Mouse, OldPositionIsTheStoredValueItself) {
    std::int32_t readBack = 0;
    // The handler receives a reference to the stored position, so writing to it shows at once in
    // CurPosition. The new position replaces it when the handler returns.
    events.rewrite = [&](std::int32_t& oldPosition, std::int32_t&) {
        oldPosition = 123;
        readBack = control.CurPosition();
    };
    ASSERT_TRUE(press(175).ok());
    EXPECT_EQ(readBack, 123);
    EXPECT_EQ(control.CurPosition(), 500);
}

TEST_F(Mouse, YieldRunsBeforeTheMoveReadsTheModel) {
    ASSERT_TRUE(press(15).ok());
    // The host's timer assigns a new range and position mid-drag; the move
    // then works from the model the yield left.
    host.onYield = [&] {
        // Max goes first; under the old Max of 1000 the position 1800 would be clamped.
        ASSERT_TRUE(control.setMax(2000).ok());
        ASSERT_TRUE(control.setCurPosition(1800).ok());
    };
    ASSERT_TRUE(move(175).ok());
    EXPECT_EQ(host.yields, 1);
    EXPECT_EQ(control.CurPosition(), 1000); // 160 / 320 of 0 .. 2000
    ASSERT_EQ(events.calls.size(), 1u);
    EXPECT_EQ(events.calls[0].oldPosition, 1800);

    // A release processed during the yield ends the drag before the step.
    host.onYield = [&] { ASSERT_TRUE(release().ok()); };
    ASSERT_TRUE(move(300).ok());
    EXPECT_EQ(events.calls.size(), 1u);
    EXPECT_EQ(control.CurPosition(), 1000);
}

TEST_F(Mouse, DiscreteStyleSnapsWhileTheMouseMovesSmoothly) {
    ASSERT_TRUE(control.setMax(3).ok());
    ASSERT_TRUE(control.setStyle(gbStyleDiscrete).ok());
    ASSERT_TRUE(press(15).ok());
    // 150 / 320 x 3 = 1.40625 rounds to position 1, and the pointer is drawn at that position's
    // pixel, not at 150 under the mouse. Rounding 106.67 would give 107, so the truncation is
    // visible here.
    ASSERT_TRUE(move(15 + 150).ok()); // 1.40625 -> position 1
    EXPECT_EQ(control.CurPosition(), 1);
    EXPECT_EQ(state().pointerX, 106); // 320 / 3 truncated
}

TEST_F(Mouse, StrangeCoordinatesGiveAnErrorNotACrash) {
    // NaN compares false with both ends of the slider, so clamping by comparison cannot bring it
    // into range; the press has to report an error instead.
    Status status = press(std::nanf(""));
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().number, kErrOverflow);
    EXPECT_TRUE(press(INFINITY).ok()); // clamps to the end like any far point
    EXPECT_EQ(control.CurPosition(), 1000);
}

} // namespace
} // namespace glidebar::testing
