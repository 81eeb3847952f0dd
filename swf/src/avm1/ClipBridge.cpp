// Clips as script objects: finding their display objects again, their
// properties, and the timeline control scripts have over them.
#include <swf/ClipEvent.h>
#include <swf/Dictionary.h>
#include <swf/DisplayList.h>
#include <swf/Reader.h>
#include <swf/Tag.h>
#include <swf/avm1/NumberFormat.h>
#include <swf/geometry/BitmapSize.h>
#include <swf/geometry/StageGeometry.h>
#include <swf/media/VideoDecoder.h>

#include <swf/loading/LocalPath.h>

#include <algorithm>
#include <cctype>
#include <bit>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "../input/InputDispatcher.h"
#include "ClipBridge.h"

#include "../bitmap/Pixels.h"
#include "Heap.h"
#include "Interpreter.h"
#include "builtins/TextFieldObject.h"

namespace swf::avm1 {
namespace {

const char* const kPropertyNames[] = {
    "_x",          "_y",     "_xscale",      "_yscale",    "_currentframe", "_totalframes",  "_alpha",
    "_visible",    "_width", "_height",      "_rotation",  "_target",       "_framesloaded", "_name",
    "_droptarget", "_url",   "_highquality", "_focusrect", "_soundbuftime", "_quality",      "_xmouse",
    "_ymouse"};
constexpr int kPropertyCount = static_cast<int>(std::size(kPropertyNames));
constexpr int kHighQualityIndex = 16;
constexpr int kSoundBufTimeIndex = 18;
constexpr int kQualityIndex = 19;
// By the player's numbers for them.
const char* const kQualityNames[] = {"LOW", "MEDIUM", "HIGH", "BEST"};

std::string defaultName(const DisplayObject& object) {
    return Interpreter::instanceName(object);
}

bool isVideo(const DisplayObject& object) {
    return object.character && object.character->tagCode == TagCode::DefineVideoStream;
}

bool isButton(const DisplayObject& object) {
    return object.character && (object.character->tagCode == TagCode::DefineButton ||
                                object.character->tagCode == TagCode::DefineButton2);
}

// Bounds that grow point by point. The empty flag makes the first point set all four sides, so the
// origin is not taken in by accident: adding (2, 3) and then (-1, 5) gives x from -1 to 2 and y
// from 3 to 5.
struct Box {
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    bool empty = true;
    void add(double x, double y) {
        if (empty) {
            xMin = xMax = x;
            yMin = yMax = y;
            empty = false;
            return;
        }
        xMin = std::min(xMin, x);
        xMax = std::max(xMax, x);
        yMin = std::min(yMin, y);
        yMax = std::max(yMax, y);
    }
    // Puts all four corners through the matrix, since a turn can make any of them the outermost. A
    // box of 100 by 40 under a=0, b=1, c=-1, d=0 becomes x from -40 to 0 and y from 0 to 100, so
    // 40 wide and 100 high.
    void add(const Box& other, const Matrix& m) {
        if (other.empty)
            return;
        for (double x : {other.xMin, other.xMax})
            for (double y : {other.yMin, other.yMax})
                add(m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty);
    }
};

// The bounds a character declares, in its own twips.
Box characterBox(const CharacterDef* def) {
    Box box;
    if (!def)
        return box;
    switch (def->tagCode) {
    case TagCode::DefineShape:
    case TagCode::DefineShape2:
    case TagCode::DefineShape3:
    case TagCode::DefineShape4:
    case TagCode::DefineText:
    case TagCode::DefineText2:
    case TagCode::DefineEditText:
    case TagCode::DefineMorphShape:
    case TagCode::DefineMorphShape2: {
        Reader r(def->body);
        r.u16();
        Rect rect = r.rect();
        if (!r.failed()) {
            box.add(rect.xMin, rect.yMin);
            box.add(rect.xMax, rect.yMax);
        }
        break;
    }
    case TagCode::DefineVideoStream:
        // A video covers the size its definition declares.
        if (auto video = media::VideoStreamDef::parse(def->body)) {
            box.add(0, 0);
            box.add(video->width * 20.0, video->height * 20.0);
        }
        break;
    default:
        // A bitmap placed as it is (a loaded image) covers its pixels.
        if (geometry::isBitmapTag(def->tagCode))
            if (auto size = geometry::readBitmapSize(def->tagCode, def->body); size.ok()) {
                box.add(0, 0);
                box.add(size.value().width * 20.0, size.value().height * 20.0);
            }
        break;
    }
    return box;
}

// A script bitmap measures as its pixels; anything else as its character.
Box ownBox(const DisplayObject& object) {
    if (!object.bitmap)
        return characterBox(object.character);
    Box box;
    // An object with a script bitmap whose pixels are gone measures as empty; it does not fall
    // back to its character.
    if (const auto& pixels = object.bitmap->pixels) {
        box.add(0, 0);
        box.add(pixels->width() * 20.0, pixels->height() * 20.0);
    }
    return box;
}

// The union of everything on a list, in the list's own coordinates. Each child is measured without
// its matrix first, and the matrix is applied as its box joins the parent's. Lists nested deeper
// than 64 add nothing, which bounds the recursion.
Box contentBox(const DisplayList& list, int nesting) {
    Box box;
    if (nesting > 64)
        return box;
    for (const auto& [depth, object] : list.objects()) {
        Box inner = object.children ? contentBox(*object.children, nesting + 1) : ownBox(object);
        box.add(inner, object.matrix);
    }
    return box;
}

// A clip's content in its own coordinates: what was drawn into it and what
// lies on its list, by their shapes where fonts and shapes can be measured.
Box localBox(const ClipRef& ref, const Stage& stage) {
    if (stage.geometry) {
        const geometry::StageGeometry measure(stage.dictionary, *stage.geometry);
        const geometry::Box b = ref.object ? measure.bounds(*ref.object, Matrix{}, false)
                                           : measure.listBounds(*ref.list, Matrix{}, false);
        Box box;
        if (!b.empty) {
            box.add(b.xMin, b.yMin);
            box.add(b.xMax, b.yMax);
        }
        return box;
    }
    if (!ref.object)
        return contentBox(*ref.list, 0);
    return ref.object->children ? contentBox(*ref.object->children, 0) : ownBox(*ref.object);
}

using ScriptScale = DisplayObject::ScriptScale;

// A box in a parent's space: each corner mapped.
Box parentBox(const Box& local, const Matrix& m) {
    Box box;
    box.add(local, m);
    return box;
}

bool sameTurnAndScale(const Matrix& x, const Matrix& y) {
    // Bit for bit, so that a matrix a script made from an infinite scale
    // (and so holding NaN) still matches itself.
    auto same = [](double p, double q) { return std::bit_cast<uint64_t>(p) == std::bit_cast<uint64_t>(q); };
    return same(x.a, y.a) && same(x.b, y.b) && same(x.c, y.c) && same(x.d, y.d);
}

// The scale and rotation a script sees: what it last set while the matrix
// is still the one that made, else what the matrix shows.
ScriptScale scaleOf(const DisplayObject& object) {
    const Matrix& m = object.matrix;
    if (object.scriptScale && sameTurnAndScale(object.scriptScale->matrix, m))
        return *object.scriptScale;
    auto round = [](double v) { return std::round(v * 1e10) / 1e10; };
    ScriptScale s;
    s.matrix = m;
    s.xScale = round(std::hypot(m.a, m.b) * 100);
    s.yScale = round(std::hypot(m.c, m.d) * 100);
    s.rotation = round(std::atan2(m.b, m.a) * 180 / std::numbers::pi);
    s.skew = std::atan2(-m.c, m.d) - std::atan2(m.b, m.a);
    return s;
}

// Builds the matrix's scale and turn from a script's values and keeps them.
void applyScale(DisplayObject& object, ScriptScale s) {
    Matrix& m = object.matrix;
    const double rot = s.rotation * std::numbers::pi / 180;
    const double xs = s.xScale / 100, ys = s.yScale / 100;
    m.a = xs * std::cos(rot);
    m.b = xs * std::sin(rot);
    m.c = -ys * std::sin(rot + s.skew);
    m.d = ys * std::cos(rot + s.skew);
    s.matrix = m;
    object.scriptScale = s;
}

// Pixels to twips as the player stores them: what no 32-bit twip count
// holds (the infinities among them) becomes the lowest one.
double toTwips(double pixels) {
    const double t = std::round(pixels * 20);
    return t >= -2147483648.0 && t <= 2147483647.0 ? t : -2147483648.0;
}

} // namespace

// A clip met for the first time makes the script objects of every clip on
// stage in one walk, so asking after each clip in turn (as input dispatch
// does) costs one walk rather than one search of the stage per clip.
void ClipBridge::makeClipObjects(Object* parent, DisplayList& list, int nesting) {
    if (nesting > detail::TimelineRunner::kMaxNesting)
        return;
    for (auto& [depth, object] : list.objects()) {
        if (object.children)
            makeClipObjects(clipObject(parent, object), *object.children, nesting + 1);
        else if (object.buttonParts && scriptable(object))
            makeClipObjects(clipObject(parent, object), *object.buttonParts, nesting + 1);
        else if (scriptable(object))
            clipObject(parent, object);
    }
}

// Sprites, buttons, videos, and text fields once their class exists, are
// objects to scripts; shapes and static text are not.
bool ClipBridge::scriptable(const DisplayObject& object) const {
    if (object.children || isButton(object) || isVideo(object))
        return true;
    return object.character && object.character->tagCode == TagCode::DefineEditText &&
           m_in.realm().prototype("TextField");
}

// Looks in the map first, and only on a miss walks the root list and the loaded levels, making
// objects as it goes, before looking again. A serial that is nowhere on these lists ends as null,
// after the cost of a full walk.
Object* ClipBridge::clipForSerial(uint64_t serial) {
    if (serial == 0)
        return m_root;
    if (Object* clip = known(serial))
        return clip;
    makeClipObjects(m_root, m_stage.rootList, 0);
    // A level's own clip comes from level(), which gives it no parent. Only its contents go
    // through the walk, so that they hang below that clip.
    if (m_stage.levels)
        for (auto& [number, object] : m_stage.levels->objects())
            if (Object* top = level(number); top && object.children)
                makeClipObjects(top, *object.children, 1);
    return known(serial);
}

Object* ClipBridge::known(uint64_t serial) const {
    auto it = m_clips.find(serial);
    return it == m_clips.end() ? nullptr : it->second;
}

void ClipBridge::markLive() {
    Heap::mark(m_root);
    for (const RegisteredClass& c : m_classes)
        Heap::mark(c.ctor);
    std::vector<DisplayList*> work{&m_stage.rootList};
    if (m_stage.levels)
        work.push_back(m_stage.levels);
    for (size_t i = 0; i < work.size(); ++i)
        for (auto& [depth, object] : work[i]->objects()) {
            if (Object* clip = known(object.serial))
                Heap::mark(clip); // clips and text fields
            if (object.children)
                work.push_back(object.children.get());
            if (object.buttonParts)
                work.push_back(object.buttonParts.get());
        }
}

// Reads the mark through the stored pointer, so it has to run after marking and before the
// unmarked objects are freed. An entry that stayed would leave known() returning a dangling
// pointer.
void ClipBridge::forgetUnmarked() {
    std::erase_if(m_clips, [](const auto& entry) { return !entry.second->marked; });
}

namespace {
bool sameSymbolName(const std::string& a, const std::string& b, bool caseless) {
    if (!caseless)
        return a == b;
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}
} // namespace

void ClipBridge::registerClass(const std::string& exportName, Object* ctor, bool caseless) {
    std::erase_if(m_classes, [&](const RegisteredClass& c) {
        return c.caseless == caseless && sameSymbolName(c.name, exportName, caseless);
    });
    if (ctor)
        m_classes.push_back({exportName, caseless, ctor});
}

Object* ClipBridge::classOfCharacter(uint16_t characterId, uint16_t movie) const {
    if (m_classes.empty() || characterId == 0)
        return nullptr;
    // Only clips take a class; a button stays a button.
    const CharacterDef* def = m_stage.runner.dictionary(movie).find(characterId);
    if (!def || def->tagCode != TagCode::DefineSprite)
        return nullptr;
    auto versionOf = [&](uint16_t m) { return m == 0 ? m_stage.version : m_stage.runner.movieVersion(m); };
    // The names the character's own movie exports it by, and those a movie
    // importing it gave it, each by the case rule of the movie naming it.
    std::vector<std::pair<std::string, uint16_t>> names;
    for (std::string& name : m_stage.runner.exportNames(characterId, movie))
        names.emplace_back(std::move(name), movie);
    for (auto& imported : m_stage.runner.importNames(characterId, movie))
        names.push_back(std::move(imported));
    for (const auto& [name, namer] : names) {
        const bool caseless = versionOf(namer) < 7;
        for (const RegisteredClass& c : m_classes)
            if (c.caseless == caseless && sameSymbolName(c.name, name, caseless))
                return c.ctor;
    }
    return nullptr;
}

// Turns a clip into an instance of a registered class. The order matters: the prototype is set
// first, then the init values are copied, and the constructor runs last, so that it finds both the
// class's methods and the values in place.
void ClipBridge::applyClass(Object* clip, Object* ctor, Object* init) {
    Object* proto = m_in.get(ctor, "prototype").objectOrNull();
    if (proto)
        clip->setProto(proto);
    clip->define("__constructor__", ctor, PropFlag::DontEnum);
    if (m_in.version() < 6)
        clip->define("constructor", ctor, PropFlag::DontEnum);
    if (init) {
        // In the order they were given: enumeration lists the newest first.
        std::vector<std::string> names = m_in.enumerate(init);
        for (auto it = names.rbegin(); it != names.rend(); ++it)
            m_in.set(clip, *it, m_in.get(init, *it));
    }
    m_in.call(ctor, clip, {}, proto);
}

// Gives the index of a built-in property, or -1 for any other name. Case does not count, so "_X"
// gives 0. The test for the underscore turns most ordinary variable names away before the table is
// searched.
int ClipBridge::propertyIndex(const std::string& name) {
    if (name.empty() || name[0] != '_')
        return -1;
    for (int i = 0; i < kPropertyCount; ++i) {
        const char* p = kPropertyNames[i];
        if (name.size() == std::char_traits<char>::length(p) &&
            std::equal(name.begin(), name.end(), p, [](char a, char b) { return std::tolower(a) == b; }))
            return i;
    }
    return -1;
}

Object* ClipBridge::clipObject(Object* parent, DisplayObject& object) {
    // Text fields have objects of their own kind.
    if (!object.children && object.character && object.character->tagCode == TagCode::DefineEditText)
        return textFieldObject(parent, object);
    auto it = m_clips.find(object.serial);
    if (it != m_clips.end()) {
        it->second->clipDepth = object.depth;
        return it->second;
    }
    Object* proto = m_in.realm().clipProto;
    if (!object.children)
        proto = m_in.realm().prototype(isButton(object) ? "Button" : isVideo(object) ? "Video" : "TextField");
    Object* clip = m_in.make(ObjectKind::Clip, proto);
    clip->clipSerial = object.serial;
    clip->clipParent = parent;
    clip->clipDepth = object.depth;
    clip->clipName = parent ? defaultName(object) : std::string(); // a level has no name
    clip->clipBirthName = clip->clipName;
    m_clips.emplace(object.serial, clip);
    return clip;
}

void ClipBridge::renewClip(Object* clip, uint64_t serial) {
    if (!clip || clip == m_root || m_clips.count(serial))
        return;
    m_clips.erase(clip->clipSerial);
    clip->clipSerial = serial;
    m_clips.emplace(serial, clip);
    clip->removeNamed([](const std::string&) { return true; });
    clip->watchers.clear();
    clip->focusRect.reset();
    clip->tabIndex.reset();
    clip->setProto(m_in.realm().clipProto);
}

bool ClipBridge::resolve(Object* clip, ClipRef& out, bool withTimeline) {
    if (!clip || !clip->isClip())
        return false;
    if (clip == m_root) {
        out =
            ClipRef{nullptr, &m_stage.rootList, &m_stage.rootFrame, &m_stage.rootPlaying, &rootTimeline(), 0,
                    0,       m_rootMovie};
        return true;
    }
    ClipRef parent;
    if (!clip->clipParent) {
        // A loaded level: its clip lies on the list of levels.
        if (!m_stage.levels)
            return false;
        parent.list = m_stage.levels;
        parent.nesting = -1;
    } else if (!resolve(clip->clipParent, parent, false)) {
        return false;
    }
    // A button's children lie on the objects of its state.
    DisplayList* siblings = parent.list     ? parent.list
                            : parent.object ? parent.object->buttonParts.get()
                                            : nullptr;
    if (!siblings)
        return false;
    DisplayObject* object = siblings->at(clip->clipDepth);
    if (!object || object->serial != clip->clipSerial) {
        object = nullptr;
        for (auto& [depth, candidate] : siblings->objects())
            if (candidate.serial == clip->clipSerial) {
                object = &candidate;
                clip->clipDepth = depth;
                break;
            }
    }
    bool removed = parent.removed;
    if (!object && clip->clipParent && !m_parked.empty()) {
        object = parkedChild(parent.serial, clip->clipSerial);
        removed = object != nullptr;
    }
    if (!object || !scriptable(*object) || (!clip->clipParent && object->serial != clip->clipSerial))
        return false;
    out.removed = removed;
    out.object = object;
    out.list = object->children.get(); // null: a button or a text field
    out.frame = &object->spriteFrame;
    out.playing = &object->spritePlaying;
    out.timeline = withTimeline && object->children ? m_stage.runner.timelineOf(*object) : nullptr;
    out.nesting = parent.nesting + 1;
    out.serial = object->serial;
    out.movie = object->movie;
    return true;
}

std::vector<std::string> ClipBridge::childNames(Object* clip) {
    ClipRef ref;
    std::vector<std::string> names;
    if (!resolve(clip, ref, false) || !ref.list)
        return names;
    std::vector<const DisplayObject*> named;
    for (const auto& [depth, object] : ref.list->objects())
        if (!object.name.empty())
            named.push_back(&object);
    std::sort(named.begin(), named.end(),
              [](const DisplayObject* a, const DisplayObject* b) { return a->serial > b->serial; });
    for (const DisplayObject* object : named)
        names.push_back(object->name);
    return names;
}

Object* ClipBridge::childByName(Object* clip, const std::string& name, const ClipRef* resolved) {
    ClipRef own;
    if (name.empty() || (!resolved && !resolve(clip, own)))
        return nullptr;
    const ClipRef& ref = resolved ? *resolved : own;
    if (!ref.list) {
        // A button's children are found by name as a clip's are.
        if (ref.object && ref.object->buttonParts)
            for (auto& [depth, object] : ref.object->buttonParts->objects())
                if (scriptable(object) && clip->sameName(defaultName(object), name))
                    return clipObject(clip, object);
        return nullptr;
    }
    for (auto& [depth, object] : ref.list->objects())
        if (scriptable(object) && !(isButton(object) && movieVersion(object.movie) < 6) &&
            clip->sameName(defaultName(object), name))
            return clipObject(clip, object);
    for (Parked& parked : m_parked)
        if (parked.owner == ref.serial && clip->sameName(defaultName(parked.object), name))
            return clipObject(clip, parked.object);
    // A named shape or static text has no object of its own: its name
    // stands for the clip it lies in.
    for (auto& [depth, object] : ref.list->objects())
        if (!object.name.empty() && clip->sameName(object.name, name))
            return clip;
    return nullptr;
}

// Takes over an object that is leaving its list, so scripts can still reach it. The owner's serial
// is kept with it, as that is how resolve and childByName find it again.
void ClipBridge::park(uint64_t ownerSerial, DisplayObject&& object) {
    m_parked.push_back(Parked{ownerSerial, std::move(object)});
}

DisplayObject* ClipBridge::parkedChild(uint64_t ownerSerial, uint64_t serial) {
    for (Parked& parked : m_parked)
        if (parked.owner == ownerSerial && parked.object.serial == serial)
            return &parked.object;
    return nullptr;
}

Object* ClipBridge::textFieldObject(Object* parent, DisplayObject& object) {
    auto it = m_clips.find(object.serial);
    if (it != m_clips.end()) {
        it->second->clipDepth = object.depth;
        return it->second;
    }
    Object* field = m_in.make(ObjectKind::Plain, m_in.realm().prototype("TextField"));
    field->clipSerial = object.serial;
    field->clipParent = parent;
    field->clipDepth = object.depth;
    field->clipName = defaultName(object);
    // The field goes into the map before it is initialised, so isTextField already holds for it
    // while initTextFieldObject runs.
    m_clips.emplace(object.serial, field);
    initTextFieldObject(m_in, field);
    return field;
}

// A text field's object is of the plain kind, so it is told by its serial. That has to be set and
// to lead back to this very object in the map, which also rules out a field whose entry has been
// dropped.
bool ClipBridge::isTextField(Object* o) const {
    return o && !o->isClip() && o->clipSerial && known(o->clipSerial) == o;
}

// Searches outwards from the root list, pairing each list with the script object of the clip that
// owns it, so a field found deep down gets its proper parent. Clips met on the way get their
// objects made. The cap on lists visited bounds the walk.
Object* ClipBridge::textFieldForSerial(uint64_t serial) {
    if (Object* field = known(serial))
        return field;
    std::vector<std::pair<Object*, DisplayList*>> work{{m_root, &m_stage.rootList}};
    for (size_t i = 0; i < work.size() && i < 100000; ++i)
        for (auto& [depth, object] : work[i].second->objects()) {
            if (object.serial == serial && object.character &&
                object.character->tagCode == TagCode::DefineEditText)
                return textFieldObject(work[i].first, object);
            if (object.children)
                work.emplace_back(clipObject(work[i].first, object), object.children.get());
        }
    return nullptr;
}

Object* ClipBridge::liveClip(Object* clip, ClipRef& out) {
    if (!clip || !clip->isClip() || resolve(clip, out))
        return clip;
    std::vector<const std::string*> names;
    for (Object* cur = clip; cur && cur != m_root && names.size() < 128; cur = cur->clipParent)
        names.push_back(cur == clip ? &cur->clipBirthName : &cur->clipName);
    Object* found = m_root;
    for (auto it = names.rbegin(); it != names.rend() && found; ++it)
        found = childByName(found, **it);
    return found && resolve(found, out) ? found : nullptr;
}

namespace {
// The names from a clip up to (not including) its level's clip, innermost
// first, and the level's number.
std::vector<const std::string*> pathNames(Object* clip, Object* root, int& level) {
    std::vector<const std::string*> names;
    level = 0;
    for (Object* cur = clip; cur && cur != root && names.size() < 128; cur = cur->clipParent) {
        if (!cur->clipParent) {
            level = cur->clipDepth;
            break;
        }
        names.push_back(&cur->clipName);
    }
    return names;
}

// From stage twips to the view's pixels: the whole stage shown at the
// largest scale that fits, centred.
Matrix stageToView(Interpreter& in) {
    const Rect frame = in.stageSize();
    const double w = frame.width() / 20.0, h = frame.height() / 20.0;
    const auto [viewWidth, viewHeight] = in.viewSize();
    double scale = 1, dx = 0, dy = 0;
    if (w > 0 && h > 0 && viewWidth > 0 && viewHeight > 0) {
        scale = std::min(viewWidth / w, viewHeight / h);
        dx = (viewWidth - w * scale) / 2;
        dy = (viewHeight - h * scale) / 2;
    }
    return Matrix{scale / 20, 0, 0, scale / 20, dx - frame.xMin * scale / 20, dy - frame.yMin * scale / 20};
}

// The pointer in a clip's twips. The pointer is held in the view's pixels
// and a clip's way there keeps whole pixels of offset, its way back whole
// twips, as matrices of whole-numbered offsets do; a clip that cannot be
// inverted takes the view's pixels for its twips.
geometry::Point pointerInClip(Interpreter& in, const Matrix& clipToStage, geometry::Point stagePointer) {
    const Matrix toView = stageToView(in);
    const geometry::Point pointer = geometry::apply(toView, stagePointer);
    Matrix clipToView = toView * clipToStage;
    clipToView.tx = std::nearbyint(clipToView.tx);
    clipToView.ty = std::nearbyint(clipToView.ty);
    Matrix back;
    if (!geometry::invert(clipToView, back))
        return {std::nearbyint(pointer.x), std::nearbyint(pointer.y)};
    back.tx = std::nearbyint(back.tx);
    back.ty = std::nearbyint(back.ty);
    const geometry::Point local = geometry::apply(back, pointer);
    return {std::nearbyint(local.x), std::nearbyint(local.y)};
}
} // namespace

// The dotted path, built from the outermost name inwards: clip b in clip a on level 2 gives
// "_level2.a.b".
std::string ClipBridge::targetPath(Object* clip) {
    if (!clip || clip == m_root || !clip->isClip())
        return "_level0";
    int level = 0;
    auto names = pathNames(clip, m_root, level);
    std::string path = "_level" + std::to_string(level);
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        path += "." + **it;
    return path;
}

// The same path in slash form. Level 0 is left out, so b in a gives "/a/b" on the main timeline
// and "_level2/a/b" on level 2, while the clip of level 2 itself gives "_level2".
std::string ClipBridge::slashPath(Object* clip) {
    if (!clip || clip == m_root || !clip->isClip())
        return "/";
    int level = 0;
    auto names = pathNames(clip, m_root, level);
    std::string path = level ? "_level" + std::to_string(level) : std::string();
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        path += "/" + **it;
    return path.empty() ? "/" : path;
}

// Level 0 is the root and always exists. Other levels give null when the number is out of range or
// nothing is loaded there.
Object* ClipBridge::level(int number) {
    if (number == 0)
        return m_root;
    if (!m_stage.levels || number < 0 || number > 65535)
        return nullptr;
    DisplayObject* object = m_stage.levels->at(static_cast<uint16_t>(number));
    if (!object)
        return nullptr;
    if (Object* known = this->known(object->serial))
        return known;
    return clipObject(nullptr, *object);
}

Object* ClipBridge::levelOf(Object* clip) {
    Object* cur = clip;
    for (int guard = 0; cur && cur->clipParent && guard < 1024; ++guard)
        cur = cur->clipParent;
    return cur && cur->isClip() ? cur : m_root;
}

Object* ClipBridge::rootOf(Object* clip) {
    Object* cur = clip;
    for (int guard = 0; cur && cur->clipParent && guard < 1024; ++guard, cur = cur->clipParent) {
        ClipRef ref;
        if (cur->isClip() && resolve(cur, ref, false) && ref.object &&
            m_stage.runner.isMovieRoot(*ref.object) && ref.object->lockRoot)
            return cur;
    }
    return cur && cur->isClip() ? cur : m_root;
}

bool ClipBridge::rootName(Object* from, const std::string& name, Object*& out) {
    Object* probe = from ? from : m_root;
    if (probe->sameName(name, "_root")) {
        out = rootOf(from);
        return true;
    }
    // "_flashN" is an old name of "_levelN". A name of its own (no part of a
    // path) is read as the number its digits start, wrapped to 32 bits:
    // "_level" and "_level0a" are level 0.
    constexpr size_t kPrefix = 6; // "_level", "_flash"
    if (name.size() < kPrefix || (!probe->sameName(name.substr(0, kPrefix), "_level") &&
                                  !probe->sameName(name.substr(0, kPrefix), "_flash")))
        return false;
    const bool lax = name.find_first_of(".:/") == std::string::npos;
    size_t i = kPrefix;
    const bool negative = lax && i < name.size() && name[i] == '-';
    if (negative)
        ++i;
    uint32_t number = 0;
    for (; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) {
            if (!lax)
                return false;
            break;
        }
        number = number * 10 + static_cast<uint32_t>(name[i] - '0');
    }
    if (!lax && name.size() == kPrefix)
        return false;
    const auto wrapped = static_cast<int32_t>(negative ? 0u - number : number);
    out = level(wrapped);
    return true;
}

