/*
 * Assembles small movies in memory, loads them into a Player, sends mouse, key and text events and
 * checks what the player shows and what its scripts trace. Pointer positions and shape sizes are
 * in twips, 20 to a pixel, while scripts see pixels. A movie is built in file order: characters
 * are defined, placed, given a frame script, and showFrame closes the frame. The first frame's
 * script runs during the load, later ones on a tick or a jump. Tests that try several movies
 * create a Player for each instead of using the fixture's.
 */
#include <gtest/gtest.h>

#include <swf/DisplayList.h>
#include <swf/InputEvent.h>
#include <swf/Player.h>
#include <swf/input/EditField.h>
#include <swf/testing/InteractiveTags.h>
#include <swf/testing/SwfWriter.h>
#include <swf/text/FontFinder.h>

#include <string>
#include <vector>

#include "../ActionAssembler.h"

namespace {

using swf::InputEvent;
using swf::testing::ButtonSpec;
using swf::testing::EditTextSpec;
using swf::testing::Place;
using swf::testing::SpriteWriter;
using swf::testing::SwfWriter;
using swf::tests::ActionAssembler;
using Kind = InputEvent::Kind;

using Op = swf::avm1::ActionCode;

// Gives a finished action block, end code included, which suits a button action. Blocks that are
// spliced into a larger script take bytes() instead, since an end code in the middle would stop
// that script.
std::vector<uint8_t> traceOf(const std::string& text) {
    return ActionAssembler().str(text).op(Op::Trace).end();
}

swf::Matrix at(double x, double y) {
    return swf::Matrix{1, 0, 0, 1, x, y};
}

// Holds one player and the lines it has traced. Every test gets a new fixture, so neither display
// list nor traces carry over, but within a test the traces pile up until they are cleared.
class PlayerInputTest : public ::testing::Test {
  protected:
    void load(const std::vector<uint8_t>& bytes) {
        // Set before the load because the first frame's script already runs in it; set afterwards,
        // its traces would be missed.
        player.setTraceHandler([this](const std::string& line) { traces.push_back(line); });
        auto result = player.load(bytes);
        // A failure leaves only this helper, and the calling test carries on with a player that
        // holds no movie.
        ASSERT_TRUE(result.ok()) << result.error().message;
    }
    void send(Kind kind, int32_t x = 0, int32_t y = 0) { player.handleInput(InputEvent::mouse(kind, x, y)); }
    // Moves first, as a real pointer would: the roll over comes before the press, and traces of a
    // click can therefore start with it.
    void click(int32_t x, int32_t y) {
        send(Kind::MouseMove, x, y);
        send(Kind::MouseDown, x, y);
        send(Kind::MouseUp, x, y);
    }
    // Sends the press and the release of one key. A test that needs a held key, such as Shift, has
    // to send the KeyDown by itself.
    void key(int code, char32_t c) {
        player.handleInput(InputEvent::key(Kind::KeyDown, code, c));
        player.handleInput(InputEvent::key(Kind::KeyUp, code, c));
    }
    // Text for a field arrives as TextInput events, one for each character, apart from the KeyDown
    // and KeyUp of the keys.
    void type(const std::u32string& text) {
        for (char32_t c : text) {
            InputEvent e;
            e.kind = Kind::TextInput;
            e.character = c;
            player.handleInput(e);
        }
    }
    // Looks up a depth of the main timeline and gives null when it is empty. The pointer goes into
    // the player's own list, so fetch it again once a frame may have replaced the object.
    const swf::DisplayObject* objectAt(uint16_t depth) const {
        auto it = player.displayList().objects().find(depth);
        return it == player.displayList().objects().end() ? nullptr : &it->second;
    }

