// TextSnapshot: the static text of a clip, read when the snapshot is made,
// to search and select; MovieClip.getTextSnapshot makes one through the
// TextSnapshot global as it stands.
#include <swf/DisplayList.h>
#include <swf/Tag.h>
#include <swf/geometry/GeometryCache.h>
#include <swf/text/TextSnapshot.h>

#include "../Args.h"
#include "../Interpreter.h"
#include "../Text.h"
#include "Builtins.h"
#include "ClassBuilder.h"

namespace swf::avm1 {
namespace {

// FIXME: the renderer does not draw a snapshot's selected characters in
// the select colour; the selection is kept for scripts only.
class SnapshotHost : public HostData {
  public:
    text::TextSnapshot snapshot;
    uint32_t selectColor = 0xffff00;
};

text::TextSnapshot* snapshotOf(Object* self) {
    auto* host = self ? dynamic_cast<SnapshotHost*>(self->host.get()) : nullptr;
    return host ? &host->snapshot : nullptr;
}

bool isStaticText(const DisplayObject& o) {
    return o.character &&
           (o.character->tagCode == TagCode::DefineText || o.character->tagCode == TagCode::DefineText2);
}

// The characters of the static texts placed directly in a clip, in depth
// order; a text's glyphs become characters through its font's code table.
text::TextSnapshot read(Interpreter& in, Object* clip) {
    text::TextSnapshot snapshot;
    ClipRef ref;
    if (!clip || !clip->isClip() || !in.clips().resolve(clip, ref) || !ref.list)
        return snapshot;
    const Stage& stage = in.clips().stage();
    geometry::GeometryCache fallbackCache;
    geometry::GeometryCache& cache = stage.geometry ? *stage.geometry : fallbackCache;
    bool firstText = true;
    for (const auto& [depth, object] : ref.list->objects()) {
        if (!isStaticText(object))
            continue;
        const geometry::StaticText& st = cache.staticText(*object.character);
        const Matrix toClip = object.matrix * st.matrix;
        bool lineStart = !firstText;
        firstText = false;
        std::optional<double> lineY;
        for (const geometry::TextRun& run : st.runs) {
            if (lineY && *lineY != run.y)
                lineStart = true;
            lineY = run.y;
            const CharacterDef* fontDef = stage.dictionary.find(run.fontId);
            const geometry::Font* font =
                fontDef && geometry::isFontTag(fontDef->tagCode) ? &cache.font(*fontDef) : nullptr;
            double x = run.x;
            for (const geometry::TextRun::Glyph& g : run.glyphs) {
                if (!in.charge(1))
                    return snapshot;
                text::TextSnapshot::Char c;
                // A glyph no code names stands as the replacement character.
                c.code = font && g.index < font->codes.size() ? font->codes[g.index] : U'\ufffd';
                c.lineStart = lineStart;
                lineStart = false;
                c.x = toClip.a * x + toClip.c * run.y + toClip.tx;
                c.y = toClip.b * x + toClip.d * run.y + toClip.ty;
                c.advance = g.advance * toClip.a;
                c.height = run.height * toClip.d;
                c.fontId = run.fontId;
                c.color = run.color;
                snapshot.add(c);
                x += g.advance;
            }
        }
    }
    return snapshot;
}

std::string toUtf8(const std::u32string& s) {
    return encodeUtf8(std::vector<uint32_t>(s.begin(), s.end()));
}

// new TextSnapshot(clip): the clip's static text as it is now.
Value snapshotCtor(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!in.takeConstructing() || !self)
        return {};
    // Anything but one movie clip (a button is none) makes a plain object
    // with no text behind it.
    Object* clip = args.size() == 1 ? args[0].objectOrNull() : nullptr;
    ClipRef ref;
    if (!clip || !clip->isClip() || !in.clips().resolve(clip, ref) ||
        (ref.object && ref.object->character &&
         (ref.object->character->tagCode == TagCode::DefineButton ||
          ref.object->character->tagCode == TagCode::DefineButton2)))
        return {};
    auto host = std::make_unique<SnapshotHost>();
    host->snapshot = read(in, clip);
    self->host = std::move(host);
    return {};
}

Value getCount(Interpreter&, Object* self, std::vector<Value>&) {
    text::TextSnapshot* s = snapshotOf(self);
    return s ? Value(static_cast<double>(s->count())) : Value();
}

// getText(start, end[, includeLineEndings])
Value getText(Interpreter& in, Object* self, std::vector<Value>& args) {
    text::TextSnapshot* s = snapshotOf(self);
    if (!s || args.size() < 2 || args.size() > 3)
        return {};
    auto range = s->range(in.toInteger(args[0]), in.toInteger(args[1]));
    if (!range)
        return {};
    return toUtf8(s->text(range->first, range->second, in.toBoolean(arg(args, 2))));
}

// findText(start, text, caseSensitive)
Value findText(Interpreter& in, Object* self, std::vector<Value>& args) {
    text::TextSnapshot* s = snapshotOf(self);
    if (!s || args.size() != 3)
        return {};
    double from = in.toInteger(args[0]);
    auto chars = decodeUtf8(in.toString(args[1]));
    bool caseSensitive = in.toBoolean(args[2]);
    if (from < 0 || from > static_cast<double>(s->count()))
        return -1.0;
    return static_cast<double>(
        s->find(static_cast<long>(from), std::u32string(chars.begin(), chars.end()), caseSensitive));
}

// setSelected(start, end, select)
Value setSelected(Interpreter& in, Object* self, std::vector<Value>& args) {
    text::TextSnapshot* s = snapshotOf(self);
    if (!s || args.size() < 3)
        return {};
    if (auto range = s->range(in.toInteger(args[0]), in.toInteger(args[1])))
        s->select(range->first, range->second, in.toBoolean(args[2]));
    return {};
}

// getSelected(start, end): whether any of those characters is selected.
Value getSelected(Interpreter& in, Object* self, std::vector<Value>& args) {
    text::TextSnapshot* s = snapshotOf(self);
    if (!s || args.size() < 2)
        return {};
    auto range = s->range(in.toInteger(args[0]), in.toInteger(args[1]));
    return range && s->anySelected(range->first, range->second);
}

// getSelectedText([includeLineEndings])
Value getSelectedText(Interpreter& in, Object* self, std::vector<Value>& args) {
    text::TextSnapshot* s = snapshotOf(self);
    if (!s)
        return {};
    return toUtf8(s->selectedText(in.toBoolean(arg(args, 0))));
}

// hitTestTextNearPos(x, y[, maxDistance]): pixels in the clip's space.
Value hitTestTextNearPos(Interpreter& in, Object* self, std::vector<Value>& args) {
    text::TextSnapshot* s = snapshotOf(self);
    if (!s || args.size() < 2)
        return {};
    double x = in.toNumber(args[0]), y = in.toNumber(args[1]);
    double distance = args.size() > 2 ? in.toNumber(args[2]) : 0;
    if (!std::isfinite(x) || !std::isfinite(y) || !(distance >= 0))
        return -1.0;
    return static_cast<double>(s->nearest(x * 20, y * 20, distance * 20));
}

Value setSelectColor(Interpreter& in, Object* self, std::vector<Value>& args) {
    auto* host = self ? dynamic_cast<SnapshotHost*>(self->host.get()) : nullptr;
    if (host && !args.empty())
        host->selectColor = static_cast<uint32_t>(in.toInt32(args[0])) & 0xffffff;
    return {};
}

// getTextRunInfo(begin, end): one object a character, with its place.
// FIXME: the font name, the glyph matrix's scale and rotation and the four
// corners of each character are not given.
Value getTextRunInfo(Interpreter& in, Object* self, std::vector<Value>& args) {
    text::TextSnapshot* s = snapshotOf(self);
    if (!s || args.size() < 2)
        return {};
    std::vector<Value> items;
    auto range = s->range(in.toInteger(args[0]), in.toInteger(args[1]));
    for (size_t i = range ? range->first : 0; range && i < range->second && in.charge(1); ++i) {
        const text::TextSnapshot::Char& c = s->at(i);
        Object* info = in.makeObject();
        in.set(info, "indexInRun", static_cast<double>(i));
        in.set(info, "selected", c.selected);
        in.set(info, "color", static_cast<double>((c.color.r << 16) | (c.color.g << 8) | c.color.b));
        in.set(info, "height", c.height / 20);
        in.set(info, "matrix_tx", c.x / 20);
        in.set(info, "matrix_ty", c.y / 20);
        items.emplace_back(info);
    }
    return in.makeArray(items);
}

// In the order scripts enumerate them (newest first), so defined backwards.
constexpr NativeMethod kMethods[] = {
    {"getCount", getCount}, {"setSelected", setSelected},         {"getSelected", getSelected},
    {"getText", getText},   {"getSelectedText", getSelectedText}, {"hitTestTextNearPos", hitTestTextNearPos},
    {"findText", findText}, {"setSelectColor", setSelectColor},   {"getTextRunInfo", getTextRunInfo},
};

// clip.getTextSnapshot(): new TextSnapshot(clip), by the global of that name now.
Value getTextSnapshot(Interpreter& in, Object* self, std::vector<Value>&) {
    if (!self || !self->isClip())
        return {};
    return in.construct(in.get(in.global(), "TextSnapshot"), {Value(self)});
}

} // namespace

void installTextSnapshotClass(Interpreter& in) {
    BuiltClass built = defineClass(in, ClassSpec{"TextSnapshot", snapshotCtor, kMethods});
    // Its methods show when a script enumerates a snapshot.
    for (const NativeMethod& m : kMethods)
        if (Object::Slot* slot = built.prototype->findOwn(m.name))
            slot->flags &= static_cast<uint16_t>(~PropFlag::DontEnum);
    in.method(in.realm().clipProto, "getTextSnapshot", getTextSnapshot);
}

} // namespace swf::avm1
