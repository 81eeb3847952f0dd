// TextField: the script object behind each text field on stage. It holds
// no state of its own: every member reads and writes the field's live state
// on the display list, so typing, bound variables and scripts agree.
#include <swf/DisplayList.h>
#include <swf/Reader.h>
#include <swf/Tag.h>
#include <swf/text/FieldSetup.h>
#include <swf/text/FontFinder.h>
#include <swf/text/Html.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "../Args.h"
#include "../Heap.h"
#include "../Interpreter.h"
#include "../Text.h"
#include "Builtins.h"
#include "ClassBuilder.h"
#include "TextFieldObject.h"
#include "TextFormatObject.h"

namespace swf::avm1 {
namespace {

// Script depths and display list depths differ by this offset: getDepth subtracts it, and
// removeTextField refuses a field whose list depth lies below it.
constexpr int kDepthOffset = ClipBridge::kDepthOffset;
// Each side of a field's text keeps this many pixels free.
constexpr double kGutter = 2;

// The editor holds text as 32-bit characters, while scripts hand over UTF-8 bytes. Lengths,
// selections and format ranges below count these characters, so an accented letter that takes two
// bytes in UTF-8 still counts as one.
std::u32string toU32(const std::string& utf8) {
    auto chars = decodeUtf8(utf8);
    return std::u32string(chars.begin(), chars.end());
}

std::string toUtf8(const std::u32string& s) {
    return encodeUtf8(std::vector<uint32_t>(s.begin(), s.end()));
}

// The parts of one field as found for a single script call. The pointers are borrowed and state
// points into edit. locate fills the four together or leaves them null, so testing edit is enough.
// Don't keep a Field beyond the call: removing the display object leaves its pointers stale.
struct Field {
    Object* self = nullptr;
    DisplayObject* object = nullptr;
    input::EditField* edit = nullptr;
    text::TextFieldState* state = nullptr;
};

void refit(Interpreter& in, const Field& f);

// A bound field shows its variable's value as soon as a script asks the
// field anything: a script that sets the variable reads the new text at once.
// anyOwner: a variable held by a plain object counts too (a new binding).
void pullVariable(Interpreter& in, const Field& f, bool anyOwner = false) {
    // Reading the variable may run a getter that asks a field again.
    static int depth = 0;
    // The depth counter is static, so it covers fields in general and not just this one: while one
    // field reads its variable, a getter that touches another field gets that field's current text
    // without a further read.
    if (f.edit->variable.empty() || !f.self->clipParent || depth > 0)
        return;
    // Raised around the variable lookups and the string conversion, which can run script code. It
    // has to come down again before the early returns below, or no bound field would pull its
    // variable any more.
    ++depth;
    // Only clips tell their fields of a change: a variable held by a plain
    // object reaches the field at the end of the frame.
    const std::string& path = f.edit->variable;
    // For the path "_root.form.name" the last separator is at 10, so the owner looked up is
    // "_root.form". A path with no separator, or with just a leading one, has no owner part to
    // look up and counts as held by a clip.
    size_t cut = path.find_last_of(".:/");
    bool onClip = true;
    if (!anyOwner && cut != std::string::npos && cut > 0) {
        Object* owner = in.variableAt(f.self->clipParent, path.substr(0, cut)).objectOrNull();
        onClip = owner && owner->isClip();
    }
    // Stays empty when the owner is not a clip or the variable is undefined. The field then keeps
    // the text it has instead of being cleared.
    std::optional<std::string> value;
    if (onClip) {
        Value v = in.variableAt(f.self->clipParent, path);
        if (!v.isUndefined())
            value = in.toString(v);
    }
    --depth;
    if (!value)
        return;
    // locate runs this for nearly every property access, so an unchanged value must return before
    // refit, which raises the revision. An HTML field compares the markup it last exchanged with
    // the variable, since its editor text has lost the tags and could not be compared.
    if (f.state->html) {
        if (*value == f.edit->boundHtml)
            return;
        f.edit->boundHtml = *value;
        text::setFieldHtml(*f.edit, *value, {}, in.version());
    } else {
        std::u32string text = toU32(*value);
        if (text == f.edit->editor.text())
            return;
        text::setFieldText(*f.edit, text);
    }
    refit(in, f);
}

// Turns a script object into the live field behind it, or into an empty Field. The object must
// carry a serial and be the very one registered for that serial, its parent clip must still
// resolve, and the display object found must be a text field. The last step pulls the bound
// variable, so callers see current text.
Field locate(Interpreter& in, Object* self) {
    Field f;
    if (!self || self->isClip() || self->clipSerial == 0 || in.clips().known(self->clipSerial) != self)
        return f;
    ClipRef parent;
    if (!in.clips().resolve(self->clipParent, parent))
        return f;
    // The remembered depth is just a quick first guess, because the object may have changed depth
    // since. The serial decides: on a mismatch the parent's list is searched for it, and the depth
    // found is remembered for the next call.
    DisplayObject* object = parent.list->at(self->clipDepth);
    if (!object || object->serial != self->clipSerial) {
        object = nullptr;
        for (auto& [depth, candidate] : parent.list->objects())
            if (candidate.serial == self->clipSerial) {
                object = &candidate;
                self->clipDepth = depth;
                break;
            }
    }
    if (!object || !object->character || object->character->tagCode != TagCode::DefineEditText)
        return f;
    // The editing state is made on first need. Later calls must find the same one, since it holds
    // the text, formats and scroll position that scripts have changed.
    if (!object->editField)
        object->editField = makeFieldFor(in, *object);
    f.self = self;
    f.object = object;
    f.edit = object->editField.get();
    f.state = &f.edit->text;
    // This must come after the four pointers are set, because it reads the variable's path from
    // edit and may rewrite the text through state.
    pullVariable(in, f);
    return f;
}

// Gives the layout a way to find embedded fonts, or an empty function when the field does not use
// them or there is no geometry cache. The function refers to the stage's dictionary and cache
// without owning them, so it must not outlive the stage. The field's own font id is the fallback.
text::FontFor fontsFor(Interpreter& in, const text::TextFieldState& state) {
    geometry::GeometryCache* cache = in.clips().stage().geometry;
    if (!cache || !state.embedFonts)
        return {};
    const Dictionary& dictionary = in.clips().stage().dictionary;
    uint16_t fallback = state.fontId;
    return [&dictionary, cache, fallback](const text::TextFormat& f) {
        return text::FontFinder(dictionary, *cache).find(f, fallback);
    };
}

// Lays the text out from scratch on each call. The format map is first brought to the text's
// length, with newFormat for characters it does not cover yet, so that layout finds a format for
// each character. Callers that need several measures should keep the result, as getBottomScroll
// does.
text::TextLayout layoutOf(Interpreter& in, const Field& f) {
    f.state->formats.fit(f.edit->editor.text().size(), f.state->newFormat);
    return text::layoutField(f.edit->editor.text(), *f.state, f.edit->editor.password(),
                             fontsFor(in, *f.state));
}

// An auto-sized field takes the size of its text, growing from the side it is anchored to.
void refit(Interpreter& in, const Field& f) {
    // Raised before the auto-size test, so a change counts for fields of fixed size too. Setters
    // that end in refit therefore need not raise it themselves.
    ++f.edit->revision;
    if (f.state->autoSize == text::AutoSize::None)
        return;
    text::TextLayout layout = layoutOf(in, f);
    geometry::Box& b = f.state->bounds;
    // Layout sizes are in pixels and the box is in twips, 20 to the pixel. Text 14.4 pixels high
    // gives 288 twips, and the two gutters add 80, so the box becomes 368 twips high. The top edge
    // stays where it is.
    double height = std::round(layout.textHeight * 20) + 2 * kGutter * 20; // whole twips
    b.yMax = b.yMin + height;
    b.empty = false;
    // A wrapped field's width is what its lines are broken to, so it is left alone and just the
    // height follows the text.
    if (f.state->wordWrap)
        return;
    double width = std::round(layout.marginWidth * 20) + 2 * kGutter * 20; // whole twips
    // The field keeps its box's origin and moves as a whole: a field anchored
    // right or at its centre grows to the left by moving its position.
    // A field anchored right or at its centre grows to the left: its box
    // moves within the field, and the field's position reads with it.
    double grown = width - (b.xMax - b.xMin);
    // Take a box from 0 to 2000 twips whose text now needs 2400, so grown is 400. Anchored left it
    // becomes 0 to 2400, anchored right -400 to 2000, and centred -200 to 2200. When the text
    // shrinks, grown is negative and the shift goes the other way.
    double shift = 0;
    if (f.state->autoSize == text::AutoSize::Right)
        shift = -grown;
    else if (f.state->autoSize == text::AutoSize::Center)
        shift = -grown / 2;
    // The left edge moves first, because the right edge is then derived from it.
    b.xMin += shift;
    b.xMax = b.xMin + width;
    // The shifts add up over successive refits. getX and getY add the total to the matrix
    // position, and setX and setY take it off again, so a script sees the position of the visible
    // box.
    f.state->autoShift += shift;
}

// The field's bound variable follows its text.
void writeVariable(Interpreter& in, const Field& f) {
    // Without a bound variable, or without a parent clip to look the path up from, there is
    // nowhere to write. The path is resolved from the parent clip here just as in pullVariable, so
    // both reach the same variable.
    if (f.edit->variable.empty() || !f.self->clipParent)
        return;
    std::string value = toUtf8(f.edit->editor.text());
    if (f.state->html) {
        // An HTML field's variable holds its markup.
        f.state->formats.fit(f.edit->editor.text().size(), f.state->newFormat);
        value = text::toHtml(f.edit->editor.text(), f.state->formats, f.state->newFormat);
        // Remembering the markup written lets the next pullVariable recognise it as the field's
        // own and return, instead of parsing it back into the field.
        f.edit->boundHtml = value;
    }
    in.setVariableAt(f.self->clipParent, f.edit->variable, value);
}

// Declared ahead because the text setters below need them, while the per-field script data they
// read is defined further down.
text::StyleLookup styleLookup(Interpreter& in, const Field& f);
bool hasStyleSheet(const Field& f);
// The markup last given to a field with a style sheet, as given.
std::optional<std::string>& styledSource(const Field& f);

// A field with a style sheet reads whatever it is given, text too, as
// markup styled by the sheet, and gives that markup back as it came.
void setStyled(Interpreter& in, const Field& f, const std::string& value) {
    // The text is parsed first, since writeVariable and refit both read the result from the
    // editor. The variable receives the plain text or the markup generated from it, not the source
    // string kept for htmlText.
    text::setFieldHtml(*f.edit, value, styleLookup(in, f), in.version());
    styledSource(f) = value;
    writeVariable(in, f);
    refit(in, f);
}

// Shared path for plain text from scripts. The editor is filled before the variable is written and
// the box refitted, because both steps take their input from the editor and not from value.
void setText(Interpreter& in, const Field& f, const std::string& value) {
    if (hasStyleSheet(f)) {
        setStyled(in, f, value);
        return;
    }
    styledSource(f).reset();
    text::setFieldText(*f.edit, toU32(value));
    writeVariable(in, f);
    refit(in, f);
}

// Chooses one of three ways: a style sheet takes the string as styled markup, a field that is not
// in HTML mode takes it as plain text with the tags left as visible characters, and an HTML field
// parses it with no style lookup.
void setHtml(Interpreter& in, const Field& f, const std::string& value) {
    if (hasStyleSheet(f)) {
        setStyled(in, f, value);
        return;
    }
    if (!f.state->html) {
        setText(in, f, value);
        return;
    }
    styledSource(f).reset();
    text::setFieldHtml(*f.edit, value, {}, in.version());
    writeVariable(in, f);
    refit(in, f);
}

// ---- accessors ----

using Getter = Value (*)(Interpreter&, const Field&);
using Setter = void (*)(Interpreter&, const Field&, const Value&);

// The getter is a template argument, so each accessor becomes an ordinary function with the
// signature the property tables need. An object that locate does not accept reads as undefined,
// and G can rely on all pointers in f being set.
template <Getter G> Value get(Interpreter& in, Object* self, std::vector<Value>&) {
    Field f = locate(in, self);
    return f.edit ? G(in, f) : Value();
}

// Mirrors get: on an object that is not a live field the assignment does nothing, and a missing
// argument is left to arg. S runs after the bound variable was pulled, so a write to the text
// comes last and wins.
template <Setter S> Value set(Interpreter& in, Object* self, std::vector<Value>& args) {
    Field f = locate(in, self);
    if (f.edit)
        S(in, f, arg(args, 0));
    return {};
}

// The rendering hints and filters were added later than the rest: on an
// object that is no field, setting one keeps the value as the object's own.
template <Setter S, const char* Name>
Value setLater(Interpreter& in, Object* self, std::vector<Value>& args) {
    Field f = locate(in, self);
    if (f.edit)
        S(in, f, arg(args, 0));
    else if (self && !self->isClip())
        self->put(Name, arg(args, 0));
    return {};
}
// These are named arrays because a string literal cannot be a template argument, whereas the
// address of a constant with static storage can. Each text must equal the property's name in
// kProperties, since setLater stores the value under it.
constexpr char kFilters[] = "filters";
constexpr char kSharpness[] = "sharpness";
constexpr char kThickness[] = "thickness";
constexpr char kAntiAliasType[] = "antiAliasType";
constexpr char kGridFitType[] = "gridFitType";

using Flag = bool text::TextFieldState::*;
// The member pointer M picks the flag, so one pair of functions serves all the plain on/off
// properties of TextFieldState.
template <Flag M> Value getState(Interpreter&, const Field& f) {
    return f.state->*M;
}
// wordWrap and embedFonts change the layout, so the box is refitted. For flags that leave the
// layout alone, such as border, the call still raises the revision. Switching html does not parse
// the existing text again.
template <Flag M> void setState(Interpreter& in, const Field& f, const Value& v) {
    f.state->*M = in.toBoolean(v);
    refit(in, f);
}

using Colour = uint32_t text::TextFieldState::*;
template <Colour M> Value getColour(Interpreter&, const Field& f) {
    return static_cast<double>(f.state->*M);
}
template <Colour M> void setColour(Interpreter& in, const Field& f, const Value& v) {
    // The number wraps to 32 bits and its top byte is dropped: -1 becomes 0xffffff, and 0x1ff0000
    // becomes 0xff0000. A colour does not alter the size of the text, so the revision is raised
    // directly and no refit is needed.
    f.state->*M = static_cast<uint32_t>(in.toInt32(v)) & 0xffffff;
    ++f.edit->revision;
}

Value getTextValue(Interpreter&, const Field& f) {
    return toUtf8(f.edit->editor.text());
}
void setTextValue(Interpreter& in, const Field& f, const Value& v) {
    setText(in, f, in.toString(v));
}

Value getHtmlText(Interpreter& in, const Field& f) {
    // A field with a style sheet gives back the markup it was given, and
    // its text as markup when it was given none, HTML field or not.
    if (hasStyleSheet(f) && styledSource(f))
        return *styledSource(f);
    // With neither HTML mode nor a style sheet, htmlText is the bare text with nothing escaped,
    // the same string that the text property gives.
    if (!f.state->html && !hasStyleSheet(f))
        return toUtf8(f.edit->editor.text());
    // Movies before version 8 read an empty field's markup as empty.
    if (f.edit->editor.text().empty() && in.version() < 8)
        return "";
    f.state->formats.fit(f.edit->editor.text().size(), f.state->newFormat);
    return text::toHtml(f.edit->editor.text(), f.state->formats, f.state->newFormat);
}
void setHtmlText(Interpreter& in, const Field& f, const Value& v) {
    setHtml(in, f, in.toString(v));
}

Value getAutoSize(Interpreter&, const Field& f) {
    // Indexed by the enum's numeric value, so the order here must follow the order in which
    // AutoSize declares its modes.
    static const char* const kNames[] = {"none", "left", "center", "right"};
    return kNames[static_cast<int>(f.state->autoSize)];
}
void setAutoSize(Interpreter& in, const Field& f, const Value& v) {
    using text::AutoSize;
    // Booleans are handled apart from strings: true means left and false means none. Other values
    // go through their string form in lower case, so "Center" works, while the number 1 becomes
    // "1", matches no mode and switches auto-sizing off.
    AutoSize mode = AutoSize::None;
    if (v.isBool()) {
        mode = v.asBool() ? AutoSize::Left : AutoSize::None;
    } else {
        std::string s = in.toString(v);
        // The cast to unsigned char matters because tolower is undefined for negative values,
        // which the bytes of non-ASCII UTF-8 text would be where char is signed.
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        mode = s == "left"     ? AutoSize::Left
               : s == "center" ? AutoSize::Center
               : s == "right"  ? AutoSize::Right
                               : AutoSize::None;
    }
    f.state->autoSize = mode;
    refit(in, f);
}

Value getMultiline(Interpreter&, const Field& f) {
    return f.edit->editor.multiline();
}
void setMultiline(Interpreter& in, const Field& f, const Value& v) {
    f.edit->editor.setMultiline(in.toBoolean(v));
    refit(in, f);
}

Value getPassword(Interpreter&, const Field& f) {
    return f.edit->editor.password();
}
void setPassword(Interpreter& in, const Field& f, const Value& v) {
    f.edit->editor.setPassword(in.toBoolean(v));
    // layoutOf hands the password setting to the layout, so the measured size can change although
    // the text itself does not.
    refit(in, f);
}

Value getSelectable(Interpreter&, const Field& f) {
    return f.edit->selectable;
}
void setSelectable(Interpreter& in, const Field& f, const Value& v) {
    f.edit->selectable = in.toBoolean(v);
    ++f.edit->revision;
}

Value getType(Interpreter&, const Field& f) {
    return f.edit->editable ? "input" : "dynamic";
}
void setType(Interpreter& in, const Field& f, const Value& v) {
    std::string s = in.toString(v);
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The comparison ignores case, and any other word leaves the field's type as it was.
    if (s == "input" || s == "dynamic")
        f.edit->editable = s == "input";
    ++f.edit->revision;
}

Value getMaxChars(Interpreter&, const Field& f) {
    // The editor uses 0 for "no limit", which scripts read as null.
    size_t n = f.edit->editor.maxChars();
    return n ? Value(static_cast<double>(n)) : Value::null();
}
void setMaxChars(Interpreter& in, const Field& f, const Value& v) {
    double n = in.toInteger(v);
    // Zero and negative numbers remove the limit. Large ones are capped at 4294967295 while still
    // a double, because converting a double that does not fit an integer type is undefined.
    f.edit->editor.setMaxChars(n > 0 ? static_cast<size_t>(std::min(n, 4294967295.0)) : 0);
}

Value getRestrict(Interpreter&, const Field& f) {
    return f.state->restrictText ? Value(*f.state->restrictText) : Value::null();
}
void setRestrict(Interpreter& in, const Field& f, const Value& v) {
    // Null, undefined and the empty string all drop the stored text, so the property reads null
    // again, and the editor gets a default TextRestrict. The stored text and the editor's parsed
    // form must change together.
    if (v.isNullish() || (v.isString() && v.asString().empty())) {
        f.state->restrictText.reset();
        f.edit->editor.setRestrict(input::TextRestrict());
        return;
    }
    // The string is kept as the script wrote it so that reading the property gives it back. The
    // editor works from the parsed form built from that same string.
    f.state->restrictText = in.toString(v);
    f.edit->editor.setRestrict(input::TextRestrict(toU32(*f.state->restrictText)));
}

Value getVariable(Interpreter&, const Field& f) {
    return f.edit->variable.empty() ? Value::null() : Value(f.edit->variable);
}
void setVariable(Interpreter& in, const Field& f, const Value& v) {
    // Null and undefined unbind the field, which keeps its present text. An empty path does the
    // same, since the other methods take an empty variable to mean "not bound".
    f.edit->variable = v.isNullish() ? std::string() : in.toString(v);
    if (f.edit->variable.empty() || !f.self->clipParent)
        return;
    // A variable that already has a value wins over the field's text. It is pulled with anyOwner
    // set, so a plain object's variable shows at once on binding, whereas later pulls read through
    // clips alone.
    if (!in.variableAt(f.self->clipParent, f.edit->variable).isUndefined()) {
        pullVariable(in, f, true);
        return;
    }
    // Bound to an unset variable, the field starts over from its definition's
    // text, and that text becomes the variable's value (unless it is empty).
    std::unique_ptr<input::EditField> fresh = makeFieldFor(in, *f.object);
    // Just the text and its formats are taken from the fresh field. The box, the flags and
    // newFormat stay as scripts have set them, and fresh is dropped when the method ends.
    f.edit->editor.setText(fresh->editor.text());
    f.state->formats = fresh->text.formats;
    f.state->formats.fit(f.edit->editor.text().size(), f.state->newFormat);
    ++f.edit->revision;
    if (!f.edit->editor.text().empty())
        writeVariable(in, f);
    refit(in, f);
}

// Reads the colour that new text will get, not that of the characters present: colouring a range
// with setTextFormat does not show here. An unset colour reads as 0, black.
Value getTextColor(Interpreter&, const Field& f) {
    return static_cast<double>(f.state->newFormat.color.value_or(0));
}
// A format with just its colour set is laid over every character and over newFormat, so fonts and
// sizes stay and text added later has the same colour. Fitting the map first makes its size equal
// to the text's, so the whole text is covered.
void setTextColor(Interpreter& in, const Field& f, const Value& v) {
    text::TextFormat colour;
    colour.color = static_cast<uint32_t>(in.toInt32(v)) & 0xffffff;
    f.state->formats.fit(f.edit->editor.text().size(), f.state->newFormat);
    f.state->formats.apply(0, f.state->formats.size(), colour);
    f.state->newFormat.apply(colour);
    ++f.edit->revision;
}

Value getLength(Interpreter&, const Field& f) {
    return static_cast<double>(f.edit->editor.text().size());
}

// Whole pixels, fractions cut off.
Value getTextWidth(Interpreter& in, const Field& f) {
    return std::floor(layoutOf(in, f).textWidth);
}
Value getTextHeight(Interpreter& in, const Field& f) {
    return std::floor(layoutOf(in, f).textHeight);
}

// The pixels left for lines once both gutters are taken off. A box 2000 twips high is 100 pixels
// and shows 96 pixels of text.
double visibleHeight(const Field& f) {
    return (f.state->bounds.yMax - f.state->bounds.yMin) / 20.0 - 2 * kGutter;
}

// The highest first line that still shows the last line.
// An unwrapped field does not scroll to the empty line after a closing
// break; a wrapped one does.
int maxScroll(const text::TextLayout& layout, double visible, bool wordWrap) {
    int lines = static_cast<int>(layout.lines.size());
    if (!wordWrap && lines > 1 && layout.lines.back().begin == layout.lines.back().end)
        --lines;
    const text::LayoutLine& last = layout.lines[static_cast<size_t>(lines - 1)];
    double bottom = last.top + last.ascent + last.descent;
    int first = 1;
    // The extra 0.01 pixel keeps rounding in the sums from scrolling one line too far when the
    // lines fit exactly. The test on lines stops the search at the last line, even when that line
    // alone is taller than the field.
    while (first < lines && bottom - layout.lines[static_cast<size_t>(first - 1)].top > visible + 0.01)
        ++first;
    return first;
}

Value getScroll(Interpreter& in, const Field& f) {
    int max = maxScroll(layoutOf(in, f), visibleHeight(f), f.state->wordWrap);
    // The stored line is limited on reading and not changed, because the text or the box may have
    // shrunk since it was set.
    return static_cast<double>(std::clamp(f.state->scroll, 1, max));
}
void setScroll(Interpreter& in, const Field& f, const Value& v) {
    double n = in.toNumber(v);
    // NaN and the infinities leave the scroll position alone. They must be sorted out before the
    // conversion to 32 bits below, which would turn them into an ordinary line number.
    if (!std::isfinite(n))
        return;
    int max = maxScroll(layoutOf(in, f), visibleHeight(f), f.state->wordWrap);
    // The line is taken as a 32-bit whole number and counted from 0 with
    // wrapping arithmetic, so the lowest number wraps round to the last line.
    const uint32_t line = static_cast<uint32_t>(in.toInt32(Value(n))) - 1u;
    const int64_t index = static_cast<int32_t>(line);
    f.state->scroll = static_cast<int>(std::clamp<int64_t>(index, 0, max - 1) + 1);
    ++f.edit->revision;
}
Value getMaxScroll(Interpreter& in, const Field& f) {
    return static_cast<double>(maxScroll(layoutOf(in, f), visibleHeight(f), f.state->wordWrap));
}
Value getBottomScroll(Interpreter& in, const Field& f) {
    text::TextLayout layout = layoutOf(in, f);
    int lines = static_cast<int>(layout.lines.size());
    int first = std::clamp(f.state->scroll, 1, maxScroll(layout, visibleHeight(f), f.state->wordWrap));
    double top = layout.lines[static_cast<size_t>(first - 1)].top;
    int last = first;
    // The index starts at 0 while line numbers start at 1, so i = first is already the line after
    // the top one, and i + 1 is its number.
    for (int i = first; i < lines; ++i) {
        const text::LayoutLine& line = layout.lines[static_cast<size_t>(i)];
        if (line.top + line.ascent + line.descent - top > visibleHeight(f) + 0.01)
            break;
        last = i + 1;
    }
    return static_cast<double>(last);
}
Value getHScroll(Interpreter&, const Field& f) {
    return f.state->hscroll;
}
// Horizontal scrolling is in whole pixels, not characters. A box of 2000 twips shows 96 pixels, so
// text 150.4 pixels wide can scroll by 54. Text that fits gives 0, and a wrapped field has nothing
// to scroll to.
double maxHScroll(Interpreter& in, const Field& f) {
    if (f.state->wordWrap)
        return 0;
    double visible = (f.state->bounds.xMax - f.state->bounds.xMin) / 20.0 - 2 * kGutter;
    return std::max(0.0, std::round(layoutOf(in, f).marginWidth - visible));
}
void setHScroll(Interpreter& in, const Field& f, const Value& v) {
    // A 32-bit whole number: NaN is 0, and past 2^31 it wraps negative.
    double n = in.toInt32(v);
    // The limit is worked out from the layout at the time of writing. getHScroll returns the
    // stored number without limiting it again, unlike getScroll.
    f.state->hscroll = std::clamp(n, 0.0, maxHScroll(in, f));
    ++f.edit->revision;
}
Value getMaxHScroll(Interpreter& in, const Field& f) {
    return maxHScroll(in, f);
}

// ---- display properties ----

Value getX(Interpreter&, const Field& f) {
    // autoShift is measured in the field's own units, so it passes through the matrix's a before
    // joining tx. With tx 2000 and a shift of -400, an unscaled field reads 80, and one with a =
    // 0.5 reads 90.
    return (f.object->matrix.tx + f.state->autoShift * f.object->matrix.a) / 20.0;
}
void setX(Interpreter& in, const Field& f, const Value& v) {
    double n = in.toNumber(v);
    // The inverse of getX: setting 50 with a shift of -400 and a = 1 stores 1400 in tx, which
    // reads back as 50. Leaving out the shift would make an auto-sized field jump when a script
    // assigns its own _x to it.
    if (std::isfinite(n)) // whole twips, as clips take them
        f.object->matrix.tx = std::trunc(n * 20) - f.state->autoShift * f.object->matrix.a;
}
Value getY(Interpreter&, const Field& f) {
    // The shift runs along the field's own x axis, so its part in y comes through b, which is 0
    // for a field that is not rotated.
    return (f.object->matrix.ty + f.state->autoShift * f.object->matrix.b) / 20.0;
}
void setY(Interpreter& in, const Field& f, const Value& v) {
    double n = in.toNumber(v);
    if (std::isfinite(n))
        f.object->matrix.ty = std::trunc(n * 20) - f.state->autoShift * f.object->matrix.b;
}

// The scale is the length of the transformed x axis, so it holds under rotation and is never
// negative. yScale does the same with the y axis.
double xScale(const Matrix& m) {
    return std::hypot(m.a, m.b);
}
double yScale(const Matrix& m) {
    return std::hypot(m.c, m.d);
}

// The extent of the field's box as its transform places it, each corner
// on whole twips: a rotated field reads the width of its bounding box.
double placedExtent(const Field& f, bool horizontal) {
    // All four corners are placed, because under rotation any of them can be the outermost. A box
    // of 2000 by 400 twips turned by 90 degrees spans 400 twips across, so its width reads 20
    // pixels.
    const geometry::Box& b = f.state->bounds;
    const Matrix& m = f.object->matrix;
    double low = 0, high = 0;
    bool first = true;
    for (double x : {b.xMin, b.xMax})
        for (double y : {b.yMin, b.yMax}) {
            double v = std::round(horizontal ? m.a * x + m.c * y + m.tx : m.b * x + m.d * y + m.ty);
            // The first corner sets both limits. Starting from 0 instead would stretch the extent
            // to the parent's origin.
            low = first ? v : std::min(low, v);
            high = first ? v : std::max(high, v);
            first = false;
        }
    return (high - low) / 20.0;
}

Value getWidth(Interpreter&, const Field& f) {
    return placedExtent(f, true);
}
// A width or height set sizes the box itself, in the field's own pixels: a
// scaled field keeps its scale.
void setWidth(Interpreter& in, const Field& f, const Value& v) {
    // NaN, infinities and negative sizes are ignored, and fractions of a twip are cut off: 10.57
    // pixels become 211 twips. On an auto-sized field without wrapping, refit then puts the width
    // of the text back.
    double n = in.toNumber(v);
    if (!std::isfinite(n) || n < 0)
        return;
    f.state->bounds.xMax = f.state->bounds.xMin + std::trunc(n * 20);
    refit(in, f);
}
Value getHeight(Interpreter&, const Field& f) {
    return placedExtent(f, false);
}
void setHeight(Interpreter& in, const Field& f, const Value& v) {
    // Works as setWidth does, but on the bottom edge. With auto-sizing on, wrapped or not, refit
    // replaces the height with that of the text.
    double n = in.toNumber(v);
    if (!std::isfinite(n) || n < 0)
        return;
    f.state->bounds.yMax = f.state->bounds.yMin + std::trunc(n * 20);
    refit(in, f);
}

// Writes a matrix of pure scale and rotation; any skew it had is lost, and the position is left
// alone. Scales and angle come in by value, so callers can work them out from the same matrix
// before its members are overwritten.
void rebuild(Matrix& m, double xs, double ys, double rotation) {
    m.a = xs * std::cos(rotation);
    m.b = xs * std::sin(rotation);
    m.c = -ys * std::sin(rotation);
    m.d = ys * std::cos(rotation);
}
Value getXScale(Interpreter&, const Field& f) {
    return xScale(f.object->matrix) * 100;
}
void setXScale(Interpreter& in, const Field& f, const Value& v) {
    double n = in.toNumber(v);
    Matrix& m = f.object->matrix;
    // 50 means a factor of 0.5. The y scale and the angle are read back from the matrix and put in
    // again unchanged.
    if (std::isfinite(n))
        rebuild(m, n / 100, yScale(m), std::atan2(m.b, m.a));
}
Value getYScale(Interpreter&, const Field& f) {
    return yScale(f.object->matrix) * 100;
}
void setYScale(Interpreter& in, const Field& f, const Value& v) {
    double n = in.toNumber(v);
    Matrix& m = f.object->matrix;
    if (std::isfinite(n))
        rebuild(m, xScale(m), n / 100, std::atan2(m.b, m.a));
}
Value getRotation(Interpreter&, const Field& f) {
    const Matrix& m = f.object->matrix;
    // The angle of the transformed x axis, between -180 and 180 degrees, so a field set to 270
    // reads about -90.
    return std::atan2(m.b, m.a) * 180 / std::numbers::pi;
}
void setRotation(Interpreter& in, const Field& f, const Value& v) {
    double n = in.toNumber(v);
    Matrix& m = f.object->matrix;
    // Whole turns are removed first: 450 becomes 90, and -90 stays as it is, since fmod keeps the
    // sign. The remainder is turned into radians for rebuild.
    if (std::isfinite(n))
        rebuild(m, xScale(m), yScale(m), std::fmod(n, 360.0) * std::numbers::pi / 180);
}
Value getAlpha(Interpreter&, const Field& f) {
    // The multiplier counts 256 as fully opaque, which reads as 100.
    return f.object->colorTransform.aMult / 256.0 * 100;
}
void setAlpha(Interpreter& in, const Field& f, const Value& v) {
    double n = in.toNumber(v);
    // Setting 50 stores 128 and reads back as 50, but 33 gives 84.48, is stored as 84 and reads as
    // 32.8125. The clamp comes before the cast, since a double that does not fit 16 bits has no
    // defined conversion.
    if (std::isfinite(n))
        f.object->colorTransform.aMult = static_cast<int16_t>(std::clamp(n * 2.56, -32768.0, 32767.0));
}
Value getVisible(Interpreter&, const Field& f) {
    return f.object->visible;
}
void setVisible(Interpreter& in, const Field& f, const Value& v) {
    f.object->visible = in.toBoolean(v);
}
Value getName(Interpreter&, const Field& f) {
    return Interpreter::instanceName(*f.object);
}
void setName(Interpreter& in, const Field& f, const Value& v) {
    f.object->name = in.toString(v);
    // The script object keeps its own copy of the name, from which getTarget builds its path, so
    // it must be renewed whenever the display object's name changes.
    f.self->clipName = Interpreter::instanceName(*f.object);
}
Value getParent(Interpreter&, const Field& f) {
    return f.self->clipParent ? Value(f.self->clipParent) : Value();
}
Value getTarget(Interpreter& in, const Field& f) {
    // The root's path is "/", which is dropped to avoid a double slash: a field "name" on the root
    // gives "/name", and one in the clip "form" gives "/form/name".
    std::string parent = in.clips().slashPath(f.self->clipParent);
    return (parent == "/" ? "" : parent) + "/" + f.self->clipName;
}

// ---- style sheets ----

// What only scripts see of a field: its style sheet and the rendering
// hints and tab order it was given (kept and read back).
class FieldHost : public HostData {
  public:
    // A plain pointer that owns nothing; the sheet is reported through visitReferences below.
    // hasStyleSheet tests this very pointer, so clearing it returns the field to ordinary text
    // handling.
    Object* styleSheet = nullptr;
    std::optional<std::string> styledSource;
    Value filters;
    Value tabIndex;
    std::string antiAliasType = "normal";
    std::string gridFitType = "pixel";
    double sharpness = 0;
    double thickness = 0;
    // Reports the script objects that this data refers to. A new member that can hold an object
    // has to be reported here as well, because nothing else in the class makes it known.
    void visitReferences(const std::function<void(Object*)>& visit) const override {
        if (styleSheet)
            visit(styleSheet);
        if (Object* o = filters.objectOrNull())
            visit(o);
        if (Object* o = tabIndex.objectOrNull())
            visit(o);
    }
};

// Makes the data on first use, so even asking whether a field has a style sheet creates it with
// its defaults. Host data of another kind on the object would be replaced. The reference holds
// until the object's host is replaced or destroyed.
FieldHost& hostOf(Object* self) {
    auto* host = dynamic_cast<FieldHost*>(self->host.get());
    if (!host) {
        self->host = std::make_unique<FieldHost>();
        host = static_cast<FieldHost*>(self->host.get());
    }
    return *host;
}

bool hasStyleSheet(const Field& f) {
    return hostOf(f.self).styleSheet != nullptr;
}
std::optional<std::string>& styledSource(const Field& f) {
    return hostOf(f.self).styledSource;
}

Value getStyleSheet(Interpreter&, const Field& f) {
    Object* sheet = hostOf(f.self).styleSheet;
    return sheet ? Value(sheet) : Value();
}
// Any object but a clip or a field is taken; anything else takes the
// sheet away.
void setStyleSheet(Interpreter& in, const Field& f, const Value& v) {
    Object* sheet = v.objectOrNull();
    if (sheet && (sheet->isClip() || in.clips().isTextField(sheet)))
        sheet = nullptr;
    FieldHost& host = hostOf(f.self);
    // The new sheet must be in place before the markup is parsed again, as setStyled looks it up
    // through the host. The source is copied out first because setStyled assigns to that same
    // member. Text that was never given under a sheet stays as it is until the next assignment.
    host.styleSheet = sheet;
    if (!sheet) {
        host.styledSource.reset();
        return;
    }
    // Markup the field was given under a sheet reads again by the new one.
    if (std::optional<std::string> source = host.styledSource)
        setStyled(in, f, *source);
}

Value getFilters(Interpreter& in, const Field& f) {
    Value& filters = hostOf(f.self).filters;
    // A stored value comes back as the same object the script assigned. With none stored, each
    // read makes a new empty array that is not kept, so adding to it has no effect on the field
    // until it is assigned.
    return filters.isObject() ? filters : Value(in.makeArray());
}
void setFilters(Interpreter&, const Field& f, const Value& v) {
    hostOf(f.self).filters = v.objectOrNull() ? v : Value();
}
Value getTabIndex(Interpreter&, const Field& f) {
    return hostOf(f.self).tabIndex;
}
// A field keeps its tabIndex as an unsigned 32-bit number.
void setTabIndex(Interpreter& in, const Field& f, const Value& v) {
    // Negative numbers wrap to large ones: -1 reads back as 4294967295. Undefined takes the
    // setting away.
    hostOf(f.self).tabIndex =
        v.isUndefined() ? Value() : Value(static_cast<double>(static_cast<uint32_t>(in.toInt32(v))));
}
Value getAntiAliasType(Interpreter&, const Field& f) {
    return hostOf(f.self).antiAliasType;
}
void setAntiAliasType(Interpreter& in, const Field& f, const Value& v) {
    std::string s = in.toString(v);
    // Matched exactly, upper and lower case included, unlike the type property. An unknown word
    // leaves the old setting.
    if (s == "normal" || s == "advanced")
        hostOf(f.self).antiAliasType = s;
}
Value getGridFitType(Interpreter&, const Field& f) {
    return hostOf(f.self).gridFitType;
}
void setGridFitType(Interpreter& in, const Field& f, const Value& v) {
    std::string s = in.toString(v);
    if (s == "none" || s == "pixel" || s == "subpixel")
        hostOf(f.self).gridFitType = s;
}
Value getSharpness(Interpreter&, const Field& f) {
    return hostOf(f.self).sharpness;
}
// Any number is kept as given, NaN and the infinities too.
void setSharpness(Interpreter& in, const Field& f, const Value& v) {
    hostOf(f.self).sharpness = in.toNumber(v);
}
Value getThickness(Interpreter&, const Field& f) {
    return hostOf(f.self).thickness;
}
void setThickness(Interpreter& in, const Field& f, const Value& v) {
    hostOf(f.self).thickness = in.toNumber(v);
}

// A field starts with the rendering hints its definition's CSMTextSettings
// gives: id, the anti-aliasing kind (2 bits) and grid fitting (3 bits),
// then thickness and sharpness as 32-bit floats.
void takeRenderHints(Interpreter& in, const Field& f) {
    // The hints are stored in a tag of their own that names the field's character id. Id 0 belongs
    // to fields made by createTextField, which have no definition in the movie, so no hints are
    // taken for them.
    const CharacterDef* hints =
        in.clips().stage().dictionary.findAttachment(f.object->character->id, TagCode::CsmTextSettings);
    if (!hints || f.object->character->id == 0)
        return;
    Reader r(hints->body);
    r.u16();
    uint32_t advanced = r.ub(2);
    uint32_t gridFit = r.ub(3);
    // The two bit fields use 5 bits of their byte. The floats begin at the next whole byte, so the
    // other 3 bits have to be skipped.
    r.alignToByte();
    double thickness = r.f32();
    double sharpness = r.f32();
    // Everything is read before anything is stored, so a tag that ends too early leaves the field
    // with its default hints instead of a partial set.
    if (r.failed())
        return;
    static const char* const kGridFit[] = {"none", "pixel", "subpixel"};
    FieldHost& host = hostOf(f.self);
    host.antiAliasType = advanced == 1 ? "advanced" : "normal";
    // Three bits can hold 0 to 7 but just three names exist. For a larger number the field keeps
    // the default, "pixel".
    if (gridFit < std::size(kGridFit))
        host.gridFitType = kGridFit[gridFit];
    host.thickness = thickness;
    host.sharpness = sharpness;
}

// An empty function means no sheet. Otherwise each selector is looked up in the sheet at the
// moment of the call, so a later change to the sheet shows when markup is next parsed. The
// function holds the sheet without owning it.
text::StyleLookup styleLookup(Interpreter& in, const Field& f) {
    Object* sheet = hostOf(f.self).styleSheet;
    if (!sheet)
        return {};
    return [&in, sheet](const std::string& selector) { return styleSheetFormat(in, sheet, selector); };
}

// ---- methods ----

Value getDepth(Interpreter& in, Object* self, std::vector<Value>&) {
    Field f = locate(in, self);
    return f.edit ? Value(static_cast<double>(f.object->depth) - kDepthOffset) : Value();
}

Value removeTextField(Interpreter& in, Object* self, std::vector<Value>&) {
    Field f = locate(in, self);
    ClipRef parent;
    // Fields below the offset, those with negative script depths, are left in place. The parent is
    // resolved again because the removal works on its display list.
    if (!f.edit || f.object->depth < kDepthOffset || !in.clips().resolve(self->clipParent, parent))
        return {};
    // After this call the display object is gone, so f.object, f.edit and f.state must not be used
    // again.
    in.clips().stage().runner.removeAt(*parent.list, f.object->depth);
    return {};
}

// [begin, end) of a format call's first arguments, within the text; false
// when they name no characters.
bool range(Interpreter& in, const std::vector<Value>& args, size_t count, size_t length, size_t& begin,
           size_t& end) {
    // For a text of 10 characters: no arguments give 0 to 10, (3) gives 3 to 4, (3, 6) gives 3 to
    // 6, and (12) gives the empty range 10 to 10. (6, 3) and a negative begin return false.
    begin = 0;
    end = length;
    if (count >= 1) {
        double b = in.toInteger(args[0]);
        if (b < 0)
            return false;
        begin = static_cast<size_t>(std::min(b, static_cast<double>(length)));
        end = std::min(begin + 1, length);
    }
    if (count >= 2) {
        double e = in.toInteger(args[1]);
        // A negative end becomes 0 and one past the text becomes its length. Limiting it as a
        // double keeps the cast defined, and an end that falls before begin is turned down by the
        // final comparison.
        end = static_cast<size_t>(std::clamp(e, 0.0, static_cast<double>(length)));
    }
    return begin <= end;
}

Value getTextFormat(Interpreter& in, Object* self, std::vector<Value>& args) {
    Field f = locate(in, self);
    if (!f.edit)
        return {};
    size_t length = f.edit->editor.text().size();
    f.state->formats.fit(length, f.state->newFormat);
    size_t count = std::min<size_t>(args.size(), 2);
    // Trailing undefined arguments count as not given, so (3, undefined) asks for the single
    // character 3 just as (3) does.
    while (count > 0 && args[count - 1].isUndefined())
        --count;
    size_t begin = 0, end = 0;
    text::TextFormat none;
    none.display = "block";
    // No characters in the range: every member is mixed.
    if (!range(in, args, count, length, begin, end) || begin >= end)
        return makeTextFormat(in, none);
    return makeTextFormat(in, f.state->formats.common(begin, end, none));
}

Value setTextFormat(Interpreter& in, Object* self, std::vector<Value>& args) {
    Field f = locate(in, self);
    if (!f.edit || args.empty())
        return {};
    // The format comes last: (format), (index, format) or (begin, end, format).
    size_t count = std::min<size_t>(args.size() - 1, 2);
    // The object must carry a text format; with anything else in the last place the call changes
    // nothing.
    const text::TextFormat* format = textFormatOf(args[count]);
    if (!format)
        return {};
    size_t length = f.edit->editor.text().size();
    f.state->formats.fit(length, f.state->newFormat);
    size_t begin = 0, end = 0;
    if (!range(in, args, count, length, begin, end))
        return {};
    // An empty range passes the test above but covers no characters. newFormat is left as it was,
    // and the refit follows because a new font or size changes the extent of the text.
    f.state->formats.apply(begin, end, *format);
    refit(in, f);
    return {};
}

Value getNewTextFormat(Interpreter& in, Object* self, std::vector<Value>&) {
    Field f = locate(in, self);
    return f.edit ? Value(makeTextFormat(in, f.state->newFormat)) : Value();
}

Value setNewTextFormat(Interpreter& in, Object* self, std::vector<Value>& args) {
    Field f = locate(in, self);
    const text::TextFormat* format = textFormatOf(arg(args, 0));
    // The format is laid over newFormat, not put in its place, so members it leaves unset keep
    // their values. No characters change, so there is nothing to refit.
    if (f.edit && format)
        f.state->newFormat.apply(*format);
    return {};
}

// Makes the same cut in the text and in its format map, which must stay equally long. Replacing 2
// to 4 of "abcdef" with "XYZ" gives "abXYZef", a map of 7 entries and the caret at 5. Inserted
// text takes the format of the character at begin, or newFormat at the end of the text.
void replaceRange(Interpreter& in, const Field& f, size_t begin, size_t end, const std::string& with) {
    std::u32string s = f.edit->editor.text();
    f.state->formats.fit(s.size(), f.state->newFormat);
    // begin is limited first because it is the lower bound for end, and std::clamp needs its lower
    // bound not to exceed the upper one.
    begin = std::min(begin, s.size());
    end = std::clamp(end, begin, s.size());
    std::u32string inserted = toU32(with);
    text::TextFormat format = begin < s.size() ? f.state->formats.at(begin) : f.state->newFormat;
    s.replace(begin, end - begin, inserted);
    text::FormatMap formats = f.state->formats;
    formats.replace(begin, end, inserted.size(), format);
    f.edit->editor.setText(s);
    f.state->formats = std::move(formats);
    f.edit->editor.setSelection(begin + inserted.size(), begin + inserted.size());
    writeVariable(in, f);
    refit(in, f);
}

Value replaceSel(Interpreter& in, Object* self, std::vector<Value>& args) {
    Field f = locate(in, self);
    if (!f.edit || args.empty())
        return {};
    // With nothing selected, begin and end are equal and the text goes in at the caret.
    replaceRange(in, f, f.edit->editor.selectionBegin(), f.edit->editor.selectionEnd(), in.toString(args[0]));
    return {};
}

Value replaceText(Interpreter& in, Object* self, std::vector<Value>& args) {
    Field f = locate(in, self);
    if (!f.edit || args.size() < 3)
        return {};
    double b = in.toInteger(args[0]), e = in.toInteger(args[1]);
    // A negative begin or a reversed range does nothing. Positions past the text are allowed:
    // replaceRange pulls them back to its length, so the new text is appended.
    if (b < 0 || e < b)
        return {};
    // The cap keeps the conversion from double to size_t defined for huge numbers; the exact
    // figure has no effect on texts shorter than it.
    replaceRange(in, f, static_cast<size_t>(std::min(b, 1e9)), static_cast<size_t>(std::min(e, 1e9)),
                 in.toString(args[2]));
    return {};
}

Value getFontList(Interpreter& in, Object*, std::vector<Value>&) {
    std::vector<Value> names;
    // Collects the names of the movie's embedded fonts in dictionary order, skipping nameless ones
    // and those already listed. Without a geometry cache none can be read, and the list holds just
    // the three device names added below.
    in.clips().stage().dictionary.forEach([&](const CharacterDef& def) {
        geometry::GeometryCache* cache = in.clips().stage().geometry;
        if (cache && geometry::isFontTag(def.tagCode)) {
            std::string name = cache->font(def).name;
            if (!name.empty() && std::none_of(names.begin(), names.end(),
                                              [&](const Value& v) { return v.asString() == name; }))
                names.emplace_back(name);
        }
    });
    for (const char* device : {"_sans", "_serif", "_typewriter"})
        names.emplace_back(device);
    return in.makeArray(names);
}

// A field made by `new TextField()` is no field: it answers undefined everywhere.
Value textFieldCtor(Interpreter& in, Object* self, std::vector<Value>&) {
    in.takeConstructing();
    if (self)
        self->nativeBacked = true;
    return {};
}

// In the order scripts enumerate them (newest first), so defined backwards.
constexpr NativeProperty kProperties[] = {
    {"gridFitType", get<getGridFitType>, setLater<setGridFitType, kGridFitType>},
    {"antiAliasType", get<getAntiAliasType>, setLater<setAntiAliasType, kAntiAliasType>},
    {"thickness", get<getThickness>, setLater<setThickness, kThickness>},
    {"sharpness", get<getSharpness>, setLater<setSharpness, kSharpness>},
    {"filters", get<getFilters>, setLater<setFilters, kFilters>},
    {"scroll", get<getScroll>, set<setScroll>},
    {"maxscroll", get<getMaxScroll>},
    {"borderColor", get<getColour<&text::TextFieldState::borderColor>>,
     set<setColour<&text::TextFieldState::borderColor>>},
    {"backgroundColor", get<getColour<&text::TextFieldState::backgroundColor>>,
     set<setColour<&text::TextFieldState::backgroundColor>>},
    {"textColor", get<getTextColor>, set<setTextColor>},
    {"tabIndex", get<getTabIndex>, set<setTabIndex>},
    {"autoSize", get<getAutoSize>, set<setAutoSize>},
    {"text", get<getTextValue>, set<setTextValue>},
    {"type", get<getType>, set<setType>},
    {"htmlText", get<getHtmlText>, set<setHtmlText>},
    {"variable", get<getVariable>, set<setVariable>},
    {"hscroll", get<getHScroll>, set<setHScroll>},
    {"maxhscroll", get<getMaxHScroll>},
    {"maxChars", get<getMaxChars>, set<setMaxChars>},
    {"embedFonts", get<getState<&text::TextFieldState::embedFonts>>,
     set<setState<&text::TextFieldState::embedFonts>>},
    {"html", get<getState<&text::TextFieldState::html>>, set<setState<&text::TextFieldState::html>>},
    {"border", get<getState<&text::TextFieldState::border>>, set<setState<&text::TextFieldState::border>>},
    {"background", get<getState<&text::TextFieldState::background>>,
     set<setState<&text::TextFieldState::background>>},
    {"wordWrap", get<getState<&text::TextFieldState::wordWrap>>,
     set<setState<&text::TextFieldState::wordWrap>>},
    {"password", get<getPassword>, set<setPassword>},
    {"multiline", get<getMultiline>, set<setMultiline>},
    {"selectable", get<getSelectable>, set<setSelectable>},
    {"length", get<getLength>},
    {"bottomScroll", get<getBottomScroll>},
    {"textWidth", get<getTextWidth>},
    {"textHeight", get<getTextHeight>},
    {"restrict", get<getRestrict>, set<setRestrict>},
    {"condenseWhite", get<getState<&text::TextFieldState::condenseWhite>>,
     set<setState<&text::TextFieldState::condenseWhite>>},
    {"mouseWheelEnabled", get<getState<&text::TextFieldState::mouseWheelEnabled>>,
     set<setState<&text::TextFieldState::mouseWheelEnabled>>},
    {"styleSheet", get<getStyleSheet>, set<setStyleSheet>},
};

// Display properties, hidden from enumeration as a clip's are.
constexpr NativeProperty kDisplayProperties[] = {
    {"_x", get<getX>, set<setX>},
    {"_y", get<getY>, set<setY>},
    {"_width", get<getWidth>, set<setWidth>},
    {"_height", get<getHeight>, set<setHeight>},
    {"_xscale", get<getXScale>, set<setXScale>},
    {"_yscale", get<getYScale>, set<setYScale>},
    {"_rotation", get<getRotation>, set<setRotation>},
    {"_alpha", get<getAlpha>, set<setAlpha>},
    {"_visible", get<getVisible>, set<setVisible>},
    {"_name", get<getName>, set<setName>},
    {"_parent", get<getParent>},
    {"_target", get<getTarget>},
};

constexpr NativeMethod kMethods[] = {
    {"getDepth", getDepth},
    {"removeTextField", removeTextField},
    {"getTextFormat", getTextFormat},
    {"setTextFormat", setTextFormat},
    {"getNewTextFormat", getNewTextFormat},
    {"setNewTextFormat", setNewTextFormat},
    {"replaceSel", replaceSel},
    {"replaceText", replaceText},
};

constexpr NativeMethod kStatics[] = {{"getFontList", getFontList}};

} // namespace

// Builds new editing state from the field's definition and hands ownership to the caller; state
// the object already has is not touched, which lets setVariable use the result as a source. With a
// geometry cache the parsed definition and its font come from there, otherwise the tag is parsed
// again and no font is set.
std::unique_ptr<input::EditField> makeFieldFor(Interpreter& in, const DisplayObject& object) {
    const Stage& stage = in.clips().stage();
    if (stage.geometry) {
        const geometry::EditText& def = stage.geometry->editText(*object.character);
        return text::makeEditField(def,
                                   text::FontFinder(stage.dictionary, *stage.geometry).fontOf(def.fontId));
    }
    return text::makeEditField(geometry::parseEditText(object.character->body, in.version()), nullptr);
}

// Returns a borrowed pointer, or null when the object is not a live field. Since it goes through
// locate, it can create the editing state and pull the bound variable on the way.
DisplayObject* textFieldDisplayObject(Interpreter& in, Object* field) {
    return locate(in, field).object;
}

Object* createTextField(Interpreter& in, Object* parent, const std::string& name, int depth, double x,
                        double y, double width, double height) {
    // The definition and its bytes are static because display objects keep a pointer to their
    // character and the definition refers to the bytes without copying them. All script-made
    // fields share this one.
    static const CharacterDef kScriptField = [] {
        // A DefineEditText with an empty box and nothing set: id 0, RECT of
        // five 0-bit fields, no flags, an empty variable name.
        static const uint8_t kBody[] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
        return CharacterDef{0, TagCode::DefineEditText, std::span<const uint8_t>(kBody)};
    }();
    ClipRef ref;
    std::optional<int32_t> listDepth = ClipBridge::listDepth(depth);
    // An unusable depth or a parent that no longer resolves is found out here, before whatever
    // occupies the depth is removed.
    if (!listDepth || !in.clips().resolve(parent, ref) || !ref.list)
        return nullptr;
    detail::TimelineRunner& runner = in.clips().stage().runner;
    // A depth holds one object, so whatever is there, field or not, gives way to the new one.
    if (ref.list->at(*listDepth))
        runner.removeAt(*ref.list, *listDepth);
    DisplayObject* object = runner.placeCharacter(*ref.list, *listDepth, &kScriptField, name, ref.nesting);
    if (!object)
        return nullptr;
    object->matrix.tx = std::round(x * 20);
    object->matrix.ty = std::round(y * 20);
    // Made now and not left to locate, because the box, the format and the typing flag are set on
    // it next. The definition's own box is empty, so it is replaced by one from 0, 0 to the size
    // asked for, in twips.
    object->editField = makeFieldFor(in, *object);
    text::TextFieldState& state = object->editField->text;
    state.bounds = geometry::Box{};
    state.bounds.add(geometry::Point{0, 0});
    state.bounds.add(geometry::Point{std::round(width * 20), std::round(height * 20)});
    text::TextFormat defaults = text::TextFormat::fieldDefault();
    state.newFormat = defaults;
    object->editField->editable = false;
    return in.clips().textFieldObject(parent, *object);
}

Object* duplicateTextField(Interpreter& in, Object* field, const std::string& name, int depth) {
    Field f = locate(in, field);
    if (!f.edit || !f.self->clipParent)
        return nullptr;
    ClipRef ref;
    std::optional<int32_t> listDepth = ClipBridge::listDepth(depth);
    if (!listDepth || !in.clips().resolve(f.self->clipParent, ref) || !ref.list)
        return nullptr;
    // The copy starts afresh from the field's definition: only where it
    // stands, its colour and whether it takes typing carry over.
    const CharacterDef* character = f.object->character;
    // Copied out by value before anything is removed: if the copy goes to the original's own
    // depth, removing the occupant destroys the original, and f.object with it.
    const Matrix matrix = f.object->matrix;
    const ColorTransform colour = f.object->colorTransform;
    const bool editable = f.edit->editable;
    detail::TimelineRunner& runner = in.clips().stage().runner;
    if (ref.list->at(*listDepth))
        runner.removeAt(*ref.list, *listDepth);
    DisplayObject* object = runner.placeCharacter(*ref.list, *listDepth, character, name, ref.nesting);
    if (!object)
        return nullptr;
    object->matrix = matrix;
    object->colorTransform = colour;
    object->editField = makeFieldFor(in, *object);
    object->editField->editable = editable;
    return in.clips().textFieldObject(f.self->clipParent, *object);
}

namespace {

// clip.createTextField(name, depth, x, y, width, height)
Value createTextFieldMethod(Interpreter& in, Object* self, std::vector<Value>& args) {
    // All six arguments are required, and the method works on clips alone; otherwise it returns
    // undefined and creates nothing.
    if (args.size() < 6 || !self || !self->isClip())
        return {};
    // The depth is limited to plus or minus 1e18 so that the cast to 64 bits is defined. Depths
    // that listDepth rejects stop here, before the narrower cast to int in the call below.
    double depth = in.toInteger(args[1]);
    if (!ClipBridge::listDepth(static_cast<int64_t>(std::clamp(depth, -1e18, 1e18))))
        return {};
    // The box is in whole pixels.
    Object* field =
        createTextField(in, self, in.toString(args[0]), static_cast<int>(depth), in.toInt32(args[2]),
                        in.toInt32(args[3]), in.toInt32(args[4]), in.toInt32(args[5]));
    // Movies before version 8 get nothing back.
    return field && in.version() >= 8 ? Value(field) : Value();
}

} // namespace

void initTextFieldObject(Interpreter& in, Object* field) {
    // Every field broadcasts its events to its listeners, itself first.
    in.makeBroadcaster(field);
    // The field must already be registered under its serial, or locate finds nothing and the
    // definition's rendering hints are not taken.
    Field f = locate(in, field);
    if (f.edit)
        takeRenderHints(in, f);
    // The field joins its own listeners, so its handlers are reached by the same broadcast as
    // those of other objects.
    if (Object* listeners = in.get(field, "_listeners").objectOrNull())
        in.callMethod(listeners, "push", {Value(field)});
}

void installTextFieldClass(Interpreter& in) {
    BuiltClass built =
        defineClass(in, ClassSpec{"TextField", textFieldCtor, kMethods, kProperties, kStatics});
    // Clears the hidden mark on the properties in kProperties, so a script's enumeration lists
    // them. The display properties are not in that table and stay hidden.
    for (const NativeProperty& p : kProperties)
        if (Object::Slot* slot = built.prototype->findOwn(p.name))
            slot->flags &= static_cast<uint16_t>(~PropFlag::DontEnum);
    defineProperties(in, built.prototype, kDisplayProperties);
    // replaceText came with version 7.
    if (Object::Slot* slot = built.prototype->findOwn("replaceText"))
        slot->flags |= PropFlag::HiddenBelow7;
    // Goes on the prototype shared by clips and not on TextField, because scripts call it on the
    // clip that is to hold the new field.
    in.method(in.realm().clipProto, "createTextField", createTextFieldMethod);
    // Version 5 text fields are not objects, so the class shows no prototype there.
    if (Object::Slot* slot = built.constructor->findOwn("prototype"))
        slot->flags |= PropFlag::HiddenBelow6;
}

} // namespace swf::avm1
