/*
 * Plays small movies, built in memory, through swf::Player and checks the frame, display list and
 * notifications it ends up with. The tests write tags with SwfWriter, load the bytes, step with
 * tick or jump with gotoFrame, then compare either single objects or the text that dump makes of
 * the whole display list. Loading already leaves the player on frame 1 with that frame's tags
 * carried out, so expectations start before the first tick. The five-frame busyMovie is shared by
 * several tests, and their frame numbers, positions and cut sizes depend on its exact tags.
 */
#include <gtest/gtest.h>
#include <swf/Dictionary.h>
#include <swf/DisplayList.h>
#include <swf/Movie.h>
#include <swf/Player.h>
#include <swf/testing/Filters.h>
#include <swf/testing/SwfWriter.h>

#include <vector>

#include "ActionAssembler.h"
#include "DisplayListDump.h"

namespace {

using swf::testing::Place;
using swf::testing::SpriteWriter;
using swf::testing::SwfWriter;
using swf::tests::dump;

// Counts an object and, through recursion, everything inside it, so a sprite holding two shapes
// gives 3. Tests compare this fresh count with displayObjectCount to show that the player's own
// number still agrees with the tree after ticks and jumps.
size_t countAll(const swf::DisplayList& list) {
    size_t n = 0;
    for (const auto& [depth, o] : list.objects())
        n += 1 + (o.children ? countAll(*o.children) : 0);
    return n;
}

// The scale parts are 1 and the skew parts 0, so this matrix only translates. It replaces the
// whole placement rather than adding to it: at(15, 15) after at(10, 10) puts the object at 15, not
// 25.
swf::Matrix at(double x, double y) {
    return swf::Matrix{1, 0, 0, 1, x, y};
}

// ASSERT_TRUE may only be used in a function returning void. When it fails it leaves this helper,
// not the test that called it.
void load(swf::Player& player, const std::vector<uint8_t>& bytes) {
    auto result = player.load(bytes);
    ASSERT_TRUE(result.ok()) << result.error().message;
}

// Five frames that place, move, replace, recolour, clip and remove.
std::vector<uint8_t> busyMovie() {
    // Each frame changes a different part of the state, so a goto that forgets to undo or redo one
    // kind of change gives a different dump.
    SwfWriter w;
    w.defineRectangle(1, {0, 100, 0, 100}, {255, 0, 0});
    w.defineRectangle(2, {0, 200, 0, 200}, {0, 255, 0});
    w.defineRectangle(3, {0, 300, 0, 300}, {0, 0, 255});
    w.placeObject({.depth = 1, .characterId = 1, .matrix = at(10, 10)});
    w.showFrame();
    w.placeObject({.depth = 2, .characterId = 2, .matrix = at(20, 20), .name = "two"});
    w.placeObject({.depth = 1, .move = true, .matrix = at(15, 15)});
    w.showFrame();
    w.placeObject({.depth = 1, .characterId = 3, .move = true}); // replace, keeps matrix
    // The transform halves red (128 of 256), quarters alpha (64 of 256) and adds 10 to red. Those
    // are the three numbers the dump shows as ct(128,64,10).
    w.placeObject({.depth = 5,
                   .characterId = 1,
                   .colorTransform = swf::ColorTransform{128, 256, 256, 64, 10, 0, 0, 0},
                   .clipDepth = 9});
    w.showFrame();
    w.removeObject(2);
    w.placeObject({.depth = 5, .move = true, .matrix = at(-40, 0)}); // clip depth stays
    w.showFrame();
    // The arguments are the character, then the depth. Depth 1 holds character 3 here because
    // frame 3 replaced character 1.
    w.removeObject1(3, 1);
    w.showFrame();
    return w.build();
}

// Playing straight through gives the reference dumps; every one of the 25 from/to pairs must then
// reproduce them, which covers jumps forward, back and onto the same frame.
TEST(Player, GotoInAnyDirectionMatchesPlayingThrough) {
    swf::Player player;
    load(player, busyMovie());
    ASSERT_EQ(player.totalFrames(), 5);
    // With looping on, the fifth tick would wrap to frame 1. Off, it leaves the player on frame 5.
    player.setLoop(false);
    // The empty entry at index 0 lets expected[f] be the dump of frame f, as frames count from 1.
    std::vector<std::string> expected{""};
    for (int f = 1; f <= 5; ++f) {
        EXPECT_EQ(player.currentFrame(), f);
        expected.push_back(dump(player.displayList()));
        player.tick();
    }
    // An object placed without a transform shows the neutral 256, 256, 0. Comparing the whole line
    // here fixes the dump's format for the partial searches below.
    EXPECT_EQ(expected[1], "1: #1 m(1,0,0,1,10,10) ct(256,256,0) ratio 0 clip 0 name '' blend 1 filters 0\n");
    // Character 3 was placed without a matrix, so the 15,15 from frame 2 must still be there.
    EXPECT_NE(expected[3].find("1: #3 m(1,0,0,1,15,15)"), std::string::npos) << expected[3];
    EXPECT_NE(expected[4].find("5: #1 m(1,0,0,1,-40,0) ct(128,64,10) ratio 0 clip 9"), std::string::npos)
        << expected[4];
    EXPECT_EQ(expected[4].find("2: #2"), std::string::npos);
    EXPECT_EQ(expected[5].find("1: #"), std::string::npos);
    for (int from = 1; from <= 5; ++from) {
        for (int to = 1; to <= 5; ++to) {
            player.gotoFrame(from);
            player.gotoFrame(to);
            EXPECT_EQ(player.currentFrame(), to);
            EXPECT_EQ(dump(player.displayList()), expected[to]) << "from " << from << " to " << to;
        }
    }
}

TEST(Player, GotoClampsAndKeepsThePlayingState) {
    swf::Player player;
    load(player, busyMovie());
    player.stop();
    // Below 1 goes to the first frame and above 5 to the last: -7 gives 1 and 6 gives 5. The
    // player was stopped beforehand, and no jump may start it again.
    for (auto [asked, shown] :
         std::vector<std::pair<int, int>>{{0, 1}, {-7, 1}, {3, 3}, {6, 5}, {1000000, 5}}) {
        player.gotoFrame(asked);
        EXPECT_EQ(player.currentFrame(), shown) << asked;
    }
    EXPECT_FALSE(player.playing());
    player.play();
    player.rewind();
    EXPECT_EQ(player.currentFrame(), 1);
    EXPECT_TRUE(player.playing());
}

TEST(Player, LoopWrapsOrStopsAtTheLastFrame) {
    for (bool loop : {true, false}) {
        swf::Player player;
        load(player, busyMovie());
        player.setLoop(loop);
        EXPECT_TRUE(player.playing()); // movies start once loaded
        // From frame 1, four ticks reach frame 5; the fifth either wraps to 1 or, without looping,
        // stays on 5 and stops the player.
        for (int i = 0; i < 5; ++i)
            player.tick();
        EXPECT_EQ(player.currentFrame(), loop ? 1 : 5) << loop;
        EXPECT_EQ(player.playing(), loop);
        if (loop) {
            // Frame 5 has nothing at depth 1, so finding character 1 there shows that wrapping
            // rebuilt frame 1 and did not just reset the number.
            EXPECT_EQ(dump(player.displayList()).substr(0, 6), "1: #1 ");
        }
    }
}

TEST(Player, WithoutAMovieEverythingIsHarmless) {
    swf::Player player;
    player.play();
    player.stop();
    player.rewind();
    player.gotoFrame(3);
    player.tick();
    EXPECT_FALSE(player.hasMovie());
    EXPECT_FALSE(player.playing());
    // Frame 0 means that there is no current frame, as real frames begin at 1. The gotoFrame(3)
    // above must not change that.
    EXPECT_EQ(player.currentFrame(), 0);
    EXPECT_EQ(player.totalFrames(), 0);
    EXPECT_EQ(player.frameRate(), 0);
    EXPECT_TRUE(player.displayList().objects().empty());
    EXPECT_EQ(player.dictionary().size(), 0u);

    // The signature is right but the bytes end inside the 8-byte file header, so the load fails
    // after the format was recognised. The player must remain without a movie.
    const std::vector<uint8_t> garbage{'F', 'W', 'S', 1, 2};
    auto result = player.load(garbage);
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(player.hasMovie());
    EXPECT_FALSE(player.loadFile("/nonexistent/movie.swf").ok());
}

// A sprite of three frames that moves its one shape a step per frame.
SpriteWriter walkingSprite(uint16_t shapeId) {
    // The moves carry no character, so the same object goes to x = 0, 100 and 200. Its position
    // therefore tells which sprite frame was really carried out.
    SpriteWriter s;
    s.placeObject({.depth = 1, .characterId = shapeId, .matrix = at(0, 0)});
    s.showFrame();
    s.placeObject({.depth = 1, .move = true, .matrix = at(100, 0)});
    s.showFrame();
    s.placeObject({.depth = 1, .move = true, .matrix = at(200, 0)});
    s.showFrame();
    return s;
}

TEST(Player, SpritesAdvanceOnEveryTickEvenWhenTheRootStops) {
    SwfWriter w;
    w.defineRectangle(1, {0, 100, 0, 100}, {255, 0, 0});
    w.defineSprite(10, walkingSprite(1));
    w.placeObject({.depth = 1, .characterId = 10});
    w.showFrame();
    w.showFrame();
    swf::Player player;
    load(player, w.build());
    // Stops the root timeline only. The sprite has its own playhead and keeps running and looping.
    player.stop();
    std::vector<int> frames;
    std::vector<double> xs;
    for (int i = 0; i < 5; ++i) {
        // Read before the tick, so the first sample is the state right after loading. Five samples
        // of a three-frame sprite give 1, 2, 3, 1, 2, with x following as 0, 100, 200, 0, 100.
        const auto& s = player.displayList().objects().at(1);
        frames.push_back(s.spriteFrame);
        xs.push_back(s.children->objects().at(1).matrix.tx);
        player.tick();
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 1, 2}));
    EXPECT_EQ(xs, (std::vector<double>{0, 100, 200, 0, 100}));
    EXPECT_EQ(player.currentFrame(), 1);
}

