/*
 * Checks that the two window flags start false, signal only when their value changes, and have
 * fixed text forms.
 */
#include "app/WindowState.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(WindowState, FlagsStartFalseAndSignalOnlyRealChanges) {
    WindowState state;
    EXPECT_FALSE(state.onWeb());
    EXPECT_FALSE(state.onFullScreen());
    QSignalSpy web(&state, &WindowState::onWebChanged);
    QSignalSpy full(&state, &WindowState::onFullScreenChanged);

    state.setOnWeb(true);
    state.setOnWeb(true);
    state.setOnFullScreen(false);
    state.setOnFullScreen(true);
    state.setOnWeb(false);

    // The second setOnWeb(true) repeats the value, so three calls give two signals.
    // setOnFullScreen(false) matches the starting value, which leaves one signal from two calls.
    ASSERT_EQ(web.count(), 2);
    EXPECT_TRUE(web.at(0).at(0).toBool());
    EXPECT_FALSE(web.at(1).at(0).toBool());
    ASSERT_EQ(full.count(), 1);
    EXPECT_TRUE(full.at(0).at(0).toBool());
    EXPECT_TRUE(state.onFullScreen());
    EXPECT_FALSE(state.onWeb());
}

TEST(WindowState, TextFormIsTheCaseExactPair) {
    EXPECT_EQ(WindowState::flagText(true), QStringLiteral("True"));
    EXPECT_EQ(WindowState::flagText(false), QStringLiteral("False"));
}

} // namespace
