/*
 * Checks playback control in a started window: the seek bar, the transport buttons, the status
 * line, the keyboard and dropped files. Position runs both ways: RefreshPosition and a timer copy
 * the player's frame to the slider, and a press or drag on the slider moves the player.
 * TransportTest starts each test with a 100-frame movie playing, while NoMovieTest leaves starting
 * the window to the test. Most tests stop the player before they set a frame, because a playing
 * movie would move on by itself.
 */
#include "support/WindowFixture.h"

#include "app/ControlSite.h"
#include "app/MoviePlayer.h"
#include "app/widgets/ClickLabel.h"
#include "playback/Transport.h"

#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

namespace {

// The status texts as users read them, written out here on purpose: a test
// that compared with the program's own constants could not see a changed word.
const QString kDesignReady = QStringLiteral("ReelDeck is ready.");
// Differs from kDesignReady by the blank in the name. That text stands before any movie is loaded;
// this one is written when the player reports state 3.
const QString kReady = QStringLiteral("Reel Deck is ready.");
const QString kPlaying = QStringLiteral("Playing...");
const QString kSeekBarUnavailable = QStringLiteral("The seek bar is unavailable.");

// Holds a window that is already playing, with its player and slider at hand. One hundred frames
// make a frame number read as a percentage of the track.
class TransportTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        movie = writeTestMovie(makeTempFolder() + "/hundred.swf", 100);
        window = start(movie);
        ASSERT_TRUE(window);
        player = window->Player();
        slider = window->Slider()->control();
        // The control is null when the slider's library could not be loaded, so the message
        // carries the reason and the test ends here.
        ASSERT_NE(slider, nullptr) << window->Slider()->errorString().toStdString();
    }

    // Each button is a pair of pictures. The pointer has to be over the normal one first, and the
    // click then goes to the lit one.
    void click(const char* normal, const char* lit) {
        hover(child(*window, normal));
        QTest::mouseClick(child(*window, lit), Qt::LeftButton);
    }

    QString movie;
    std::unique_ptr<frmPlayer> window;
    // The player and the slider are reached through the window and are of use only as long as it
    // lives.
    MoviePlayer* player = nullptr;
    glidebar::SliderPic* slider = nullptr;
};

TEST_F(TransportTest, SeekBarIsRestoredFromItsSavedState) {
    ControlSite* site = window->Slider();
    EXPECT_EQ(site->backStyle(), glidebar::gbTransparent);
    EXPECT_EQ(site->maskColor(), 12582912u);
    ASSERT_TRUE(slider->ImageSlider() && slider->ImageLeft() && slider->ImagePointer());
    EXPECT_EQ(slider->ImageSlider()->width, 320);
    EXPECT_EQ(slider->ImageSlider()->height, 18);
    EXPECT_EQ(slider->ImageLeft()->pixels, slider->ImageSlider()->pixels);
    EXPECT_EQ(slider->ImagePointer()->width, 30);
    EXPECT_EQ(slider->ImagePointer()->height, 18);
    // The shown face lets the mask colour through and keeps the art.
    const QImage& face = site->face();
    ASSERT_FALSE(face.isNull());
    // Counts fully transparent pixels against all others. No clear ones would mean the mask colour
    // was not applied; no solid ones would mean the art was lost with it.
    int clear = 0;
    int solid = 0;
    for (int y = 0; y < face.height(); ++y) {
        for (int x = 0; x < face.width(); ++x)
            (qAlpha(face.pixel(x, y)) == 0 ? clear : solid)++;
    }
    EXPECT_GT(clear, 0);
    EXPECT_GT(solid, 0);
    EXPECT_EQ(site->size(), face.size());
}

TEST_F(TransportTest, RefreshFollowsTheMovie) {
    player->Stop();
    player->GotoFrame(37);
    window->RefreshPosition();
    // The range runs from 0 to the movie's frame count, so the slider position is the frame number
    // itself.
    EXPECT_EQ(slider->Max(), 100);
    EXPECT_EQ(slider->Min(), 0);
    EXPECT_EQ(slider->CurPosition(), player->CurrentFrame().value());
    EXPECT_EQ(slider->CurPosition(), 37);
    // The timer does the same once a second.
    player->GotoFrame(60);
    // Longer than one tick of the one-second timer, so the slider must have moved without a call
    // to RefreshPosition.
    QTest::qWait(1300);
    EXPECT_EQ(slider->CurPosition(), 60);
}

