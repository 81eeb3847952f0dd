#pragma once

#include <cstdint>

class ControlSite;
class MoviePlayer;
class QLabel;

// The bottom bar's side of the movie: the play, pause and stop buttons, the
// rewind area, the seek bar following the movie once a second and moving it
// when the user drags, and the player's texts in the status line.
class Transport {
  public:
    Transport(MoviePlayer& player, ControlSite& slider, QLabel& status);

    void symPlay_Click();
    void symPause_Click();
    void symStop_Click();
    void Image12_Click();

    // The seek bar takes the frame count as its maximum and the current frame
    // as its position; a missing movie or a failed step ends it silently.
    void RefreshPosition();
    void Player_OnReadyStateChange(int newState);
    void Slider_PositionChanged(std::int32_t& oldPosition, std::int32_t& newPosition);

    // Steps one frame forward (+1) or back (-1) while the movie is paused,
    // staying within the movie.
    void stepFrame(int direction);
    // Plays a paused movie and pauses a playing one.
    void togglePlay();

  private:
    MoviePlayer& m_player;
    ControlSite& m_slider;
    QLabel& m_status;
};