// A sprite's playhead belongs to its placement. Moving it, or placing the same character over it,
// keeps the playhead; a different character starts again at frame 1.
TEST(Player, ASpriteKeepsItsStateWhenMovedOrWhenTheRootGoesBack) {
    SwfWriter w;
    w.defineRectangle(1, {0, 100, 0, 100}, {255, 0, 0});
    w.defineSprite(10, walkingSprite(1));
    w.defineSprite(11, walkingSprite(1));
    w.placeObject({.depth = 1, .characterId = 10});
    w.showFrame();
    w.placeObject({.depth = 1, .characterId = 10, .move = true, .matrix = at(5, 5)}); // same character
    w.showFrame();
    w.placeObject({.depth = 1, .characterId = 11, .move = true}); // another character
    w.showFrame();
    swf::Player player;
    load(player, w.build());
    player.tick(); // root 2, sprite 2
    EXPECT_EQ(player.displayList().objects().at(1).spriteFrame, 2);
    EXPECT_EQ(player.displayList().objects().at(1).matrix.tx, 5);
    player.tick(); // root 3: replaced, the new sprite starts at its frame 1
    EXPECT_EQ(player.displayList().objects().at(1).characterId, 11);
    EXPECT_EQ(player.displayList().objects().at(1).spriteFrame, 1);
    EXPECT_EQ(player.displayList().objects().at(1).matrix.tx, 5); // replacing keeps the matrix

    // Back to frame 2: the sprite placed there (character 10, frame 1) is not
    // the one on show, so it starts over.
    player.gotoFrame(2);
    EXPECT_EQ(player.displayList().objects().at(1).characterId, 10);
    EXPECT_EQ(player.displayList().objects().at(1).spriteFrame, 1);
    // Within frames 1..2 the same placement survives a goto back.
    player.stop();
    // With the root stopped on frame 2, this tick moves only the sprite, from its frame 1 to 2.
    // That makes a kept playhead distinguishable from a fresh one after the next goto.
    player.tick();
    EXPECT_EQ(player.displayList().objects().at(1).spriteFrame, 2);
    player.gotoFrame(1);
    EXPECT_EQ(player.displayList().objects().at(1).spriteFrame, 2);
    EXPECT_EQ(player.displayList().objects().at(1).matrix.tx, 0); // but the root's placement is redone
    EXPECT_EQ(player.displayObjectCount(), countAll(player.displayList()));
}

