#pragma once

#include <gtest/gtest.h>
#include <swf/Player.h>
#include <swf/testing/SwfWriter.h>

#include <string>
#include <vector>

#include "ActionAssembler.h"

namespace swf::tests {

// A movie with one empty sprite placed as "clip" at depth 1 and one frame
// script; what it traced.
struct ClipScriptRun {
    std::vector<std::string> lines;
    swf::Player player;
};

inline void playOnClip(ClipScriptRun& run, const ActionAssembler& script) {
    swf::testing::SwfWriter w;
    swf::testing::SpriteWriter sprite;
    sprite.showFrame();
    w.defineSprite(1, sprite);
    w.placeObject({.depth = 1, .characterId = 1, .name = "clip"});
    w.doAction(script.end());
    w.showFrame();
    run.player.setTraceHandler([&](const std::string& l) { run.lines.push_back(l); });
    ASSERT_TRUE(run.player.load(w.build()).ok());
}

} // namespace swf::tests
