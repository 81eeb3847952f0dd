/*
 * Exercises the mixer by playing short constant-valued buffers and comparing the mixed samples
 * with hand-worked numbers. Because the two sides of a buffer differ, a single output frame is
 * enough to show volume, pan and swap together. The first group of tests covers transforms, voice
 * lifetimes, the voice cap and streams; the second builds a small tree of groups and checks that
 * levels and stops travel through it. Samples are interleaved, so a vector of 2n values holds n
 * frames.
 */
#include <gtest/gtest.h>

#include <swf/media/Mixer.h>

namespace swf::media {
namespace {

// A buffer with distinct sides, so swaps and pans show: left 10000, right 2000.
SampleBuffer sides(size_t frames) {
    // Two values are pushed per frame, left then right, so the vector ends up with 2 * frames
    // entries.
    auto v = std::make_shared<std::vector<int16_t>>();
    for (size_t i = 0; i < frames; ++i) {
        v->push_back(10000);
        v->push_back(2000);
    }
    return v;
}

// Mixes exactly one stereo frame, which also moves the playing voices on by one; call it on a
// fresh mixer to see a sound's start.
std::pair<int, int> firstFrame(Mixer& mixer) {
    std::vector<int16_t> out(2);
    mixer.mix(out);
    return {out[0], out[1]};
}

// Each case sets one transform on the voice's group and one on the global group. Volumes multiply:
// 10000 at 50 and again at 50 percent gives 2500.
TEST(Mixer, GroupAndGlobalTransformsApplyOnTopOfEachOther) {
    struct Case {
        const char* name;
        SoundTransform group;
        SoundTransform global;
        std::pair<int, int> expected;
    };
    SoundTransform half;
    half.volume = 50;
    SoundTransform left;
    left.setPan(-100);
    SoundTransform right;
    right.setPan(100);
    // Sends each side wholly to the opposite one. Applied in both the group and the global
    // transform it cancels out, which the "swapped twice" case relies on.
    SoundTransform swap{100, 0, 100, 0, 100};
    SoundTransform mute;
    mute.volume = 0;
    const Case cases[] = {
        {"untouched", {}, {}, {10000, 2000}},
        {"group at half volume", half, {}, {5000, 1000}},
        {"global at half volume", {}, half, {5000, 1000}},
        {"both at half volume", half, half, {2500, 500}},
        {"panned left", left, {}, {10000, 0}},
        {"panned right", right, {}, {0, 2000}},
        {"sides swapped", swap, {}, {2000, 10000}},
        {"swapped twice", swap, swap, {10000, 2000}},
        {"muted globally", {}, mute, {0, 0}},
    };
    for (const auto& c : cases) {
        // Names the case in failure output, since the checks below are shared by the whole table.
        SCOPED_TRACE(c.name);
        Mixer mixer;
        mixer.setTransform(7, c.group);
        mixer.setTransform(Mixer::kGlobalGroup, c.global);
        // A refused play returns 0. ASSERT leaves the test there, because comparing samples makes
        // no sense without a voice.
        ASSERT_NE(mixer.play(sides(10), {.soundId = 1, .group = 7}), 0u);
        EXPECT_EQ(firstFrame(mixer), c.expected);
    }
}

// Pan is set and read through the transform, so this checks that the conversion loses nothing, at
// the extremes as well as in between.
TEST(Mixer, PanReadsBackAsSet) {
    for (double pan : {-100.0, -40.0, 0.0, 25.0, 100.0}) {
        SoundTransform t;
        t.setPan(pan);
        EXPECT_DOUBLE_EQ(t.pan(), pan);
    }
    SoundTransform t;
    t.setPan(250);
    EXPECT_DOUBLE_EQ(t.pan(), 100) << "clamped";
}

// Voice a is the only one shorter than the 8 frames mixed in total, so it alone is expected to
// finish by itself.
TEST(Mixer, VoicesSumClipAndReportTheirEnd) {
    Mixer mixer;
    uint64_t a = mixer.play(sides(4), {.soundId = 1});
    uint64_t b = mixer.play(sides(8), {.soundId = 2});
    uint64_t c = mixer.play(sides(8), {.soundId = 3});
    uint64_t d = mixer.play(sides(8), {.soundId = 4});
    // Four samples are two frames, which leaves a halfway through its four.
    std::vector<int16_t> out(4);
    mixer.mix(out);
    // The sum 4 * 10000 = 40000 exceeds the 16-bit range, while 4 * 2000 = 8000 fits and must come
    // through unchanged.
    EXPECT_EQ(out[0], 32767) << "four voices of 10000 clip";
    EXPECT_EQ(out[1], 8000);
    EXPECT_EQ(mixer.voicePosition(a), 2u);
    // Voices stopped by hand, whether by voice or by sound, must not show up in takeFinished()
    // below.
    mixer.stopVoice(c);
    mixer.stopSound(4);
    // Six more frames bring the total to 8. That passes the end of a, but b has just reached its
    // own end and is still expected to count as active.
    std::vector<int16_t> rest(12);
    mixer.mix(rest);
    EXPECT_EQ(mixer.takeFinished(), std::vector<uint64_t>{a});
    EXPECT_TRUE(mixer.voiceActive(b));
    EXPECT_FALSE(mixer.voiceActive(d));
    EXPECT_TRUE(mixer.takeFinished().empty()) << "taken once";
}

TEST(Mixer, StartOffsetsAndTheVoiceCap) {
    Mixer mixer;
    // Two loops of a 10-frame buffer make 20 playable frames, so offset 13 lands at 13 - 10 = 3
    // and offset 20 is already past the end.
    SoundInfo twice;
    twice.loops = 2;
    // An offset past one loop lands in the second.
    uint64_t v = mixer.play(sides(10), {.soundId = 1, .info = twice, .offsetFrames = 13});
    EXPECT_EQ(mixer.voicePosition(v), 3u);
    EXPECT_EQ(mixer.play(sides(10), {.soundId = 1, .info = twice, .offsetFrames = 20}), 0u)
        << "past every loop";
    // Refused because sound 1 is still playing from the first call; the same request without
    // noMultiple would not test this.
    SoundInfo single;
    single.noMultiple = true;
    EXPECT_EQ(mixer.play(sides(10), {.soundId = 1, .info = single}), 0u) << "already playing";
    EXPECT_EQ(mixer.play(std::make_shared<std::vector<int16_t>>(), {.soundId = 9}), 0u) << "empty";
    // Together with v, this asks for six voices more than the cap. New sounds are accepted and the
    // count stays at the cap, so older voices have to go, v first.
    for (size_t i = 0; i < Mixer::kMaxVoices + 5; ++i)
        mixer.play(sides(10), {.soundId = 2});
    EXPECT_EQ(mixer.voiceCount(), Mixer::kMaxVoices);
    EXPECT_FALSE(mixer.voiceActive(v)) << "the oldest gave way";
}

TEST(Mixer, StreamsQueueAndStop) {
    Mixer mixer;
    // Three frames a block, so two blocks queue six.
    std::vector<int16_t> block{100, 200, 100, 200, 100, 200};
    mixer.streamAppend(1, 1, block);
    mixer.streamAppend(1, 1, block);
    EXPECT_EQ(mixer.streamQueuedFrames(1), 6u);
    // Four frames cross the seam between the blocks after frame 3, and the output must show no gap
    // there. Two frames stay queued, which keeps the mixer audible until streamStop() drops them.
    std::vector<int16_t> out(8);
    mixer.mix(out);
    EXPECT_EQ(out, (std::vector<int16_t>{100, 200, 100, 200, 100, 200, 100, 200}));
    EXPECT_TRUE(mixer.audible());
    mixer.streamStop(1);
    EXPECT_FALSE(mixer.audible());
    // The vector still holds the earlier samples, so zeros here show that mix() overwrites its
    // output even when nothing plays.
    mixer.mix(out);
    EXPECT_EQ(out, std::vector<int16_t>(8, 0));
}

} // namespace
} // namespace swf::media

