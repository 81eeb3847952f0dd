/*
 * Drives a text editor through typing, caret moves, selection and clipboard calls and checks the
 * text, caret and anchor that result. The editing calls share one selection, held as an anchor and
 * a caret: inserting replaces it, deleting removes it, and a move either extends it or collapses
 * it, depending on its second argument. Length limit, character filter, multiline and password
 * settings are made before the edits they are meant to govern.
 */
#include <gtest/gtest.h>

#include <swf/input/TextEditor.h>

using swf::input::TextEditor;
using swf::input::TextRestrict;
using Move = TextEditor::Move;

namespace {

// setText keeps the caret where it was if that still fits, so the explicit move is what puts it
// after the last character.
TextEditor editorWith(const std::u32string& text) {
    TextEditor e;
    e.setText(text);
    e.move(Move::End, false);
    return e;
}

} // namespace

TEST(TextEditor, TypingInsertsAtTheCaretAndReplacesTheSelection) {
    TextEditor e;
    for (char32_t c : std::u32string(U"held"))
        EXPECT_TRUE(e.type(c));
    // The caret goes from 4 back to 2, so the typed l gives "helld" with the caret at 3. Extending
    // right twice then selects "ld", which "lo" replaces.
    e.move(Move::Left, false);
    e.move(Move::Left, false);
    e.type(U'l');
    EXPECT_EQ(e.text(), U"helld");
    EXPECT_EQ(e.caret(), 3u);
    e.move(Move::Right, true);
    e.move(Move::Right, true);
    EXPECT_EQ(e.copy(), U"ld");
    e.insert(U"lo");
    EXPECT_EQ(e.text(), U"hello");
    EXPECT_FALSE(e.hasSelection());
}

TEST(TextEditor, DeletionBothWaysAndAtTheEnds) {
    TextEditor e = editorWith(U"abc");
    EXPECT_FALSE(e.deleteForward()); // caret at the end
    EXPECT_TRUE(e.backspace());
    EXPECT_EQ(e.text(), U"ab");
    e.move(Move::Start, false);
    EXPECT_FALSE(e.backspace()); // caret at the start
    EXPECT_TRUE(e.deleteForward());
    EXPECT_EQ(e.text(), U"b");
    e.selectAll();
    EXPECT_TRUE(e.backspace());
    EXPECT_EQ(e.text(), U"");
}

TEST(TextEditor, ShiftMovesSelectAndPlainMovesCollapse) {
    TextEditor e = editorWith(U"one two three");
    // The anchor stays at 13, the end of the text, while the caret steps back to 8 and then 4, so
    // the selection grows by a word each time.
    e.move(Move::WordLeft, true);
    EXPECT_EQ(e.copy(), U"three");
    e.move(Move::WordLeft, true);
    EXPECT_EQ(e.copy(), U"two three");
    e.move(Move::Left, false); // collapses to the start of the selection
    EXPECT_EQ(e.caret(), 4u);
    EXPECT_FALSE(e.hasSelection());
    // A word move to the right also passes the space after the word: from 4, over "two ", to 8.
    e.move(Move::WordRight, false);
    EXPECT_EQ(e.caret(), 8u);
    e.move(Move::LineStart, true);
    EXPECT_EQ(e.copy(), U"one two ");
}

TEST(TextEditor, MaxCharsCutsWhatIsTypedOrPasted) {
    TextEditor e;
    e.setMaxChars(5);
    EXPECT_TRUE(e.insert(U"abcdefgh"));
    EXPECT_EQ(e.text(), U"abcde");
    EXPECT_FALSE(e.type(U'x'));
    // Replacing a selection frees its room first.
    e.setSelection(1, 3);
    // With "bc" selected, three of the five characters remain, which leaves room for two: X and Y
    // go in and Z is cut.
    EXPECT_TRUE(e.insert(U"XYZ"));
    EXPECT_EQ(e.text(), U"aXYde");
}

TEST(TextEditor, RestrictFiltersEveryInsertion) {
    TextEditor e;
    e.setRestrict(TextRestrict(U"0-9"));
    EXPECT_FALSE(e.type(U'a'));
    EXPECT_TRUE(e.insert(U"a1b2"));
    EXPECT_EQ(e.text(), U"12");
}

TEST(TextEditor, LineBreaksOnlyInMultilineFields) {
    TextEditor single;
    single.type(U'a');
    EXPECT_FALSE(single.type(U'\r'));
    single.insert(U"b\r\nc");
    EXPECT_EQ(single.text(), U"abc");

    TextEditor multi;
    multi.setMultiline(true);
    multi.type(U'a');
    EXPECT_TRUE(multi.type(U'\n'));
    multi.insert(U"b\r\nc");
    // A lone line feed and a CR LF pair are each stored as one carriage return, which makes five
    // characters. The last line therefore starts at 4, and the first ends at 1, before its break.
    EXPECT_EQ(multi.text(), U"a\rb\rc");
    multi.move(Move::LineStart, false);
    EXPECT_EQ(multi.caret(), 4u);
    multi.move(Move::Start, false);
    multi.move(Move::LineEnd, false);
    EXPECT_EQ(multi.caret(), 1u);
}

TEST(TextEditor, PasswordFieldsShowStarsAndGiveNothingToTheClipboard) {
    TextEditor e;
    e.setPassword(true);
    e.insert(U"secret");
    EXPECT_EQ(e.displayText(), U"******");
    e.selectAll();
    EXPECT_EQ(e.copy(), U"");
    // Starts as true so that the check below proves cut clears the flag rather than leaving it
    // alone.
    bool changed = true;
    EXPECT_EQ(e.cut(changed), U"");
    EXPECT_FALSE(changed);
    EXPECT_EQ(e.text(), U"secret");
}

TEST(TextEditor, CutTakesTheSelectionAndEmptyPasteKeepsIt) {
    TextEditor e = editorWith(U"keep this");
    e.setSelection(4, 9);
    bool changed = false;
    EXPECT_EQ(e.cut(changed), U" this");
    EXPECT_TRUE(changed);
    EXPECT_EQ(e.text(), U"keep");
    e.selectAll();
    // Inserting nothing must not count as replacing the selection, or an empty paste would delete
    // the selected text.
    EXPECT_FALSE(e.insert(U""));
    EXPECT_EQ(e.text(), U"keep");
    EXPECT_TRUE(e.hasSelection());
}

TEST(TextEditor, SettingTextKeepsPositionsInside) {
    TextEditor e = editorWith(U"a long text");
    e.setSelection(2, 11);
    // The new text has four characters: the anchor at 2 still fits and stays, while the caret at
    // 11 is pulled back to 4.
    e.setText(U"tiny");
    EXPECT_EQ(e.anchor(), 2u);
    EXPECT_EQ(e.caret(), 4u);
    e.setSelection(100, 200);
    EXPECT_EQ(e.caret(), 4u);
    EXPECT_EQ(e.anchor(), 4u);
}
