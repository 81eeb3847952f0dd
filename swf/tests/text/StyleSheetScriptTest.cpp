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
    // Arguments are pushed last to first, followed by their count, the object and the method's
    // name. The name "ss" goes first of all because SetVariable needs it underneath the new sheet.
    ActionAssembler a;
    a.str("ss").i32(0).str("TextField").op(ActionCode::GetVariable).str("StyleSheet");
    a.op(ActionCode::NewMethod).op(ActionCode::SetVariable);
    // Each text adds one traced line with the result of parseCSS, and the property adds one at the
    // end. The expected lists are thus one longer than the list of texts.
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

// A dashed name is looked up in camel case, font-style as fontStyle. In "this--one" the first dash
// is removed and the second is what gets upper-cased, which leaves it a dash: "this-one". A text
// is taken whole or not at all: green is read before "c no rule" fails, yet the style stays blue.
// "a{key:;" succeeds with an empty value because the semicolon ended it, while "a{key:value" fails
// because the text ends inside the value.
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
        {{"a { font-style: italic; }"}, "a", "fontStyle", {"true", "italic"}},
        // Selectors keep their case and are looked up by it.
        {{"a { font-style: italic; }"}, "A", "fontStyle", {"true", "undefined"}},
        {{"Key { color: pink; }"}, "Key", "color", {"true", "pink"}},
        // A selector named again takes the new style whole.
        {{"a { color: blue; }", "a { font-style: italic; }"}, "a", "color", {"true", "true", "undefined"}},
        {{"a { color: blue; }", "b { color: red; }"}, "a", "color", {"true", "true", "blue"}},
        // A text that does not read changes nothing.
        {{"a { color: blue; }", "a { color: green; } c no rule"}, "a", "color", {"true", "false", "blue"}},
        // A name runs to its colon: semicolons and braces in it are its own,
        // blanks only at its end, and a dash upper-cases whatever follows it.
        {{"a{;:value}"}, "a", ";", {"true", "value"}},
        {{"a{name}b{:value}"}, "a", "name}b{", {"true", "value"}},
        {{"a{ p  : v }"}, "a", "p  ", {"true", "v "}},
        {{"a{ p q: v }"}, "a", "p", {"false", "undefined"}},
        {{"a{this--one: v}"}, "a", "this-one", {"true", "v"}},
        // The end of the text closes a block where a name would start.
        {{"a{key:;"}, "a", "key", {"true", ""}},
        {{"a{key:value"}, "a", "key", {"false", "undefined"}},
        {{"a{k: v; x}"}, "a", "k", {"false", "undefined"}},
        // A selector is one word; a list names each.
        {{"long key { color: red }"}, "long key", "color", {"false", "undefined"}},
        {{"a, b { color: red }"}, "b", "color", {"true", "red "}},
    };
    for (const Case& c : cases) {
        // Names the last text parsed in a failure message, since several cases share the same
        // selector and property.
        SCOPED_TRACE(c.texts.back());
        EXPECT_EQ(parsed(c.texts, c.selector, c.property), c.traced);
    }
}

// trace(new TextField.StyleSheet().transform({member: value})[formatMember])
std::string transformed(const char* member, const ActionAssembler& pushValue, const char* formatMember) {
    // The assembler is copied, so the caller's value script can be extended here without changing
    // the table of cases. That script must leave exactly one value on the stack.
    ActionAssembler a = pushValue;
    // InitObject wants the member's name below its value, but the value was pushed first, hence
    // the swap. The first 1 is the number of members, the second the argument count for transform,
    // with the new object as the argument.
    a.str(member).op(ActionCode::StackSwap).i32(1).op(ActionCode::InitObject).i32(1);
    a.i32(0).str("TextField").op(ActionCode::GetVariable).str("StyleSheet").op(ActionCode::NewMethod);
    a.str("transform").op(ActionCode::CallMethod).str(formatMember).op(ActionCode::GetMember).trace();
    auto lines = traceFrameScript(a);
    // A script that traced nothing gives a readable mismatch instead of an index into an empty
    // list.
    return lines.empty() ? std::string("(nothing)") : lines[0];
}

