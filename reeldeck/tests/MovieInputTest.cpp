// The movie answers the user through the view: buttons by click and key,
// roll over and out with the hand pointer, a drag, typing into a text field.
// Movies come from the test movie writer; time is a stepped clock.
#include "app/MoviePlayer.h"
#include "playback/Playback.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <swf/Clock.h>
#include <swf/DisplayList.h>
#include <swf/testing/InteractiveTags.h>
#include <swf/testing/SwfWriter.h>

namespace {

using swf::testing::ButtonSpec;
using swf::testing::EditTextSpec;
using swf::testing::SpriteWriter;
using swf::testing::SwfWriter;

// Action records the movies use, each block ended by its End action.
const std::vector<uint8_t> kPlay = {0x06, 0x00};
const std::vector<uint8_t> kStop = {0x07, 0x00};

// 200 x 150 pixels, 10 frames a second.
SwfWriter stageWriter() {
    return SwfWriter(10, {0, 4000, 0, 3000}, 10.0);
}

// A stopped movie whose 50 x 50 pixel button at the top left starts it by a
// release or by the key P; a square walks right one step a frame.
std::vector<uint8_t> playButtonMovie() {
    SwfWriter w = stageWriter();
    w.defineRectangle(1, {0, 1000, 0, 1000}, {200, 0, 0});
    w.defineRectangle(2, {0, 1000, 0, 1000}, {0, 200, 0});
    w.defineRectangle(3, {0, 400, 0, 400}, {0, 0, 200});
    ButtonSpec button;
    button.records = {{ButtonSpec::kUp | ButtonSpec::kHit, 1, 1, {}},
                      {ButtonSpec::kOver | ButtonSpec::kDown, 2, 1, {}}};
    button.actions = {{0x0008, 0, kPlay}, {0, 'p', kPlay}};
    swf::testing::defineButton2(w, 4, button);
    w.placeObject({.depth = 1, .characterId = 4});
    w.placeObject({.depth = 2, .characterId = 3, .matrix = swf::Matrix{1, 0, 0, 1, 0, 2000}});
    w.doAction(kStop);
    w.showFrame();
    for (int f = 1; f < 5; ++f) {
        w.placeObject({.depth = 2, .move = true, .matrix = swf::Matrix{1, 0, 0, 1, 400.0 * f, 2000}});
        w.showFrame();
    }
    return w.build();
}

QString writeMovie(const QString& path, const std::vector<uint8_t>& bytes) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
}

// A mouse event as the window system hands it to the view.
void sendMouse(QWidget& view, QEvent::Type type, QPoint at) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), view.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

void click(QWidget& view, QPoint at) {
    sendMouse(view, QEvent::MouseMove, at);
    sendMouse(view, QEvent::MouseButtonPress, at);
    sendMouse(view, QEvent::MouseButtonRelease, at);
}

class MovieInputTest : public ::testing::Test {
  protected:
    void SetUp() override { ensureTestApp(); }
    // Loads a movie into a 200 x 150 view without scaling, so view pixels are movie pixels.
    void open(const std::vector<uint8_t>& bytes) {
        view.resize(200, 150);
        view.setScaleMode(3);
        view.setMovie(writeMovie(folder + "/m.swf", bytes));
        ASSERT_EQ(view.lastError(), QString());
        step();
    }
    // One frame of the movie's time; queued input applies first.
    void step() {
        clock.step(100);
        playback->advance();
    }
    const swf::DisplayObject* objectAt(uint16_t depth) const {
        const auto& objects = view.engine().displayList().objects();
        auto it = objects.find(depth);
        return it == objects.end() ? nullptr : &it->second;
    }

    QString folder = makeTempFolder();
    swf::SteppedClock clock;
    std::shared_ptr<Playback> playback = std::make_shared<Playback>(clock);
    MoviePlayer view{playback};
};

TEST_F(MovieInputTest, AButtonStartsAStoppedAnimationByAClick) {
    open(playButtonMovie());
    step();
    EXPECT_EQ(view.CurrentFrame().value_or(0), 1);
    click(view, QPoint(150, 20)); // beside the button
    step();
    EXPECT_EQ(view.CurrentFrame().value_or(0), 1);
    click(view, QPoint(20, 20));
    step(); // the click applies, then the frame it started runs
    step();
    EXPECT_EQ(view.CurrentFrame().value_or(0), 3);
    EXPECT_TRUE(view.Playing());
}

