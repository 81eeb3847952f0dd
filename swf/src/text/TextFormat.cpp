/*
 * Combines formats member by member, where an unset member means the format says nothing about it.
 * apply lets the other format's set members win, while intersect clears the members on which the
 * two disagree. Both go through forEachMember, which pairs up the members.
 */
#include <swf/text/TextFormat.h>

namespace swf::text {
namespace {

template <typename T> void take(std::optional<T>& to, const std::optional<T>& from) {
    if (from)
        to = from;
}

template <typename T> void keepIfSame(std::optional<T>& mine, const std::optional<T>& theirs) {
    // A set member against an unset one also counts as different and is cleared.
    if (mine != theirs)
        mine.reset();
}

// A member missing from this list would be ignored by both apply and intersect.
template <typename F> void forEachMember(TextFormat& a, const TextFormat& b, F f) {
    f(a.font, b.font);
    f(a.size, b.size);
    f(a.color, b.color);
    f(a.bold, b.bold);
    f(a.italic, b.italic);
    f(a.underline, b.underline);
    f(a.url, b.url);
    f(a.target, b.target);
    f(a.align, b.align);
    f(a.leftMargin, b.leftMargin);
    f(a.rightMargin, b.rightMargin);
    f(a.indent, b.indent);
    f(a.leading, b.leading);
    f(a.blockIndent, b.blockIndent);
    f(a.bullet, b.bullet);
    f(a.tabStops, b.tabStops);
    f(a.kerning, b.kerning);
    f(a.letterSpacing, b.letterSpacing);
    f(a.display, b.display);
}

} // namespace

void TextFormat::apply(const TextFormat& o) {
    forEachMember(*this, o, [](auto& a, const auto& b) { take(a, b); });
}

void TextFormat::intersect(const TextFormat& o) {
    forEachMember(*this, o, [](auto& a, const auto& b) { keepIfSame(a, b); });
}

TextFormat TextFormat::fieldDefault() {
    // Every member that forEachMember lists gets a value, so formats applied on top leave none
    // unset.
    TextFormat f;
    f.font = "Times New Roman";
    f.size = 12;
    f.color = 0;
    f.bold = false;
    f.italic = false;
    f.underline = false;
    f.url = "";
    f.target = "";
    f.align = "left";
    f.leftMargin = 0;
    f.rightMargin = 0;
    f.indent = 0;
    f.leading = 0;
    f.blockIndent = 0;
    f.bullet = false;
    f.tabStops = std::vector<double>{};
    f.kerning = false;
    f.letterSpacing = 0;
    f.display = "block";
    return f;
}

} // namespace swf::text