TEST(Player, ASpriteThatContainsItselfEnds) {
    SpriteWriter self;
    // Two copies of itself per level double the objects with each level, so nesting depth alone
    // cannot bound the work. This case tests the limit on the total number of objects.
    self.placeObject({.depth = 1, .characterId = 7});
    self.placeObject({.depth = 2, .characterId = 7});
    self.showFrame();
    self.showFrame();
    SwfWriter w;
    w.defineSprite(7, self);
    w.placeObject({.depth = 1, .characterId = 7});
    w.showFrame();
    swf::Player player;
    load(player, w.build());
    // The lower bound shows that the sprite really was expanded many times and not simply refused;
    // the upper bound is the limit on objects.
    EXPECT_GT(player.displayObjectCount(), 1000u);
    EXPECT_LE(player.displayObjectCount(), 50000u);
    for (int i = 0; i < 3; ++i) {
        player.tick();
        EXPECT_EQ(player.displayObjectCount(), countAll(player.displayList()));
    }
    player.gotoFrame(1);
    EXPECT_EQ(player.displayObjectCount(), countAll(player.displayList()));
    EXPECT_LE(player.displayObjectCount(), 50000u);

    // One placement per level: the chain stops at the nesting cap.
    SpriteWriter chain;
    chain.placeObject({.depth = 1, .characterId = 7});
    chain.showFrame();
    SwfWriter w2;
    w2.defineSprite(7, chain);
    w2.placeObject({.depth = 1, .characterId = 7});
    w2.showFrame();
    // Loading into the same player replaces the first movie, so the count of 65 below also shows
    // that none of its objects are still counted.
    load(player, w2.build());
    int levels = 0;
    const swf::DisplayList* list = &player.displayList();
    // Follows the first object of each list down. The loop ends at an object without children or
    // with an empty list.
    while (list && !list->objects().empty()) {
        ++levels;
        list = list->objects().begin()->second.children.get();
    }
    // The root's own placement is one level and 64 nested ones follow. With one object per level,
    // the object count must be the same number.
    EXPECT_EQ(levels, 65);
    EXPECT_EQ(player.displayObjectCount(), 65u);
}

