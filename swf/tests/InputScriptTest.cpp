// Reading scripted input: each event type the corpus uses, frames split at
// Wait, and clear refusals of scripts that cannot be read.
#include <gtest/gtest.h>
#include <swf/InputScript.h>

#include <string>

namespace {

using swf::InputEvent;
using swf::InputScript;
using Kind = InputEvent::Kind;

// Parses one event as a script of its own. A refusal, or anything other than one frame with one
// event, returns a default event, so that the caller's comparison can go on without indexing what
// is not there.
InputEvent one(const std::string& eventJson) {
    auto script = InputScript::parse("[" + eventJson + "]");
    // EXPECT is used because the fatal ASSERT macros need a function that returns void. The
    // message is read only on failure, when there is an error to ask for.
    EXPECT_TRUE(script.ok()) << eventJson << ": " << (script.ok() ? "" : script.error().message);
    if (!script.ok() || script->frames.size() != 1 || script->frames[0].size() != 1)
        return {};
    return script->frames[0][0];
}

TEST(InputScript, ReadsEveryEventType) {
    // A key event carries a key code and the character typed, which is 0 for keys that type
    // nothing.
    auto key = [](Kind kind, int code, char32_t c) { return InputEvent::key(kind, code, c); };
    auto control = [](InputEvent::Control c) {
        InputEvent e;
        e.kind = Kind::TextControl;
        e.control = c;
        return e;
    };
    InputEvent wheel;
    wheel.kind = Kind::Wheel;
    wheel.lines = -1;
    InputEvent typed;
    typed.kind = Kind::TextInput;
    typed.character = U'ą';
    // The JSON below sits in a raw string, so its \n reaches the parser as an escape and must come
    // out as a real line break here.
    InputEvent clipboard;
    clipboard.kind = Kind::ClipboardText;
    clipboard.text = "pass\nword";
    InputEvent focusIn, focusOut;
    focusIn.kind = Kind::FocusIn;
    focusOut.kind = Kind::FocusOut;
    struct Case {
        const char* json;
        InputEvent expected;
    };
    // Positions are given in pixels and stored in twips, 20 to a pixel: 270 becomes 5400, 182.5
    // becomes 3650 and -3 becomes -60. Letter keys share one code for both cases while the
    // character keeps its case, so "a" gives 65 with 'a' and "B" gives 66 with 'B'. Delete has the
    // code 46 but the character 127. The extra assert_handled member leaves the event unchanged.
    const Case cases[] = {
        {R"({"type": "MouseMove", "pos": [270.0, 182.5]})", InputEvent::mouse(Kind::MouseMove, 5400, 3650)},
        {R"({"type": "MouseDown", "pos": [1, 2], "btn": "Left"})",
         InputEvent::mouse(Kind::MouseDown, 20, 40)},
        {R"({"type": "MouseUp", "pos": [-3, 0], "btn": "Right"})",
         InputEvent::mouse(Kind::MouseUp, -60, 0, InputEvent::Button::Right)},
        {R"({"type": "MouseDown", "pos": [0, 0], "btn":  "Middle"})",
         InputEvent::mouse(Kind::MouseDown, 0, 0, InputEvent::Button::Middle)},
        {R"({"type": "MouseWheel", "lines": -1})", wheel},
        {R"({"type": "KeyDown", "key": "Tab"})", key(Kind::KeyDown, 9, 9)},
        {R"({"type": "KeyUp", "key": "Escape"})", key(Kind::KeyUp, 27, 27)},
        {R"({"type": "KeyDown", "key": "Enter"})", key(Kind::KeyDown, 13, 13)},
        {R"({"type": "KeyDown", "key": "Space"})", key(Kind::KeyDown, 32, 32)},
        {R"({"type": "KeyDown", "key": "ArrowLeft"})", key(Kind::KeyDown, 37, 0)},
        {R"({"type": "KeyDown", "key": "Delete"})", key(Kind::KeyDown, 46, 127)},
        {R"({"type": "KeyDown", "key": "LeftShift"})", key(Kind::KeyDown, 16, 0)},
        {R"({"type": "KeyDown", "key": "F12"})", key(Kind::KeyDown, 123, 0)},
        {R"({"type": "KeyDown", "key": {"Char": "a"}})", key(Kind::KeyDown, 65, 'a')},
        {R"({"type": "KeyDown", "key": {"Char": "B"}})", key(Kind::KeyDown, 66, 'B')},
        {R"({"type": "KeyUp", "key": {"Char": "7"}})", key(Kind::KeyUp, 55, '7')},
        {R"({"type": "KeyDown", "key": {"Char": "/"}})", key(Kind::KeyDown, 191, '/')},
        {R"({"type": "TextInput", "codepoint": "\u0105"})", typed},
        {R"({"type": "TextControl", "code": "Paste"})", control(InputEvent::Control::Paste)},
        {R"({"type": "TextControl", "code": "MoveRightLine"})", control(InputEvent::Control::MoveRightLine)},
        {R"({"type": "SetClipboardText", "text": "pass\nword"})", clipboard},
        {R"({"type": "FocusGained"})", focusIn},
        {R"({"type": "FocusLost", "assert_handled": true})", focusOut},
    };
    for (const auto& c : cases)
        EXPECT_EQ(one(c.json), c.expected) << c.json;
}

// Frames are counted from 1 in after(). The first Wait closes a frame of two events, the second
// closes an empty one, and the MouseUp forms a third frame though no Wait follows it.
TEST(InputScript, WaitEndsAFrame) {
    auto script = InputScript::parse(R"([
      {"type": "MouseMove", "pos": [1, 1]},
      {"type": "MouseDown", "pos": [1, 1], "btn": "Left"},
      {"type": "Wait"},
      {"type": "Wait"},
      {"type": "MouseUp", "pos": [2, 2], "btn": "Left"}
    ])");
    ASSERT_TRUE(script.ok()) << script.error().message;
    ASSERT_EQ(script->frames.size(), 3u);
    EXPECT_EQ(script->after(1).size(), 2u);
    EXPECT_TRUE(script->after(2).empty());
    ASSERT_EQ(script->after(3).size(), 1u);
    EXPECT_EQ(script->after(3)[0].kind, Kind::MouseUp);
    // Frame numbers outside the script, here 4 and 0, give no events, so a caller can keep asking
    // after the script has run out.
    EXPECT_TRUE(script->after(4).empty());
    EXPECT_TRUE(script->after(0).empty());
    // An empty array is a valid script without events, unlike the empty text refused below.
    auto empty = InputScript::parse("[]");
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->after(1).empty());
}

