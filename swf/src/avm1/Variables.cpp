// Variables by name: scope chains, slash paths ("/a/b:c") and dot paths
// ("_root.a.c"), SetTarget and CallFrame.
#include <swf/Tag.h>

#include <algorithm>

#include "Context.h"
#include "Interpreter.h"

namespace swf::avm1 {
namespace {

bool isPath(const std::string& name) {
    return name.find_first_of("/:.") != std::string::npos;
}

// Splits a path at '/', '.' and ':' keeping ".." (the parent in slash paths).
std::vector<std::string> segments(const std::string& path) {
    std::vector<std::string> out;
    std::string cur;
    for (size_t i = 0; i < path.size(); ++i) {
        char c = path[i];
        if (c == '.' && i + 1 < path.size() && path[i + 1] == '.' && cur.empty()) {
            out.push_back("..");
            ++i;
            continue;
        }
        if (c == '/' || c == '.' || c == ':') {
            if (!cur.empty())
                out.push_back(std::move(cur));
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!cur.empty())
        out.push_back(std::move(cur));
    return out;
}

} // namespace

Object* Interpreter::resolveTargetPath(Object* base, const std::string& path) {
    Object* cur = base;
    if (!path.empty() && path[0] == '/')
        cur = m_clips.rootOf(base);
    for (const auto& seg : segments(path)) {
        if (!cur)
            return nullptr;
        Object* named = nullptr;
        if (seg == ".." || cur->sameName(seg, "_parent"))
            cur = cur->clipParent;
        else if (m_clips.rootName(cur, seg, named))
            cur = named;
        else if (cur->sameName(seg, "this"))
            continue;
        else if (cur->sameName(seg, "_global"))
            cur = m_realm.global;
        else
            cur = get(cur, seg).objectOrNull();
    }
    return cur;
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
    // Globals came with SWF 5.
    if (version() >= 5 && has(m_realm.global, name))
        return m_realm.global;
    return nullptr;
}

bool Interpreter::splitPath(Context& ctx, const std::string& name, Object*& owner, std::string& member) {
    auto colon = name.rfind(':');
    if (colon != std::string::npos) {
        member = name.substr(colon + 1);
        std::string path = name.substr(0, colon);
        owner = path.empty() ? ctx.target : resolveTargetPath(ctx.target, path);
        return owner != nullptr;
    }
    auto slash = name.rfind('/');
    auto dot = name.rfind('.');
    size_t cut = slash != std::string::npos ? slash : dot;
    if (slash != std::string::npos && dot != std::string::npos)
        cut = std::max(slash, dot);
    member = name.substr(cut + 1);
    std::string path = name.substr(0, cut);
    if (slash != std::string::npos || path.empty()) {
        owner = path.empty() ? m_clips.rootOf(ctx.target) : resolveTargetPath(ctx.target, path);
    } else {
        // A dot path starts with a variable: "a.b.c" is the variable a's b's c.
        auto first = path.find('.');
        std::string head = path.substr(0, first);
        owner = getVariable(ctx, head).objectOrNull();
        if (owner && first != std::string::npos)
            owner = resolveTargetPath(owner, path.substr(first + 1));
    }
    return owner != nullptr;
}

Value Interpreter::getVariable(Context& ctx, const std::string& name) {
    Object* probe = ctx.target ? ctx.target : rootClip();
    // SWF 4 knew none of these names: they are plain variables there.
    if (version() >= 5) {
        if (probe->sameName(name, "this"))
            return ctx.isFunction ? (ctx.self ? Value(ctx.self) : Value()) : Value(ctx.target);
        Object* named = nullptr;
        if (m_clips.rootName(ctx.target, name, named))
            return named ? Value(named) : Value();
        if (probe->sameName(name, "_global"))
            return m_realm.global;
    }
    if (isPath(name) && name != "..") {
        Object* owner = nullptr;
        std::string member;
        if (!splitPath(ctx, name, owner, member))
            return {};
        return member.empty() ? Value(owner) : get(owner, member);
    }
    if (Object* scope = scopeLookup(ctx, name))
        return get(scope, name);
    return {};
}

void Interpreter::setVariable(Context& ctx, const std::string& name, Value value) {
    if (isPath(name)) {
        Object* owner = nullptr;
        std::string member;
        if (splitPath(ctx, name, owner, member) && !member.empty())
            set(owner, member, std::move(value));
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
    if (v.isObject())
        return v.asObject()->isClip() ? v.asObject() : nullptr;
    std::string path = toString(v);
    if (path.empty())
        return ctx.target;
    Object* o = resolveTargetPath(ctx.target, path);
    return o && o->isClip() ? o : nullptr;
}

void Interpreter::setTarget(Context& ctx, const Value& target) {
    if (target.isUndefined() || (target.isString() && target.asString().empty())) {
        ctx.target = ctx.baseTarget;
        return;
    }
    Object* o = target.isObject() ? target.asObject() : resolveTargetPath(ctx.baseTarget, toString(target));
    // FIXME: a target that does not exist keeps the current one; players send
    // the actions nowhere instead.
    if (o && o->isClip())
        ctx.target = o;
}

void Interpreter::callFrame(Context& ctx, const Value& frame) {
    Object* clip = ctx.target;
    Value which = frame;
    if (frame.isString()) {
        const std::string& text = frame.asString();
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
