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
    // The stack is filled from the bottom up: a call takes its arguments first, then their count,
    // the object and the method name on top.
    ActionAssembler a;
    // "ss" goes down first and waits under the constructor call, because SetVariable needs the
    // name below the new object. The 0 is the constructor's argument count.
    a.str("ss").i32(0).str("TextField").op(ActionCode::GetVariable).str("StyleSheet");
    a.op(ActionCode::NewMethod).op(ActionCode::SetVariable);
    // Each text goes into the same sheet, so a later one meets the styles left by those before it.
    // Every call traces its result, which gives one line per text ahead of the property's line.
    for (const std::string& css : texts)
        a.str(css)
            .i32(1)
            .str("ss")
            .op(ActionCode::GetVariable)
            .str("parseCSS")
            .op(ActionCode::CallMethod)
            .trace();
    // The style that getStyle returns stays on the stack as the object GetMember reads from.
    a.str(selector).i32(1).str("ss").op(ActionCode::GetVariable).str("getStyle").op(ActionCode::CallMethod);
    a.str(property).op(ActionCode::GetMember).trace();
    return traceFrameScript(a);
}

// A hyphenated CSS name is read back in its script form: font-style is looked up as fontStyle.
TEST(StyleSheetScript, ParsedStylesHoldTheirValuesAsWritten) {
    struct Case {
        std::vector<std::string> texts;
        const char* selector;
        const char* property;
        // One parseCSS result per text, in order, then the property. Two texts need three entries:
        // "true", "false", "blue" means the second text was refused and the first one's color
        // stayed.
        std::vector<std::string> traced;
    } cases[] = {
        // A value keeps the blanks before the brace that ends it, not the ones after the colon.
        {{"a { color:   blue }"}, "a", "color", {"true", "blue "}},
        {{"a { color: blue; }"}, "a", "color", {"true", "blue"}},
        {{"a { font-style: italic; }"}, "a", "fontStyle", {"true", "italic"}},
        // Selectors keep their case and are looked up by it.
        {{"a { font-style: italic; }"}, "A", "fontStyle", {"true", "undefined"}},
        {{"Key { color: pink; }"}, "Key", "color", {"true", "pink"}},
        // A selector named again takes the new style whole.
        {{"a { color: blue; }", "a { font-style: italic; }"}, "a", "color", {"true", "true", "undefined"}},
        {{"a { color: blue; }", "b { color: red; }"}, "a", "color", {"true", "true", "blue"}},
        // A text that does not read changes nothing.
        {{"a { color: blue; }", "a { color: green; } c no rule"}, "a", "color", {"true", "false", "blue"}},
    };
    for (const Case& c : cases) {
        // Names the last text in a failure. back() needs at least one text in every case.
        SCOPED_TRACE(c.texts.back());
        EXPECT_EQ(parsed(c.texts, c.selector, c.property), c.traced);
    }
}

// trace(new TextField.StyleSheet().transform({member: value})[formatMember])
std::string transformed(const char* member, const ActionAssembler& pushValue, const char* formatMember) {
    // The copy starts with the value's push, so the value lies at the bottom and the caller's
    // assembler stays unchanged.
    ActionAssembler a = pushValue;
    // InitObject wants the name below its value, but the value was pushed first, hence the swap.
    // The first 1 counts the object's members, the second counts transform's arguments.
    a.str(member).op(ActionCode::StackSwap).i32(1).op(ActionCode::InitObject).i32(1);
    // The sheet is made on top of the argument and its count, right where the coming method call
    // expects its object.
    a.i32(0).str("TextField").op(ActionCode::GetVariable).str("StyleSheet").op(ActionCode::NewMethod);
    a.str("transform").op(ActionCode::CallMethod).str(formatMember).op(ActionCode::GetMember).trace();
    auto lines = traceFrameScript(a);
    // A script that traced nothing gives a text no case expects, so the comparison fails instead
    // of indexing an empty vector.
    return lines.empty() ? std::string("(nothing)") : lines[0];
}

// Numbers are cut toward zero before a limit applies: a fontSize of 1.9 gives 1, while 0.5 becomes
// 0 and reads null. A negative margin becomes 0, but leading keeps its sign, -1.9 giving -1. A
// color needs exactly # and six hex digits: FAFAFA is 250 * 65536 + 250 * 256 + 250 = 16448250.
TEST(StyleSheetScript, TransformReadsEachMemberByItsOwnRule) {
    struct Case {
        const char* member;
        // Holds the push of a single value, so its script type is kept. Kerning depends on it: the
        // text "true" gives true, the boolean true gives false.
        ActionAssembler value;
        const char* formatMember;
        const char* expected;
    } cases[] = {
        {"fontSize", ActionAssembler().str(" 42px"), "size", "42"},
        {"fontSize", ActionAssembler().num(1.9), "size", "1"},
        {"fontSize", ActionAssembler().num(0.5), "size", "null"},
        {"fontSize", ActionAssembler().num(-5), "size", "null"},
        {"fontSize", ActionAssembler().boolean(true), "size", "null"},
        {"leading", ActionAssembler().num(-1.9), "leading", "-1"},
        {"leading", ActionAssembler().str("prefix10"), "leading", "0"},
        {"leading", ActionAssembler().num(0), "leading", "null"},
        {"marginLeft", ActionAssembler().num(-5), "leftMargin", "0"},
        {"letterSpacing", ActionAssembler().str("x"), "letterSpacing", "NaN"},
        {"color", ActionAssembler().str("#faFAfa"), "color", "16448250"},
        {"color", ActionAssembler().str("#faFAfa "), "color", "null"},
        {"color", ActionAssembler().str("#456"), "color", "null"},
        {"fontFamily", ActionAssembler().str("  Font1  ,   Font2 ,, Font3 "), "font",
         "Font1  ,Font2 ,Font3 "},
        {"fontFamily", ActionAssembler().num(0), "font", "null"},
        {"fontStyle", ActionAssembler().str("italic"), "italic", "true"},
        {"fontStyle", ActionAssembler().str("Italic"), "italic", "null"},
        {"fontWeight", ActionAssembler().str("normal"), "bold", "false"},
        {"textDecoration", ActionAssembler().str(" underline"), "underline", "null"},
        {"textAlign", ActionAssembler().str("CenTeR"), "align", "center"},
        {"textAlign", ActionAssembler().str(" center"), "align", "null"},
        {"display", ActionAssembler().str("Inline"), "display", "block"},
        {"display", ActionAssembler().str("none"), "display", "none"},
        {"kerning", ActionAssembler().str("true"), "kerning", "true"},
        {"kerning", ActionAssembler().boolean(true), "kerning", "false"},
        {"kerning", ActionAssembler().num(-1.1), "kerning", "true"},
        {"kerning", ActionAssembler().num(0.9), "kerning", "false"},
        {"textIndent", ActionAssembler().num(5), "indent", "null"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(transformed(c.member, c.value, c.formatMember), c.expected)
            << c.member << " -> " << c.formatMember;
}

TEST(StyleSheetScript, TransformOfNothingIsNull) {
    ActionAssembler a;
    // The first 0 is transform's argument count, the second the constructor's.
    a.i32(0).i32(0).str("TextField").op(ActionCode::GetVariable).str("StyleSheet").op(ActionCode::NewMethod);
    a.str("transform").op(ActionCode::CallMethod).trace();
    EXPECT_EQ(traceFrameScript(a), (std::vector<std::string>{"null"}));
}

} // namespace