// The player is stopped first, so that any change of frame comes from the mouse.
TEST_F(TransportTest, PressAndDragOnTheSeekBarMoveTheMovie) {
    player->Stop();
    window->RefreshPosition();
    ControlSite* site = window->Slider();
    const int y = site->height() / 2;
    const auto& s = slider->state();
    // Press three quarters along the track, then drag back to a quarter.
    const int at75 = s.sliderX + s.sliderWidth * 3 / 4;
    const int at25 = s.sliderX + s.sliderWidth / 4;
    // A press beside the pointer makes it jump there; a press on it arms a drag.
    QTest::mousePress(site, Qt::LeftButton, {}, QPoint(at75, y));
    settle();
    const int pressed = player->CurrentFrame().value();
    // Positions are whole pixels, so the frame is only near the mark: anything from 69 to 81
    // passes.
    EXPECT_NEAR(pressed, 75, 6);
    QTest::mouseRelease(site, Qt::LeftButton, {}, QPoint(at75, y));
    // The pointer now sits under the mouse, so this press must not change the frame; it only arms
    // the drag that the move below carries out.
    QTest::mousePress(site, Qt::LeftButton, {}, QPoint(at75, y));
    settle();
    EXPECT_EQ(player->CurrentFrame().value(), pressed);
    QTest::mouseMove(site, QPoint(at25, y));
    settle();
    const int dragged = player->CurrentFrame().value();
    EXPECT_NEAR(dragged, 25, 6);
    QTest::mouseRelease(site, Qt::LeftButton, {}, QPoint(at25, y));
    settle();
    EXPECT_EQ(slider->CurPosition(), player->CurrentFrame().value());
    EXPECT_FALSE(player->Playing()); // playing or paused is left to the player
}

TEST_F(TransportTest, TransportButtonsDriveThePlayer) {
    ASSERT_TRUE(player->Playing());
    click("Image14", "symPause");
    EXPECT_FALSE(player->Playing());
    // Moves on while paused, so that a Play which started over from the first frame would be
    // noticed.
    player->GotoFrame(30);
    click("Image13", "symPlay");
    EXPECT_TRUE(player->Playing());
    EXPECT_GE(player->CurrentFrame().value(), 30); // resumes where it paused
    click("Image15", "symStop");
    EXPECT_FALSE(player->Playing());
    EXPECT_EQ(player->CurrentFrame().value(), 1);
    // The lit pictures must be hidden again once their clicks are done, or they would stay over
    // the normal ones.
    for (const char* lit : {"symPlay", "symPause", "symStop"})
        EXPECT_TRUE(child(*window, lit)->isHidden()) << lit;
    // After Stop the status line keeps its last text.
    EXPECT_EQ(window->Label3()->text(), kPlaying);
}

// No refresh is asked for after the click, so the slider can read 1 at once only if the click
// handler updates it too.
TEST_F(TransportTest, RewindAreaRewindsAndRefreshes) {
    player->Stop();
    player->GotoFrame(50);
    window->RefreshPosition();
    ASSERT_EQ(slider->CurPosition(), 50);
    QTest::mouseClick(child(*window, "Image12"), Qt::LeftButton);
    EXPECT_EQ(player->CurrentFrame().value(), 1);
    EXPECT_EQ(slider->CurPosition(), 1);
}

