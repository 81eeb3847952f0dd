/*
 * Passes the bottom bar's clicks and drags to the player and shows the player's frame and state in
 * the seek bar and status line. It keeps no playback state of its own: each method asks the player
 * afresh, and a missing frame count or position ends the work early.
 */
#include "Transport.h"

#include "StatusTexts.h"

#include "../app/ControlSite.h"
#include "../app/MoviePlayer.h"

#include <QLabel>

#include <algorithm>

Transport::Transport(MoviePlayer& player, ControlSite& slider, QLabel& status)
    : m_player(player), m_slider(slider), m_status(status) {}

void Transport::symPlay_Click() {
    m_player.Play();
}

void Transport::symPause_Click() {
    m_player.Stop();
}

// Stopping alone would leave the movie on its current frame, as pausing does.
void Transport::symStop_Click() {
    m_player.Stop();
    m_player.Rewind();
}

void Transport::Image12_Click() {
    m_player.Rewind();
    RefreshPosition();
}

void Transport::RefreshPosition() {
    glidebar::SliderPic* slider = m_slider.control();
    const std::optional<int> total = m_player.TotalFrames();
    if (!total || !slider)
        return;
    // The seek bar refuses a maximum of 0 (no frames): the refresh ends there.
    if (!slider->setMax(*total).ok())
        return;
    // Read after the maximum is set, so the range already belongs to this movie.
    const std::optional<int> current = m_player.CurrentFrame();
    if (!current)
        return;
    (void)slider->setCurPosition(*current);
}

void Transport::Player_OnReadyStateChange(int) {
    // The state is read from the player, not taken from the event.
    if (m_player.ReadyState() == 3)
        m_status.setText(StatusTexts::ready());
    if (m_player.ReadyState() == 4)
        m_status.setText(StatusTexts::playing());
}

void Transport::Slider_PositionChanged(std::int32_t&, std::int32_t& newPosition) {
    m_player.GotoFrame(newPosition);
}

void Transport::stepFrame(int direction) {
    const std::optional<int> total = m_player.TotalFrames();
    const std::optional<int> current = m_player.CurrentFrame();
    if (!total || !current || m_player.Playing())
        return;
    // At frame 10 of 10, a step forward gives 11, is clamped to 10 and sends nothing. The inner
    // max keeps the upper bound at 1 or more when there are no frames, as std::clamp needs bounds
    // in order.
    const int target = std::clamp(*current + direction, 1, std::max(1, *total));
    if (target != *current)
        m_player.GotoFrame(target);
}

void Transport::togglePlay() {
    if (m_player.Playing())
        m_player.Stop();
    else
        m_player.Play();
}