Object* ClipBridge::scriptParent(Object* clip) {
    Object* parent = clip ? clip->clipParent : nullptr;
    ClipRef ref;
    if (parent && resolve(parent, ref, false) && ref.object && isButton(*ref.object) &&
        movieVersion(ref.object->movie) < 6)
        return parent->clipParent;
    return parent;
}

int ClipBridge::movieVersion(uint16_t movie) const {
    return movie == 0 ? m_stage.version : m_stage.runner.movieVersion(movie);
}

// The runner reports version 0 for the main movie, so the stage's version answers for it, and also
// for a clip that can no longer be found.
int ClipBridge::versionOf(Object* clip) {
    ClipRef ref;
    if (!clip || !resolve(clip, ref, false) || ref.movie == 0)
        return m_stage.version;
    return m_stage.runner.movieVersion(ref.movie);
}

std::string ClipBridge::urlOf(Object* clip) {
    ClipRef ref;
    if (clip && resolve(clip, ref, false) && ref.movie != 0 && !m_stage.runner.isUnloaded(ref.movie))
        return m_stage.runner.movieUrl(ref.movie);
    if (m_stage.moviePath.empty())
        return "file:///test.swf"; // FIXME: a movie from memory has no address; this stands in
    std::filesystem::path path(m_stage.moviePath);
    return loading::folderAddress(path.parent_path(), path);
}