// Tags take effect in order: a definition that comes later does not bring back a placement already
// skipped, even within the same frame.
TEST(Player, PlacingBeforeTheDefinitionIsSkipped) {
    SwfWriter w;
    w.placeObject({.depth = 1, .characterId = 1});
    w.defineRectangle(1, {0, 100, 0, 100}, {255, 0, 0});
    w.placeObject({.depth = 2, .characterId = 1});
    w.placeObject({.depth = 3, .characterId = 99}); // never defined
    w.showFrame();
    swf::Player player;
    load(player, w.build());
    EXPECT_EQ(dump(player.displayList()).substr(0, 6), "2: #1 ");
    EXPECT_EQ(player.displayList().objects().size(), 1u);
    ASSERT_NE(player.dictionary().find(1), nullptr);
    EXPECT_EQ(player.dictionary().find(1)->tagCode, 32);
    // Compares pointers, not contents: the placed object refers to the dictionary's own entry, so
    // that entry has to stay in place while the object is on show.
    EXPECT_EQ(player.displayList().objects().at(2).character, player.dictionary().find(1));
}

TEST(Player, KeepsTheDefinitionsBackgroundAndLabels) {
    SwfWriter w;
    const std::vector<uint8_t> tables{0xff, 0xd8, 0xff, 0xd9};
    w.tag(8, tables);                                 // JPEGTables
    const std::vector<uint8_t> info{5, 0, 1, 'a', 0}; // DefineFontInfo for font 5
    w.tag(13, info);
    w.setBackgroundColor({10, 20, 30});
    w.frameLabel("start").showFrame();
    w.setBackgroundColor({40, 50, 60});
    w.frameLabel("end").showFrame();
    swf::Player player;
    swf::Rgba white{255, 255, 255, 255};
    EXPECT_EQ(player.backgroundColor(), white);
    load(player, w.build());
    EXPECT_EQ(player.backgroundColor(), (swf::Rgba{10, 20, 30, 255}));
    EXPECT_EQ(player.dictionary().jpegTables().size(), 4u);
    // An attachment is looked up by character id and tag code together. It is kept even though no
    // font 5 is defined, and it must not make find(5) return a character.
    ASSERT_NE(player.dictionary().findAttachment(5, 13), nullptr);
    EXPECT_EQ(player.dictionary().find(5), nullptr);
    // Both labels are known right after loading, while the player is still on frame 1. The
    // background colour, by contrast, changes only when its frame is reached.
    EXPECT_EQ(player.frameLabels(), (std::vector<swf::FrameLabel>{{1, "start"}, {2, "end"}}));
    EXPECT_EQ(player.frameOfLabel("end"), 2);
    // Labels are matched with case, and 0 stands for not found because no frame has that number.
    EXPECT_EQ(player.frameOfLabel("End"), 0);
    player.gotoFrame(2);
    EXPECT_EQ(player.backgroundColor(), (swf::Rgba{40, 50, 60, 255}));
}

