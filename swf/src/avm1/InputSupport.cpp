// What the input built-ins and the dispatcher's bridge ask of the interpreter.
#include <swf/DisplayList.h>
#include <swf/Tag.h>

#include <cmath>

#include "../input/InputDispatcher.h"
#include "Context.h"
#include "Interpreter.h"

namespace swf::avm1 {

std::string Interpreter::instanceName(const DisplayObject& object) {
    // The timeline names what it places; a clip a script made with an
    // empty name keeps that empty name.
    return object.name;
}

void Interpreter::makeBroadcaster(Object* o) {
    Object* broadcaster = get(m_realm.global, "AsBroadcaster").objectOrNull();
    if (broadcaster && o)
        callMethod(broadcaster, "initialize", {o});
}

namespace {

// The clip serves as scope, target and this alike, so a bare name resolves as it would for code on
// that clip's own timeline.
Interpreter::Context contextOn(Object* clip, int version) {
    Interpreter::Context ctx;
    ctx.version = version;
    ctx.scopes = {clip};
    ctx.target = clip;
    ctx.baseTarget = clip;
    ctx.self = clip;
    return ctx;
}

} // namespace

Value Interpreter::variableAt(Object* clip, const std::string& path) {
    Context ctx = contextOn(clip, version());
    return getVariable(ctx, path);
}

void Interpreter::setVariableAt(Object* clip, const std::string& path, Value value) {
    Context ctx = contextOn(clip, version());
    setVariable(ctx, path, std::move(value));
}

uint64_t Interpreter::textFieldSerial(const Value& target) {
    if (!target.isString())
        return 0;
    std::string path = toString(target);
    // The last separator splits parent from name: "_root.menu.title" gives "_root.menu" and
    // "title". A path without a separator is looked for on the root.
    auto cut = path.find_last_of("./:");
    std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    Object* parent =
        cut == std::string::npos ? rootClip() : resolveTargetPath(rootClip(), path.substr(0, cut));
    ClipRef ref;
    if (name.empty() || !parent || !m_clips.resolve(parent, ref) || !ref.list)
        return 0;
    // Walks the display list, not the parent's members, so a field without a script object is
    // found too.
    for (const auto& [depth, object] : ref.list->objects())
        if (object.character && object.character->tagCode == TagCode::DefineEditText &&
            parent->sameName(instanceName(object), name))
            return object.serial;
    return 0;
}

Matrix Interpreter::clipToStage(Object* clip) {
    Matrix m;
    int guard = 0;
    Object* cur = clip;
    for (; cur && cur != rootClip() && guard < detail::TimelineRunner::kMaxNesting + 2;
         cur = cur->clipParent, ++guard) {
        ClipRef ref;
        if (!m_clips.resolve(cur, ref) || !ref.object)
            break;
        m = ref.object->matrix * m;
        // Whole twips at each step, as the player's matrices hold them.
        m.tx = std::round(m.tx);
        m.ty = std::round(m.ty);
    }
    // The root's own place, scale and turn as scripts set them.
    if (cur && cur == rootClip())
        m = m_clips.rootObject().matrix * m;
    m.tx = std::round(m.tx);
    m.ty = std::round(m.ty);
    return m;
}

void Interpreter::startDrag(Object* clip, bool lockCenter,
                            const std::optional<std::array<double, 4>>& bounds) {
    ClipRef ref;
    if (!m_input || !m_clips.resolve(clip, ref) || !ref.object)
        return;
    std::optional<geometry::Box> box;
    if (bounds) {
        // Script pixels become twips, 20 to the pixel, so a bound of 10 is stored as 200.
        geometry::Box b;
        // Movies may give the corners either way round.
        b.add(geometry::Point{(*bounds)[0] * 20, (*bounds)[1] * 20});
        b.add(geometry::Point{(*bounds)[2] * 20, (*bounds)[3] * 20});
        box = b;
    }
    m_input->startDrag(ref.object->serial, lockCenter, box);
}

} // namespace swf::avm1