    swf::Player player;
    std::vector<std::string> traces;
};

// A stopped three-frame movie with a 100 x 100 pixel button at the top left
// whose release (and the key 'p') starts it.
std::vector<uint8_t> playButtonMovie() {
    SwfWriter w;
    w.defineRectangle(1, {0, 2000, 0, 2000}, {200, 0, 0});
    w.defineRectangle(2, {0, 2000, 0, 2000}, {0, 200, 0});
    ButtonSpec button;
    // The hit state uses the same square as the up state. The square for over and down only
    // changes the picture, not where the button can be pressed.
    button.records = {{ButtonSpec::kUp | ButtonSpec::kHit, 1, 1, {}},
                      {ButtonSpec::kOver | ButtonSpec::kDown, 2, 1, {}}};
    // An entry answers either a mouse condition or a key: the first has key 0, the second
    // condition 0.
    button.actions = {{0x0008 /* release */, 0, ActionAssembler().op(Op::Play).end()},
                      {0, 'p', ActionAssembler().op(Op::Play).end()}};
    swf::testing::defineButton2(w, 3, button);
    w.placeObject({.depth = 1, .characterId = 3});
    // Belongs to frame 1, as it comes before the first showFrame. Without it the movie would
    // advance on a tick by itself and prove nothing about the button.
    w.doAction(ActionAssembler().op(Op::Stop).end());
    w.showFrame();
    w.showFrame();
    w.showFrame();
    return w.build();
}

TEST_F(PlayerInputTest, AButtonStartsAStoppedMovieByClick) {
    load(playButtonMovie());
    // One tick with no input shows that the stop holds, so a later advance can only come from the
    // button.
    player.tick();
    EXPECT_EQ(player.currentFrame(), 1);
    // Inside the stage but past the button's edge at 2000 twips; the release must not reach its
    // action.
    click(3000, 3000); // beside the button
    player.tick();
    EXPECT_EQ(player.currentFrame(), 1);
    click(1000, 1000);
    player.tick();
    EXPECT_EQ(player.currentFrame(), 2);
}

// A button holds the clips of the state it shows: rolling over it takes the
// up state's own clips away and makes the over state's, while a clip both
// states show at one depth stays the same object.
TEST_F(PlayerInputTest, AButtonsClipsFollowItsState) {
    SwfWriter w;
    // The path traced after the name includes the automatic instance number, which tells a kept
    // clip from one made again. Stop keeps the clip from repeating its script.
    auto tracingSprite = [&](uint16_t id, const std::string& name) {
        ActionAssembler a; // trace(name + " " + this)
        a.str(name + " ")
            .str("this")
            .op(Op::GetVariable)
            .op(Op::TargetPath)
            .op(Op::Add2)
            .trace()
            .op(Op::Stop);
        SpriteWriter s;
        s.doAction(a.end()).showFrame();
        w.defineSprite(id, s);
    };
    tracingSprite(1, "up");
    tracingSprite(2, "over");
    tracingSprite(3, "both");
    w.defineRectangle(4, {0, 2000, 0, 2000}, {0, 0, 200});
    ButtonSpec button;
    // Four records at four depths: up alone, over alone, both, and an area that takes the pointer
    // but is never shown.
    button.records = {{ButtonSpec::kUp, 1, 1, {}},
                      {ButtonSpec::kOver, 2, 2, {}},
                      {ButtonSpec::kUp | ButtonSpec::kOver, 3, 3, {}},
                      {ButtonSpec::kHit, 4, 4, {}}};
    swf::testing::defineButton2(w, 5, button);
    w.placeObject({.depth = 1, .characterId = 5, .name = "b"});
    w.showFrame();
    load(w.build());
    ASSERT_NE(objectAt(1), nullptr);
    ASSERT_NE(objectAt(1)->buttonParts, nullptr);
    // The number is kept, not a pointer, because the comparison must show whether the object at
    // depth 3 was replaced while the state changed.
    const uint64_t both = objectAt(1)->buttonParts->objects().at(3).serial;
    send(Kind::MouseMove, 100, 100);
    const auto& parts = objectAt(1)->buttonParts->objects();
    // The up clip is gone, the over clip is there, and the shared one has its old serial.
    EXPECT_EQ(parts.count(1), 0u);
    EXPECT_EQ(parts.count(2), 1u);
    EXPECT_EQ(parts.at(3).serial, both);
    // Leaving brings the up state back with a new clip: it traces as instance4, not as the
    // instance1 made first, while "both" has traced just once.
    send(Kind::MouseMove, 3000, 3000);
    EXPECT_EQ(traces, (std::vector<std::string>{"up _level0.b.instance1", "both _level0.b.instance2",
                                                "over _level0.b.instance3", "up _level0.b.instance4"}));
}

TEST_F(PlayerInputTest, AButtonStartsAStoppedMovieByItsKey) {
    load(playButtonMovie());
    // One key condition on a button is enough for the movie to ask for the keyboard; nothing has
    // been clicked or focused here.
    EXPECT_TRUE(player.wantsKeyboard());
    // Another key leaves the movie stopped, so the key is compared and not merely noticed.
    key(81, U'q');
    player.tick();
    EXPECT_EQ(player.currentFrame(), 1);
    key(80, U'p');
    player.tick();
    EXPECT_EQ(player.currentFrame(), 2);
}

TEST_F(PlayerInputTest, RollOverAndOutChangeTheButtonsStateAndCursor) {
    load(playButtonMovie());
    // The pointer can be held through this test, as no frame passes and the button stays the same
    // object.
    const swf::DisplayObject* button = objectAt(1);
    ASSERT_NE(button, nullptr);
    // The state has the value of the record flag it shows: 1 for up, 2 for over, 4 for down.
    EXPECT_EQ(button->buttonState, 0x01);
    EXPECT_EQ(player.cursor(), swf::Cursor::Arrow);
    // Read just before the move, so that the growth checked below can come only from the roll
    // over.
    uint64_t changes = player.changeCount();
    send(Kind::MouseMove, 500, 500);
    EXPECT_EQ(button->buttonState, 0x02);
    EXPECT_EQ(player.cursor(), swf::Cursor::Hand);
    EXPECT_GT(player.changeCount(), changes); // the view redraws the new state
    send(Kind::MouseDown, 500, 500);
    EXPECT_EQ(button->buttonState, 0x04);
    send(Kind::MouseUp, 500, 500);
    EXPECT_EQ(button->buttonState, 0x02);
    send(Kind::MouseMove, 5000, 5000);
    EXPECT_EQ(button->buttonState, 0x01);
    EXPECT_EQ(player.cursor(), swf::Cursor::Arrow);
}

TEST_F(PlayerInputTest, EveryButtonConditionRunsItsActions) {
    SwfWriter w;
    w.defineRectangle(1, {0, 2000, 0, 2000}, {200, 0, 0});
    struct Named {
        uint16_t condition;
        const char* name;
    };
    // Seven separate bits. Each gets an action block of its own below, so one traced name stands
    // for one condition.
    const Named conditions[] = {{0x0001, "rollOver"},      {0x0002, "rollOut"}, {0x0004, "press"},
                                {0x0008, "release"},       {0x0010, "dragOut"}, {0x0020, "dragOver"},
                                {0x0040, "releaseOutside"}};
    ButtonSpec button;
    button.records = {{ButtonSpec::kUp | ButtonSpec::kHit, 1, 1, {}}};
    for (const Named& c : conditions)
        button.actions.push_back({c.condition, 0, traceOf(c.name)});
    swf::testing::defineButton2(w, 2, button);
    w.placeObject({.depth = 1, .characterId = 2});
    w.showFrame();
    load(w.build());
    send(Kind::MouseMove, 100, 100);
    send(Kind::MouseDown, 100, 100);
    // While the mouse is held, leaving and returning count as dragOut and dragOver; rollOut and
    // rollOver are for a free pointer, as the last two moves show.
    send(Kind::MouseMove, 3000, 100);
    send(Kind::MouseMove, 100, 100);
    send(Kind::MouseUp, 100, 100);
    // This second press ends outside: releaseOutside runs in place of release, and no rollOut
    // follows it.
    send(Kind::MouseDown, 100, 100);
    send(Kind::MouseMove, 3000, 100);
    send(Kind::MouseUp, 3000, 100);
    // A fresh approach after that release begins with rollOver again, so no trace of the old press
    // is left in the button.
    send(Kind::MouseMove, 100, 100);
    send(Kind::MouseMove, 3000, 100);
    EXPECT_EQ(traces,
              (std::vector<std::string>{"rollOver", "press", "dragOut", "dragOver", "release", "press",
                                        "dragOut", "releaseOutside", "rollOver", "rollOut"}));
}

// A clip named "clip" covering 100 x 100 pixels whose handlers trace their
// names, made a button by them unless `enabled` is set false.
std::vector<uint8_t> handlerClipMovie(bool enabled) {
    SwfWriter w;
    w.defineRectangle(1, {0, 2000, 0, 2000}, {0, 0, 200});
    SpriteWriter sprite;
    sprite.placeObject({.depth = 1, .characterId = 1});
    sprite.showFrame();
    w.defineSprite(2, sprite);
    w.placeObject({.depth = 1, .characterId = 2, .name = "clip"});
    ActionAssembler script;
    // Three of the handlers are button events and two are plain mouse events. Assigning the first
    // kind is what turns the clip into a button.
    for (const char* handler : {"onPress", "onRelease", "onMouseDown", "onMouseUp", "onRollOver"}) {
        script.str("clip").op(Op::GetVariable).str(handler);
        // The function value is left on the stack above the clip and the handler's name, the order
        // SetMember takes them in.
        script.defineFunction("", {}, ActionAssembler().str(handler).op(Op::Trace).bytes());
        script.op(Op::SetMember);
    }
    if (!enabled)
        script.str("clip").op(Op::GetVariable).str("enabled").boolean(false).op(Op::SetMember);
    w.doAction(script.end());
    w.showFrame();
    return w.build();
}

// A plain mouse event comes before the button event of the same action: onMouseDown before
// onPress, onMouseUp before onRelease. The roll over comes from the move that starts the click.
TEST_F(PlayerInputTest, ClipButtonHandlersAndMouseHandlersRunInOrder) {
    load(handlerClipMovie(true));
    click(500, 500);
    EXPECT_EQ(traces,
              (std::vector<std::string>{"onRollOver", "onMouseDown", "onPress", "onMouseUp", "onRelease"}));
    EXPECT_EQ(player.cursor(), swf::Cursor::Hand);
}

// Switching enabled off silences the button handlers and takes the hand cursor away, yet
// onMouseDown and onMouseUp still run, since they do not depend on what is hit.
TEST_F(PlayerInputTest, ADisabledClipIsNoButtonButHearsTheMouse) {
    load(handlerClipMovie(false));
    click(500, 500);
    EXPECT_EQ(traces, (std::vector<std::string>{"onMouseDown", "onMouseUp"}));
    EXPECT_EQ(player.cursor(), swf::Cursor::Arrow);
}

TEST_F(PlayerInputTest, ADragFollowsThePointerWithinItsBounds) {
    SwfWriter w;
    // The square is centred on its origin, so locking the centre to the pointer makes the clip's
    // translation equal the pointer's position.
    w.defineRectangle(1, {-200, 200, -200, 200}, {0, 0, 200});
    SpriteWriter sprite;
    sprite.placeObject({.depth = 1, .characterId = 1});
    sprite.showFrame();
    w.defineSprite(2, sprite);
    w.placeObject({.depth = 1, .characterId = 2, .matrix = at(1000, 1000), .name = "clip"});
    // startDrag("/clip", lock centre, 20, 20, 200, 100) in pixels.
    w.doAction(ActionAssembler()
                   .num(20)
                   .num(20)
                   .num(200)
                   .num(100)
                   .boolean(true)
                   .boolean(true)
                   .str("/clip")
                   .op(Op::StartDrag)
                   .end());
    w.showFrame();
    load(w.build());
    struct Case {
        int32_t x, y;
        double wantX, wantY;
    };
    // The script's limits are pixels and become 400..4000 by 400..2000 in twips. The pointer at
    // (100, 100) is thus held at (400, 400) and (9000, 9000) at (4000, 2000), each axis by itself.
    const Case cases[] = {
        {2000, 1500, 2000, 1500}, // inside: the centre sits on the pointer
        {100, 100, 400, 400},     // above and left: held at the top left corner
        {9000, 9000, 4000, 2000}, // below and right: held at the bottom right corner
    };
    for (const Case& c : cases) {
        send(Kind::MouseMove, c.x, c.y);
        const swf::DisplayObject* clip = objectAt(1);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->matrix.tx, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(clip->matrix.ty, c.wantY) << c.x << "," << c.y;
    }
}

TEST_F(PlayerInputTest, TheDropTargetOutlivesTheDrag) {
    SwfWriter w;
    w.defineRectangle(1, {0, 4000, 0, 4000}, {0, 200, 0});
    w.defineRectangle(2, {-200, 200, -200, 200}, {0, 0, 200});
    // Shapes 1 and 2 become sprites 11 and 12, because a drag and its target are named clips.
    for (uint16_t id : {1, 2}) {
        SpriteWriter sprite;
        sprite.placeObject({.depth = 1, .characterId = id});
        sprite.showFrame();
        w.defineSprite(static_cast<uint16_t>(id + 10), sprite);
    }
    w.placeObject({.depth = 1, .characterId = 11, .name = "target"});
    // Starts far away from the target, so the target can only be found after the drag has moved
    // the clip.
    w.placeObject({.depth = 2, .characterId = 12, .matrix = at(8000, 8000), .name = "clip"});
    // startDrag("/clip", lock centre), then stop.
    w.doAction(
        ActionAssembler().boolean(false).boolean(true).str("/clip").op(Op::StartDrag).op(Op::Stop).end());
    w.showFrame();
    // stopDrag(); trace(getProperty("/clip", _droptarget));
    w.doAction(
        ActionAssembler().op(Op::EndDrag).str("/clip").num(14).op(Op::GetProperty).op(Op::Trace).end());
    w.showFrame();
    load(w.build());
    // Brings the dragged clip over the target. The clip itself is also under the pointer now, and
    // must not be the one reported.
    send(Kind::MouseMove, 1000, 1000);
    // Jumps, since frame 1 stops the movie. The second script ends the drag before it reads the
    // property, so a value cleared at the end of a drag would fail here.
    player.gotoFrame(2);
    EXPECT_EQ(traces, (std::vector<std::string>{"/target"}));
}

// A one-line input field of 200 x 20 pixels bound to the variable "answer", with room for five
// characters. Tests change the copy they get.
EditTextSpec answerField() {
    EditTextSpec field;
    field.bounds = {0, 4000, 0, 400};
    field.variable = "answer";
    field.maxLength = 5;
    return field;
}

TEST_F(PlayerInputTest, ATextFieldTakesTypedTextAndItsVariableFollows) {
    SwfWriter w;
    swf::testing::defineEditText(w, 1, answerField());
    w.placeObject({.depth = 1, .characterId = 1, .name = "input"});
    w.doAction(ActionAssembler().op(Op::Stop).end());
    w.showFrame();
    // Reads the variable and not the field, so the trace shows that typing was written through to
    // it.
    w.doAction(ActionAssembler().str("answer").op(Op::GetVariable).op(Op::Trace).end());
    w.showFrame();
    load(w.build());
    // A field on the stage does not claim the keyboard by being there; the click below has to
    // focus it first.
    EXPECT_FALSE(player.wantsKeyboard());
    type(U"ignored"); // nothing has the keyboard yet
    click(200, 200);
    EXPECT_TRUE(player.wantsKeyboard());
    EXPECT_EQ(player.cursor(), swf::Cursor::IBeam);
    type(U"hello world"); // cut at the field's five characters
    // The jump runs the script of frame 2, which traces the variable as the typing left it.
    player.gotoFrame(2);
    EXPECT_EQ(traces, (std::vector<std::string>{"hello"}));
    const swf::DisplayObject* object = objectAt(1);
    ASSERT_TRUE(object && object->editField);
    EXPECT_EQ(object->editField->editor.text(), U"hello");
    EXPECT_TRUE(object->editField->focused);
    // A click beside the field takes the keyboard away again.
    click(6000, 6000);
    EXPECT_FALSE(object->editField->focused);
    EXPECT_FALSE(player.wantsKeyboard());
}

TEST_F(PlayerInputTest, AFieldTheTimelineKeepsAcrossItsLoopKeepsItsTextAndTheFocus) {
    // Frame 1 places a field without a variable and a button; frame 2 moves a
    // square; the movie loops back to frame 1, which places both again.
    SwfWriter w;
    // With no variable bound, the typed text lives in the field object alone and would be lost if
    // the loop made a new one.
    EditTextSpec field;
    field.bounds = {0, 4000, 0, 400};
    swf::testing::defineEditText(w, 1, field);
    w.defineRectangle(2, {0, 200, 0, 200}, {0, 0, 200});
    w.placeObject({.depth = 1, .characterId = 1, .name = "input"});
    w.placeObject({.depth = 2, .characterId = 2, .matrix = at(0, 2000)});
    w.showFrame();
    // A change in frame 2 gives the loop something to undo, while the field has no tag in that
    // frame.
    w.placeObject({.depth = 2, .move = true, .matrix = at(400, 2000)});
    w.showFrame();
    load(w.build());
    click(200, 200);
    type(U"kept");
    // Taken before the loop: an equal serial later means the very same object, not a new one that
    // was given the old text.
    const uint64_t serial = objectAt(1)->serial;
    for (int frame = 0; frame < 3; ++frame) // 2, then back to 1, then 2
        player.tick();
    const swf::DisplayObject* object = objectAt(1);
    ASSERT_TRUE(object && object->editField);
    EXPECT_EQ(object->serial, serial);
    EXPECT_EQ(object->editField->editor.text(), U"kept");
    EXPECT_TRUE(object->editField->focused);
    EXPECT_TRUE(player.wantsKeyboard());
    // Typed without another click, which shows that the keyboard still goes to the field and that
    // the caret stayed at its end.
    type(U"!");
    EXPECT_EQ(object->editField->editor.text(), U"kept!");
}

TEST_F(PlayerInputTest, AButtonATimelinePlacesAgainOnEachLoopKeepsThePointer) {
    // Frame 1 places the button; frame 2 removes it and goes back to frame 1,
    // which places a new one at the same depth.
    SwfWriter w;
    w.defineRectangle(1, {0, 2000, 0, 2000}, {200, 0, 0});
    ButtonSpec button;
    button.records = {{ButtonSpec::kUp | ButtonSpec::kOver | ButtonSpec::kDown | ButtonSpec::kHit, 1, 1, {}}};
    // The two roll and two drag conditions are traced and nothing else, so the press and release
    // below leave no lines of their own.
    button.actions = {{0x0001, 0, traceOf("rollOver")},
                      {0x0002, 0, traceOf("rollOut")},
                      {0x0010, 0, traceOf("dragOut")},
                      {0x0020, 0, traceOf("dragOver")}};
    swf::testing::defineButton2(w, 2, button);
    w.placeObject({.depth = 1, .characterId = 2});
    w.showFrame();
    w.removeObject(1);
    // Frame 0, counted from zero, is frame 1. Play after it keeps the loop going.
    w.doAction(ActionAssembler().record(Op::GotoFrame, {0, 0}).op(Op::Play).end());
    w.showFrame();
    load(w.build());
    // Remembered so that the test can prove the button really was replaced; if it had been kept,
    // the rest would show nothing.
    const uint64_t first = objectAt(1)->serial;
    send(Kind::MouseMove, 500, 500);
    player.tick();
    player.tick();
    ASSERT_NE(objectAt(1), nullptr);
    EXPECT_NE(objectAt(1)->serial, first);     // a new button...
    EXPECT_EQ(objectAt(1)->buttonState, 0x02); // ...that shows the pointer over it
    send(Kind::MouseDown, 500, 500);
    // The button is replaced once more while the mouse is held, and the hold must pass to the new
    // one: leaving it then gives dragOut.
    player.tick();
    send(Kind::MouseMove, 5000, 5000);
    player.tick();
    send(Kind::MouseMove, 500, 500);
    send(Kind::MouseUp, 500, 500);
    player.tick();
    send(Kind::MouseMove, 5000, 5000);
    // A replacement under a resting pointer causes neither rollOut nor a second rollOver; only
    // real moves of the pointer are told to the button.
    EXPECT_EQ(traces, (std::vector<std::string>{"rollOver", "dragOut", "dragOver", "rollOut"}));
}

// path.name = function (input) { trace(label + " " + input + " " + (this == self)); }
void defineTracer(ActionAssembler& a, const std::string& path, const std::string& name,
                  const std::string& label, const std::string& self) {
    ActionAssembler body;
    body.str(label + " ").str("input").op(Op::GetVariable).op(Op::Add2).str(" ").op(Op::Add2);
    body.str("this").op(Op::GetVariable).str(self).op(Op::GetVariable).op(Op::Equals2).op(Op::Add2).trace();
    a.str(path).op(Op::GetVariable).str(name);
    a.defineFunction("", {"input"}, body.bytes()).op(Op::SetMember);
}

TEST_F(PlayerInputTest, AsfunctionLinksCallTheirFunctionWithTheTextAfterTheComma) {
    // Four one-line fields 50 pixels apart in the clip "box", each showing one link.
    const char* links[] = {"asfunction:near, with a space", "ASFUNCTION:far,a,b,c", "asfunction:f3.own",
                           "http://example.com/"};
    SwfWriter w;
    EditTextSpec spec;
    // Each field is 400 twips high and they stand 1000 apart, which leaves a gap below each line.
    spec.bounds = {0, 4000, 0, 400};
    spec.readOnly = true;
    spec.selectable = false;
    spec.border = false;
    swf::testing::defineEditText(w, 1, spec);
    SpriteWriter box;
    // The fields are named f1 to f4 from the top. Field i starts at 1000 * i twips, so a click at
    // y 160, 1160, 2160 or 3160 falls on its first line.
    for (uint16_t i = 0; i < 4; ++i)
        box.placeObject({.depth = uint16_t(i + 1),
                         .characterId = 1,
                         .matrix = at(0, 1000.0 * i),
                         .name = "f" + std::to_string(i + 1)});
    box.showFrame();
    w.defineSprite(2, box);
    w.placeObject({.depth = 1, .characterId = 2, .name = "box"});
    ActionAssembler a;
    for (int i = 0; i < 4; ++i) {
        std::string field = "box.f" + std::to_string(i + 1);
        // Turned on before htmlText is set, so that the value is read as markup and the link
        // exists.
        a.str(field).op(Op::GetVariable).str("html").boolean(true).op(Op::SetMember);
        a.str(field).op(Op::GetVariable).str("htmlText");
        a.str(std::string("<a href='") + links[i] + "'>WWWWWWWW</a>").op(Op::SetMember);
    }
    // Three places to look a function up: the clip holding the field, the global object, and a
    // path written in the link. The last argument is what `this` has to be in the call.
    defineTracer(a, "box", "near", "box", "box");
    defineTracer(a, "_global", "far", "global", "_global");
    defineTracer(a, "box.f3", "own", "field", "box.f3");
    a.op(Op::Stop);
    w.doAction(a.end());
    w.showFrame();
    load(w.build());
    // Points in twips: 4 pixels in, 8 down each field's line.
    click(80, 160);   // near, on the clip
    click(80, 1160);  // far, a global, with every comma after the first kept
    click(80, 2160);  // a path from the clip, no argument
    click(80, 3160);  // not a script link
    click(3800, 160); // beside the text
    click(80, 4000);  // below every field
    // The text after the first comma arrives untouched: " with a space" keeps its blank, hence two
    // blanks after "box", and "a,b,c" stays one argument. With no comma the argument is undefined.
    // The prefix is matched whatever its case, and the last three clicks trace nothing.
    EXPECT_EQ(traces, (std::vector<std::string>{"box  with a space true", "global a,b,c true",
                                                "field undefined true"}));
}

TEST_F(PlayerInputTest, AClickFocusesAnInputFieldOnlyWhenItCanBeSelected) {
    for (bool selectable : {true, false}) {
        SwfWriter w;
        EditTextSpec field = answerField();
        field.selectable = selectable;
        swf::testing::defineEditText(w, 1, field);
        w.placeObject({.depth = 1, .characterId = 1, .name = "input"});
        w.showFrame();
        // A player for each round, because the fixture's player would still hold the movie and the
        // focus of the round before.
        swf::Player p;
        ASSERT_TRUE(p.load(w.build()).ok());
        for (auto kind : {Kind::MouseMove, Kind::MouseDown, Kind::MouseUp})
            p.handleInput(InputEvent::mouse(kind, 200, 200));
        auto it = p.displayList().objects().find(1);
        ASSERT_TRUE(it != p.displayList().objects().end() && it->second.editField);
        // The same click on the same input field gives opposite results: being editable is not
        // enough, it must also be selectable.
        EXPECT_EQ(it->second.editField->focused, selectable);
        EXPECT_EQ(p.wantsKeyboard(), selectable);
    }
}

// The other direction of the binding. The script sets the variable in the frame that places the
// field, and the text must show as soon as the load returns, without a tick.
TEST_F(PlayerInputTest, AVariableSetByAScriptShowsInItsField) {
    SwfWriter w;
    swf::testing::defineEditText(w, 1, answerField());
    w.placeObject({.depth = 1, .characterId = 1});
    w.doAction(ActionAssembler().str("answer").str("set").op(Op::SetVariable).end());
    w.showFrame();
    load(w.build());
    const swf::DisplayObject* object = objectAt(1);
    ASSERT_TRUE(object && object->editField);
    EXPECT_EQ(object->editField->editor.text(), U"set");
}

TEST_F(PlayerInputTest, KeyListenersHearKeysAndMakeTheMovieWantThem) {
    SwfWriter w;
    ActionAssembler script;
    // The handler goes on the root, but the root must also be added as a Key listener below; that
    // second step is what lets it hear the keys.
    script.str("_root").op(Op::GetVariable).str("onKeyDown");
    script.defineFunction("", {},
                          ActionAssembler()
                              .num(0)
                              .str("Key")
                              .op(Op::GetVariable)
                              .str("getCode")
                              .op(Op::CallMethod)
                              .op(Op::Trace)
                              .bytes());
    script.op(Op::SetMember);
    // A method call takes its argument first, then the argument count, the object and the method's
    // name.
    script.str("_root")
        .op(Op::GetVariable)
        .num(1)
        .str("Key")
        .op(Op::GetVariable)
        .str("addListener")
        .op(Op::CallMethod);
    w.doAction(script.end());
    w.showFrame();
    load(w.build());
    EXPECT_TRUE(player.wantsKeyboard());
    key(65, U'a');
    // A key with no character is heard as well. The traced values are key codes: 65 for the first
    // key, where the character 'a' would be 97.
    key(37, 0);
    EXPECT_EQ(traces, (std::vector<std::string>{"65", "37"}));
}

TEST_F(PlayerInputTest, MouseHideHidesThePointer) {
    SwfWriter w;
    // Also traces what the call returns, so the check covers the script's view as well as the
    // cursor.
    w.doAction(ActionAssembler()
                   .num(0)
                   .str("Mouse")
                   .op(Op::GetVariable)
                   .str("hide")
                   .op(Op::CallMethod)
                   .op(Op::Trace)
                   .end());
    w.showFrame();
    load(w.build());
    EXPECT_EQ(traces, (std::vector<std::string>{"1"}));
    EXPECT_EQ(player.cursor(), swf::Cursor::Hidden);
}

TEST_F(PlayerInputTest, ButtonActionsThatRunPastTheirTagRunNothing) {
    SwfWriter w;
    w.defineRectangle(1, {0, 2000, 0, 2000}, {200, 0, 0});
    // Written byte by byte to control the length fields. The first offset is honest, 2 for itself
    // + 7 for the record + 1 for the end = 10, so the button is read and only its action block is
    // too long.
    std::vector<uint8_t> body = {
        2,    0,                         // character id
        0,                               // pushed as a button
        10,   0,                         // the actions start 10 bytes on
        0x09, 1, 0,    1, 0, 0x00, 0x00, // up and hit: character 1 at depth 1
        0,                               // end of records
        0x20, 0, 0x0C, 0,                // 32 bytes claimed: press and release
    };
    auto trace = traceOf("ran");
    body.insert(body.end(), trace.begin(), trace.end());
    // Tag 34 is DefineButton2, given here with the body as it stands.
    w.tag(34, body);
    w.placeObject({.depth = 1, .characterId = 2});
    w.showFrame();
    load(w.build());
    // The click meets both claimed conditions, press and release. The block's code itself is
    // whole, so an empty trace means the length alone was enough to drop it.
    click(100, 100);
    EXPECT_TRUE(traces.empty());
}

} // namespace