std::optional<geometry::Box> ClipBridge::boundsIn(Object* clip, Object* target) {
    ClipRef ref, targetRef;
    if (!resolve(clip, ref) || !resolve(target, targetRef))
        return std::nullopt;
    // Up to an ancestor (or itself), by the matrices between them; to any
    // other clip, through the stage.
    Matrix toTarget;
    bool ancestor = false;
    int guard = 0;
    for (Object* cur = clip; cur && guard < detail::TimelineRunner::kMaxNesting + 2; ++guard) {
        if (cur == target) {
            ancestor = true;
            break;
        }
        ClipRef step;
        if (!resolve(cur, step) || !step.object)
            break;
        toTarget = step.object->matrix * toTarget;
        cur = cur->clipParent;
    }
    if (!ancestor) {
        Matrix stageToTarget;
        if (!geometry::invert(m_in.clipToStage(target), stageToTarget))
            return std::nullopt;
        toTarget = stageToTarget * m_in.clipToStage(clip);
    }
    const Box local = localBox(ref, m_stage);
    geometry::Box out;
    if (local.empty)
        return out;
    geometry::Box box;
    box.add(geometry::Point{std::round(local.xMin), std::round(local.yMin)});
    box.add(geometry::Point{std::round(local.xMax), std::round(local.yMax)});
    // Whole twips, as the player keeps its boxes.
    out.add(box, toTarget);
    out.xMin = std::round(out.xMin);
    out.xMax = std::round(out.xMax);
    out.yMin = std::round(out.yMin);
    out.yMax = std::round(out.yMax);
    return out;
}

