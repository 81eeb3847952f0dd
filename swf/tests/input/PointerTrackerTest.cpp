/*
 * Feeds a tracker sequences of moves, presses and releases and checks the ordered list of button
 * transitions each call returns, plus the state it then reports for a button. Every test builds
 * its own tracker, and its steps rest on the ones before, so they can't be reordered. A target's
 * flag selects between two behaviours: a push button keeps a held pointer until release, while a
 * menu button hands it on to the next menu button entered.
 */
#include <gtest/gtest.h>

#include <swf/input/ButtonActions.h>
#include <swf/input/PointerTracker.h>

#include <vector>

using namespace swf::input;
namespace C = ButtonCondition;

namespace {

// The default target stands for a pointer over no button. The others pair the id that transitions
// and stateOf use with the menu flag.
const PointerTarget kNothing{};
const PointerTarget kPushA{1, false};
const PointerTarget kPushB{2, false};
const PointerTarget kMenuA{3, true};
const PointerTarget kMenuB{4, true};

using T = std::vector<PointerTransition>;

} // namespace

TEST(PointerTracker, RollOverPressReleaseRollOut) {
    PointerTracker t;
    EXPECT_EQ(t.move(kPushA), (T{{1, C::IdleToOverUp}}));
    EXPECT_EQ(t.stateOf(1), ButtonState::Over);
    EXPECT_EQ(t.move(kPushA), T{}); // moving within the button says nothing
    EXPECT_EQ(t.press(kPushA), (T{{1, C::OverUpToOverDown}}));
    EXPECT_EQ(t.stateOf(1), ButtonState::Down);
    EXPECT_EQ(t.release(kPushA), (T{{1, C::OverDownToOverUp}}));
    EXPECT_EQ(t.stateOf(1), ButtonState::Over);
    EXPECT_EQ(t.move(kNothing), (T{{1, C::OverUpToIdle}}));
    EXPECT_EQ(t.stateOf(1), ButtonState::Up);
}

TEST(PointerTracker, PressWithoutAMoveFirstRollsOverThenPresses) {
    PointerTracker t;
    EXPECT_EQ(t.press(kPushA), (T{{1, C::IdleToOverUp}, {1, C::OverUpToOverDown}}));
}

TEST(PointerTracker, PushButtonKeepsThePointerUntilRelease) {
    PointerTracker t;
    t.move(kPushA);
    t.press(kPushA);
    // Out and back in: only the pressed button hears, and B never rolls over.
    EXPECT_EQ(t.move(kPushB), (T{{1, C::OverDownToOutDown}}));
    // Dragged off while held, the button reports Over, not Up: it still owns the pointer, and only
    // the release returns it to idle.
    EXPECT_EQ(t.stateOf(1), ButtonState::Over);
    EXPECT_EQ(t.stateOf(2), ButtonState::Up);
    EXPECT_EQ(t.move(kPushA), (T{{1, C::OutDownToOverDown}}));
    EXPECT_EQ(t.move(kNothing), (T{{1, C::OverDownToOutDown}}));
    // Released outside, over B: A is let go, then B rolls over.
    EXPECT_EQ(t.release(kPushB), (T{{1, C::OutDownToIdle}, {2, C::IdleToOverUp}}));
    EXPECT_EQ(t.hovered(), 2u);
    EXPECT_FALSE(t.buttonDown());
}

TEST(PointerTracker, MenuTrackingHandsThePressedPointerOn) {
    PointerTracker t;
    t.press(kMenuA);
    EXPECT_EQ(t.move(kMenuB), (T{{3, C::OverDownToIdle}, {4, C::IdleToOverDown}}));
    EXPECT_EQ(t.stateOf(3), ButtonState::Up);
    EXPECT_EQ(t.stateOf(4), ButtonState::Down);
    EXPECT_EQ(t.release(kMenuB), (T{{4, C::OverDownToOverUp}}));
    EXPECT_EQ(t.stateOf(4), ButtonState::Over);
}

TEST(PointerTracker, MenuReleasedOverNothingHasNoReleaseOutside) {
    PointerTracker t;
    t.press(kMenuA);
    EXPECT_EQ(t.move(kNothing), (T{{3, C::OverDownToIdle}}));
    // Leaving while held already sent button 3 to idle, so the release has no button left to tell.
    EXPECT_EQ(t.release(kNothing), T{});
    // Pressed over nothing, a menu button entered while held is pressed; a push button is not.
    t.press(kNothing);
    EXPECT_EQ(t.move(kPushA), T{});
    EXPECT_EQ(t.move(kMenuB), (T{{4, C::IdleToOverDown}}));
    // The release lands on another button than the held one: 4 goes straight from down to idle,
    // then 1 rolls over without being pressed.
    EXPECT_EQ(t.release(kPushA), (T{{4, C::OverDownToIdle}, {1, C::IdleToOverUp}}));
}

TEST(PointerTracker, ForgottenTargetsGetNoTransitions) {
    PointerTracker t;
    t.press(kPushA);
    // Forgetting the held button drops its capture as well as its state, so the release below
    // reports nothing for id 1.
    t.forget(1);
    EXPECT_EQ(t.stateOf(1), ButtonState::Up);
    EXPECT_EQ(t.release(kNothing), T{});
    t.move(kPushB);
    t.forget(2);
    EXPECT_EQ(t.move(kNothing), T{});
    EXPECT_EQ(t.move(kPushB), (T{{2, C::IdleToOverUp}}));
}

TEST(PointerTracker, ReleaseWithoutPressIsAMove) {
    PointerTracker t;
    EXPECT_EQ(t.release(kPushA), (T{{1, C::IdleToOverUp}}));
    EXPECT_EQ(t.press(kPushA), (T{{1, C::OverUpToOverDown}}));
    EXPECT_EQ(t.press(kPushB), T{}); // a second button while one is held
    EXPECT_EQ(t.stateOf(1), ButtonState::Down);
}