TEST_F(TransportTest, StatusLineFollowsTheReadyState) {
    // The status line as it stands after each state the player reports.
    std::vector<std::pair<int, QString>> seen;
    // Qt calls slots in the order they were connected. The window connected its own handler first,
    // so the label already holds the new text when it is recorded here.
    QObject::connect(player, &MoviePlayer::OnReadyStateChange, window.get(),
                     [&](int state) { seen.emplace_back(state, window->Label3()->text()); });
    window->Label3()->setText(QStringLiteral("before"));
    player->setMovie(movie);
    const std::vector<std::pair<int, QString>> expected = {{3, kReady},
                                                           {4, kPlaying}};
    // Both the order and the number of reports count: one ready state, then one playing state, and
    // nothing between or after.
    EXPECT_EQ(seen, expected);
    // The handler reads the player's state, not its argument.
    window->Label3()->setText(QStringLiteral("kept"));
    window->Player_OnReadyStateChange(3);
    EXPECT_EQ(window->Label3()->text(), kPlaying);
    // Pausing, stopping and rewinding leave the text alone.
    window->symPause_Click();
    window->symStop_Click();
    window->Image12_Click();
    EXPECT_EQ(window->Label3()->text(), kPlaying);
}

// The keys go to the player, which needs the focus. Space switches between playing and paused; the
// arrows step one frame, and only while paused.
TEST_F(TransportTest, SpaceAndArrowKeysPlayPauseAndStep) {
    window->activateWindow();
    player->setFocus();
    QTest::keyClick(player, Qt::Key_Space);
    EXPECT_FALSE(player->Playing());
    player->GotoFrame(10);
    QTest::keyClick(player, Qt::Key_Right);
    EXPECT_EQ(player->CurrentFrame().value(), 11);
    QTest::keyClick(player, Qt::Key_Left);
    QTest::keyClick(player, Qt::Key_Left);
    // One step right from 10 gave 11, and two steps left give 9.
    EXPECT_EQ(player->CurrentFrame().value(), 9);
    player->GotoFrame(1);
    QTest::keyClick(player, Qt::Key_Left); // stays within the movie
    EXPECT_EQ(player->CurrentFrame().value(), 1);
    // Nothing while the portal panel is shown.
    window->state().setOnWeb(true);
    QTest::keyClick(player, Qt::Key_Space);
    QTest::keyClick(player, Qt::Key_Right);
    EXPECT_FALSE(player->Playing());
    EXPECT_EQ(player->CurrentFrame().value(), 1);
    window->state().setOnWeb(false);
    QTest::keyClick(player, Qt::Key_Space);
    EXPECT_TRUE(player->Playing());
    // While playing, the arrows do not step: tried from a middle frame, where a
    // step either way would show (no frame tick runs between these calls).
    player->GotoFrame(50);
    // Space has just started the movie; if it were paused here, the checks below would test the
    // wrong rule.
    ASSERT_TRUE(player->Playing());
    QTest::keyClick(player, Qt::Key_Left);
    EXPECT_EQ(player->CurrentFrame().value(), 50);
    QTest::keyClick(player, Qt::Key_Right);
    QTest::keyClick(player, Qt::Key_Right);
    EXPECT_EQ(player->CurrentFrame().value(), 50);
}

TEST_F(TransportTest, AHeldSpaceTogglesPlayOnce) {
    window->activateWindow();
    player->setFocus();
    ASSERT_TRUE(player->Playing());
    // QTest's key clicks cannot mark a press as auto-repeat, so the events are built by hand and
    // sent straight to the player.
    auto key = [&](QEvent::Type type, bool autoRepeat) {
        QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), autoRepeat);
        QApplication::sendEvent(player, &event);
    };
    key(QEvent::KeyPress, false);
    // The number is odd on purpose. If repeats counted, one press and five repeats would toggle
    // six times and leave the movie playing, and the check below would fail. The second round has
    // one repeat for the same reason.
    for (int i = 0; i < 5; ++i) // the keyboard's auto-repeat while the key is held
        key(QEvent::KeyPress, true);
    key(QEvent::KeyRelease, false);
    EXPECT_FALSE(player->Playing());
    key(QEvent::KeyPress, false);
    key(QEvent::KeyPress, true);
    key(QEvent::KeyRelease, false);
    EXPECT_TRUE(player->Playing());
}