Value ClipBridge::clipProperty(Object* clip, int index) {
    ClipRef ref;
    if (!resolve(clip, ref))
        return {};
    const DisplayObject* own = ref.object ? ref.object : &m_rootObject;
    const DisplayObject* o = ref.object;
    const Matrix m = own->matrix;
    auto round = [](double v, double scale) { return std::round(v * scale) / scale; };
    switch (index) {
    case 0:
        return m.tx / 20.0;
    case 1:
        return m.ty / 20.0;
    case 2:
        return scaleOf(*own).xScale;
    case 3:
        return scaleOf(*own).yScale;
    case 4:
        // A clip with no timeline (made empty, unloaded) stands on no frame.
        return ref.timeline ? static_cast<double>(*ref.frame) : 0.0;
    case 5:
    case 12:
        // A clip a load failed for has no frames, and says -1 are loaded.
        if (m_stage.runner.loadFailed(ref.movie))
            return index == 5 ? 0.0 : -1.0;
        if (m_stage.runner.isUnloaded(ref.movie))
            return 0.0; // an unloaded clip has none
        return static_cast<double>(ref.timeline ? ref.timeline->totalFrames : 1);
    case 6:
        return own->colorTransform.aMult / 256.0 * 100;
    case 7:
        return own->visible;
    case 8:
    case 9: {
        const Box box = parentBox(localBox(ref, m_stage), m);
        if (box.empty)
            return 0.0;
        return round((index == 8 ? box.xMax - box.xMin : box.yMax - box.yMin) / 20.0, 100);
    }
    case 10:
        return scaleOf(*own).rotation;
    case 11:
        return slashPath(clip);
    case 13:
        return o ? defaultName(*o) : clip->clipName; // the root has only the name a script gave it
    case 14: {
        input::InputDispatcher* in = m_in.input();
        uint64_t drop = in && o ? in->dropTargetOf(o->serial) : 0;
        Object* target = drop ? clipForSerial(drop) : nullptr;
        return target ? slashPath(target) : std::string();
    }
    case 15:
        return urlOf(clip);
    case kHighQualityIndex:
        return m_quality == kLowQuality ? 0.0 : m_quality == kBestQuality ? 2.0 : 1.0;
    case kFocusRect:
        return focusRect(clip);
    case kSoundBufTimeIndex:
        return m_soundBufferTime;
    case kQualityIndex:
        return std::string(kQualityNames[m_quality]);
    case 20:
    case 21: {
        if (!m_in.input())
            return 0.0;
        geometry::Point local = pointerInClip(m_in, m_in.clipToStage(clip), m_in.input()->pointer());
        return (index == 20 ? local.x : local.y) / 20.0;
    }
    default:
        return {};
    }
}