namespace {

// tri: a sprite holding a right triangle with its legs 100 pixels long on
// the sprite's axes, placed at (50, 50) at twice its size; empty: an empty clip.
std::vector<uint8_t> triangleMovie(const std::vector<uint8_t>& script) {
    SwfWriter w;
    swf::testing::ShapeBuilder triangle;
    triangle.setStyles(0, triangle.addSolidFill({0, 0, 200}), 0);
    triangle.moveTo(0, 0).lineTo(2000, 0).lineTo(0, 2000).lineTo(0, 0);
    w.defineShape(1, triangle);
    SpriteWriter sprite;
    sprite.placeObject({.depth = 1, .characterId = 1});
    sprite.showFrame();
    w.defineSprite(2, sprite);
    // In stage pixels the triangle has its corner at (50, 50) and legs of 200, so its slanted side
    // is the line x + y = 300.
    w.placeObject(
        {.depth = 1, .characterId = 2, .matrix = swf::Matrix{2, 0, 0, 2, 1000, 1000}, .name = "tri"});
    w.doAction(script);
    w.showFrame();
    return w.build();
}

TEST_F(PlayerInputTest, ScriptsMeasureAndHitTestClipsByTheirShapes) {
    ActionAssembler a;
    // this.createEmptyMovieClip("empty", 5)
    a.i32(5)
        .str("empty")
        .i32(2)
        .str("this")
        .op(Op::GetVariable)
        .str("createEmptyMovieClip")
        .op(Op::CallMethod);
    // The new clip's reference is not needed, as the script reaches it by its name.
    a.op(Op::Pop);
    // Each side of tri.getBounds(), tri.getBounds(_root) and empty.getBounds().
    auto bounds = [&](const char* clip, const char* target) {
        // Asks anew for each side because GetMember uses up the object it reads from.
        for (const char* side : {"xMin", "xMax", "yMin", "yMax"}) {
            // With a target the object is pushed and then a count of 1; without one just a count
            // of 0, and the bounds come back in the clip's own space.
            if (target)
                a.str(target).op(Op::GetVariable).i32(1);
            else
                a.i32(0);
            a.str(clip).op(Op::GetVariable).str("getBounds").op(Op::CallMethod).str(side).op(Op::GetMember);
            a.op(Op::Trace);
        }
    };
    // In its own space tri spans 0..2000 twips, or 0..100 pixels. In the root's space that becomes
    // 50 + 2 * 0..100 = 50..250.
    bounds("tri", nullptr);
    bounds("tri", "_root");
    bounds("empty", nullptr);
    // tri.hitTest(x, y, shapeFlag) at stage pixels, then tri.hitTest(empty).
    struct Point {
        int x, y;
        bool shape;
    };
    // By shape, (230, 60) is inside as 290 < 300 and (240, 240) outside as 480 > 300, though the
    // latter is inside the box 50..250. The points with x 300 and 40 miss the box altogether.
    for (Point p : {Point{230, 60, true}, Point{240, 240, true}, Point{240, 240, false},
                    Point{300, 60, false}, Point{40, 60, true}}) {
        // Arguments are pushed last to first: the shape flag, y, x, and then their count.
        a.boolean(p.shape).i32(p.y).i32(p.x).i32(3).str("tri").op(Op::GetVariable).str("hitTest");
        a.op(Op::CallMethod).op(Op::Trace);
    }
    a.str("empty").op(Op::GetVariable).i32(1).str("tri").op(Op::GetVariable).str("hitTest");
    a.op(Op::CallMethod).op(Op::Trace);
    load(triangleMovie(a.end()));
    EXPECT_EQ(traces, (std::vector<std::string>{
                          "0", "100", "0", "100",                                 // own space
                          "50", "250", "50", "250",                               // the stage's
                          "6710886.35", "6710886.35", "6710886.35", "6710886.35", // nothing to measure
                          "true", "false", "true", "false", "false",              // by shape, by box
                          "false",                                                // against an empty clip
                      }));
}

} // namespace