TEST(Player, TruncatedMoviesKeepTheirPlayableFrames) {
    auto bytes = busyMovie();
    // Cut inside the last frame's RemoveObject tag: the header still says 5 frames.
    bytes.resize(bytes.size() - 5);
    swf::Player player;
    load(player, bytes);
    // Either sign of the cut is accepted: a tag that breaks off or a missing End tag.
    EXPECT_TRUE(player.movie()->truncated() || !player.movie()->hasEndTag());
    EXPECT_EQ(player.totalFrames(), 5);
    player.gotoFrame(4);
    EXPECT_NE(dump(player.displayList()).find("5: #1"), std::string::npos);
    // An explicit goto may enter the unfinished frame 5. Its removal tag is incomplete and has no
    // effect, so the content of frame 4 stays on show.
    player.gotoFrame(5);
    EXPECT_NE(dump(player.displayList()).find("1: #3"), std::string::npos); // the removal was lost
}

TEST(Player, ATruncatedMovieWaitsOnItsLastWholeFrame) {
    // Its data breaks off inside frame 5: as far as it knows the rest is still
    // coming, so it neither plays on into frames that never arrived nor loops.
    auto bytes = busyMovie();
    bytes.resize(bytes.size() - 5);
    swf::Player player;
    load(player, bytes);
    // Twelve ticks are more than two rounds of five frames, so both wrapping and running on to
    // frame 5 would show up in the final frame number.
    for (int i = 0; i < 12; ++i)
        player.tick();
    EXPECT_EQ(player.currentFrame(), 4);
    EXPECT_TRUE(player.playing());
}

