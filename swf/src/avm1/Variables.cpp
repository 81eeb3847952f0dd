// Variables by name: scope chains, slash paths ("/a/b:c") and dot paths
// ("_root.a.c"), SetTarget and CallFrame.
#include <swf/Tag.h>

#include <algorithm>
#include <cctype>

#include "Context.h"
#include "Interpreter.h"

namespace swf::avm1 {
namespace {

constexpr const char* kPrimitivePathWarning =
    "Parameters of primitive types are no longer coerced into the required type - Object.";

bool isPath(const std::string& name) {
    return name.find_first_of("/:.") != std::string::npos;
}

} // namespace

// Target paths as players read them: a leading '/' starts at the root;
// elements are separated by '/', ':' and, until the first '/', '.'; ".." and
// "_parent" go up; an element may be empty, except between two '/'. head,
// when given, is the running script, whose variables in scope the first
// element of a relative path may name.
// SWF 4 paths know '/' alone: ':' and '.' are parts of names, only clips are
// found, "_root" is a name like any other, and a first "_levelN" is that
// level, read as far as its digits go.
Object* Interpreter::resolveSwf4Path(Object* base, const std::string& path) {
    Object* cur = base;
    size_t i = 0;
    if (!path.empty() && path[0] == '/') {
        cur = m_clips.rootOf(base);
        i = 1;
    }
    bool first = i == 0;
    while (i <= path.size() && cur) {
        size_t end = std::min(path.find('/', i), path.size());
        std::string name = path.substr(i, end - i);
        if (name.empty()) {
            // An empty element is skipped, except between two '/'.
            if (i > 0 && end < path.size() && path[i - 1] == '/')
                return nullptr;
        } else if (name == "..") {
            cur = cur->clipParent;
        } else if (constexpr size_t kPrefix = 6; first && name.size() > kPrefix &&
                                                 std::isdigit(static_cast<unsigned char>(name[kPrefix])) &&
                                                 (cur->sameName(name.substr(0, kPrefix), "_level") ||
                                                  cur->sameName(name.substr(0, kPrefix), "_flash"))) {
            int number = 0;
            for (size_t k = kPrefix; k < name.size() && std::isdigit(static_cast<unsigned char>(name[k]));
                 ++k)
                number = std::min(number * 10 + (name[k] - '0'), 65536);
            cur = m_clips.level(number);
        } else {
            cur = cur->isClip() ? m_clips.childByName(cur, name) : nullptr;
        }
        first = false;
        if (end == path.size())
            break;
        i = end + 1;
    }
    return cur;
}

Object* Interpreter::resolveTargetPath(Object* base, const std::string& path, Context* head) {
    if (version() < 5)
        return resolveSwf4Path(base, path);
    // A name may be followed by one ':' at the end, not by two ("a::").
    if (path.size() > 2 && path.ends_with("::") && path.find_last_not_of(':') != std::string::npos)
        return nullptr;
    Object* cur = base;
    size_t i = 0;
    bool slash = false;
    if (!path.empty() && path[0] == '/') {
        cur = m_clips.rootOf(base);
        i = 1;
        slash = true;
    }
    bool first = !slash;
    while (i < path.size()) {
        if (!cur)
            return nullptr;
        // ".." goes up as an element of its own: not after a '.' ("_level0...").
        bool ownElement = i == 0 || path[i - 1] == '/' || path[i - 1] == ':';
        if (ownElement && path.compare(i, 2, "..") == 0 &&
            (i + 2 == path.size() || path[i + 2] == '/' || path[i + 2] == ':')) {
            cur = cur->clipParent;
            i += 2;
            slash = true;
        } else {
            // A leading '.' belongs to the name: it separates nothing.
            size_t end = i == 0 && path[0] == '.' ? 1 : i;
            while (end < path.size() && path[end] != '/' && path[end] != ':' && (slash || path[end] != '.'))
                ++end;
            std::string name = path.substr(i, end - i);
            i = end;
            if (name.empty()) {
                // An empty element is skipped, except between two '/'.
                if (i > 0 && i < path.size() && path[i] == '/' && path[i - 1] == '/')
                    return nullptr;
            } else {
                Object* named = nullptr;
                if (cur->sameName(name, "_parent"))
                    cur = m_clips.scriptParent(cur);
                else if (m_clips.rootName(cur, name, named))
                    cur = named;
                else if (cur->sameName(name, "_global"))
                    cur = m_realm.global;
                else {
                    // The first element may be any variable in scope ("this"
                    // too); a clip's children come before its variables that
                    // hold no object.
                    bool scoped = first && head;
                    Value held = scoped ? getVariable(*head, name) : Value();
                    Object* found = held.objectOrNull();
                    if (!found && cur->isClip())
                        found = m_clips.childByName(cur, name);
                    if (!found && !scoped) {
                        held = get(cur, name);
                        found = held.objectOrNull();
                    }
                    if (!found)
                        notePrimitiveInPath(held);
                    cur = found;
                }
            }
            first = false;
        }
        if (i < path.size()) {
            if (path[i] == '/')
                slash = true;
            ++i; // the separator
        }
    }
    return cur;
}

void Interpreter::notePrimitiveInPath(const Value& held) {
    if (version() >= 5 && !held.isNullish() && !held.isObject())
        trace(kPrimitivePathWarning);
}

Object* Interpreter::scopeLookup(Context& ctx, const std::string& name) {
    for (auto it = ctx.withs.rbegin(); it != ctx.withs.rend(); ++it)
        if (has(it->object, name))
            return it->object;
    for (size_t i = ctx.scopes.size(); i-- > 0;) {
        Object* scope = (i == 0 && !ctx.isFunction) ? ctx.target : ctx.scopes[i];
        if (scope && has(scope, name))
            return scope;
    }
    // A frame script whose clip left the stage reads the root's variables.
    ClipRef ref;
    if (!ctx.isFunction && ctx.target && ctx.target->isClip() && ctx.target != rootClip() &&
        !m_clips.resolve(ctx.target, ref) && has(rootClip(), name))
        return rootClip();
    // Globals came with SWF 5.
    if (version() >= 5 && has(m_realm.global, name))
        return m_realm.global;
    return nullptr;
}

bool Interpreter::splitPath(Context& ctx, const std::string& name, Object*& owner, std::string& member,
                            bool& whole) {
    // The variable follows the last ':' or '.' (in SWF 4 ':' alone); a path
    // with neither names a clip.
    auto cut = version() < 5 ? name.rfind(':') : name.find_last_of(":.");
    whole = cut == std::string::npos;
    if (whole) {
        member.clear();
        owner = resolveTargetPath(ctx.target, name, &ctx);
        return owner != nullptr;
    }
    member = name.substr(cut + 1);
    std::string path = name.substr(0, cut);
    // One ':' may stand after a name before the one that parts the variable
    // ("a::v"); not after a '/' ("a/::v").
    bool doubled = !path.empty() && path.back() == ':';
    if (doubled)
        path.pop_back();
    if (path.empty() || path.back() == ':' || (doubled && path.back() == '/'))
        return false;
    owner = resolveTargetPath(ctx.target, path, &ctx);
    return owner != nullptr;
}

Value Interpreter::getVariable(Context& ctx, const std::string& name) {
    Object* probe = ctx.target ? ctx.target : rootClip();
    // SWF 4 knew none of these names: they are plain variables there.
    if (version() >= 5) {
        if (probe->sameName(name, "this")) {
            // A script may give `this` a value of its own: a function keeps
            // it with its locals, a frame script on its timeline.
            if (Object* own = ctx.isFunction ? ctx.activation : ctx.target)
                if (Object::Slot* slot = findOwnVisible(own, name); slot && !slot->getter)
                    return slot->value;
            // A function that preloads or suppresses `this` has none by
            // name: SWF 5 finds nothing, later movies the timeline's.
            const ScriptFunction* fn = ctx.callee ? ctx.callee->script.get() : nullptr;
            bool unnamed =
                fn && fn->isFunction2 && (fn->flags & (PreloadFlag::This | PreloadFlag::SuppressThis));
            if (unnamed && version() < 6)
                return {};
            if (!ctx.isFunction || unnamed)
                return ctx.target;
            return ctx.self ? Value(ctx.self) : Value();
        }
        // A variable of that very name in scope hides _root, _levelN and
        // _global, and comes before the path the name could be.
        bool special = !name.empty() && (name[0] == '_' || isPath(name));
        if (Object* scope = special ? scopeLookup(ctx, name) : nullptr)
            if (Object::Slot* slot = findOwnVisible(scope, name); slot && !slot->getter)
                return slot->value;
        Object* named = nullptr;
        if (m_clips.rootName(ctx.target, name, named)) {
            // A member of that name the timeline was given hides the level.
            if (Object::Slot* own = ctx.target ? findOwnVisible(ctx.target, name) : nullptr; own && !own->getter)
                return own->value;
            return named ? Value(named) : Value();
        }
        if (probe->sameName(name, "_global"))
            return m_realm.global;
    }
    if (isPath(name) && name != "..") {
        Object* owner = nullptr;
        std::string member;
        bool whole = false;
        if (!splitPath(ctx, name, owner, member, whole))
            return {};
        return whole ? Value(owner) : get(owner, member);
    }
    if (Object* scope = scopeLookup(ctx, name))
        return get(scope, name);
    return {};
}

void Interpreter::setVariable(Context& ctx, const std::string& name, Value value) {
    // From SWF 5 on a name with slashes but no ':' or '.' is a name of its
    // own, not a path; SWF 4 sets the variable after its last '/'.
    bool slashesOnly = name.find_first_of(":.") == std::string::npos;
    if (isPath(name) && !(slashesOnly && version() >= 5)) {
        std::string path = name, member;
        bool whole = false;
        Object* owner = nullptr;
        if (name.find_first_of(":.") == std::string::npos) {
            auto slash = name.rfind('/');
            member = name.substr(slash + 1);
            path = name.substr(0, slash + 1);
            owner = resolveTargetPath(ctx.target, path, &ctx);
        } else {
            splitPath(ctx, name, owner, member, whole);
        }
        if (owner && !member.empty())
            set(owner, member, std::move(value));
        return;
    }
    // A function's own `this` is one of its locals.
    if (ctx.isFunction && ctx.activation && version() >= 5 && ctx.activation->sameName(name, "this")) {
        ctx.activation->put(name, std::move(value));
        return;
    }
    // The innermost scope that has the variable gets it; else the timeline.
    for (auto it = ctx.withs.rbegin(); it != ctx.withs.rend(); ++it)
        if (has(it->object, name)) {
            set(it->object, name, std::move(value));
            return;
        }
    for (size_t i = ctx.scopes.size(); i-- > 0;) {
        Object* scope = (i == 0 && !ctx.isFunction) ? ctx.target : ctx.scopes[i];
        if (scope && has(scope, name)) {
            set(scope, name, std::move(value));
            return;
        }
    }
    // A function sets unknown names on the timeline it was defined on.
    Object* timeline = ctx.isFunction && !ctx.scopes.empty() ? ctx.scopes.front() : ctx.target;
    set(timeline ? timeline : rootClip(), name, std::move(value));
}

Object* Interpreter::targetFor(Context& ctx, const Value& v) {
    // Any other object names a clip by its text, as a path would.
    if (v.isObject() && v.asObject()->isClip())
        return v.asObject();
    std::string path = toString(v);
    if (unwinding())
        return nullptr;
    if (path.empty())
        return ctx.targetLost ? nullptr : ctx.target;
    Object* o = resolveTargetPath(ctx.target, path);
    return o && o->isClip() ? o : nullptr;
}

void Interpreter::setTarget(Context& ctx, const Value& target) {
    // A script whose own clip left the stage reaches nothing by path any more.
    ClipRef base;
    if (ctx.baseTarget && ctx.baseTarget != rootClip() && !m_clips.resolve(ctx.baseTarget, base)) {
        ctx.target = ctx.baseTarget;
        ctx.targetLost = false;
        return;
    }
    Object* clip = target.objectOrNull();
    // A clip is found again by its path: of two clips of one name, the
    // first answers.
    if (clip && clip->isClip()) {
        ClipRef ref;
        if (Object* live = version() >= 5 ? m_clips.liveClip(clip, ref) : nullptr)
            if (Object* found = resolveTargetPath(ctx.baseTarget, m_clips.targetPath(live)))
                clip = found;
    } else {
        // Anything else names its target by its text (an object by what its
        // toString gives; undefined reads "undefined" from SWF 7 on).
        std::string path = toString(target);
        if (path.empty()) {
            ctx.target = ctx.baseTarget;
            ctx.targetLost = false;
            return;
        }
        clip = resolveTargetPath(ctx.baseTarget, path);
    }
    // A target that does not exist sends the actions to the movie's root.
    ctx.targetLost = !clip || !clip->isClip();
    ctx.target = ctx.targetLost ? m_clips.rootOf(ctx.baseTarget) : clip;
}

void Interpreter::callFrame(Context& ctx, const Value& frame) {
    Object* clip = ctx.target;
    // An object names its frame by its text.
    Value which = frame.isObject() ? Value(toString(frame)) : frame;
    if (unwinding())
        return;
    if (which.isString()) {
        const std::string text = which.asString(); // `which` is replaced below
        auto colon = text.rfind(':');
        if (colon != std::string::npos) {
            clip = resolveTargetPath(ctx.target, text.substr(0, colon));
            which = Value(text.substr(colon + 1));
        }
    }
    ClipRef ref;
    if (!clip || !m_clips.resolve(clip, ref) || !ref.timeline)
        return;
    int number = 0;
    if (which.isString()) {
        number = m_clips.frameFromLabel(clip, which.asString());
        if (number == 0) {
            double n = toNumber(which);
            number = n >= 1 && n <= 65535 ? static_cast<int>(n) : 0;
        }
    } else {
        double n = toInteger(which);
        number = n >= 1 && n <= 65535 ? static_cast<int>(n) : 0;
    }
    if (number == 0 || m_depth >= kMaxCallDepth)
        return;
    std::vector<std::span<const uint8_t>> blocks;
    for (const Tag& tag : ref.timeline->frame(number))
        if (tag.code == TagCode::DoAction)
            blocks.push_back(tag.body);
    ++m_depth;
    for (auto code : blocks) {
        Context sub;
        sub.code = code;
        sub.version = version();
        sub.scopes = {clip};
        sub.target = clip;
        sub.baseTarget = clip;
        sub.self = clip;
        sub.registers.resize(4);
        execute(sub);
        if (unwinding())
            break;
    }
    --m_depth;
}

void Interpreter::recordUrl(const std::string& url, const std::string& window) {
    constexpr size_t kMaxUrls = 1000;
    if (m_urls.size() < kMaxUrls)
        m_urls.push_back(window.empty() ? url : url + " -> " + window);
}

} // namespace swf::avm1