namespace {

// Sets target.name to a function running `body`.
void setHandler(ActionAssembler& script, const std::string& target, const std::string& name,
                const std::vector<std::string>& params, const std::vector<uint8_t>& body) {
    // Pushes object, name and function for SetMember. The target is looked up when the script
    // runs, so it must exist by then.
    script.str(target).op(Op::GetVariable).str(name);
    script.defineFunction("", params, body);
    script.op(Op::SetMember);
}

// Traces `text` followed by the value of variable `name`.
std::vector<uint8_t> traceWith(const std::string& text, const std::string& name) {
    // The variable is a parameter of the handler this block runs in, so it is found by name during
    // the call.
    return ActionAssembler().str(text).str(name).op(Op::GetVariable).op(Op::Add2).op(Op::Trace).end();
}

// Three 100 x 100 pixel buttons, named b1 at (150, 0), b2 at (0, 0) and b3 at
// (0, 150), whose release traces "release bN"; a Selection listener traces
// every focus change; then `more` runs.
std::vector<uint8_t> focusMovie(const std::vector<uint8_t>& more = {}, int version = 10) {
    // The version matters to the focus: before 9 the highlight goes when the pointer moves, and
    // tests pass 8 where they need that.
    SwfWriter w(version);
    w.defineRectangle(1, {0, 2000, 0, 2000}, {200, 0, 0});
    const struct {
        const char* name;
        // The order of definition differs from the order on the stage, where b2 comes first, then
        // b1 on its right, then b3 below. A Tab order taken from depths would show up at once.
        double x, y;
    } buttons[] = {{"b1", 3000, 0}, {"b2", 0, 0}, {"b3", 0, 3000}};
    uint16_t id = 2;
    uint16_t depth = 1;
    for (const auto& b : buttons) {
        ButtonSpec button;
        button.records = {
            {ButtonSpec::kUp | ButtonSpec::kOver | ButtonSpec::kDown | ButtonSpec::kHit, 1, 1, {}}};
        button.actions = {{0x0008 /* release */, 0, traceOf(std::string("release ") + b.name)}};
        swf::testing::defineButton2(w, id, button);
        // Both counters advance here, after the definition has used the id. The buttons are
        // characters 2 to 4, since 1 is the shared square.
        w.placeObject({.depth = depth++, .characterId = id++, .matrix = at(b.x, b.y), .name = b.name});
    }
    ActionAssembler script;
    script.str("l").num(0).op(Op::InitObject).op(Op::SetVariable);
    ActionAssembler onSetFocus;
    // Builds "old -> new". An object turns into its path and an absent focus into "null".
    onSetFocus.str("o")
        .op(Op::GetVariable)
        .str(" -> ")
        .op(Op::Add2)
        .str("n")
        .op(Op::GetVariable)
        .op(Op::Add2);
    onSetFocus.op(Op::Trace);
    setHandler(script, "l", "onSetFocus", {"o", "n"}, onSetFocus.end());
    script.str("l").op(Op::GetVariable).num(1).str("Selection").op(Op::GetVariable).str("addListener");
    script.op(Op::CallMethod).op(Op::Pop);
    // Only b1 has focus handlers of its own, so lines about its setting and killing appear in
    // addition to the listener's line.
    setHandler(script, "b1", "onSetFocus", {"was"}, traceWith("b1 set, was ", "was"));
    setHandler(script, "b1", "onKillFocus", {"now"}, traceWith("b1 killed, now ", "now"));
    // Spliced in before the end code, so `more` must be open code from bytes(); an end code of its
    // own would cut the script short there.
    script.raw(more);
    w.doAction(script.end());
    w.showFrame();
    return w.build();
}

} // namespace