TEST(InputScript, RefusesWhatItCannotRead) {
    struct Case {
        const char* json;
        const char* says; // part of the message
    };
    const Case cases[] = {
        {"", "unexpected end"},
        {"{}", "not a JSON array"},
        {"[{\"type\": \"MouseMove\", \"pos\": [1, 2]}", "expected ',' or ']'"},
        {"[{\"type\": \"MouseMove\"}]", "event 1: MouseMove needs \"pos\""},
        {"[{\"type\": \"Wait\"}, {\"type\": \"MouseMove\", \"pos\": [1]}]", "event 2"},
        {"[{\"type\": \"MouseMove\", \"pos\": [1e300, 0]}]", "out of range"},
        {"[{\"type\": \"MouseDown\", \"pos\": [1, 2], \"btn\": \"Fourth\"}]", "unknown button"},
        {"[{\"type\": \"KeyDown\", \"key\": \"Hyper\"}]", "unknown key \"Hyper\""},
        {"[{\"type\": \"KeyDown\", \"key\": {\"Char\": \"ab\"}}]", "one character"},
        {"[{\"type\": \"TextInput\", \"codepoint\": \"\"}]", "one character"},
        {"[{\"type\": \"TextInput\", \"codepoint\": \"\\ud800\"}]", "lone surrogate"},
        {"[{\"type\": \"TextControl\", \"code\": \"Explode\"}]", "unknown text control"},
        {"[{\"type\": \"Teleport\"}]", "unknown event type \"Teleport\""},
        {"[{\"kind\": \"Wait\"}]", "no \"type\""},
        {"[1, 2]", "no \"type\""},
        {"[] []", "text after the value"},
        {"[\"\x01\"]", "control character"},
    };
    for (const auto& c : cases) {
        auto script = InputScript::parse(c.json);
        // Fatal, because the next check reads the error, which exists only when parsing was
        // refused.
        ASSERT_FALSE(script.ok()) << c.json;
        EXPECT_NE(script.error().message.find(c.says), std::string::npos)
            << c.json << " -> " << script.error().message;
    }
    // Deep nesting is refused, not recursed into.
    std::string deep(100000, '[');
    // With 100000 open brackets, a parser that called itself for each level could run out of
    // stack; the depth limit has to refuse the text first.
    auto nested = InputScript::parse(deep);
    ASSERT_FALSE(nested.ok());
    EXPECT_NE(nested.error().message.find("nesting too deep"), std::string::npos);
    // A file that cannot be read is an error and does not count as an empty script.
    EXPECT_FALSE(InputScript::readFile("/nonexistent/input.json").ok());
}

} // namespace