void ClipBridge::setClipProperty(Object* clip, int index, const Value& v) {
    ClipRef ref;
    if (!resolve(clip, ref))
        return;
    DisplayObject* o = ref.object;
    if (index == kFocusRect) {
        setFocusRect(clip, v);
        return;
    }
    if (index == 13) {
        // Version 7 code names a clip "0" by NaN, where older code spells it.
        const bool nanAsZero = v.isNumber() && std::isnan(v.asNumber()) && m_in.version() >= 7;
        const std::string name = nanAsZero ? std::string("0") : m_in.toString(v);
        if (o) {
            o->name = name;
            clip->clipName = defaultName(*o);
        } else {
            clip->clipName = name;
        }
        return;
    }
    if (index == kQualityIndex) {
        // A name the player knows, in any case; anything else is ignored.
        std::string name = m_in.toString(v);
        std::transform(name.begin(), name.end(), name.begin(), ::toupper);
        for (int i = 0; i < static_cast<int>(std::size(kQualityNames)); ++i)
            if (name == kQualityNames[i])
                m_quality = i;
        return;
    }
    if (index < 0 || index >= kPropertyCount || index == 4 || index == 5 || (index >= 11 && index <= 15) ||
        index >= 19)
        return; // read-only, or no effect here
    if (!o)
        o = &m_rootObject;
    // Nothing (undefined, null) and what is no number leave the property as
    // it is; a text is read as a number as SWF 5 reads it, even by SWF 4.
    const double n = v.isNullish()  ? std::nan("")
                     : v.isString() ? parseNumber(v.asString(), std::max(m_in.version(), 5))
                                    : m_in.toNumber(v);
    if (std::isnan(n))
        return;
    if (index == kHighQualityIndex) {
        // 0 is low, 2 and above best, anything else high.
        m_quality = n >= 2 ? kBestQuality : n == 0 ? kLowQuality : kHighQuality;
        return;
    }
    if (index == kSoundBufTimeIndex) {
        m_soundBufferTime = std::trunc(n) >= -2147483648.0 && std::trunc(n) <= 2147483647.0 ? std::trunc(n)
                                                                                            : -2147483648.0;
        return;
    }
    // Placed, scaled, turned or faded by a script, it stays so.
    if (index != 7)
        o->scriptTransformed = true;
    ScriptScale scale = scaleOf(*o);
    switch (index) {
    case 0:
        o->matrix.tx = toTwips(n);
        break;
    case 1:
        o->matrix.ty = toTwips(n);
        break;
    case 2:
        scale.xScale = n;
        applyScale(*o, scale);
        break;
    case 3:
        scale.yScale = n;
        applyScale(*o, scale);
        break;
    case 6: {
        // Alpha is held in 8.8 fixed point, cut to 16 bits.
        const double fixed = std::trunc(n * 2.56);
        const auto whole = fixed >= -2147483648.0 && fixed <= 2147483647.0 ? static_cast<int32_t>(fixed)
                                                                            : INT32_MIN;
        o->colorTransform.aMult = static_cast<int16_t>(whole);
        break;
    }
    case 7:
        o->visible = n != 0;
        break;
    case 8:
    case 9: {
        // The scales are chosen as if the clip were not turned: the asked
        // size along one axis, the size it shows now along the other. Sizes
        // are whole twips: what is thinner than one has no size to scale.
        const Box local = localBox(ref, m_stage);
        const Box shown = parentBox(local, o->matrix);
        const double w = std::round(local.xMax) - std::round(local.xMin);
        const double h = std::round(local.yMax) - std::round(local.yMin);
        const double turn = scale.rotation * std::numbers::pi / 180;
        const double cs = std::abs(std::cos(turn)), sn = std::abs(std::sin(turn));
        const double alongX = cs * w + sn * h, alongY = sn * w + cs * h;
        const double asked = index == 8 ? alongX : alongY, other = index == 8 ? alongY : alongX;
        if (!std::isfinite(n))
            break;
        if (local.empty || asked <= 0) {
            // Nothing to measure: no scale gives the size, and the clip
            // shrinks to nothing, whatever it holds later.
            scale.xScale = 0;
            scale.yScale = 0;
            applyScale(*o, scale);
            break;
        }
        // The other axis keeps its scale when it has no size to measure.
        double& askedScale = index == 8 ? scale.xScale : scale.yScale;
        double& otherScale = index == 8 ? scale.yScale : scale.xScale;
        askedScale = n * 20 / asked * 100;
        if (other > 0) {
            const double shownOther = index == 8 ? shown.yMax - shown.yMin : shown.xMax - shown.xMin;
            otherScale = std::copysign(shownOther / other * 100, otherScale);
        }
        applyScale(*o, scale);
        break;
    }
    case 10: {
        // Kept between -180 and 180; an infinite turn is no turn at all (NaN).
        double degrees = std::fmod(n, 360.0);
        if (degrees > 180)
            degrees -= 360;
        else if (degrees < -180)
            degrees += 360;
        scale.rotation = degrees;
        applyScale(*o, scale);
        break;
    }
    default:
        break;
    }
}