TEST_F(PlayerInputTest, NamedButtonsAreScriptObjectsWithHandlers) {
    ActionAssembler more;
    // Covers how a script sees a button: typeof gives "object", its text is its path, _x is in
    // pixels (3000 / 20 = 150), and enabled is true until it is set.
    more.str("b1").op(Op::GetVariable).op(Op::TypeOf).op(Op::Trace);
    more.str("b1").op(Op::GetVariable).op(Op::Trace);
    more.str("b1").op(Op::GetVariable).str("_x").op(Op::GetMember).op(Op::Trace);
    more.str("b2").op(Op::GetVariable).str("enabled").op(Op::GetMember).op(Op::Trace);
    setHandler(more, "b1", "onPress", {}, traceOf("b1.onPress"));
    setHandler(more, "b2", "onPress", {}, traceOf("b2.onPress"));
    // Comes after the read of enabled above, which therefore still traces true.
    more.str("b2").op(Op::GetVariable).str("enabled").boolean(false).op(Op::SetMember);
    load(focusMovie(more.bytes()));
    click(3500, 500);
    click(500, 500); // disabled: neither its actions nor its handler run
    // On b1 the handler a script added runs as well as the release action from the definition; one
    // does not replace the other. The click on b2 adds nothing.
    EXPECT_EQ(traces,
              (std::vector<std::string>{"object", "_level0.b1", "150", "true", "b1.onPress", "release b1"}));
    EXPECT_EQ(player.cursor(), swf::Cursor::Arrow);
}

TEST_F(PlayerInputTest, TabMovesTheFocusByPositionAndTellsTheScripts) {
    load(focusMovie());
    // The fourth Tab is there for the wrap: from b3, the last in position, the focus returns to
    // b2.
    for (int i = 0; i < 4; ++i)
        key(9, 9);
    // When the focus moves, the object's own handler runs before the Selection listeners, for a
    // focus gained and for one lost.
    EXPECT_EQ(traces, (std::vector<std::string>{"null -> _level0.b2", "b1 set, was _level0.b2",
                                                "_level0.b2 -> _level0.b1", "b1 killed, now _level0.b3",
                                                "_level0.b1 -> _level0.b3", "_level0.b3 -> _level0.b2"}));
    traces.clear();
    // Shift goes down and is not released, so it is held while Tab is pressed. Going back from b2,
    // the first, wraps to b3, the last.
    player.handleInput(InputEvent::key(Kind::KeyDown, 16, 0)); // Shift-Tab goes back
    key(9, 9);
    EXPECT_EQ(traces, (std::vector<std::string>{"_level0.b2 -> _level0.b3"}));
}

// Once some object has a tabIndex, position no longer counts: the order is b3 (1), b1 (2), and b2,
// having none, is left out even though it stands first on the stage.
TEST_F(PlayerInputTest, TabIndexesMakeTheOrderOfTheIndexedOnly) {
    ActionAssembler more;
    more.str("b3").op(Op::GetVariable).str("tabIndex").num(1).op(Op::SetMember);
    more.str("b1").op(Op::GetVariable).str("tabIndex").num(2).op(Op::SetMember);
    load(focusMovie(more.bytes()));
    for (int i = 0; i < 3; ++i)
        key(9, 9);
    EXPECT_EQ(traces, (std::vector<std::string>{"null -> _level0.b3", "b1 set, was _level0.b3",
                                                "_level0.b3 -> _level0.b1", "b1 killed, now _level0.b3",
                                                "_level0.b1 -> _level0.b3"}));
}

TEST_F(PlayerInputTest, EnterPressesTheHighlightedButtonUntilThePointerMoves) {
    load(focusMovie({}, 8)); // the pointer drops the highlight before version 9
    key(9, 9);               // b2
    traces.clear();
    // Enter and the space bar both run the release action of the highlighted button without any
    // mouse event.
    key(13, 13);
    key(32, 32);
    EXPECT_EQ(traces, (std::vector<std::string>{"release b2", "release b2"}));
    traces.clear();
    // Away from the three buttons, so no button is rolled over; just the move itself removes the
    // highlight, and Enter then finds nothing to press.
    send(Kind::MouseMove, 9000, 9000);
    key(13, 13);
    EXPECT_TRUE(traces.empty());
}

// Calls Selection.setFocus(target) and drops its result.
void setFocus(ActionAssembler& script, const std::string& target) {
    // Target, count, object and method name are pushed for the call. The result is popped so that
    // repeated uses leave the stack as it was.
    script.str(target).op(Op::GetVariable).num(1).str("Selection").op(Op::GetVariable).str("setFocus");
    script.op(Op::CallMethod).op(Op::Pop);
}

TEST_F(PlayerInputTest, AScriptsFocusRollsWaitForTheScriptAndRepeatOnRefocus) {
    ActionAssembler more;
    setHandler(more, "b1", "onRollOver", {}, traceOf("b1 over"));
    setHandler(more, "b1", "onRollOut", {}, traceOf("b1 out"));
    setFocus(more, "b1");
    // Marks the point between the two calls, so the trace shows which events ran inside the first
    // one.
    more.str("focused").op(Op::Trace);
    setFocus(more, "b1"); // again: no focus events, but the highlight rolls again
    more.str("end of script").op(Op::Trace);
    load(focusMovie(more.bytes()));
    // The focus events come before "focused", so they run within the call. The rolls come after
    // "end of script": over from the first call, then out and over from the second, which sends no
    // focus events as b1 already has the focus.
    EXPECT_EQ(traces, (std::vector<std::string>{"b1 set, was null", "null -> _level0.b1", "focused",
                                                "end of script", "b1 over", "b1 out", "b1 over"}));
}

TEST_F(PlayerInputTest, TheFocusHearsItsKeysOnlyWhileItsHighlightShows) {
    // Nothing is added to Key here: a focused button hears keys by its own onKeyDown and onKeyUp.
    ActionAssembler more;
    setHandler(more, "b2", "onKeyDown", {}, traceOf("b2 key down"));
    setHandler(more, "b2", "onKeyUp", {}, traceOf("b2 key up"));
    load(focusMovie(more.bytes(), 8));
    key(9, 9); // b2, highlighted
    traces.clear();
    key(65, 'a');
    EXPECT_EQ(traces, (std::vector<std::string>{"b2 key down", "b2 key up"}));
    traces.clear();
    send(Kind::MouseMove, 9000, 9000); // the highlight goes, the focus stays
    key(65, 'a');
    EXPECT_TRUE(traces.empty());
    key(9, 9); // Tab still goes on from it
    EXPECT_EQ(traces, (std::vector<std::string>{"b1 set, was _level0.b2", "_level0.b2 -> _level0.b1"}));
}

TEST_F(PlayerInputTest, WithoutAFocusRectEnterDoesNotPressTheFocus) {
    struct Case {
        const char* what;
        std::vector<uint8_t> script;
        bool presses;
    };
    // The button's own setting, where there is one, decides over the movie's, in both directions;
    // the last case has them disagree.
    const Case cases[] = {
        {"shown", {}, true},
        {"hidden for the movie",
         ActionAssembler().str("_focusrect").boolean(false).op(Op::SetVariable).bytes(), false},
        {"hidden for the button alone",
         ActionAssembler()
             .str("b2")
             .op(Op::GetVariable)
             .str("_focusrect")
             .boolean(false)
             .op(Op::SetMember)
             .bytes(),
         false},
        {"hidden for the movie, shown for the button",
         ActionAssembler()
             .str("_focusrect")
             .boolean(false)
             .op(Op::SetVariable)
             .str("b2")
             .op(Op::GetVariable)
             .str("_focusrect")
             .boolean(true)
             .op(Op::SetMember)
             .bytes(),
         true},
    };
    for (const Case& c : cases) {
        swf::Player p;
        std::vector<std::string> seen;
        p.setTraceHandler([&](const std::string& line) { seen.push_back(line); });
        ASSERT_TRUE(p.load(focusMovie(c.script)).ok()) << c.what;
        auto press = [&](int code) {
            // Tab and Enter have the same number as key code and as character, so one value serves
            // for both.
            p.handleInput(InputEvent::key(Kind::KeyDown, code, static_cast<char32_t>(code)));
            p.handleInput(InputEvent::key(Kind::KeyUp, code, static_cast<char32_t>(code)));
        };
        press(9); // b2
        // Drops the focus lines of the Tab, leaving just what Enter causes.
        seen.clear();
        press(13);
        EXPECT_EQ(seen, c.presses ? std::vector<std::string>{"release b2"} : std::vector<std::string>{})
            << c.what;
    }
}

