/*
 * Holds a text field's characters with an anchor and a caret, and applies typing, deletion,
 * clipboard and caret movement to them. The selection lies between the two positions, in either
 * direction. Both must stay within the text length, since they index straight into it. Typing goes
 * through insert, and the deleting methods remove a selection first if there is one. The bool
 * results tell whether the text was edited.
 */
#include <swf/input/TextEditor.h>

#include <algorithm>
#include <string_view>

namespace swf::input {

namespace {

bool isBreak(char32_t c) {
    return c == U'\r' || c == U'\n';
}

bool isWordChar(char32_t c) {
    // The range test comes before the cast, because narrowing would otherwise make U+012E look
    // like a full stop. Characters from 0x80 up all count as word characters.
    return !(c == U' ' || c == U'\t' || isBreak(c) ||
             (c < 0x80 && std::string_view(".,;:!?\"'()[]{}<>/\\-").find(static_cast<char>(c)) !=
                              std::string_view::npos));
}

} // namespace

void TextEditor::setText(std::u32string text) {
    m_text = std::move(text);
    // A shorter new text pulls both ends back to its length; otherwise the selection stays at the
    // same positions.
    m_anchor = std::min(m_anchor, m_text.size());
    m_caret = std::min(m_caret, m_text.size());
}

std::u32string TextEditor::displayText() const {
    return m_password ? std::u32string(m_text.size(), U'*') : m_text;
}

void TextEditor::setSelection(size_t anchor, size_t caret) {
    m_anchor = std::min(anchor, m_text.size());
    m_caret = std::min(caret, m_text.size());
}

bool TextEditor::type(char32_t c) {
    if (isBreak(c)) {
        if (!m_multiline)
            return false;
        c = kNewline;
    }
    return insert(std::u32string(1, c));
}

bool TextEditor::insert(const std::u32string& text) {
    std::u32string accepted;
    for (char32_t c : text) {
        if (isBreak(c)) {
            // A single-line field drops line breaks; pasted CRLF is one break.
            if (!m_multiline || (c == U'\n' && !accepted.empty() && accepted.back() == kNewline))
                continue;
            c = kNewline;
        }
        // What the filter returns is stored, not c itself. A refused character is skipped and the
        // rest still goes in.
        if (auto allowed = m_restrict.filter(c))
            accepted.push_back(*allowed);
    }
    if (accepted.empty())
        return false;
    // The selection is about to be replaced, so it doesn't count against the limit. With a limit
    // of 10, 8 characters and 3 selected, 5 are kept and up to 5 fit. A limit of 0 means none.
    size_t kept = m_text.size() - (selectionEnd() - selectionBegin());
    if (m_maxChars > 0) {
        if (kept >= m_maxChars)
            return false;
        accepted.resize(std::min(accepted.size(), m_maxChars - kept));
    }
    // Comes after every check, so a refused insert leaves the selection and its text alone. It
    // also moves the caret to where the new text belongs.
    eraseSelection();
    m_text.insert(m_caret, accepted);
    m_caret += accepted.size();
    m_anchor = m_caret;
    return true;
}

bool TextEditor::eraseSelection() {
    if (!hasSelection())
        return false;
    size_t begin = selectionBegin();
    m_text.erase(begin, selectionEnd() - begin);
    m_anchor = m_caret = begin;
    return true;
}

bool TextEditor::backspace() {
    if (eraseSelection())
        return true;
    if (m_caret == 0)
        return false;
    m_text.erase(m_caret - 1, 1);
    m_anchor = --m_caret;
    return true;
}

bool TextEditor::deleteForward() {
    if (eraseSelection())
        return true;
    if (m_caret >= m_text.size())
        return false;
    m_text.erase(m_caret, 1);
    return true;
}

std::u32string TextEditor::cut(bool& changed) {
    changed = false;
    // A password field is neither copied nor erased by a cut.
    if (m_password || !hasSelection())
        return {};
    std::u32string taken = copy();
    changed = eraseSelection();
    return taken;
}

std::u32string TextEditor::copy() const {
    if (m_password)
        return {};
    return m_text.substr(selectionBegin(), selectionEnd() - selectionBegin());
}

size_t TextEditor::lineStart(size_t from) const {
    while (from > 0 && !isBreak(m_text[from - 1]))
        --from;
    return from;
}

size_t TextEditor::lineEnd(size_t from) const {
    while (from < m_text.size() && !isBreak(m_text[from]))
        ++from;
    return from;
}

// Skips separators first, then the word before them: in "one two", from 7 to 4, then to 0.
size_t TextEditor::wordLeft(size_t from) const {
    while (from > 0 && !isWordChar(m_text[from - 1]))
        --from;
    while (from > 0 && isWordChar(m_text[from - 1]))
        --from;
    return from;
}

// Skips the rest of the word, then the separators, stopping at the next word's start: in "one,
// two", from 0 to 5.
size_t TextEditor::wordRight(size_t from) const {
    while (from < m_text.size() && isWordChar(m_text[from]))
        ++from;
    while (from < m_text.size() && !isWordChar(m_text[from]))
        ++from;
    return from;
}

void TextEditor::move(Move how, bool extendSelection) {
    size_t to = m_caret;
    switch (how) {
    case Move::Left:
        // Without Shift, a selection collapses to its start.
        if (hasSelection() && !extendSelection)
            to = selectionBegin();
        else if (to > 0)
            --to;
        break;
    case Move::Right:
        if (hasSelection() && !extendSelection)
            to = selectionEnd();
        else if (to < m_text.size())
            ++to;
        break;
    case Move::WordLeft:
        to = wordLeft(to);
        break;
    case Move::WordRight:
        to = wordRight(to);
        break;
    case Move::LineStart:
        to = lineStart(to);
        break;
    case Move::LineEnd:
        to = lineEnd(to);
        break;
    case Move::Start:
        to = 0;
        break;
    case Move::End:
        to = m_text.size();
        break;
    }
    m_caret = to;
    // Moving the anchor along drops the selection; when extending it stays put as the fixed end.
    if (!extendSelection)
        m_anchor = to;
}

} // namespace swf::input