// Before version 6 there is one setting for the whole movie, read as a number. From 6 on each
// object has its own, null until it is set, and the root stands for the movie's.
Value ClipBridge::focusRect(Object* o) {
    if (m_stage.version < 6)
        return m_focusRect ? 1.0 : 0.0;
    if (o != m_root)
        return o->focusRect ? Value(*o->focusRect) : Value(Value::Null{});
    return m_focusRect;
}

void ClipBridge::setFocusRect(Object* o, const Value& v) {
    if (m_stage.version >= 6 && o != m_root) {
        o->focusRect = v.isNullish() ? std::nullopt : std::optional<bool>(m_in.toBoolean(v));
        return;
    }
    // The movie's value ignores null, undefined and what is no number (a
    // text is read as a number even by SWF 4); an object counts as 0.
    if (v.isNullish())
        return;
    if (v.isObject()) {
        m_focusRect = false;
        return;
    }
    const double n = v.isString() ? parseNumber(v.asString(), 5) : m_in.toNumber(v);
    if (!std::isnan(n))
        m_focusRect = n != 0;
}

bool ClipBridge::showsFocusRect(Object* o) {
    if (m_stage.version >= 6 && o && o->focusRect)
        return *o->focusRect;
    return m_focusRect;
}

// Goes over the labels twice: first by the clip's own rule for names, then ignoring case
// altogether. Where case counts, an exact match thus wins over an earlier label that differs only
// in case. Frames count from 1, so 0 can mean that no label matched.
int ClipBridge::frameFromLabel(Object* clip, const std::string& label) {
    ClipRef ref;
    if (!resolve(clip, ref) || !ref.timeline)
        return 0;
    for (const auto& l : ref.timeline->labels)
        if (clip->sameName(l.name, label) || (m_in.version() < 7 && l.name == label))
            return l.frame;
    for (const auto& l : ref.timeline->labels) {
        std::string a = l.name, b = label;
        std::transform(a.begin(), a.end(), a.begin(), ::tolower);
        std::transform(b.begin(), b.end(), b.begin(), ::tolower);
        if (a == b)
            return l.frame;
    }
    return 0;
}