// Only a single local movie file dropped while the panel is closed opens. Two files, a web
// address, a picture, or an open panel are turned down.
TEST_F(TransportTest, DroppingAMovieFileOpensIt) {
    const QString other = writeTestMovie(makeTempFolder() + "/dropped.swf", 12);
    struct Case {
        QList<QUrl> urls;
        bool onWeb;
        bool opens;
    };
    const Case cases[] = {
        {{QUrl::fromLocalFile(other)}, false, true},
        {{QUrl::fromLocalFile(other)}, true, false},
        {{QUrl::fromLocalFile(other), QUrl::fromLocalFile(movie)}, false, false},
        {{QUrl(QStringLiteral("http://example.test/a.swf"))}, false, false},
        {{QUrl::fromLocalFile(folder + "/icon.gif")}, false, false},
    };
    for (const Case& c : cases) {
        // Puts the first movie back, since an earlier case may have opened the other one.
        player->setMovie(movie);
        window->state().setOnWeb(c.onWeb);
        QMimeData data;
        data.setUrls(c.urls);
        const QPoint at = window->Player()->geometry().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(window.get(), &enter);
        EXPECT_EQ(enter.isAccepted(), c.opens);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        // The drop is sent even when the drag was refused, so the drop handler has to check the
        // files and the panel for itself.
        QApplication::sendEvent(window.get(), &drop);
        EXPECT_EQ(player->Movie(), c.opens ? other : movie);
        if (c.opens) {
            // Only the 11 characters of "Reel Deck (" are compared, because the path after them
            // varies and may be cut short.
            EXPECT_EQ(window->txtCaption()->text().left(11), QStringLiteral("Reel Deck ("));
            EXPECT_EQ(window->VisitList()->currentText(), other);
        }
    }
    window->state().setOnWeb(false);
}

// Starts no window in SetUp, because the slider's library folders have to be set before the window
// that loads from them.
class NoMovieTest : public WindowFixture {};

// With no movie there is no frame count to copy. Neither a direct refresh nor a timer tick may
// change the range of 0 to 10 or the position.
TEST_F(NoMovieTest, WithoutAMovieTheSeekBarKeepsItsRange) {
    auto window = start();
    ASSERT_TRUE(window);
    glidebar::SliderPic* slider = window->Slider()->control();
    ASSERT_NE(slider, nullptr);
    window->RefreshPosition();
    QTest::qWait(1200);
    EXPECT_EQ(slider->Min(), 0);
    EXPECT_EQ(slider->Max(), 10);
    EXPECT_EQ(slider->CurPosition(), 0);
    EXPECT_EQ(window->Label3()->text(), kDesignReady);
    // The transport quietly does nothing.
    window->symPlay_Click();
    window->symStop_Click();
    window->Image12_Click();
    EXPECT_FALSE(window->Player()->Playing());
}

TEST_F(NoMovieTest, MissingLibraryIsNamedInTheStatusLine) {
    // An empty folder as the only place to look makes the library impossible to find. It must be
    // set before start(), which is when the control is loaded.
    frmPlayer::setSliderLibraryFolders(QStringList{makeTempFolder()});
    auto window = start();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Slider()->control(), nullptr);
    EXPECT_EQ(window->Label3()->text(), kSeekBarUnavailable);
}

// Playback must not depend on the seek bar: the movie starts, can be loaded again and still writes
// its playing text over the notice.
TEST_F(NoMovieTest, MissingLibraryLeavesTheProgramRunningAndSaysSoOnce) {
    frmPlayer::setSliderLibraryFolders(QStringList{makeTempFolder()});
    const QString movie = writeTestMovie(makeTempFolder() + "/m.swf", 20);
    auto window = start(movie);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Slider()->control(), nullptr);
    EXPECT_FALSE(window->Slider()->errorString().isEmpty());
    EXPECT_TRUE(window->Player()->Playing());
    window->RefreshPosition(); // nothing to refresh, nothing breaks
    window->Player()->setMovie(movie);
    EXPECT_EQ(window->Label3()->text(), kPlaying);
    // A marker text: if a timer tick reported the missing seek bar again, it would overwrite this
    // during the wait.
    window->Label3()->setText(QStringLiteral("x"));
    QTest::qWait(1200);
    EXPECT_EQ(window->Label3()->text(), QStringLiteral("x")); // said once, not every tick
}

} // namespace
