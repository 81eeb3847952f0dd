/*
 * Drives the main window's picture buttons and its resize grip with mouse input and checks which
 * pictures show and how the window's size changes. The fixture starts a new window for each of its
 * tests, and lit() reports which of the lit button pictures are not hidden. A move over a resting
 * picture shows its lit counterpart, which then takes the click, so a test hovers before it
 * clicks. Moving over a background area hides the lit picture again. The last test builds a small
 * dialog of its own and puts a recording function in place of the real window move.
 */
#include "support/WindowFixture.h"

#include "app/MoviePlayer.h"
#include "app/Twips.h"
#include "app/widgets/ClickLabel.h"
#include "app/widgets/PictureBox.h"
#include "chrome/Chrome.h"
#include "chrome/HoverButtons.h"
#include "chrome/ResizeGrip.h"
#include "chrome/WindowDrag.h"

#include <QLabel>
#include <QWindow>

namespace {

// The order here is the order in which lit() reports names, so an expected list must follow it:
// symBack stands before symOpen whichever was lit first.
const char* const kHovers[] = {"symMin",     "symMax",   "symQuit",       "symNav", "symBack",
                               "symForward", "symOpen",  "symFullscreen", "symWeb", "symHelp",
                               "symPlay",    "symPause", "symStop"};

class HoverTest : public WindowFixture {
  protected:
    // A failed assertion here is fatal, and GoogleTest then skips the test body, so the tests can
    // use window without checking it.
    void SetUp() override {
        WindowFixture::SetUp();
        window = start();
        ASSERT_TRUE(window);
    }

    // Each name in kHovers must exist in the window, as the result of findChild is used without a
    // check.
    std::vector<QString> lit() const {
        std::vector<QString> names;
        for (const char* name : kHovers) {
            // isHidden() looks at the picture's own flag. isVisible() would also depend on its
            // parents and report nothing lit in a window that is not shown.
            if (!window->findChild<QWidget*>(QLatin1String(name))->isHidden())
                names.emplace_back(QLatin1String(name));
        }
        return names;
    }
    // Shows the pictures directly, without the hover handling, which gives a state with more than
    // one lit for the reset tests to clear.
    void lightAll() {
        for (const char* name : kHovers)
            window->findChild<QWidget*>(QLatin1String(name))->show();
    }