void ClipBridge::gotoClipFrame(Object* clip, int frame) {
    ClipRef ref;
    // A goto rebuilds display lists: it counts against the frame's budget.
    if (!m_in.charge(Interpreter::kGotoCost) || !resolve(clip, ref) || !ref.timeline)
        return;
    // A frame past the end shows the last one without running its actions:
    // the goto never arrives at a frame of its own.
    const bool pastEnd = frame > ref.timeline->totalFrames;
    frame = std::clamp(frame, 1, ref.timeline->totalFrames);
    detail::TimelineRunner::Instance instance{*ref.timeline, *ref.list,  *ref.frame, ref.nesting,
                                              nullptr,       ref.serial, ref.movie};
    m_stage.runner.gotoFrame(instance, frame, !pastEnd);
}

void ClipBridge::gotoClip(Object* clip, const Value& frame, bool play, int bias) {
    int number = 0;
    if (frame.isString() || frame.isObject()) {
        // An object names its frame by its text, as a label or a number.
        std::string text = m_in.toString(frame);
        number = frameFromLabel(clip, text);
        if (number == 0) {
            double n = m_in.toNumber(Value(text));
            // Written as a negated comparison so that NaN is turned away too. Text such as "2.5"
            // or "0" goes nowhere, while "7" means frame 7.
            if (!(n >= 1) || n != std::trunc(n))
                return; // an unknown label goes nowhere
            number = static_cast<int>(std::min(n, 65535.0));
        }
    } else {
        // The frame counts from 0 in 32 bits: frame 0 and below wrap to
        // nowhere, and the lowest number wraps round to past the end.
        auto zeroBased = static_cast<int32_t>(static_cast<uint32_t>(m_in.toInt32(frame)) - 1u);
        // Frame 5 becomes 4 and then 5 again; frame 0 becomes -1 and so nowhere. The lowest 32-bit
        // number wraps to 2147483647, and adding 1 to that needs 64 bits; it is then cut to 65535,
        // which gotoClipFrame brings down to the last frame.
        number = zeroBased < 0 ? 0 : static_cast<int>(std::min<int64_t>(int64_t{zeroBased} + 1, 65535));
    }
    if (number <= 0)
        return; // nowhere: the clip plays or stays as it did
    gotoClipFrame(clip, std::min(number + bias, 65535));
    setPlaying(clip, play);
}

void ClipBridge::setPlaying(Object* clip, bool playing) {
    ClipRef ref;
    if (resolve(clip, ref))
        *ref.playing = playing;
}

uint16_t ClipBridge::exportedCharacter(const std::string& name, uint16_t movie) const {
    return m_stage.runner.exported(name, movie);
}

// Shifts a script's depth so that the lowest one allowed lands at 0 on the list. The wide
// parameter lets the range be checked before anything is narrowed.
std::optional<int32_t> ClipBridge::listDepth(int64_t scriptDepth) {
    if (scriptDepth < -kDepthOffset || scriptDepth > kMaxScriptDepth)
        return std::nullopt;
    return static_cast<int32_t>(scriptDepth + kDepthOffset);
}

Object* ClipBridge::placeClip(Object* parent, uint16_t characterId, const std::string& name, int depth) {
    ClipRef ref;
    std::optional<int32_t> at = listDepth(depth);
    if (!at || !resolve(parent, ref) || !ref.list)
        return nullptr;
    uint16_t owner = ref.movie; // an imported character belongs to the movie that exports it
    const CharacterDef* def =
        characterId ? m_stage.runner.findCharacter(ref.movie, characterId, owner) : nullptr;
    if (characterId && !def)
        return nullptr;
    // A script placement replaces what was at that depth.
    if (ref.list->at(*at))
        m_stage.runner.removeAt(*ref.list, *at, ref.serial);
    DisplayObject* object = m_stage.runner.placeCharacter(*ref.list, *at, def, name, ref.nesting, owner);
    if (!object)
        return nullptr;
    return scriptable(*object) ? clipObject(parent, *object) : nullptr;
}