namespace swf::media {
namespace {

// Groups nested as clips are: 1 holds 2, 2 holds 3; 4 stands apart.
Mixer nestedMixer() {
    // setParent() takes the inner group first, then the one that holds it.
    Mixer mixer;
    mixer.setParent(3, 2);
    mixer.setParent(2, 1);
    return mixer;
}

// A voice is scaled by its own group and by those around it. Group 3 sits inside 2 and 1, so its
// left side is 10000 / 8 = 1250; group 2 has only 1 around it, giving 2500. The comparisons allow
// a difference of 2 for rounding.
TEST(Mixer, OuterGroupsLevelsReachTheSoundsOfGroupsInside) {
    struct Case {
        const char* name;
        uint64_t voiceGroup;
        std::pair<int, int> expected;
    };
    const Case cases[] = {
        {"all three volumes multiply", 3, {10000 / 2 / 2 / 2, 2000 / 2 / 2 / 2}},
        {"the middle one and the outer one", 2, {10000 / 4, 2000 / 4}},
        {"a group apart keeps its level", 4, {10000, 2000}},
    };
    SoundTransform half;
    half.volume = 50;
    for (const Case& c : cases) {
        Mixer mixer = nestedMixer();
        for (uint64_t g : {1, 2, 3})
            mixer.setTransform(g, half);
        mixer.play(sides(4), {.soundId = 1, .group = c.voiceGroup});
        auto [l, r] = firstFrame(mixer);
        EXPECT_NEAR(l, c.expected.first, 2) << c.name;
        EXPECT_NEAR(r, c.expected.second, 2) << c.name;
    }
    // A pan on the outer group and a swap inside: the inner matrix applies first.
    Mixer mixer = nestedMixer();
    // The order shows in the result: swapping first gives (2000, 10000), and the left pan then
    // keeps 2000. The other way round, the pan would give (10000, 0) and the swap (0, 10000).
    mixer.setTransform(3, SoundTransform{100, 0, 100, 0, 100}); // swap the sides
    SoundTransform left;
    left.setPan(-100);
    mixer.setTransform(1, left);
    mixer.play(sides(4), {.soundId = 1, .group = 3});
    auto [l, r] = firstFrame(mixer);
    EXPECT_NEAR(l, 2000, 2); // the swapped right side, kept on the left
    EXPECT_NEAR(r, 0, 2);
}

// One voice plays in each group, and the groups whose voices survive are compared. Sound 7 plays
// both inside group 2 (in group 3) and outside it (in group 4), so the cases can tell a stop
// limited to a group from one that applies everywhere.
TEST(Mixer, StoppingAGroupStopsTheGroupsInsideIt) {
    struct Case {
        const char* name;
        uint64_t stopGroup; // 0: none
        uint16_t stopSound; // with stopSoundWithin
        uint64_t stopSoundWithin;
        std::vector<uint64_t> stillPlaying; // groups of voices left
    };
    const Case cases[] = {
        {"the outer group", 1, 0, 0, {4}},
        {"the middle group", 2, 0, 0, {1, 4}},
        {"the innermost group", 3, 0, 0, {1, 2, 4}},
        {"one sound within the middle group", 0, 7, 2, {1, 2, 4}},
        {"one sound everywhere", 0, 7, Mixer::kGlobalGroup, {1, 2}},
    };
    for (const Case& c : cases) {
        Mixer mixer = nestedMixer();
        // Iterates in ascending group order, so `playing` comes out sorted and can be compared
        // directly with the lists in the table.
        std::map<uint64_t, uint64_t> voices; // group -> voice
        // Groups 3 and 4 play sound 7, the others sound 8.
        for (uint64_t g : {1, 2, 3, 4})
            voices[g] = mixer.play(sides(100), {.soundId = uint16_t(g >= 3 ? 7 : 8), .group = g});
        if (c.stopGroup)
            mixer.stopGroup(c.stopGroup);
        else
            mixer.stopSound(c.stopSound, c.stopSoundWithin);
        std::vector<uint64_t> playing;
        for (auto [g, voice] : voices)
            if (mixer.voiceActive(voice))
                playing.push_back(g);
        EXPECT_EQ(playing, c.stillPlaying) << c.name;
    }
}

// Groups 1 and 2 name each other as parent, so a walk up the parents never meets a root. Both
// mixing and stopping have to end regardless.
TEST(Mixer, ACycleOfParentsEnds) {
    Mixer mixer;
    mixer.setParent(1, 2);
    mixer.setParent(2, 1);
    mixer.setParent(5, 5); // ignored
    SoundTransform half;
    half.volume = 50;
    mixer.setTransform(2, half);
    mixer.play(sides(4), {.soundId = 1, .group = 1});
    auto [l, r] = firstFrame(mixer);
    EXPECT_LT(l, 10000); // some product of halves; it ends
    // Group 3 is not part of the cycle. Looking for it among the voice's parents must finish
    // without a match and leave the voice playing.
    mixer.stopGroup(3);
    EXPECT_EQ(mixer.voiceCount(), 1u);
}

} // namespace
} // namespace swf::media
