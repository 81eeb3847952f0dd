// Timeline control, clip properties, clip copies, and the player services
// (trace, time, random numbers, addresses).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "../../input/InputDispatcher.h"
#include "../ScriptLoads.h"
#include "../builtins/TextFieldObject.h"
#include "Ops.h"

namespace swf::avm1 {
namespace {

using Ctx = Interpreter::Context;

// NextFrame, PrevFrame: move one frame and stop.
void stepFrame(Interpreter& in, Ctx& ctx, Step& s) {
    ClipRef ref;
    if (in.clips().resolve(ctx.target, ref)) {
        int frame = *ref.frame + (s.op == ActionCode::NextFrame ? 1 : -1);
        in.clips().gotoClipFrame(ctx.target, frame);
        in.clips().setPlaying(ctx.target, false);
    }
}

void play(Interpreter& in, Ctx& ctx, Step&) {
    in.clips().setPlaying(ctx.target, true);
}

void stop(Interpreter& in, Ctx& ctx, Step&) {
    in.clips().setPlaying(ctx.target, false);
}

void nothing(Interpreter&, Ctx&, Step&) {}

// GotoFrame: the 0-based frame; the timeline stops there (gotoAndPlay adds
// a Play action). A frame past the end goes nowhere.
void gotoFrame(Interpreter& in, Ctx& ctx, Step& s) {
    uint16_t frame = s.args.u16();
    ClipRef ref;
    if (s.args.failed() || !in.clips().resolve(ctx.target, ref))
        return;
    if (ref.timeline && frame < ref.timeline->totalFrames)
        in.clips().gotoClipFrame(ctx.target, frame + 1);
    in.clips().setPlaying(ctx.target, false);
}

// "FSCommand:..." addresses speak to the player: "quit" ends the movie,
// the other commands are noted like any address. True when it was one.
bool playerCommand(Interpreter& in, const std::string& url, const std::string& window) {
    constexpr std::string_view kPrefix = "fscommand:";
    if (url.size() < kPrefix.size() ||
        !std::equal(kPrefix.begin(), kPrefix.end(), url.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
        return false;
    std::string command = url.substr(kPrefix.size());
    std::transform(command.begin(), command.end(), command.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (command == "quit")
        in.halt();
    else
        in.recordUrl(url, window);
    return true;
}

// GetURL: recorded, never opened.
void getUrl(Interpreter& in, Ctx&, Step& s) {
    std::string url = s.args.cString();
    std::string window = s.args.cString();
    if (playerCommand(in, url, window))
        return;
    if (!in.loads().movies().request(url, window, nullptr))
        in.recordUrl(url, window);
}

// WaitForFrame2: every frame of a loaded movie is there, so never skip; an
// object still names its frame by its text.
void waitForFrame2(Interpreter& in, Ctx& ctx, Step&) {
    Value frame = ctx.pop();
    if (frame.isObject())
        in.toString(frame);
}

void setTarget(Interpreter& in, Ctx& ctx, Step& s) {
    std::string path = s.args.cString();
    in.setTarget(ctx, Value(path));
}

void setTarget2(Interpreter& in, Ctx& ctx, Step&) {
    in.setTarget(ctx, ctx.pop());
}

void goToLabel(Interpreter& in, Ctx& ctx, Step& s) {
    std::string label = s.args.cString();
    int frame = in.clips().frameFromLabel(ctx.target, label);
    if (frame > 0) {
        in.clips().gotoClipFrame(ctx.target, frame);
        in.clips().setPlaying(ctx.target, false);
    }
}

// GotoFrame2: a frame number or label, "path:frame" for another timeline;
// anything but a whole number names its frame by its text. The scene bias
// moves labels as well as numbers.
void gotoFrame2(Interpreter& in, Ctx& ctx, Step& s) {
    uint8_t flags = s.args.u8();
    uint16_t bias = (flags & 0x02) ? s.args.u16() : 0;
    Value frame = ctx.pop();
    if (!frame.isNumber() || frame.asNumber() != std::trunc(frame.asNumber()))
        frame = Value(in.toString(frame));
    Object* clip = ctx.target;
    if (frame.isString()) {
        const std::string& text = frame.asString();
        auto colon = text.rfind(':');
        if (colon != std::string::npos) {
            clip = in.resolveTargetPath(ctx.target, text.substr(0, colon));
            frame = Value(text.substr(colon + 1));
        }
    }
    if (clip)
        in.clips().gotoClip(clip, frame, flags & 0x01, bias);
}

// Call: runs another frame's actions on this timeline, now.
void callFrame(Interpreter& in, Ctx& ctx, Step&) {
    Value frame = ctx.pop();
    in.callFrame(ctx, frame);
}

// The flags: bit 7 loads variables, bit 6 says the window is a target path;
// the low bits are the send method (nothing is sent).
void getUrl2(Interpreter& in, Ctx& ctx, Step& s) {
    uint8_t flags = s.args.u8();
    Value window = ctx.pop();
    Value url = ctx.pop();
    if (flags & 0x80) { // loadVariables, loadVariablesNum ("_levelN")
        // A text field takes the variables as it is; any other object names
        // its clip by its text.
        Object* target = window.objectOrNull();
        if (!target || !in.clips().isTextField(target))
            target = in.targetFor(ctx, window);
        std::string address = in.toString(url); // read even with no target
        if (target && !in.unwinding())
            in.loads().loadVariables(target, address);
        return;
    }
    // Bit 6: the window is a clip to load a movie into (loadMovie, unloadMovie).
    std::string windowName = in.toString(window);
    if (playerCommand(in, in.toString(url), windowName))
        return;
    Object* clip = nullptr;
    if ((flags & 0x40) && MovieLoads::levelNumber(windowName) < 0) {
        clip = in.targetFor(ctx, window);
        if (!clip || !clip->isClip())
            return;
    }
    if (!in.loads().movies().request(in.toString(url), windowName, clip))
        in.recordUrl(in.toString(url), windowName);
}

void getProperty(Interpreter& in, Ctx& ctx, Step&) {
    // An index that is no number names no property (it is not property 0).
    double index = in.toNumber(ctx.pop());
    Object* clip = in.targetFor(ctx, ctx.pop());
    bool named = !std::isnan(index) && std::abs(index) < 1e9;
    ctx.stack.push_back(clip && named ? in.clips().clipProperty(clip, static_cast<int>(index)) : Value());
}

void setProperty(Interpreter& in, Ctx& ctx, Step&) {
    Value v = ctx.pop();
    // An index too large for a property number (Infinity too) names none.
    const double number = in.toInteger(ctx.pop());
    const int index = std::abs(number) < 1e9 ? static_cast<int>(number) : -1;
    Object* clip = in.targetFor(ctx, ctx.pop());
    // The value is made a name or a number as the property asks, even for a
    // property that cannot be set or a target that is not there; the paths
    // (_target, _droptarget, _url) take nothing, and _focusrect reads an
    // object itself (as no focus rectangle).
    constexpr int kTarget = 11, kName = 13, kDropTarget = 14, kUrl = 15, kFocusRect = 17, kQuality = 19;
    if (v.isObject() && index != kTarget && index != kDropTarget && index != kUrl && index != kFocusRect) {
        v = index == kName || index == kQuality ? Value(in.toString(v)) : Value(in.toNumber(v));
        if (in.unwinding())
            return;
    }
    if (clip)
        in.clips().setClipProperty(clip, index, v);
}

void targetPath(Interpreter& in, Ctx& ctx, Step&) {
    Object* o = ctx.pop().objectOrNull();
    // A text field on the stage has a path too: its parent's, then its name.
    if (o && !o->isClip() && o->clipParent && in.clips().isTextField(o)) {
        ctx.stack.emplace_back(in.clips().targetPath(o->clipParent) + "." + o->clipName);
        return;
    }
    ctx.stack.push_back(o && o->isClip() ? Value(in.clips().targetPath(o)) : Value());
}

void cloneSprite(Interpreter& in, Ctx& ctx, Step&) {
    double depth = in.toInteger(ctx.pop());
    std::string name = in.toString(ctx.pop());
    Value target = ctx.pop();
    const int scriptDepth =
        static_cast<int>(std::clamp(depth - ClipBridge::kDepthOffset, -2147483648.0, 2147483647.0));
    // A text field is copied as a clip is.
    if (Object* field = target.objectOrNull(); in.clips().isTextField(field)) {
        duplicateTextField(in, field, name, scriptDepth);
        return;
    }
    Object* source = in.targetFor(ctx, target);
    if (source)
        in.clips().duplicateClip(source, name, scriptDepth);
}

void removeSprite(Interpreter& in, Ctx& ctx, Step&) {
    Value target = ctx.pop();
    // A text field is removed as a clip is.
    Object* field = target.objectOrNull();
    Object* clip = in.clips().isTextField(field) ? field : in.targetFor(ctx, target);
    if (clip)
        in.clips().removeClip(clip);
}

// StartDrag: target, lock centre, constrain, then (when constrained) the
// bottom, right, top and left edges.
void startDrag(Interpreter& in, Ctx& ctx, Step&) {
    Object* clip = in.targetFor(ctx, ctx.pop());
    // The two flags are numbers, as SWF 4 wrote them: set when they read as 1.
    auto flag = [&](const Value& v) { return in.toNumber(v) == 1; };
    bool lockCenter = flag(ctx.pop());
    std::optional<std::array<double, 4>> bounds;
    if (flag(ctx.pop())) {
        double bottom = in.toNumber(ctx.pop());
        double right = in.toNumber(ctx.pop());
        double top = in.toNumber(ctx.pop());
        double left = in.toNumber(ctx.pop());
        bounds = std::array<double, 4>{left, top, right, bottom};
    }
    if (clip)
        in.startDrag(clip, lockCenter, bounds);
}

void endDrag(Interpreter& in, Ctx&, Step&) {
    if (in.input())
        in.input()->stopDrag();
}

void trace(Interpreter& in, Ctx& ctx, Step&) {
    Value v = ctx.pop();
    in.trace(v.isUndefined() ? std::string("undefined") : in.toString(v));
}

void getTime(Interpreter& in, Ctx& ctx, Step&) {
    ctx.stack.emplace_back(std::floor(in.clock()));
}

void randomNumber(Interpreter& in, Ctx& ctx, Step&) {
    double max = in.toInteger(ctx.pop());
    ctx.stack.emplace_back(max > 0 ? std::floor(in.random() * max) : 0.0);
}

} // namespace

void addTimelineOps(OpTable& t) {
    setOp(t, ActionCode::NextFrame, stepFrame);
    setOp(t, ActionCode::PrevFrame, stepFrame);
    setOp(t, ActionCode::Play, play);
    setOp(t, ActionCode::Stop, stop);
    setOp(t, ActionCode::ToggleQuality, nothing);
    setOp(t, ActionCode::StopSounds, nothing);
    setOp(t, ActionCode::GotoFrame, gotoFrame);
    setOp(t, ActionCode::GetURL, getUrl);
    setOp(t, ActionCode::WaitForFrame, nothing); // every frame of a loaded movie is there
    setOp(t, ActionCode::WaitForFrame2, waitForFrame2);
    setOp(t, ActionCode::SetTarget, setTarget);
    setOp(t, ActionCode::SetTarget2, setTarget2);
    setOp(t, ActionCode::GoToLabel, goToLabel);
    setOp(t, ActionCode::GotoFrame2, gotoFrame2);
    setOp(t, ActionCode::Call, callFrame);
    setOp(t, ActionCode::GetURL2, getUrl2);
    setOp(t, ActionCode::GetProperty, getProperty);
    setOp(t, ActionCode::SetProperty, setProperty);
    setOp(t, ActionCode::TargetPath, targetPath);
    setOp(t, ActionCode::CloneSprite, cloneSprite);
    setOp(t, ActionCode::RemoveSprite, removeSprite);
    setOp(t, ActionCode::StartDrag, startDrag);
    setOp(t, ActionCode::EndDrag, endDrag);
    setOp(t, ActionCode::Trace, trace);
    setOp(t, ActionCode::GetTime, getTime);
    setOp(t, ActionCode::RandomNumber, randomNumber);
}

} // namespace swf::avm1