TEST_F(MovieInputTest, AButtonStartsAStoppedAnimationByItsKey) {
    open(playButtonMovie());
    QTest::keyClick(&view, Qt::Key_Q);
    step();
    EXPECT_EQ(view.CurrentFrame().value_or(0), 1);
    QTest::keyClick(&view, Qt::Key_P);
    step();
    step();
    EXPECT_EQ(view.CurrentFrame().value_or(0), 3);
}

TEST_F(MovieInputTest, RollOverAndOutChangeTheStateAndThePointer) {
    open(playButtonMovie());
    const swf::DisplayObject* button = objectAt(1);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->buttonState, 0x01);
    sendMouse(view, QEvent::MouseMove, QPoint(25, 25));
    step();
    EXPECT_EQ(button->buttonState, 0x02);
    EXPECT_EQ(view.cursor().shape(), Qt::PointingHandCursor);
    sendMouse(view, QEvent::MouseButtonPress, QPoint(25, 25));
    step();
    EXPECT_EQ(button->buttonState, 0x04);
    sendMouse(view, QEvent::MouseButtonRelease, QPoint(25, 25));
    sendMouse(view, QEvent::MouseMove, QPoint(120, 120));
    step();
    EXPECT_EQ(button->buttonState, 0x01);
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(MovieInputTest, ADragFollowsThePointerWithinItsBounds) {
    SwfWriter w = stageWriter();
    w.defineRectangle(1, {-200, 200, -200, 200}, {0, 0, 200});
    SpriteWriter sprite;
    sprite.placeObject({.depth = 1, .characterId = 1});
    sprite.showFrame();
    w.defineSprite(2, sprite);
    w.placeObject(
        {.depth = 1, .characterId = 2, .matrix = swf::Matrix{1, 0, 0, 1, 1000, 1000}, .name = "box"});
    // startDrag("/box", true, 20, 20, 100, 80): push left, top, right, bottom, constrain, lock, target.
    std::vector<uint8_t> drag;
    auto push = [&](std::vector<uint8_t> payload) {
        drag.push_back(0x96);
        drag.push_back(static_cast<uint8_t>(payload.size()));
        drag.push_back(0);
        drag.insert(drag.end(), payload.begin(), payload.end());
    };
    for (int32_t v : {20, 20, 100, 80})
        push({7, static_cast<uint8_t>(v), 0, 0, 0}); // an integer
    push({5, 1});                                    // constrain
    push({5, 1});                                    // lock the centre
    push({0, '/', 'b', 'o', 'x', 0});
    drag.push_back(0x27);
    drag.push_back(0x00);
    w.doAction(drag);
    w.showFrame();
    open(w.build());
    struct Case {
        QPoint at;
        double x, y; // twips
    };
    const Case cases[] = {{{50, 40}, 1000, 800}, {{5, 5}, 400, 400}, {{190, 140}, 2000, 1600}};
    for (const Case& c : cases) {
        sendMouse(view, QEvent::MouseMove, c.at);
        step();
        const swf::DisplayObject* box = objectAt(1);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->matrix.tx, c.x) << c.at.x();
        EXPECT_EQ(box->matrix.ty, c.y) << c.at.y();
    }
}

TEST_F(MovieInputTest, ATextFieldTakesTypedTextAndItsBoundVariableFollows) {
    SwfWriter w = stageWriter();
    EditTextSpec input;
    input.bounds = {0, 3000, 0, 400};
    input.variable = "answer";
    swf::testing::defineEditText(w, 1, input);
    EditTextSpec echo = input; // shows the same variable, read only
    echo.readOnly = true;
    echo.bounds = {0, 3000, 1000, 1400};
    swf::testing::defineEditText(w, 2, echo);
    w.placeObject({.depth = 1, .characterId = 1});
    w.placeObject({.depth = 2, .characterId = 2});
    w.showFrame();
    open(w.build());
    click(view, QPoint(30, 10));
    QTest::keyClicks(&view, "hi there");
    QTest::keyClick(&view, Qt::Key_Backspace);
    step();
    const swf::DisplayObject* typed = objectAt(1);
    const swf::DisplayObject* shown = objectAt(2);
    ASSERT_TRUE(typed && typed->editField && shown && shown->editField);
    EXPECT_EQ(typed->editField->editor.text(), U"hi ther");
    EXPECT_EQ(shown->editField->editor.text(), U"hi ther");
    EXPECT_TRUE(view.engine().wantsKeyboard());
}

} // namespace