Object* ClipBridge::createEmptyClip(Object* parent, const std::string& name, int depth) {
    return placeClip(parent, 0, name, depth);
}

bool ClipBridge::attachBitmap(Object* parent, int depth, std::shared_ptr<const bitmap::SharedPixels> pixels,
                              bool smoothing) {
    ClipRef ref;
    std::optional<int32_t> at = listDepth(depth);
    if (!pixels || !at || !resolve(parent, ref) || !ref.list)
        return false;
    if (ref.list->at(*at))
        m_stage.runner.removeAt(*ref.list, *at, ref.serial);
    DisplayObject* object = m_stage.runner.placeCharacter(
        *ref.list, *at, m_stage.runner.scriptBitmapCharacter(), "", ref.nesting);
    if (!object)
        return false;
    object->bitmap = std::move(pixels);
    object->bitmapSmoothing = smoothing;
    return true;
}

// Finds the display object of a clip or a text field on its parent's list, and fills in that
// parent for callers that change the list. Unlike resolve it does not look among the parked
// objects, so one that has been removed gives null.
DisplayObject* ClipBridge::placedObject(Object* o, ClipRef& parent) {
    if (!o || (!o->isClip() && !isTextField(o)) || o == m_root || !o->clipParent)
        return nullptr; // the root and the levels lie on no clip's list
    if (!resolve(o->clipParent, parent, false) || !parent.list)
        return nullptr;
    DisplayObject* object = parent.list->at(o->clipDepth);
    if (object && object->serial == o->clipSerial)
        return object;
    for (auto& [depth, candidate] : parent.list->objects())
        if (candidate.serial == o->clipSerial) {
            o->clipDepth = depth;
            return &candidate;
        }
    return nullptr;
}

void ClipBridge::removeClip(Object* clip) {
    ClipRef parent;
    DisplayObject* object = placedObject(clip, parent);
    // Only what lies at a depth a script could have given can be removed.
    if (!object || parent.removed || object->depth < kDepthOffset ||
        object->depth > kDepthOffset + kMaxRemovableDepth)
        return;
    m_stage.runner.removeAt(*parent.list, object->depth, parent.serial);
}

Object* ClipBridge::duplicateClip(Object* clip, const std::string& name, int depth, Object* init) {
    ClipRef ref;
    if (!resolve(clip, ref) || ref.isRoot())
        return nullptr;
    DisplayObject source = DisplayObject{};
    source.characterId = ref.object->characterId;
    source.character = ref.object->character;
    source.matrix = ref.object->matrix;
    source.scriptScale = ref.object->scriptScale;
    source.colorTransform = ref.object->colorTransform;
    source.visible = ref.object->visible;
    source.blendMode = ref.object->blendMode;
    source.filters = ref.object->filters;
    source.clipActions = ref.object->clipActions;
    // The copy shows what was drawn into the original.
    std::optional<geometry::Drawing> drawn;
    if (const geometry::Drawing* drawing = ref.list->drawing())
        drawn = *drawing;
    bool empty = ref.object->character == m_stage.runner.emptyClipCharacter();
    Object* parent = clip->clipParent;
    Object* copy = placeClip(parent, empty ? 0 : source.characterId, name, depth);
    ClipRef made;
    if (copy && resolve(copy, made)) {
        made.object->matrix = source.matrix;
        made.object->scriptScale = source.scriptScale;
        made.object->colorTransform = source.colorTransform;
        made.object->visible = source.visible;
        made.object->blendMode = source.blendMode;
        made.object->filters = source.filters;
        if (drawn)
            made.list->draw() = *drawn;
        made.object->clipActions = source.clipActions;
        startScriptClip(copy, made.object->characterId, init, made.object->movie);
    }
    return copy;
}

// Starts a clip made by a script. The class constructor, or the plain copying of init values, runs
// at once; the load handlers and then onLoad are only queued, so they find the clip fully set up.
void ClipBridge::startScriptClip(Object* clip, uint16_t characterId, Object* init, uint16_t movie) {
    if (Object* ctor = classOfCharacter(characterId, movie)) {
        applyClass(clip, ctor, init);
    } else if (init) {
        for (const auto& name : m_in.enumerate(init))
            m_in.set(clip, name, m_in.get(init, name));
    }
    // Resolved only now because the constructor is script code and may have removed the clip.
    ClipRef ref;
    if (resolve(clip, ref, false) && ref.object)
        for (auto code : m_in.clipEventActions(ref.object->clipActions, ClipEvent::Load))
            m_in.scheduler().queueFrame(clip->clipSerial, code);
    m_in.scheduler().queueOnLoad(clip->clipSerial);
}

bool ClipBridge::swapDepths(Object* clip, const Value& with) {
    ClipRef parent;
    DisplayObject* mineObject = placedObject(clip, parent);
    if (!mineObject || with.isUndefined())
        return false;
    int32_t from = mineObject->depth;
    int32_t to = 0;
    // A clip, or a path that names one, swaps with it when it is a sibling;
    // anything else is a depth.
    Object* other = with.objectOrNull();
    if (!other && with.isString())
        other = m_in.resolveTargetPath(clip, with.asString());
    if (other) {
        ClipRef otherParent;
        DisplayObject* theirsObject = placedObject(other, otherParent);
        if (!theirsObject || other->clipParent != clip->clipParent)
            return false;
        to = theirsObject->depth;
    } else {
        // A number wraps to 32 bits first.
        std::optional<int32_t> at = listDepth(m_in.toInt32(with));
        if (!at)
            return false;
        to = *at;
    }
    // A clip a script moved between depths is the script's: its timeline no
    // longer moves it.
    mineObject->scriptTransformed = true;
    if (to == from)
        return true;
    auto& map = parent.list->objects();
    auto mine = map.extract(from);
    auto theirs = map.extract(to);
    // Neither is where its timeline placed it any more.
    mine.mapped().placedFrame = 0;
    if (!theirs.empty())
        theirs.mapped().placedFrame = 0;
    mine.key() = to;
    mine.mapped().depth = to;
    map.insert(std::move(mine));
    if (!theirs.empty()) {
        theirs.key() = from;
        theirs.mapped().depth = from;
        map.insert(std::move(theirs));
    }
    clip->clipDepth = to;
    return true;
}

} // namespace swf::avm1
