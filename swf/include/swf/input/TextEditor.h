#pragma once

#include <cstddef>
#include <string>

#include <swf/input/TextRestrict.h>

namespace swf::input {

// The editing state of one input text field: its characters, the caret and
// the selection (anchor to caret), and the field's rules (maximum length,
// allowed characters, one line or many, password). Every change goes through
// here, so the rules hold for typing and pasting alike. Positions count
// characters and are always within the text.
class TextEditor {
  public:
    // The line break a text field stores.
    static constexpr char32_t kNewline = U'\r';

    enum class Move { Left, Right, WordLeft, WordRight, LineStart, LineEnd, Start, End };

    const std::u32string& text() const { return m_text; }
    // Replaces the text (a script or the bound variable set it); the caret
    // stays where it was when it still fits.
    void setText(std::u32string text);
    // What the field shows: one star a character for a password field.
    std::u32string displayText() const;

    void setMaxChars(size_t maxChars) { m_maxChars = maxChars; } // 0: no limit
    size_t maxChars() const { return m_maxChars; }
    void setRestrict(TextRestrict rules) { m_restrict = std::move(rules); }
    const TextRestrict& restrictRules() const { return m_restrict; }
    void setMultiline(bool multiline) { m_multiline = multiline; }
    bool multiline() const { return m_multiline; }
    void setPassword(bool password) { m_password = password; }
    bool password() const { return m_password; }

    size_t caret() const { return m_caret; }
    size_t anchor() const { return m_anchor; }
    size_t selectionBegin() const { return std::min(m_anchor, m_caret); }
    size_t selectionEnd() const { return std::max(m_anchor, m_caret); }
    bool hasSelection() const { return m_anchor != m_caret; }
    void setSelection(size_t anchor, size_t caret);
    void selectAll() { setSelection(0, m_text.size()); }

    // Each returns true when the text changed.
    // One typed character; a line break only in a multiline field.
    bool type(char32_t c);
    // Text typed or pasted in one go, replacing the selection; characters
    // the rules refuse are dropped and the rest is cut to the maximum length.
    // Nothing to insert leaves the selection in place.
    bool insert(const std::u32string& text);
    bool backspace();
    bool deleteForward();
    // Removes the selection and returns it; a password field keeps its text.
    std::u32string cut(bool& changed);
    // The selection as the clipboard may take it; nothing from a password field.
    std::u32string copy() const;

    void move(Move how, bool extendSelection);

  private:
    bool eraseSelection();
    size_t lineStart(size_t from) const;
    size_t lineEnd(size_t from) const;
    size_t wordLeft(size_t from) const;
    size_t wordRight(size_t from) const;

    std::u32string m_text;
    size_t m_anchor = 0;
    size_t m_caret = 0;
    size_t m_maxChars = 0;
    TextRestrict m_restrict;
    bool m_multiline = false;
    bool m_password = false;
};

} // namespace swf::input