TEST(Player, BytesLoadedAndTotalFollowTheHeadersLength) {
    using swf::avm1::ActionCode;
    swf::tests::ActionAssembler a;
    // CallMethod takes the method name, the object and the argument count off the stack in that
    // order, so they are pushed the other way round, starting with the count 0. Each round traces
    // one line: loaded first, then total.
    for (const char* method : {"getBytesLoaded", "getBytesTotal"})
        a.i32(0).str("_root").op(ActionCode::GetVariable).str(method).op(ActionCode::CallMethod).trace();
    SwfWriter w;
    w.doAction(a.end());
    w.showFrame();
    const auto built = w.build();
    const uint32_t size = static_cast<uint32_t>(built.size());
    struct Case {
        uint32_t declared;
        std::vector<std::string> traced;
    };
    // The total is the header's length and the loaded count is the smaller of that and the real
    // size. For a file of 100 bytes the three cases trace 100 and 100, 100 and 500, 98 and 98.
    const Case cases[] = {
        {size, {std::to_string(size), std::to_string(size)}},
        {size + 400, {std::to_string(size), std::to_string(size + 400)}}, // the rest never arrives
        {size - 2, {std::to_string(size - 2), std::to_string(size - 2)}}, // the excess is not counted
    };
    for (const Case& c : cases) {
        auto bytes = built;
        // Bytes 4 to 7 of the file hold the length, lowest byte first: 0x1234 is written as 34 12
        // 00 00.
        for (int i = 0; i < 4; ++i)
            bytes[4 + i] = static_cast<uint8_t>(c.declared >> (8 * i));
        swf::Player player;
        std::vector<std::string> traced;
        // Must be set before loading, because the actions of frame 1 run during the load and
        // nothing is ticked afterwards.
        player.setTraceHandler([&](const std::string& line) { traced.push_back(line); });
        load(player, bytes);
        EXPECT_EQ(traced, c.traced) << c.declared;
    }
}

TEST(Player, ChangeCountMovesOnlyWhenThePictureMay) {
    SwfWriter w;
    w.defineRectangle(1, {0, 100, 0, 100}, {255, 0, 0});
    w.placeObject({.depth = 1, .characterId = 1});
    w.showFrame();
    swf::Player player;
    // Only differences between readings matter, so the test does not rely on any starting value or
    // on how far one change moves the counter.
    uint64_t before = player.changeCount();
    load(player, w.build());
    EXPECT_GT(player.changeCount(), before);
    before = player.changeCount();
    player.tick(); // one frame, looping onto itself: nothing to redraw
    player.gotoFrame(1);
    EXPECT_EQ(player.changeCount(), before);

    load(player, busyMovie());
    before = player.changeCount();
    player.tick();
    EXPECT_GT(player.changeCount(), before);
    before = player.changeCount();
    // The reading was taken before stop, so neither stopping nor a tick of the stopped movie,
    // which has no sprites, may count as a change.
    player.stop();
    player.tick();
    EXPECT_EQ(player.changeCount(), before);
    player.gotoFrame(4);
    EXPECT_GT(player.changeCount(), before);
}