TEST_F(PlayerInputTest, TheFocusHighlightShowsAroundTheObjectTabChoseUntilThePointerMoves) {
    // Turns no highlight into an empty list so both outcomes compare alike. The order is left,
    // top, right, bottom, unlike the x pair and y pair used to define rectangles.
    auto highlight = [&]() -> std::vector<int32_t> {
        std::optional<swf::Rect> r = player.focusHighlight();
        return r ? std::vector<int32_t>{r->xMin, r->yMin, r->xMax, r->yMax} : std::vector<int32_t>{};
    };
    ActionAssembler more;
    more.str("b3").op(Op::GetVariable).str("_focusrect").boolean(false).op(Op::SetMember);
    load(focusMovie(more.bytes(), 8));
    EXPECT_TRUE(highlight().empty());
    key(9, 9); // b2 at the top left
    EXPECT_EQ(highlight(), (std::vector<int32_t>{0, 0, 2000, 2000}));
    key(9, 9); // b1
    EXPECT_EQ(highlight(), (std::vector<int32_t>{3000, 0, 5000, 2000}));
    // The focus does move to b3, as the next Tab goes on from it to b2; merely its highlight is
    // missing.
    key(9, 9); // b3 hides its own
    EXPECT_TRUE(highlight().empty());
    key(9, 9); // b2 again, until the pointer moves
    send(Kind::MouseMove, 9000, 9000);
    EXPECT_TRUE(highlight().empty());
}

TEST_F(PlayerInputTest, LosingTheKeyboardRollsTheFocusOutAndDropsIt) {
    ActionAssembler more;
    setHandler(more, "b2", "onRollOut", {}, traceOf("b2 out"));
    setHandler(more, "b2", "onKillFocus", {}, traceOf("b2 killed"));
    load(focusMovie(more.bytes()));
    key(9, 9);
    traces.clear();
    // The window losing the keyboard is sent through the key constructor with code 0, as no key is
    // involved.
    player.handleInput(InputEvent::key(Kind::FocusOut, 0));
    // The order is fixed: first the highlight rolls out, then the button hears of its loss, then
    // the listener is told with null as the new focus.
    EXPECT_EQ(traces, (std::vector<std::string>{"b2 out", "b2 killed", "_level0.b2 -> null"}));
}

TEST_F(PlayerInputTest, KeysToggleOnEachPressNotOnRepeats) {
    SwfWriter w;
    w.defineRectangle(1, {0, 2000, 0, 2000}, {200, 0, 0});
    ActionAssembler script;
    ActionAssembler onKey;
    for (int code : {20, 144, 65}) {
        onKey.num(code).num(1).str("Key").op(Op::GetVariable).str("isToggled").op(Op::CallMethod);
        // The first answer is joined with a blank, which makes it a string, so the two later
        // booleans are appended as text instead of being added as numbers.
        if (code != 20)
            onKey.op(Op::Add2);
        else
            onKey.str(" ").op(Op::Add2);
    }
    onKey.op(Op::Trace);
    script.str("l").num(0).op(Op::InitObject).op(Op::SetVariable);
    // The same report runs on key down and key up, so the six events below give six lines.
    setHandler(script, "l", "onKeyDown", {}, onKey.end());
    setHandler(script, "l", "onKeyUp", {}, onKey.end());
    script.str("l").op(Op::GetVariable).num(1).str("Key").op(Op::GetVariable).str("addListener");
    script.op(Op::CallMethod).op(Op::Pop);
    w.doAction(script.end());
    w.showFrame();
    load(w.build());
    // Presses and releases are sent apart here, because a repeat is a second press with no release
    // in between.
    auto down = [&](int code) { player.handleInput(InputEvent::key(Kind::KeyDown, code, 0)); };
    auto up = [&](int code) { player.handleInput(InputEvent::key(Kind::KeyUp, code, 0)); };
    down(20); // Caps Lock on
    down(20); // held: a repeat
    up(20);
    down(144); // Num Lock on
    down(65);  // a letter toggles as the lock keys do
    down(20);  // Caps Lock off
    // The second line still says true: the repeat did not toggle. Caps Lock goes off in the last
    // line because it was released and then pressed again.
    EXPECT_EQ(traces, (std::vector<std::string>{"true falsefalse", "true falsefalse", "true falsefalse",
                                                "true truefalse", "true truetrue", "false truetrue"}));
}

// A movie with an empty clip placed with one clip event record of `events`.
std::vector<uint8_t> clipEventMovie(uint32_t events) {
    SwfWriter w;
    SpriteWriter sprite;
    sprite.showFrame();
    w.defineSprite(1, sprite);
    std::vector<uint8_t> body = {0x82, 1, 0, 1, 0, 0, 0}; // clip actions, character; depth 1, id 1; reserved
    // Writes a 32-bit value low byte first.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            body.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    std::vector<uint8_t> actions = ActionAssembler().op(Op::Play).end();
    // The events are written twice: once as the union over the clip's records, and once as the
    // flags of its single record. The length and the actions follow.
    u32(events);
    u32(events);
    u32(static_cast<uint32_t>(actions.size()));
    body.insert(body.end(), actions.begin(), actions.end());
    // A zero set of flags ends the list of event records.
    u32(0);
    w.tag(26 /* PlaceObject2 */, body);
    w.showFrame();
    return w.build();
}

TEST_F(PlayerInputTest, OnlyKeyClipEventsMakeTheMovieWantTheKeyboard) {
    struct Case {
        uint32_t events;
        bool wants;
    };
    const Case cases[] = {{0x02 /* enterFrame */, false},
                          {0x10 /* mouseDown */, false},
                          {0x40 /* keyDown */, true},
                          {0x80 /* keyUp */, true}};
    for (const Case& c : cases) {
        swf::Player fresh;
        ASSERT_TRUE(fresh.load(clipEventMovie(c.events)).ok());
        // One frame passes before the question, so the answer does not rest on the state just
        // after the load.
        fresh.tick();
        EXPECT_EQ(fresh.wantsKeyboard(), c.wants) << c.events;
    }
}

// A two-line field placed away from the stage's corner, so that the pointer
// goes through the field's own placement, box and gutter.
class CaretTest : public PlayerInputTest {
  protected:
    void SetUp() override {
        SwfWriter w;
        EditTextSpec field;
        // The box starts at (-200, -100), not at the origin, so a caret calculation that forgets
        // the box's own corner lands on the wrong character.
        field.bounds = {-200, 6000, -100, 2000};
        field.multiline = true;
        // Characters 0 to 7 are the first line, 8 is the break and 9 to 14 the second line, which
        // makes 15 positions after the start.
        field.initialText = "abcdefgh\rijklmn";
        swf::testing::defineEditText(w, 1, field);
        w.placeObject({.depth = 1, .characterId = 1, .matrix = at(1000, 600)});
        w.showFrame();
        load(w.build());
        object = objectAt(1);
        ASSERT_TRUE(object && object->editField);
        // The points to press are worked out from a layout of the same text instead of fixed
        // widths, so the tests hold for whichever font is found.
        layout = swf::text::layoutField(object->editField->editor.text(), object->editField->text, false, {});
        ASSERT_EQ(layout.lines.size(), 2u);
    }
    // The stage point over character i of its line, `along` of its width in.
    std::pair<int32_t, int32_t> over(size_t i, double along) const {
        const auto& line = layout.lines[layout.lineOf(i)];
        // In pixels: the 2 is the gutter inside the field's edge, and `along` runs from 0 at the
        // character's left side to 1 at its right. The height is the middle of the line.
        const double x = 2 + layout.charX[i] + layout.advances[i] * along;
        const double y = 2 + line.top + (line.ascent + line.descent) / 2;
        // Back to twips of the stage: the placement (1000, 600), plus the box's corner (-200,
        // -100), plus 20 per pixel.
        return {static_cast<int32_t>(1000 - 200 + x * 20), static_cast<int32_t>(600 - 100 + y * 20)};
    }
    // Leaves the mouse down, so that a drag can follow; a test that wants a plain click sends the
    // MouseUp itself.
    void press(std::pair<int32_t, int32_t> p) {
        send(Kind::MouseMove, p.first, p.second);
        send(Kind::MouseDown, p.first, p.second);
    }
    // Caret and anchor count positions between characters, from 0 before the first. They are equal
    // when nothing is selected.
    size_t caret() const { return object->editField->editor.caret(); }
    size_t anchor() const { return object->editField->editor.anchor(); }

    const swf::DisplayObject* object = nullptr;
    swf::text::TextLayout layout;
};