    // Being a member of the derived fixture, the window is destroyed before the members of the
    // base fixture.
    std::unique_ptr<frmPlayer> window;
};

TEST_F(HoverTest, EveryPictureHasArtworkOfItsDesignedSize) {
    struct Case {
        const char* picture;
        int width;
        int height;
    };
    // Most rows pair a resting picture with its lit counterpart. Their sizes must agree, for
    // example 28 x 21 for Image5 and symNav, or the button would change size under the pointer.
    const Case cases[] = {
        {"Image3", 20, 20},   {"symMin", 20, 20},  {"Image2", 20, 20},  {"symQuit", 20, 20},
        {"Image5", 28, 21},   {"symNav", 28, 21},  {"Image6", 38, 38},  {"symBack", 38, 38},
        {"Image11", 38, 38},  {"symHelp", 38, 38}, {"disOpen", 38, 38}, {"disFullscreen", 38, 38},
        {"Image13", 36, 34},  {"symPlay", 36, 34}, {"Image15", 36, 34}, {"symStop", 36, 34},
        {"Picture9", 15, 16}, {"Image25", 16, 16},
    };
    for (const Case& c : cases) {
        auto* box = child<PictureBox>(*window, c.picture);
        ASSERT_NE(box, nullptr);
        // This measures the artwork and not the widget. A picture without artwork has size 0 x 0
        // and fails here, even if the widget was laid out correctly.
        EXPECT_EQ(box->picture().size(), QSize(c.width, c.height)) << c.picture;
    }
    // Resting and lit faces differ.
    EXPECT_NE(child<PictureBox>(*window, "Image13")->picture().toImage(),
              child<PictureBox>(*window, "symPlay")->picture().toImage());
}

TEST_F(HoverTest, MovingOverAButtonLightsItAndTheBackgroundSwitchesItOff) {
    struct Case {
        const char* normal;
        const char* hover;
        const char* background;
    };
    const Case cases[] = {
        {"Image13", "symPlay", "Image16"},  {"Image14", "symPause", "Image16"},
        {"Image15", "symStop", "Image16"},  {"Image3", "symMin", "Picture1"},
        {"Image4", "symMax", "Picture1"},   {"Image2", "symQuit", "Picture1"},
        {"Image6", "symBack", "Picture3"},  {"Image8", "symOpen", "Picture3"},
        {"Image11", "symHelp", "Picture3"}, {"Image5", "symNav", "Picture2"},
    };
    // The rows share one window. The move to the background at the end of a row leaves nothing
    // lit, so the next row can expect exactly one name.
    for (const Case& c : cases) {
        hover(child(*window, c.normal));
        EXPECT_EQ(lit(), std::vector<QString>{QLatin1String(c.hover)}) << c.normal;
        QWidget* background = child(*window, c.background);
        // A place of the container that no button covers.
        const QPoint free = background->objectName() == QLatin1String("Image16")
                                ? QPoint(twipsToPixels(2880), twipsToPixels(480))
                                : QPoint(background->width() - 2, background->height() - 2);
        // At 15 twips to the pixel the point used for Image16 is (192, 32). The other containers
        // are touched one pixel in from their last row and column.
        QTest::mouseMove(background, free);
        EXPECT_TRUE(lit().empty()) << c.background;
    }
}

TEST_F(HoverTest, ResetFirstOnlyForTheButtonsThatAlwaysDidIt) {
    // Open lights without a reset: a lit Back stays lit.
    hover(child(*window, "Image6"));
    // symBack is still lit when this move arrives. That shows Open does not reset, and it leaves
    // two lit pictures for the next move to clear.
    hover(child(*window, "Image8"));
    EXPECT_EQ(lit(), (std::vector<QString>{"symBack", "symOpen"}));
    // Forward resets first.
    hover(child(*window, "Image7"));
    // Without the reset the list would hold three names: symBack, symForward and symOpen.
    EXPECT_EQ(lit(), std::vector<QString>{"symForward"});
}

TEST_F(HoverTest, NavigationContainerSwitchesOffOnlyTheNavigationButton) {
    lightAll();
    QWidget* picture2 = child(*window, "Picture2");
    QTest::mouseMove(picture2, QPoint(picture2->width() - 1, picture2->height() - 1));
    // lightAll() lit 13 pictures, so 12 must remain. The count alone would not tell which one went
    // out, hence the check of symNav.
    EXPECT_EQ(lit().size(), std::size(kHovers) - 1);
    EXPECT_TRUE(child(*window, "symNav")->isHidden());
}

TEST_F(HoverTest, ResetAreasAndTheCaptionPressSwitchEverythingOff) {
    const std::vector<std::function<void()>> resets = {
        [&] { window->DisableSysMenu(); },
        [&] { hover(window->Label3()); },
        [&] { QTest::mouseMove(child(*window, "Image1"), QPoint(2, twipsToPixels(1650))); },
        [&] { QTest::mouseMove(child(*window, "Image16"), QPoint(twipsToPixels(2880), twipsToPixels(480))); },
        [&] { QTest::mousePress(window->txtCaption(), Qt::RightButton); },
    };
    for (std::size_t i = 0; i < resets.size(); ++i) {
        // The action before has switched everything off, so the pictures are lit again. Otherwise
        // the later rounds would pass without testing anything.
        lightAll();
        resets[i]();
        EXPECT_TRUE(lit().empty()) << "reset " << i;
        // Only the caption action presses a button. The release is sent in every round so that
        // none is still held when the test ends.
        QTest::mouseRelease(window->txtCaption(), Qt::RightButton);
    }
}

TEST_F(HoverTest, ClickingALitButtonRunsItsCommandAndResets) {
    const QString movie = writeTestMovie(makeTempFolder() + "/m.swf", 50);
    // The answer is queued before the click, because the movie is checked right after it with no
    // wait between.
    dialogs->fileAnswers.push_back(movie);
    hover(child(*window, "Image8"));
    QTest::mouseClick(child(*window, "symOpen"), Qt::LeftButton);
    EXPECT_EQ(window->Player()->Movie(), movie);
    EXPECT_TRUE(lit().empty());

    // The navigation button stays lit after its click.
    hover(child(*window, "Image5"));
    QTest::mouseClick(child(*window, "symNav"), Qt::LeftButton);
    EXPECT_EQ(lit(), std::vector<QString>{"symNav"});
}

TEST_F(HoverTest, DisabledPicturesCoverOpenAndFullscreen) {
    // The covering pictures are shown by hand, so the test does not depend on the state that would
    // normally bring them up.
    for (const char* name : {"disOpen", "disFullscreen"})
        child(*window, name)->show();
    hover(child(*window, "disOpen"));
    hover(child(*window, "disFullscreen"));
    EXPECT_TRUE(lit().empty());
    QTest::mouseClick(child(*window, "disOpen"), Qt::LeftButton);
    // An empty request list shows that the click on disOpen did not reach the Open command
    // underneath.
    EXPECT_TRUE(dialogs->fileRequests.empty());
}

TEST_F(HoverTest, TitleButtonsMinimiseAndMaximise) {
    hover(child(*window, "Image4"));
    QTest::mouseClick(child(*window, "symMax"), Qt::LeftButton);
    // A change of window state can arrive through the event loop, so the loop gets time to run
    // before the state is read.
    settle();
    EXPECT_TRUE(window->isMaximized());
    EXPECT_TRUE(lit().empty());
    hover(child(*window, "Image3"));
    QTest::mouseClick(child(*window, "symMin"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(window->isMinimized());
    EXPECT_TRUE(lit().empty());
}

TEST_F(HoverTest, GripResizesInStepsOf200TwipsAgainstItsFirstPoint) {
    ResizeGrip& grip = window->chrome().grip();
    const int width0 = pixelsToTwips(window->width());
    const int height0 = pixelsToTwips(window->height());
    struct Step {
        Qt::MouseButtons buttons;
        QPoint pos;
        int dWidth; // change in twips against the step before, +-200 or 0
        int dHeight;
    };
    // A position is compared with the reference point, not with the position before it. With the
    // reference at (75, 90), pixel (9, 6) is (135, 90) twips: x is larger and y equal, so only the
    // width grows. Pixel (1, 1) is (15, 15), smaller both ways, so both shrink by 200. Back on (5,
    // 6) nothing changes, although the pointer has moved.
    const Step steps[] = {
        {Qt::LeftButton, {5, 6}, 0, 0},       // reference point 75, 90
        {Qt::LeftButton, {9, 6}, 200, 0},     // right: wider
        {Qt::LeftButton, {40, 30}, 200, 200}, // right and down: one step each, however far
        {Qt::LeftButton, {1, 1}, -200, -200},
        {Qt::LeftButton, {5, 6}, 0, 0},
        {Qt::RightButton, {40, 40}, 0, 0}, // not the left button alone
        {Qt::LeftButton | Qt::RightButton, {40, 40}, 0, 0},
        {Qt::LeftButton, {5, 1}, 0, -200},
    };
    int width = width0;
    int height = height0;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        grip.gripMoved(steps[i].buttons, steps[i].pos);
        settle();
        width += steps[i].dWidth;
        height += steps[i].dHeight;
        EXPECT_NEAR(pixelsToTwips(window->width()), width, kTwipsPerPixel) << "step " << i;
        EXPECT_NEAR(pixelsToTwips(window->height()), height, kTwipsPerPixel) << "step " << i;
        // 200 twips are 13.33 pixels, so a step cannot land exactly. Starting the next step from
        // the measured size keeps the rounding from adding up beyond the tolerance of one pixel.
        width = pixelsToTwips(window->width());
        height = pixelsToTwips(window->height());
    }
    // The reference is still the first point, 5 x 15 and 6 x 15, after the later moves and those
    // with other buttons.
    EXPECT_EQ(grip.x_cord(), 75);
    EXPECT_EQ(grip.y_cord(), 90);
    // The grip keeps to the corner.
    EXPECT_NEAR(pixelsToTwips(child(*window, "Picture9")->x()), pixelsToTwips(window->width()) - 370,
                kTwipsPerPixel);
}

TEST_F(HoverTest, GripHoldsTheMinimumSizeAndTakesRealMouseMoves) {
    QWidget* grip = child(*window, "Picture9");
    QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(grip, QPoint(5, 5)); // the reference point
    // Shrinking far below the minimum stops at it.
    for (int i = 0; i < 20; ++i) {
        // The position is relative to the grip. (1, 1) lies left of and above the reference (5, 5)
        // each time, so every move asks for another 200 twips less in both directions.
        QTest::mouseMove(grip, QPoint(1, 1));
        settle();
    }
    EXPECT_NEAR(pixelsToTwips(window->width()), 6200, kTwipsPerPixel);
    EXPECT_NEAR(pixelsToTwips(window->height()), 4000, kTwipsPerPixel);
    QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(1, 1));
}

TEST(WindowDragTest, DragAreaMovesOnlyWithTheLeftButtonAlone) {
    // This test has no fixture to prepare the application, and Qt needs one before the first
    // widget is created.
    ensureTestApp();
    QWidget dialog(nullptr, Qt::Window | Qt::FramelessWindowHint);
    dialog.resize(200, 100);
    auto* title = new QLabel(QStringLiteral("Title"), &dialog);
    title->setGeometry(0, 0, 200, 20);
    int after = 0;
    new DragArea(title, [&after] { ++after; });
    dialog.show();
    int moves = 0;
    // Takes the place of the real window move and reports it as started. The handle is read when
    // the drag happens, after show(), because a top-level widget has no window handle until its
    // native window is created.
    WindowDrag::setMoveStarter([&moves, &dialog](QWindow* window) {
        EXPECT_EQ(window, dialog.windowHandle());
        ++moves;
        return true;
    });
    QTest::mouseMove(title, QPoint(10, 10)); // no button
    EXPECT_EQ(moves, 0);
    QTest::mousePress(title, Qt::RightButton, {}, QPoint(10, 10));
    // The right button is still held during this move, so it checks a drag with the wrong button
    // and not just a move without one.
    QTest::mouseMove(title, QPoint(12, 10));
    EXPECT_EQ(moves, 0);
    QTest::mouseRelease(title, Qt::RightButton, {}, QPoint(12, 10));
    QTest::mousePress(title, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(title, QPoint(14, 10));
    EXPECT_EQ(moves, 1);
    QTest::mouseRelease(title, Qt::LeftButton, {}, QPoint(14, 10));
    // The test makes three moves: with no button, with the right and with the left. The platform
    // may add moves of its own, so this is a lower bound.
    EXPECT_GE(after, 3); // after every movement, whatever the buttons
    // The starter is static and its lambda refers to local variables, so it must be removed before
    // they go out of scope.
    WindowDrag::setMoveStarter({});
}

} // namespace