TEST(Player, PlaceObject3FieldsReachTheDisplayList) {
    SwfWriter w;
    w.defineRectangle(1, {0, 100, 0, 100}, {255, 0, 0});
    auto filters = swf::testing::filterList({swf::testing::blurFilter(4, 6, 2)});
    // The ratio 300 does not fit in one byte, so it also shows that the full 16-bit value arrives.
    w.placeObject({.depth = 3,
                   .characterId = 1,
                   .ratio = 300,
                   .blendMode = 3,
                   .filterList = filters,
                   .cacheAsBitmap = true,
                   .visible = false});
    // The older tag's colour transform carries no alpha, so the alpha multiplier must come out as
    // the neutral 256.
    w.placeObject1(1, 4, at(7, 8), swf::ColorTransform{256, 128, 256, 256, 0, 5, 0, 0});
    w.showFrame();
    // Sets blend mode and visibility back explicitly, but says nothing of filters. A field that is
    // absent keeps its value, while one that is present with 0 or true overwrites it.
    w.placeObject({.depth = 3, .move = true, .blendMode = 0, .visible = true});
    w.showFrame();
    swf::Player player;
    load(player, w.build());
    const auto& o = player.displayList().objects().at(3);
    EXPECT_EQ(o.ratio, 300);
    EXPECT_EQ(o.blendMode, swf::BlendMode::Multiply);
    ASSERT_EQ(o.filters.size(), 1u);
    EXPECT_EQ(o.filters[0].kind, swf::Filter::Kind::Blur);
    EXPECT_DOUBLE_EQ(o.filters[0].blurY, 6);
    EXPECT_EQ(o.filters[0].passes, 2);
    EXPECT_TRUE(o.cacheAsBitmap);
    EXPECT_FALSE(o.visible);
    const auto& one = player.displayList().objects().at(4);
    EXPECT_EQ(one.matrix.ty, 8);
    EXPECT_EQ(one.colorTransform.gMult, 128);
    EXPECT_EQ(one.colorTransform.gAdd, 5);
    EXPECT_EQ(one.colorTransform.aMult, 256);
    player.tick();
    const auto& after = player.displayList().objects().at(3);
    EXPECT_EQ(after.blendMode, swf::BlendMode::Normal);
    EXPECT_TRUE(after.visible);
    EXPECT_EQ(after.filters.size(), 1u); // kept on a move that does not set them
}

} // namespace

namespace {

// A new placement needs a free depth; moving an empty depth needs a character.
TEST(Player, PlacementRulesForTakenAndEmptyDepths) {
    SwfWriter w;
    w.defineRectangle(1, {0, 100, 0, 100}, {255, 0, 0});
    w.defineRectangle(2, {0, 100, 0, 100}, {0, 255, 0});
    w.placeObject({.depth = 1, .characterId = 1, .matrix = at(1, 1)});
    w.placeObject({.depth = 1, .characterId = 2, .matrix = at(2, 2)}); // taken: ignored
    w.placeObject({.depth = 2, .move = true, .matrix = at(3, 3)});     // nothing there: ignored
    w.placeObject({.depth = 3, .characterId = 2, .move = true});       // empty depth with a character: placed
    w.removeObject(4);                                                 // nothing there
    w.showFrame();
    swf::Player player;
    load(player, w.build());
    const auto& objects = player.displayList().objects();
    // The size is asserted first because at() throws for a depth that is missing. Two objects
    // means that depth 2 stayed empty and the second placement at depth 1 added nothing.
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects.at(1).characterId, 1);
    EXPECT_EQ(objects.at(1).matrix.tx, 1);
    EXPECT_EQ(objects.at(3).characterId, 2);
    EXPECT_EQ(player.displayObjectCount(), 2u);
}

} // namespace

namespace {

// The header's frame count is the timeline's length: frames past the tags are
// empty and 0 means "as many as there are"; a header that counts fewer frames
// than the tags hold still lets the main timeline play them all.
TEST(Player, TheHeaderFrameCountIsTheLength) {
    struct Case {
        uint16_t declared;
        int total;
        size_t objectsOnLast;
    };
    // The total is the larger of the declared count and the three frames in the tags: 0, 2 and 3
    // give 3, while 5 gives 5. Each tagged frame adds one object, so three objects on the last
    // frame show that all the tags were played and that the empty frames 4 and 5 keep what was
    // there.
    for (const Case& c : {Case{0, 3, 3}, Case{3, 3, 3}, Case{5, 5, 3}, Case{2, 3, 3}}) {
        SwfWriter w;
        w.defineRectangle(1, {0, 100, 0, 100}, {255, 0, 0});
        for (uint16_t d = 1; d <= 3; ++d)
            w.placeObject({.depth = d, .characterId = 1}).showFrame();
        swf::Player player;
        load(player, w.build(SwfWriter::Container::Fws, c.declared));
        EXPECT_EQ(player.totalFrames(), c.total) << c.declared;
        player.gotoFrame(c.total);
        EXPECT_EQ(player.displayList().objects().size(), c.objectsOnLast) << c.declared;
    }
}

} // namespace