TEST_F(CaretTest, AClickPutsTheCaretUnderThePointer) {
    struct Case {
        size_t over;
        double along;
        size_t caret;
    };
    const Case cases[] = {
        {0, 0.1, 0},  // the left half of a character: before it
        {3, 0.25, 3}, //
        {3, 0.75, 4}, // the right half: after it
        {7, 0.9, 8},  // past the first line's last character: the line's end
        {9, 0.2, 9},  // the second line
        {14, 0.8, 15},
    };
    for (const auto& c : cases) {
        auto p = over(c.over, c.along);
        press(p);
        // Released at the very same point, so no drag takes place and the anchor must equal the
        // caret.
        send(Kind::MouseUp, p.first, p.second);
        EXPECT_EQ(caret(), c.caret) << "over " << c.over << " at " << c.along;
        EXPECT_EQ(anchor(), c.caret);
        EXPECT_TRUE(object->editField->focused);
    }
    // Beside a line, right of its end.
    press({1000 + 5900, over(2, 0.5).second});
    EXPECT_EQ(caret(), 8u);
}

TEST_F(CaretTest, DraggingSelectsFromWhereThePressWasUntilTheRelease) {
    // A fifth of the way into character 1 is its left half, so the anchor is 1; it stays there
    // through all the moves that follow.
    press(over(1, 0.2));
    auto p = over(5, 0.2);
    send(Kind::MouseMove, p.first, p.second);
    EXPECT_EQ(anchor(), 1u);
    EXPECT_EQ(caret(), 5u);
    // Back past the anchor selects the other way.
    p = over(0, 0.1);
    send(Kind::MouseMove, p.first, p.second);
    EXPECT_EQ(anchor(), 1u);
    EXPECT_EQ(caret(), 0u);
    // Seven tenths into character 11 rounds to position 12. The selection then runs from 1 to 12
    // across the line break at 8.
    p = over(11, 0.7);
    send(Kind::MouseMove, p.first, p.second);
    send(Kind::MouseUp, p.first, p.second);
    // Begin and end are given in text order, so they need not tell which of them is the caret.
    EXPECT_EQ(object->editField->editor.selectionBegin(), 1u);
    EXPECT_EQ(object->editField->editor.selectionEnd(), 12u);
    // Once released, moving the pointer leaves the selection alone.
    p = over(2, 0.1);
    send(Kind::MouseMove, p.first, p.second);
    EXPECT_EQ(object->editField->editor.selectionBegin(), 1u);
    EXPECT_EQ(object->editField->editor.selectionEnd(), 12u);
}

// A button named "b" at (1000, 1000) whose up state is a 100 x 100 pixel
// square and whose over state is a 200 pixel wide bar; its hit state is a
// sprite holding the square, moved 100 pixels right by the sprite's frame.
// Its release traces; frame 2 traces b._width.
std::vector<uint8_t> spriteHitButtonMovie() {
    SwfWriter w;
    w.defineRectangle(1, {0, 2000, 0, 2000}, {200, 0, 0});
    w.defineRectangle(2, {0, 4000, 0, 1000}, {0, 200, 0});
    SpriteWriter sprite;
    // The offset lies inside the sprite, so the hit area is right only if the sprite's first frame
    // has been built and its placement applied.
    sprite.placeObject({.depth = 1, .characterId = 1, .matrix = at(2000, 0)});
    sprite.showFrame();
    w.defineSprite(3, sprite);
    ButtonSpec button;
    // The three shown or hit parts differ in place or size, which lets a test see which state was
    // used for a question.
    button.records = {{ButtonSpec::kUp, 1, 1, {}},
                      {ButtonSpec::kOver | ButtonSpec::kDown, 2, 2, {}},
                      {ButtonSpec::kHit, 3, 3, {}}};
    button.actions = {{0x0008 /* release */, 0, traceOf("released")}};
    swf::testing::defineButton2(w, 4, button);
    w.placeObject({.depth = 1, .characterId = 4, .matrix = at(1000, 1000), .name = "b"});
    // Holds the movie in frame 1; the tests reach the measuring script in frame 2 by a jump.
    w.doAction(ActionAssembler().op(Op::Stop).end());
    w.showFrame();
    w.doAction(
        ActionAssembler().str("b").op(Op::GetVariable).str("_width").op(Op::GetMember).op(Op::Trace).end());
    w.showFrame();
    return w.build();
}

TEST_F(PlayerInputTest, ASpriteInAButtonsHitStateTakesThePointerByItsFirstFrame) {
    struct Case {
        int32_t x, y;
        bool hits;
    };
    // The hit area is 1000 + 2000 = 3000 to 5000 across and 1000 to 3000 down. The up square
    // covers 1000 to 3000 in both directions and plays no part.
    const Case cases[] = {
        {3500, 1500, true},  // on the sprite's square, right of the up state
        {4900, 2900, true},  //
        {1500, 1500, false}, // on the up state's square, which the hit state does not cover
        {5100, 1500, false}, // past the square
    };
    for (const auto& c : cases) {
        swf::Player fresh;
        std::vector<std::string> seen;
        fresh.setTraceHandler([&](const std::string& line) { seen.push_back(line); });
        ASSERT_TRUE(fresh.load(spriteHitButtonMovie()).ok());
        for (Kind kind : {Kind::MouseMove, Kind::MouseDown, Kind::MouseUp})
            fresh.handleInput(InputEvent::mouse(kind, c.x, c.y));
        EXPECT_EQ(seen.size(), c.hits ? 1u : 0u) << c.x << "," << c.y;
        // The cursor agrees with the action: both follow the hit state, so no hand appears over a
        // visible part that cannot be pressed.
        EXPECT_EQ(fresh.cursor(), c.hits ? swf::Cursor::Hand : swf::Cursor::Arrow) << c.x << "," << c.y;
    }
}

TEST_F(PlayerInputTest, AButtonMeasuresAsTheStateItShows) {
    load(spriteHitButtonMovie());
    player.gotoFrame(2);
    // The pointer is on the hit area, right of the up square, and that puts the button in its over
    // state.
    send(Kind::MouseMove, 3500, 1500); // over: the wide bar shows
    // Goes back so that frame 2 is entered again and its script measures a second time. The button
    // keeps its over state meanwhile: 4000 / 20 = 200 pixels, after 100 for the up square.
    player.gotoFrame(1);
    player.gotoFrame(2);
    EXPECT_EQ(traces, (std::vector<std::string>{"100", "200"}));
}

// Two buttons side by side, neither a menu by its definition; each traces
// its press and its release. The frame script may make both menus.
std::vector<uint8_t> twoButtonsMovie(bool scriptMakesMenu) {
    SwfWriter w;
    w.defineRectangle(1, {0, 2000, 0, 2000}, {200, 0, 0});
    // Presses and releases are traced with the button's name, so it is plain which of the two took
    // the pointer.
    auto define = [&](uint16_t id, const std::string& name) {
        ButtonSpec button;
        button.records = {
            {ButtonSpec::kUp | ButtonSpec::kOver | ButtonSpec::kDown | ButtonSpec::kHit, 1, 1, {}}};
        button.actions = {{0x0004 /* press */, 0, traceOf("press " + name)},
                          {0x0008 /* release */, 0, traceOf("release " + name)}};
        swf::testing::defineButton2(w, id, button);
    };
    define(2, "a");
    define(3, "b");
    w.placeObject({.depth = 1, .characterId = 2, .name = "a"});
    w.placeObject({.depth = 2, .characterId = 3, .matrix = at(3000, 0), .name = "b"});
    ActionAssembler a;
    // Set by script on the placed buttons; their definitions are the same in both movies, so a
    // difference can come just from this property.
    for (const char* name : {"a", "b"})
        if (scriptMakesMenu)
            a.str(name).op(Op::GetVariable).str("trackAsMenu").boolean(true).op(Op::SetMember);
    a.op(Op::Stop);
    w.doAction(a.end());
    w.showFrame();
    return w.build();
}

TEST_F(PlayerInputTest, AButtonAScriptMakesAMenuTakesOverAHeldPointer) {
    for (bool menu : {false, true}) {
        swf::Player fresh;
        std::vector<std::string> seen;
        fresh.setTraceHandler([&](const std::string& line) { seen.push_back(line); });
        ASSERT_TRUE(fresh.load(twoButtonsMovie(menu)).ok());
        fresh.handleInput(InputEvent::mouse(Kind::MouseMove, 1000, 1000));
        fresh.handleInput(InputEvent::mouse(Kind::MouseDown, 1000, 1000));
        fresh.handleInput(InputEvent::mouse(Kind::MouseMove, 4000, 1000));
        fresh.handleInput(InputEvent::mouse(Kind::MouseUp, 4000, 1000));
        // A plain button keeps the pointer it was pressed with: released over b, it runs no
        // release at all. As a menu, b takes the held pointer over and runs its own release.
        const std::vector<std::string> expected =
            menu ? std::vector<std::string>{"press a", "release b"} : std::vector<std::string>{"press a"};
        EXPECT_EQ(seen, expected) << (menu ? "menu" : "button");
    }
}