// Sizes and leading drop their fraction towards zero: 1.9 gives 1 and -1.9 gives -1. A size that
// is then not positive is null, so 0.5 is too, whereas a negative margin becomes 0. Colours must
// be '#' and exactly six hex digits, without a trailing blank. A font list loses the blanks before
// each name and its empty entries, but keeps the blanks after a name. Alignment ignores case,
// while fontStyle does not. Kerning takes the string "true" or a number whose whole part is not 0,
// so -1.1 turns it on and 0.9 does not.
TEST(StyleSheetScript, TransformReadsEachMemberByItsOwnRule) {
    struct Case {
        const char* member;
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

// The first 0 is the argument count of transform and waits on the stack below the constructor's
// own, so the method is called with no argument at all.
TEST(StyleSheetScript, TransformOfNothingIsNull) {
    ActionAssembler a;
    a.i32(0).i32(0).str("TextField").op(ActionCode::GetVariable).str("StyleSheet").op(ActionCode::NewMethod);
    a.str("transform").op(ActionCode::CallMethod).trace();
    EXPECT_EQ(traceFrameScript(a), (std::vector<std::string>{"null"}));
}

// ss = new TextField.StyleSheet(); then the script's own lines.
std::vector<std::string> withSheet(const ActionAssembler& script) {
    // The prologue leaves the stack as it found it, so the script's bytes can follow directly and
    // reach the sheet through the variable "ss".
    ActionAssembler a;
    a.str("ss").i32(0).str("TextField").op(ActionCode::GetVariable).str("StyleSheet");
    a.op(ActionCode::NewMethod).op(ActionCode::SetVariable);
    a.raw(script.bytes());
    return traceFrameScript(a);
}

// ss.setStyle(name, value) with the value already pushed.
ActionAssembler& setStyle(ActionAssembler& a, const char* name) {
    // The value already on the stack becomes the second argument, because the name is pushed after
    // it.
    a.str(name).i32(2).str("ss").op(ActionCode::GetVariable).str("setStyle").op(ActionCode::CallMethod);
    // The call's result is dropped so that several calls can follow each other without leaving
    // values behind.
    return a.op(ActionCode::Pop);
}

// Traces a chain of members starting at the sheet: {"_css", "a", "color"} reads ss._css.a.color.
// One line is traced per call, whatever the length of the path.
ActionAssembler& traceMember(ActionAssembler& a, std::initializer_list<const char*> path) {
    a.str("ss").op(ActionCode::GetVariable);
    for (const char* name : path)
        a.str(name).op(ActionCode::GetMember);
    return a.trace();
}

// A sheet keeps two views of a style: _css holds the object as set, with its "#FF0000", and
// _styles holds the format made from it, with the colour as the number 0xFF0000 = 16711680. On a
// new sheet _css is still undefined.
TEST(StyleSheetScript, StylesAsSetAndAsTransformedAreMembersScriptsRead) {
    ActionAssembler a;
    traceMember(a, {"_css"});
    a.str("color").str("#FF0000").i32(1).op(ActionCode::InitObject);
    setStyle(a, "a");
    a.str("text");
    setStyle(a, "n"); // anything but an object is kept as null
    traceMember(a, {"_css", "a", "color"});
    traceMember(a, {"_styles", "a", "color"});
    traceMember(a, {"_css", "n"});
    // The style kept as null still has a name, so the count is 2.
    a.i32(0).str("ss").op(ActionCode::GetVariable).str("getStyleNames").op(ActionCode::CallMethod);
    a.str("length").op(ActionCode::GetMember).trace();
    a.i32(0)
        .str("ss")
        .op(ActionCode::GetVariable)
        .str("clear")
        .op(ActionCode::CallMethod)
        .op(ActionCode::Pop);
    // After clear the style is gone from _css, and the lookup traces undefined.
    traceMember(a, {"_css", "a"});
    EXPECT_EQ(withSheet(a),
              (std::vector<std::string>{"undefined", "#FF0000", "16711680", "null", "2", "undefined"}));
}

// Shows that a sheet does not have to come from "new": running the constructor on an existing
// object is enough for setStyle and getStyle to work on it.
TEST(StyleSheetScript, AnObjectTheConstructorIsCalledOnAsSuperIsASheet) {
    // o = {}; o.__proto__ = TextField.StyleSheet.prototype; TextField.StyleSheet.call(o);
    // o.setStyle("a", {color: "#00FF00"}); trace(o.getStyle("a").color)
    ActionAssembler a;
    a.str("o").i32(0).op(ActionCode::InitObject).op(ActionCode::SetVariable);
    // The prototype gives the plain object the sheet's methods. It has to be in place before
    // setStyle and getStyle are looked up on the object below.
    a.str("o").op(ActionCode::GetVariable).str("__proto__");
    a.str("TextField").op(ActionCode::GetVariable).str("StyleSheet").op(ActionCode::GetMember);
    a.str("prototype").op(ActionCode::GetMember).op(ActionCode::SetMember);
    // The only argument of "call" is the object itself, which becomes "this" inside the
    // constructor.
    a.str("o").op(ActionCode::GetVariable).i32(1);
    a.str("TextField").op(ActionCode::GetVariable).str("StyleSheet").op(ActionCode::GetMember);
    a.str("call").op(ActionCode::CallMethod).op(ActionCode::Pop);
    // The style object stays on the stack as the second argument while the name, the count and the
    // target are pushed on top of it.
    a.str("color").str("#00FF00").i32(1).op(ActionCode::InitObject);
    a.str("a").i32(2).str("o").op(ActionCode::GetVariable).str("setStyle").op(ActionCode::CallMethod);
    a.op(ActionCode::Pop);
    a.str("a").i32(1).str("o").op(ActionCode::GetVariable).str("getStyle").op(ActionCode::CallMethod);
    a.str("color").op(ActionCode::GetMember).trace();
    EXPECT_EQ(traceFrameScript(a), std::vector<std::string>{"#00FF00"});
}

// createTextField("t", 1, 0, 0, 100, 100); t.styleSheet = sheet; then
// t[member] = value; trace(t.text); trace(t.htmlText); trace(t.styleSheet != undefined).
std::vector<std::string> styledField(const ActionAssembler& sheet, const char* member, const char* value) {
    ActionAssembler a;
    // Pushed in reverse: height, width, y, x, depth and name, then the count of 6.
    a.i32(100).i32(100).i32(0).i32(0).i32(1).str("t").i32(6).str("_root").op(ActionCode::GetVariable);
    a.str("createTextField").op(ActionCode::CallMethod).op(ActionCode::Pop);
    // The sheet's bytes run between the member's name and SetMember, so they must leave exactly
    // one value. The sheet is assigned before the text, since it decides how the text is read.
    a.str("t").op(ActionCode::GetVariable).str("styleSheet").raw(sheet.bytes()).op(ActionCode::SetMember);
    a.str("t").op(ActionCode::GetVariable).str(member).str(value).op(ActionCode::SetMember);
    for (const char* p : {"text", "htmlText"})
        a.str("t").op(ActionCode::GetVariable).str(p).op(ActionCode::GetMember).trace();
    // Comparing with undefined by Equals2 also matches null, so "true" means that the field really
    // holds a sheet object.
    a.str("t").op(ActionCode::GetVariable).str("styleSheet").op(ActionCode::GetMember).undef();
    a.op(ActionCode::Equals2).op(ActionCode::Not).trace();
    return traceFrameScript(a);
}

// Under a sheet the two members act alike: the text is what the markup reads as, "ab", and
// htmlText returns the string as given rather than one written from the formats. With a clip
// assigned, the field has no sheet, and the tags are ordinary characters in both members.
TEST(StyleSheetScript, AFieldWithASheetReadsWhatItIsGivenAsMarkupAndGivesItBack) {
    ActionAssembler sheet;
    sheet.i32(0).str("TextField").op(ActionCode::GetVariable).str("StyleSheet").op(ActionCode::NewMethod);
    ActionAssembler clip;
    clip.str("_root").op(ActionCode::GetVariable);
    const char* markup = "a<b>b</b>";
    // The cases point to the two scripts above rather than copying them, so those have to live as
    // long as the table.
    struct Case {
        const ActionAssembler* sheet;
        const char* member;
        std::vector<std::string> traced;
    } cases[] = {
        {&sheet, "text", {"ab", markup, "true"}},
        {&sheet, "htmlText", {"ab", markup, "true"}},
        // A clip is no sheet: the field stays plain.
        {&clip, "text", {markup, markup, "false"}},
        {&clip, "htmlText", {markup, markup, "false"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(styledField(*c.sheet, c.member, markup), c.traced) << c.member;
}

// The style's name keeps its case in _css but is lower-cased in _styles. The class in the markup
// is matched without regard to case, so "rED" finds the style set as ".Red".
TEST(StyleSheetScript, FieldsFindMadeFormatsWhateverTheCaseOfTheirClasses) {
    // ss.setStyle(".Red", {color: "#FF0000"}); trace(ss._css[".Red"].color);
    // createTextField("t", ...); t.styleSheet = ss; t.htmlText = "<span class='rED'>a</span>";
    // trace(t.getTextFormat(0, 1).color)
    ActionAssembler a;
    a.str("color").str("#FF0000").i32(1).op(ActionCode::InitObject);
    setStyle(a, ".Red");
    traceMember(a, {"_css", ".Red", "color"});
    // Looked up as ".red": the made format is stored under the lower-case name.
    traceMember(a, {"_styles", ".red", "color"});
    a.i32(100).i32(100).i32(0).i32(0).i32(1).str("t").i32(6).str("_root").op(ActionCode::GetVariable);
    a.str("createTextField").op(ActionCode::CallMethod).op(ActionCode::Pop);
    a.str("t").op(ActionCode::GetVariable).str("styleSheet").str("ss").op(ActionCode::GetVariable);
    a.op(ActionCode::SetMember);
    a.str("t")
        .op(ActionCode::GetVariable)
        .str("htmlText")
        .str("<span class='rED'>a</span>")
        .op(ActionCode::SetMember);
    // The arguments are again in reverse, end 1 before start 0, so the format read is that of the
    // single character "a".
    a.i32(1)
        .i32(0)
        .i32(2)
        .str("t")
        .op(ActionCode::GetVariable)
        .str("getTextFormat")
        .op(ActionCode::CallMethod);
    a.str("color").op(ActionCode::GetMember).trace();
    // The first line is the colour as set; the other two are its number, once from the sheet's
    // made format and once from the field's text.
    EXPECT_EQ(withSheet(a), (std::vector<std::string>{"#FF0000", "16711680", "16711680"}));
}

// The first sheet has no style for the class, so the colour can only come from the field reading
// its kept markup again when the second sheet is assigned. The text is not set a second time.
TEST(StyleSheetScript, MarkupGivenUnderASheetReadsAgainByTheNextSheet) {
    // t.styleSheet = ss (no styles); t.htmlText = "<span class='red'>a</span>";
    // then t.styleSheet = other, which has .red; trace(t.getTextFormat(0, 1).color)
    ActionAssembler a;
    a.i32(100).i32(100).i32(0).i32(0).i32(1).str("t").i32(6).str("_root").op(ActionCode::GetVariable);
    a.str("createTextField").op(ActionCode::CallMethod).op(ActionCode::Pop);
    a.str("t").op(ActionCode::GetVariable).str("styleSheet").str("ss").op(ActionCode::GetVariable);
    a.op(ActionCode::SetMember);
    a.str("t")
        .op(ActionCode::GetVariable)
        .str("htmlText")
        .str("<span class='red'>a</span>")
        .op(ActionCode::SetMember);
    // The second sheet is built by hand because the helpers above work on "ss" only.
    a.str("other").i32(0).str("TextField").op(ActionCode::GetVariable).str("StyleSheet");
    a.op(ActionCode::NewMethod).op(ActionCode::SetVariable);
    a.str("color").str("#FF0000").i32(1).op(ActionCode::InitObject);
    // The style is in place before the sheet is given to the field, so that the assignment alone
    // has to bring it into the text.
    a.str(".red").i32(2).str("other").op(ActionCode::GetVariable).str("setStyle").op(ActionCode::CallMethod);
    a.op(ActionCode::Pop);
    a.str("t").op(ActionCode::GetVariable).str("styleSheet").str("other").op(ActionCode::GetVariable);
    a.op(ActionCode::SetMember);
    a.i32(1)
        .i32(0)
        .i32(2)
        .str("t")
        .op(ActionCode::GetVariable)
        .str("getTextFormat")
        .op(ActionCode::CallMethod);
    a.str("color").op(ActionCode::GetMember).trace();
    // One line is enough: 16711680 is 0xFF0000, the colour that only the second sheet defines.
    EXPECT_EQ(withSheet(a), std::vector<std::string>{"16711680"});
}

} // namespace
