// Style sheets read from CSS text: what each style's properties hold after
// one or two texts were parsed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ScriptHarness.h"

namespace {

using swf::avm1::ActionCode;
using swf::tests::ActionAssembler;
using swf::tests::traceFrameScript;

// ss = new TextField.StyleSheet(); trace(ss.parseCSS(css)) for each text,
// then trace(ss.getStyle(selector)[property]).
std::vector<std::string> parsed(const std::vector<std::string>& texts, const std::string& selector,
                                const std::string& property) {
    ActionAssembler a;
    a.str("ss").i32(0).str("TextField").op(ActionCode::GetVariable).str("StyleSheet");
    a.op(ActionCode::NewMethod).op(ActionCode::SetVariable);
    for (const std::string& css : texts)
        a.str(css)
            .i32(1)
            .str("ss")
            .op(ActionCode::GetVariable)
            .str("parseCSS")
            .op(ActionCode::CallMethod)
            .trace();
    a.str(selector).i32(1).str("ss").op(ActionCode::GetVariable).str("getStyle").op(ActionCode::CallMethod);
    a.str(property).op(ActionCode::GetMember).trace();
    return traceFrameScript(a);
}

TEST(StyleSheetScript, ParsedStylesHoldTheirValuesAsWritten) {
    struct Case {
        std::vector<std::string> texts;
        const char* selector;
        const char* property;
        std::vector<std::string> traced;
    } cases[] = {
        // A value keeps the blanks before the brace that ends it, not the ones after the colon.
        {{"a { color:   blue }"}, "a", "color", {"true", "blue "}},
        {{"a { color: blue; }"}, "a", "color", {"true", "blue"}},
        {{"a { font-style: italic; }"}, "A", "fontStyle", {"true", "italic"}},
        // A selector named again takes the new style whole.
        {{"a { color: blue; }", "a { font-style: italic; }"}, "a", "color", {"true", "true", "undefined"}},
        {{"a { color: blue; }", "b { color: red; }"}, "a", "color", {"true", "true", "blue"}},
        // A text that does not read changes nothing.
        {{"a { color: blue; }", "a { color: green; } c no rule"}, "a", "color", {"true", "false", "blue"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.back());
        EXPECT_EQ(parsed(c.texts, c.selector, c.property), c.traced);
    }
}

} // namespace