// The pointer read in a clip's own coordinates, in a view twice the stage's
// size: a clip's offset counts in whole view pixels, its coordinates come back
// in whole twips, and a clip squashed flat reads the view's pixels as twips.
TEST_F(PlayerInputTest, ClipsReadThePointerThroughTheViewInWholeUnits) {
    SwfWriter w;
    w.defineRectangle(1, {0, 200, 0, 200}, {0, 0, 200});
    SpriteWriter sprite;
    sprite.placeObject({.depth = 1, .characterId = 1});
    sprite.showFrame();
    w.defineSprite(2, sprite);
    // The three matrices are a shift off the pixel grid, a doubling with a shift, and one that
    // flattens the clip and so has no inverse to map the pointer with.
    w.placeObject({.depth = 1, .characterId = 2, .matrix = at(2505, 1003), .name = "shifted"});
    w.placeObject(
        {.depth = 2, .characterId = 2, .matrix = swf::Matrix{2, 0, 0, 2, 2006, 0}, .name = "doubled"});
    w.placeObject({.depth = 3, .characterId = 2, .matrix = swf::Matrix{0, 0, 0, 0, 0, 0}, .name = "flat"});
    w.showFrame();
    ActionAssembler read;
    for (const char* name : {"shifted", "doubled", "flat"})
        for (int property : {20, 21})
            read.str(name).num(property).op(Op::GetProperty).trace();
    w.doAction(read.end());
    w.showFrame();
    load(w.build());
    // The size must be known before the pointer is read, because the offsets are rounded to pixels
    // of the view and not of the stage.
    player.setViewSize(1100, 800);
    send(Kind::MouseMove, 4260, 6230); // view pixel (426, 623)
    player.tick();
    // For the doubled clip the offset 2006 / 10 = 200.6 counts as 201 view pixels, so x is (426 -
    // 201) / 4 = 56.25. The flat clip takes the view pixels as twips: 426 / 20 = 21.3 and 623 / 20
    // = 31.15.
    const std::vector<std::string> expected = {
        "88",    "261.5",  // 426 - 251 and 623 - 100 view pixels, halved
        "56.25", "155.75", // (426 - 201) / 4 and 623 / 4 view pixels, in whole twips
        "21.3",  "31.15",
    };
    EXPECT_EQ(traces, expected);
}

// The highlight of a button Tab chose frames its hit area, not the state it
// shows; a button with no hit area shows none.
TEST_F(PlayerInputTest, AFocusedButtonsHighlightFramesItsHitArea) {
    struct Case {
        const char* what;
        std::vector<ButtonSpec::Record> records;
        std::vector<int32_t> box;
    };
    // With two hit parts the frame spans both: 0..200 joined with 100..500 across and 0..400 down,
    // moved by 1000, gives 1000 to 1500 and 1000 to 1400.
    const Case cases[] = {
        {"small hit, large up",
         {{ButtonSpec::kHit, 1, 1, {}}, {ButtonSpec::kUp | ButtonSpec::kOver, 2, 2, {}}},
         {1000, 1000, 1200, 1200}},
        {"hit only, two parts",
         {{ButtonSpec::kHit, 1, 1, {}}, {ButtonSpec::kHit, 2, 2, at(100, 0)}},
         {1000, 1000, 1500, 1400}},
        {"no hit", {{ButtonSpec::kUp | ButtonSpec::kOver | ButtonSpec::kDown, 2, 2, {}}}, {}},
    };
    for (const Case& c : cases) {
        SwfWriter w;
        w.defineRectangle(1, {0, 200, 0, 200}, {200, 0, 0});
        w.defineRectangle(2, {0, 400, 0, 400}, {0, 200, 0});
        ButtonSpec button;
        button.records = c.records;
        swf::testing::defineButton2(w, 3, button);
        w.placeObject({.depth = 1, .characterId = 3, .matrix = at(1000, 1000), .name = "b"});
        w.showFrame();
        swf::Player p;
        ASSERT_TRUE(p.load(w.build()).ok());
        // The button is alone on the stage, so the first Tab chooses it.
        p.handleInput(InputEvent::key(Kind::KeyDown, 9, 9));
        p.handleInput(InputEvent::key(Kind::KeyUp, 9, 9));
        std::optional<swf::Rect> r = p.focusHighlight();
        std::vector<int32_t> box =
            r ? std::vector<int32_t>{r->xMin, r->yMin, r->xMax, r->yMax} : std::vector<int32_t>{};
        EXPECT_EQ(box, c.box) << c.what;
    }
}

// Whether the highlight shows is settled when the focus arrives: hiding the
// focused object's highlight afterwards leaves it up, following the object.
TEST_F(PlayerInputTest, TheFocusHighlightKeepsShowingOnceItArrived) {
    SwfWriter w;
    w.defineRectangle(1, {0, 200, 0, 200}, {200, 0, 0});
    ButtonSpec button;
    button.records = {{ButtonSpec::kUp | ButtonSpec::kOver | ButtonSpec::kDown | ButtonSpec::kHit, 1, 1, {}}};
    swf::testing::defineButton2(w, 2, button);
    w.placeObject({.depth = 1, .characterId = 2, .matrix = at(1000, 1000), .name = "b"});
    w.showFrame();
    w.showFrame();
    ActionAssembler hide;
    // Runs in frame 3, after the Tab in frame 1 has already put the highlight up.
    hide.str("b").op(Op::GetVariable).str("_focusrect").boolean(false).op(Op::SetMember);
    // Moves the button as well: 100 pixels are 2000 twips, and the highlight must be at 2000 to
    // 2200 afterwards, which shows that it follows the object instead of keeping its first place.
    hide.str("b").op(Op::GetVariable).str("_x").num(100).op(Op::SetMember);
    hide.op(Op::Stop);
    w.doAction(hide.end());
    w.showFrame();
    load(w.build());
    key(9, 9);
    player.tick();
    ASSERT_TRUE(player.focusHighlight());
    player.tick();
    std::optional<swf::Rect> r = player.focusHighlight();
    ASSERT_TRUE(r);
    EXPECT_EQ(std::vector<int32_t>({r->xMin, r->yMin, r->xMax, r->yMax}),
              (std::vector<int32_t>{2000, 1000, 2200, 1200}));
}

// From version 9 the highlight stays when the pointer moves, and a click
// away from any field still takes the focus and its highlight.
TEST_F(PlayerInputTest, LaterMoviesKeepTheHighlightWhileThePointerMoves) {
    // Both versions behave the same, and differ here from the version 8 movies above, where a move
    // alone removes the highlight.
    for (int version : {9, 10}) {
        swf::Player p;
        ASSERT_TRUE(p.load(focusMovie({}, version)).ok());
        p.handleInput(InputEvent::key(Kind::KeyDown, 9, 9)); // b2
        p.handleInput(InputEvent::mouse(Kind::MouseMove, 9000, 9000));
        p.tick();
        std::optional<swf::Rect> r = p.focusHighlight();
        ASSERT_TRUE(r) << version;
        EXPECT_EQ(std::vector<int32_t>({r->xMin, r->yMin, r->xMax, r->yMax}),
                  (std::vector<int32_t>{0, 0, 2000, 2000}));
        // At the same spot as the move, so the press is the one new thing that can take the
        // highlight away.
        p.handleInput(InputEvent::mouse(Kind::MouseDown, 9000, 9000));
        p.tick();
        EXPECT_FALSE(p.focusHighlight()) << version;
    }
}

// A button among another button's records is a button of its own: the
// pointer presses it, not the one around it, and its actions run on the
// outer button; a key goes to the first button asking for it, the outer one.
TEST_F(PlayerInputTest, AButtonInsideAButtonTakesThePointerItself) {
    SwfWriter w;
    w.defineRectangle(1, {0, 1000, 0, 1000}, {200, 0, 0});
    w.defineRectangle(2, {0, 4000, 0, 4000}, {0, 200, 0});
    // Traces `this` in front of the text, since the test is about where the actions run as much as
    // about which ones do.
    auto thisTrace = [](const std::string& what) {
        return ActionAssembler()
            .str("this")
            .op(Op::GetVariable)
            .str(" " + what)
            .op(Op::Add2)
            .op(Op::Trace)
            .end();
    };
    ButtonSpec inner;
    inner.records = {{ButtonSpec::kUp | ButtonSpec::kOver | ButtonSpec::kDown | ButtonSpec::kHit, 1, 1, {}}};
    inner.actions = {{0x0004, 0, thisTrace("inner press")}, {0, 13, thisTrace("inner key")}};
    swf::testing::defineButton2(w, 3, inner);
    ButtonSpec outer;
    // The inner button lies at depth 2 above the outer one's square and covers a corner of it:
    // 1000 to 2000 on the stage against 1000 to 5000.
    outer.records = {{ButtonSpec::kUp | ButtonSpec::kOver | ButtonSpec::kDown | ButtonSpec::kHit, 2, 1, {}},
                     {ButtonSpec::kUp | ButtonSpec::kOver | ButtonSpec::kDown | ButtonSpec::kHit, 3, 2, {}}};
    outer.actions = {{0x0004, 0, thisTrace("outer press")}, {0, 13, thisTrace("outer key")}};
    swf::testing::defineButton2(w, 4, outer);
    w.placeObject({.depth = 1, .characterId = 4, .matrix = at(1000, 1000), .name = "b"});
    w.showFrame();
    load(w.build());
    struct Case {
        int32_t x, y;
        const char* seen;
    };
    // The paths differ by one level: the inner actions run on the outer button, _level0.b, the
    // outer ones on the timeline holding it, _level0.
    const Case cases[] = {
        {1500, 1500, "_level0.b inner press"}, // on the inner button
        {4000, 4000, "_level0 outer press"},   // on the outer one alone
    };
    for (const Case& c : cases) {
        traces.clear();
        click(c.x, c.y);
        // Comparing the whole list also shows that the other button stayed silent, so a press goes
        // to one button and is not passed outwards.
        EXPECT_EQ(traces, std::vector<std::string>{c.seen}) << c.x << "," << c.y;
    }
    traces.clear();
    // Both buttons ask for key 13, and one line is expected: the search stops at the outer button,
    // the reverse of what the pointer does.
    key(13, 13);
    EXPECT_EQ(traces, std::vector<std::string>{"_level0 outer key"});
}
