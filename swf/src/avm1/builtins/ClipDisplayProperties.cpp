// The MovieClip members that change how a clip is drawn rather than where:
// blendMode, cacheAsBitmap, opaqueBackground, scrollRect, setMask, and
// _lockroot, which decides what _root is in a loaded movie. Each
// reads and writes the clip's display object, which the renderer draws from.
#include <array>
#include <cmath>
#include <string_view>

#include <swf/DisplayList.h>

#include "../Args.h"
#include "../Interpreter.h"
#include "Builtins.h"
#include "ClassBuilder.h"
#include "ColorObjects.h"
#include "GeometryObjects.h"
#include "TextFieldObject.h"

namespace swf::avm1 {
namespace {

// By their PlaceObject3 numbers less one.
constexpr std::array<std::string_view, 14> kBlendNames = {
    "normal", "layer",    "multiply", "screen", "lighten", "darken",  "difference",
    "add",    "subtract", "invert",   "alpha",  "erase",   "overlay", "hardlight",
};

DisplayObject* displayObjectOf(Interpreter& in, Object* self) {
    ClipRef ref;
    if (!self || !self->isClip() || !in.clips().resolve(self, ref))
        return nullptr;
    return ref.object; // null for the root, whose own object is not kept
}

Value getBlendMode(Interpreter& in, Object* self, std::vector<Value>&) {
    DisplayObject* o = displayObjectOf(in, self);
    if (!o)
        return Value();
    size_t index = static_cast<size_t>(o->blendMode);
    // 0 is the format's other spelling of normal.
    return Value(std::string(kBlendNames[index == 0 ? 0 : index - 1]));
}

Value setBlendMode(Interpreter& in, Object* self, std::vector<Value>& args) {
    DisplayObject* o = displayObjectOf(in, self);
    if (!o)
        return Value();
    const Value& v = arg(args, 0);
    if (v.isNumber()) {
        // Numbers are the format's; others leave the mode as it is.
        double n = v.asNumber();
        if (n >= 1 && n <= static_cast<double>(kBlendNames.size()) && n == std::floor(n))
            o->blendMode = static_cast<BlendMode>(static_cast<int>(n));
        return Value();
    }
    if (!v.isString())
        return Value();
    const std::string name = in.toString(v);
    for (size_t i = 0; i < kBlendNames.size(); ++i)
        if (kBlendNames[i] == name)
            o->blendMode = static_cast<BlendMode>(i + 1);
    return Value();
}

Value getCacheAsBitmap(Interpreter& in, Object* self, std::vector<Value>&) {
    DisplayObject* o = displayObjectOf(in, self);
    return o ? Value(o->cacheAsBitmap) : Value();
}

Value setCacheAsBitmap(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (DisplayObject* o = displayObjectOf(in, self))
        o->cacheAsBitmap = in.toBoolean(arg(args, 0));
    return Value();
}

// The colour as a number, or undefined when there is none.
Value getOpaqueBackground(Interpreter& in, Object* self, std::vector<Value>&) {
    DisplayObject* o = displayObjectOf(in, self);
    if (!o || !o->opaqueBackground)
        return Value();
    return Value(static_cast<double>(rgbOf(*o->opaqueBackground)));
}

Value setOpaqueBackground(Interpreter& in, Object* self, std::vector<Value>& args) {
    DisplayObject* o = displayObjectOf(in, self);
    if (!o)
        return Value();
    const Value& v = arg(args, 0);
    if (v.isUndefined() || v.isNull()) {
        o->opaqueBackground.reset();
        return Value();
    }
    o->opaqueBackground = rgbaOf(static_cast<uint32_t>(in.toInt32(v)), 255);
    return Value();
}

// A new Rectangle in pixels on each read; undefined when there is none.
Value getScrollRect(Interpreter& in, Object* self, std::vector<Value>&) {
    DisplayObject* o = displayObjectOf(in, self);
    if (!o || !o->scrollRect)
        return Value();
    const ScrollRect& r = *o->scrollRect;
    return makeRectangle(in, r.x / 20, r.y / 20, r.width / 20, r.height / 20);
}

Value setScrollRect(Interpreter& in, Object* self, std::vector<Value>& args) {
    DisplayObject* o = displayObjectOf(in, self);
    if (!o)
        return Value();
    const Value& v = arg(args, 0);
    if (!v.isObject()) {
        o->scrollRect.reset();
        return Value();
    }
    // Any object with the four members serves, as it does for other players.
    auto twips = [&](const char* name) {
        double n = in.toNumber(in.getOf(v, name));
        return std::isfinite(n) ? n * 20 : 0.0;
    };
    o->scrollRect =
        ScrollRect{twips("x"), twips("y"), std::max(0.0, twips("width")), std::max(0.0, twips("height"))};
    return Value();
}

void releaseMask(Interpreter& in, DisplayObject& masked) {
    if (masked.maskSerial == 0)
        return;
    if (Object* old = in.clips().clipForSerial(masked.maskSerial))
        if (DisplayObject* mask = displayObjectOf(in, old))
            mask->isScriptMask = false;
    masked.maskSerial = 0;
}

// setMask(clip or path): the clip masks this one from now on; null or
// undefined takes the mask away. True when done, false when the mask names
// no clip; undefined when called with nothing.
Value setMask(Interpreter& in, Object* self, std::vector<Value>& args) {
    DisplayObject* o = displayObjectOf(in, self);
    if (!o || args.empty())
        return Value();
    const Value& v = args[0];
    if (v.isUndefined() || v.isNull()) {
        releaseMask(in, *o);
        return Value(true);
    }
    Object* maskClip = v.objectOrNull();
    // A text field masks with its text.
    DisplayObject* mask = maskClip ? textFieldDisplayObject(in, maskClip) : nullptr;
    if (!mask && (!maskClip || !maskClip->isClip()))
        maskClip = in.resolveTargetPath(self->clipParent ? self->clipParent : self, in.toString(v));
    if (!mask)
        mask = maskClip ? displayObjectOf(in, maskClip) : nullptr;
    if (!mask)
        return Value(false);
    releaseMask(in, *o);
    // A clip cannot mask itself, and a timeline's mask is only ever a mask:
    // both show as before, and the other clip stays in view.
    if (mask == o || o->clipDepth > 0)
        return Value(true);
    o->maskSerial = mask->serial;
    mask->isScriptMask = true;
    return Value(true);
}

// The root keeps its own, as it keeps its position.
DisplayObject* lockRootHolder(Interpreter& in, Object* self) {
    if (self && self == in.clips().root())
        return &in.clips().rootObject();
    return displayObjectOf(in, self);
}

Value getLockRoot(Interpreter& in, Object* self, std::vector<Value>&) {
    DisplayObject* o = lockRootHolder(in, self);
    return o ? Value(o->lockRoot) : Value();
}

Value setLockRoot(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (DisplayObject* o = lockRootHolder(in, self))
        o->lockRoot = in.toBoolean(arg(args, 0));
    return Value();
}

constexpr NativeProperty kProperties[] = {
    {"blendMode", getBlendMode, setBlendMode},
    {"cacheAsBitmap", getCacheAsBitmap, setCacheAsBitmap},
    {"opaqueBackground", getOpaqueBackground, setOpaqueBackground},
    {"scrollRect", getScrollRect, setScrollRect},
    {"_lockroot", getLockRoot, setLockRoot},
};

constexpr NativeMethod kMethods[] = {{"setMask", setMask}};

} // namespace

void installClipDisplayProperties(Interpreter& in) {
    if (Object* clipProto = in.realm().clipProto) {
        defineProperties(in, clipProto, kProperties);
        defineMethods(in, clipProto, kMethods);
    }
}

} // namespace swf::avm1
