#include "Interpreter.h"

#include <swf/avm1/ActionCode.h>

#include <swf/Dictionary.h>
#include <swf/DisplayList.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include <swf/Reader.h>
#include <swf/Tag.h>

#include "Context.h"
#include "NetStreams.h"
#include "ScriptLoads.h"
#include "SharedObjects.h"
#include "Text.h"
#include "builtins/Builtins.h"

namespace swf::avm1 {

Interpreter::Interpreter(Stage stage)
    : m_stage(stage), m_clips(*this, stage),
      m_loads(std::make_unique<ScriptLoads>(*this, loading::Loader::folderOf(stage.moviePath))),
      m_sharedObjects(std::make_unique<SharedObjects>(*this)),
      m_netStreams(std::make_unique<NetStreams>(*this)) {
    installBuiltins(*this);
    readScriptLimits();
    Object* root = make(ObjectKind::Clip, m_realm.clipProto);
    // Serial 0 stands for the root from here on; enterFrame, for one, queues the root's handler
    // under it.
    root->clipSerial = 0;
    m_clips.setRoot(root);
}

void Interpreter::readScriptLimits() {
    // The movie may lower (or raise, up to our own cap) the recursion limit.
    for (const Tag& tag : m_stage.rootTimeline.frame(1)) {
        if (tag.code != TagCode::ScriptLimits)
            continue;
        Reader r(tag.body);
        uint16_t depth = r.u16();
        // A tag too short to read or a depth of 0 leaves the limit as it was; of several usable
        // tags the last one wins.
        if (!r.failed() && depth > 0)
            m_maxRecursion = std::min<int>(depth, kMaxCallDepth);
    }
}

Interpreter::~Interpreter() {
    // Shared objects are written when their movie goes, as they stand.
    m_sharedObjects->flushAll();
}

// ---- heap ----

Object* Interpreter::make(ObjectKind kind, Object* proto) {
    // Objects cost work as well as memory; the collector runs only between frames.
    charge(kObjectCost);
    // Neither a spent budget nor a full heap stops the allocation itself; both just set m_unwind.
    // Callers therefore get an object in either case and need no null test, and the script ends
    // where the flag is next checked.
    if (m_heap.size() >= kMaxObjects)
        abort("a script made too many objects and was stopped");
    return m_heap.allocate(kind, proto, caseSensitive());
}

Object* Interpreter::makeObject() {
    return make(ObjectKind::Plain, m_realm.objectProto);
}

Object* Interpreter::makeArray(const std::vector<Value>& items) {
    Object* a = make(ObjectKind::Array, m_realm.arrayProto);
    for (size_t i = 0; i < items.size(); ++i)
        a->put(std::to_string(i), items[i]);
    // The items are ordinary members named "0", "1" and so on; the length is a field of its own
    // and has to be set to match.
    a->length = static_cast<int32_t>(items.size());
    return a;
}

Object* Interpreter::makeNative(NativeFunction fn, int tag) {
    Object* f = make(ObjectKind::Function, m_realm.functionProto);
    f->native = fn;
    f->nativeTag = tag;
    return f;
}

Object* Interpreter::makeScriptFunction(std::shared_ptr<const ScriptFunction> fn) {
    Object* f = make(ObjectKind::Function, m_realm.functionProto);
    f->script = std::move(fn);
    // Function and prototype point at each other. Such a cycle is no trouble for mark and sweep,
    // which frees both once nothing else reaches them.
    Object* proto = makeObject();
    proto->define("constructor", f, PropFlag::DontEnum);
    f->define("prototype", proto, PropFlag::DontEnum);
    return f;
}

void Interpreter::method(Object* on, const char* name, NativeFunction fn, int tag) {
    on->define(name, makeNative(fn, tag), PropFlag::DontEnum | PropFlag::DontDelete);
}

// ---- queue ----

void Interpreter::frameActions(uint64_t clipSerial, std::span<const uint8_t> code) {
    m_scheduler.queueFrame(clipSerial, code);
}

void Interpreter::initActions(uint16_t, std::span<const uint8_t> code) {
    // Init actions run on the root's timeline, before any frame actions.
    m_scheduler.queueInit(code);
}

namespace {
// Whether a clip leaving the stage or a clip inside it has an unload
// handler; looked at before any script object is made for them.
bool hasUnloadHandler(Interpreter& in, const DisplayObject& object, int nesting) {
    if (nesting > detail::TimelineRunner::kMaxNesting)
        return false;
    if (!in.clipEventActions(object.clipActions, ClipEvent::Unload).empty())
        return true;
    if (Object* clip = in.clips().known(object.serial); clip && in.has(clip, "onUnload"))
        return true;
    // Precondition: the object is a clip. Its children are dereferenced without a test, so the
    // callers check the pointer first.
    for (auto& [depth, child] : object.children->objects())
        if (child.children && hasUnloadHandler(in, child, nesting + 1))
            return true;
    return false;
}
} // namespace

void Interpreter::clipPlaced(uint64_t clipSerial, std::span<const uint8_t> clipActions) {
    m_scheduler.queueBeforeClip(clipSerial, clipEventActions(clipActions, ClipEvent::Initialize),
                                clipEventActions(clipActions, ClipEvent::Construct),
                                clipEventActions(clipActions, ClipEvent::Load));
}

void Interpreter::objectRemoved(uint64_t ownerSerial, DisplayObject& object) {
    if (!object.children)
        return; // only clips have unload handlers and scripts
    ++m_clipsRemoved;
    if (ownerSerial == detail::ActionSink::kNoOwner)
        return; // levels go at once
    // Without an unload handler anywhere inside, the clip stays with the caller and nothing is
    // queued. Otherwise it is parked, so that the handlers still have a clip to run on, until
    // runQueued lets it go.
    if (!hasUnloadHandler(*this, object, 0))
        return;
    Object* owner = m_clips.clipForSerial(ownerSerial);
    if (!owner)
        return;
    // Has to come before park, which takes the display object over while queueUnloads still reads
    // it.
    queueUnloads(m_clips.clipObject(owner, object), object, 0);
    m_clips.park(ownerSerial, std::move(object));
}

bool Interpreter::queueUnloads(Object* clip, const DisplayObject& object, int nesting) {
    if (nesting > detail::TimelineRunner::kMaxNesting)
        return false;
    bool any = false;
    // Inner clips are queued before the clip that holds them. The recursive call stands left of
    // the || on purpose: the other way round, the first true would keep the remaining children
    // from being queued.
    for (auto& [depth, child] : object.children->objects())
        if (child.children && hasUnloadHandler(*this, child, nesting + 1))
            any = queueUnloads(m_clips.clipObject(clip, child), child, nesting + 1) || any;
    for (auto code : clipEventActions(object.clipActions, ClipEvent::Unload)) {
        m_scheduler.queueUnload(object.serial, code);
        any = true;
    }
    if (has(clip, "onUnload")) {
        m_scheduler.queueOnUnload(object.serial);
        any = true;
    }
    return any;
}

void Interpreter::runQueued() {
    // Counts nested runs, since a script started from the queue can lead back here. Only the
    // outermost run may release parked clips; an inner one could free a clip whose handler is
    // still running further up the stack.
    ++m_queueRuns;
    runQueuedItems();
    // Clips kept for their unload handlers go once the queue has run dry.
    if (--m_queueRuns == 0 && m_clips.hasParked() && !m_scheduler.hasQueued())
        m_clips.releaseParked();
}

void Interpreter::runQueuedItems() {
    size_t ran = 0;
    while (m_scheduler.hasQueued() && ran < kMaxQueuedPerTick) {
        Scheduler::Queued next = m_scheduler.takeNext();
        ++ran;
        // Starting a script is work too, so frames that send each other
        // back and forth forever end with the frame's budget.
        m_unwind = Unwind::None;
        if (next.work == Scheduler::Work::Actions && !charge(kScriptStartCost)) {
            m_scheduler.clearQueued();
            break;
        }
        Object* clip = m_clips.clipForSerial(next.serial);
        ClipRef ref;
        if (!clip || !m_clips.resolve(clip, ref) || (ref.removed && !next.unload))
            continue; // removed before its actions ran
        switch (next.work) {
        case Scheduler::Work::Actions:
            runTopLevel(next.code, clip);
            break;
        case Scheduler::Work::Construct:
            if (Object* ctor = ref.object
                                   ? m_clips.classOfCharacter(ref.object->characterId, ref.object->movie)
                                   : nullptr) {
                m_depth = 0;
                m_clips.applyClass(clip, ctor, nullptr);
                endScript();
            }
            break;
        case Scheduler::Work::OnLoad:
        case Scheduler::Work::Method: {
            const char* method = next.work == Scheduler::Work::OnLoad ? "onLoad" : next.method;
            // A clip the timeline placed hears onLoad only when it has clip
            // events or a class: a plain one given onLoad later never does.
            if (next.placed && ref.object && ref.object->clipActions.empty() &&
                !m_clips.classOfCharacter(ref.object->characterId, ref.object->movie))
                break;
            if (has(clip, method)) {
                m_depth = 0;
                callMethod(clip, method, {});
                endScript();
            }
            break;
        }
        }
    }
    if (ran >= kMaxQueuedPerTick) {
        warn("too many frame scripts in one frame; the rest are skipped");
        m_scheduler.clearQueued();
    }
}

Object* Interpreter::runningTarget() const {
    return m_runningContext && m_runningContext->target ? m_runningContext->target : rootClip();
}

void Interpreter::beginFrame() {
    m_budget = 0;
    m_warned = false;
    m_frameStack.clear();
}

void Interpreter::runTopLevel(std::span<const uint8_t> code, Object* clip) {
    m_depth = 0;
    m_unwind = Unwind::None;
    Context ctx;
    ctx.code = code;
    ctx.version = m_clips.versionOf(clip); // a loaded movie's code keeps its own version's rules
    ctx.scopes = {clip};
    ctx.target = clip;
    ctx.baseTarget = clip;
    ctx.self = clip;
    ClipRef ref;
    ctx.haltsWithBase = m_clips.resolve(clip, ref) && !ref.removed;
    ctx.registers.resize(4);
    // The blocks of one frame share one stack: what one leaves, the next pops.
    ctx.stack = std::move(m_frameStack);
    m_frameStack.clear();
    std::vector<Value>* outerRegisters = std::exchange(m_frameRegisters, &ctx.registers);
    execute(ctx);
    m_frameRegisters = outerRegisters;
    constexpr size_t kMaxCarried = 1 << 16;
    if (m_unwind == Unwind::None && ctx.stack.size() <= kMaxCarried)
        m_frameStack = std::move(ctx.stack);
    endScript();
}

void Interpreter::endScript() {
    if (m_unwind == Unwind::Throw) {
        // Nothing caught it: the movie's output shows it as a warning.
        m_unwind = Unwind::None;
        // The flag is cleared before toString because that may call a script's own method, and
        // call refuses to start while anything is unwinding. The value is moved out first, since
        // that method may throw in turn; the reset at the end drops what it leaves behind.
        Value thrown = std::move(m_thrown);
        m_thrown = Value();
        trace("Warning: Uncaught exception, " + toString(thrown));
    }
    m_unwind = Unwind::None;
}

// ---- caps ----

bool Interpreter::charge(uint64_t units) {
    // After an abort nothing more is counted, and callers keep getting false until the next
    // top-level run clears the flag.
    if (m_unwind == Unwind::Abort)
        return false;
    m_budget += units;
    if (m_budget > kMaxInstructions) {
        abort("scripts ran too long in one frame and were stopped");
        return false;
    }
    return true;
}

// A text of 1600 bytes costs 100 units and one under 16 bytes costs nothing. The charge comes
// before the length test, so a text that is refused as too long has still been paid for.
bool Interpreter::checkLength(size_t length) {
    // Copying text is work too: long texts built over and over use up the
    // frame's instructions. A byte in 16 is one instruction, so a frame copies
    // at most 64 MB of text; fresh large blocks cost page faults as well as the
    // copy, and at a quarter of this rate one frame of a runaway loop took
    // seconds.
    if (!charge(length / 16))
        return false;
    if (length <= kMaxStringLength)
        return true;
    abort("a script built a string that is too long and was stopped");
    return false;
}

void Interpreter::abort(const std::string& why) {
    // Just the first cause is reported, as the later ones usually follow from it. A negative
    // m_action means there is no action to name.
    if (m_unwind != Unwind::Abort && !m_warned)
        warn(m_action < 0 ? why : why + " (at " + actionName(static_cast<uint8_t>(m_action)) + ")");
    m_warned = true;
    m_unwind = Unwind::Abort;
}

void Interpreter::throwValue(Value v) {
    // An abort outranks a throw. If a throw could replace it, a script that catches its own errors
    // would run on past its limits.
    if (m_unwind == Unwind::Abort)
        return;
    m_thrown = std::move(v);
    m_unwind = Unwind::Throw;
}

void Interpreter::trace(const std::string& line) {
    if (!m_trace)
        return;
    // The trace log ends a line at a carriage return as at a line feed.
    std::string out = wellFormedUtf8(line);
    if (out.find('\r') == std::string::npos) {
        m_trace(out);
        return;
    }
    std::replace(out.begin(), out.end(), '\r', '\n');
    m_trace(out);
}

void Interpreter::warn(const std::string& line) {
    if (m_warn)
        m_warn(line);
}

// ---- calls ----

Value Interpreter::call(const Value& fn, Object* self, std::vector<Value> args, Object* home) {
    Object* f = fn.objectOrNull();
    // Calling something that is not a function gives undefined, not an error. While a throw or an
    // abort is on its way out, no further call starts.
    if (!f || !f->isFunction() || m_unwind != Unwind::None)
        return {};
    // The frame script is the first level.
    if (m_depth + 1 >= m_maxRecursion) {
        // With a limit of 256, calls nest until m_depth is 255, and the next one ends the script.
        abort(std::to_string(m_maxRecursion) + " levels of recursion were exceeded; the script was stopped");
        return {};
    }
    if (!charge(1))
        return {};
    ++m_depth;
    Value result;
    if (f->native) {
        result = f->native(*this, self, args);
    } else if (f->script) {
        // The flag tells a native function that it was called as a constructor. Script code run
        // from such a constructor must not pass it on to the natives it calls in turn.
        m_constructing = false;
        result = callScript(f, self, args, home);
    }
    --m_depth;
    return result;
}

Value Interpreter::callMethod(Object* self, const std::string& name, std::vector<Value> args) {
    if (!self)
        return {};
    return call(get(self, name), self, std::move(args));
}

Value Interpreter::callSuperConstructor(const Value& ctor, Object* self, std::vector<Value> args,
                                        Object* home) {
    Object* c = ctor.objectOrNull();
    m_constructing = c && c->isFunction() && c->native;
    Value r = call(ctor, self, std::move(args), home);
    m_constructing = false;
    return r;
}

Value Interpreter::construct(const Value& ctor, std::vector<Value> args) {
    Object* c = ctor.objectOrNull();
    if (!c || !c->isFunction())
        return {};
    Value protoValue = get(c, "prototype");
    Object* obj = make(ObjectKind::Plain, nullptr);
    obj->setProtoValue(protoValue); // a prototype that is no object is kept as it is
    Object* proto = obj->proto();
    obj->define("__constructor__", c, PropFlag::DontEnum);
    if (version() < 6)
        obj->define("constructor", c, PropFlag::DontEnum);
    m_constructing = c->native != nullptr;
    m_refused = false;
    Value r = call(c, obj, std::move(args), proto);
    m_constructing = false;
    if (std::exchange(m_refused, false))
        return {};
    // Built-ins may answer with an object of their own (Array, boxed values).
    if (c->native && r.isObject())
        return r;
    return obj;
}

Value Interpreter::callScript(Object* fnObject, Object* self, std::vector<Value>& args, Object* home) {
    const ScriptFunction& fn = *fnObject->script;
    Context ctx;
    ctx.code = fn.body;
    ctx.version = fn.version;
    ctx.pool = fn.pool;
    ctx.scopes = fn.scopes;
    // A function whose clip left the stage runs on the clip now at that
    // clip's path, else on `this` when it is a clip, else on the root.
    Object* target = fn.target;
    ctx.haltsWithBase = true;
    if (target && target != rootClip() && target->isClip()) {
        ClipRef ref;
        target = m_clips.liveClip(target, ref);
        ctx.haltsWithBase = target && !ref.removed;
        if (!target)
            target = self && self->isClip() ? self : rootClip();
    }
    // SWF 5 functions close over nothing: they run on the clip they are a
    // method of, else on the timeline that defined them, with no other scope.
    if (fn.version < 6) {
        if (self && self->isClip())
            target = self;
        ctx.scopes.clear();
        if (target)
            ctx.scopes.push_back(target);
    }
    ctx.target = target;
    ctx.baseTarget = target;
    ctx.self = self;
    ctx.home = home;
    ctx.callee = fnObject;
    ctx.outerRegisters = m_frameRegisters;
    ctx.activation = make(ObjectKind::Plain, nullptr);
    ctx.scopes.push_back(ctx.activation);
    ctx.isFunction = true;

    // The script function running when this one was called (null from a frame script).
    Object* caller = m_runningFunction;
    Object* arguments = nullptr;
    auto argumentsObject = [&] {
        if (!arguments) {
            arguments = makeArray(args);
            arguments->define("callee", fnObject, PropFlag::DontEnum);
            arguments->define("caller", caller ? Value(caller) : Value::null(), PropFlag::DontEnum);
        }
        return arguments;
    };
    Object* super = nullptr;
    auto superObject = [&] {
        if (!super) {
            super = make(ObjectKind::Super, nullptr);
            super->superThis = self;
            // A method's super starts above this.__proto__, wherever the
            // method was found; a nested super call starts above its own.
            super->superHome = home ? home : (self ? self->proto() : nullptr);
            // A clip there has no prototype chain super could follow.
            if (super->superHome && super->superHome->isClip())
                super->superHome = nullptr;
        }
        return super;
    };

    if (!fn.isFunction2) {
        ctx.registers.resize(4);
        for (size_t i = 0; i < fn.params.size(); ++i)
            ctx.activation->put(fn.params[i], i < args.size() ? args[i] : Value());
        ctx.activation->define("arguments", argumentsObject(), PropFlag::DontEnum);
        ctx.activation->define("super", superObject(), PropFlag::DontEnum);
    } else {
        ctx.registers.resize(std::max<size_t>(fn.registerCount, 1));
        size_t reg = 1;
        auto preload = [&](Value v) {
            if (reg < ctx.registers.size())
                ctx.registers[reg] = std::move(v);
            ++reg;
        };
        Object* thisClip = target;
        // Asked to preload and to suppress, `this` and `super` keep their
        // register but leave it empty; `arguments` is preloaded all the same.
        if (fn.flags & PreloadFlag::This)
            preload(self && !(fn.flags & PreloadFlag::SuppressThis) ? Value(self) : Value());
        if (fn.flags & PreloadFlag::Arguments)
            preload(argumentsObject());
        if (fn.flags & PreloadFlag::Super)
            preload(fn.flags & PreloadFlag::SuppressSuper ? Value() : Value(superObject()));
        if (fn.flags & PreloadFlag::Root)
            preload(m_clips.rootOf(thisClip));
        // A timeline without a parent leaves its register to the next value.
        if ((fn.flags & PreloadFlag::Parent) && thisClip && thisClip->clipParent)
            preload(thisClip->clipParent);
        if (fn.flags & PreloadFlag::Global)
            preload(m_realm.global);
        if (!(fn.flags & PreloadFlag::SuppressArguments) && !(fn.flags & PreloadFlag::Arguments))
            ctx.activation->define("arguments", argumentsObject(), PropFlag::DontEnum);
        if (!(fn.flags & PreloadFlag::SuppressSuper) && !(fn.flags & PreloadFlag::Super))
            ctx.activation->define("super", superObject(), PropFlag::DontEnum);
        for (size_t i = 0; i < fn.params.size(); ++i) {
            Value arg = i < args.size() ? args[i] : Value();
            uint8_t r = fn.paramRegisters[i];
            if (r != 0 && r < ctx.registers.size())
                ctx.registers[r] = std::move(arg);
            else
                ctx.activation->put(fn.params[i], std::move(arg));
        }
    }
    m_runningFunction = fnObject;
    Value result = execute(ctx);
    m_runningFunction = caller;
    return result;
}

// ---- intervals and the clock ----

int Interpreter::addInterval(Object* fn, Object* self, std::string method, std::vector<Value> args, double ms,
                             bool once) {
    return m_scheduler.addInterval(fn, self, std::move(method), std::move(args), ms, once);
}

void Interpreter::clearInterval(int id) {
    m_scheduler.clearInterval(id);
}

void Interpreter::advanceClock(double milliseconds) {
    m_scheduler.advanceClock(milliseconds);
    // The scheduler's clock has moved by now, so time passes for a halted movie although no
    // interval fires.
    if (m_halted)
        return;
    m_netStreams->advance(milliseconds);
    // Each interval fires for the periods that passed, a few at most per frame.
    constexpr int kMaxFiresPerFrame = 10;
    // Goes by id and asks the scheduler afresh before each firing, because a callback may clear
    // its own interval or others.
    for (int id : m_scheduler.intervalIds()) {
        for (int fired = 0; fired < kMaxFiresPerFrame; ++fired) {
            // A 10 ms interval after a 250 ms frame has 25 periods behind it, and this loop stops
            // after 10.
            auto due = m_scheduler.fireIfDue(id);
            if (!due)
                break;
            m_depth = 0;
            m_unwind = Unwind::None;
            // An interval holds either a function or an object with a method name. The name is
            // looked up at each firing, so a method replaced meanwhile takes effect.
            if (due->fn)
                call(due->fn, due->self, due->args);
            else if (due->self)
                callMethod(due->self, due->method, due->args);
            endScript();
            // Work the callback queued is done before the next firing.
            runQueued();
            // A period of 0 or less would be due again straight away, so it gets one firing per
            // call.
            if (due->once || due->period <= 0)
                break;
        }
    }
}

// ---- onEnterFrame ----

void Interpreter::enterFrame() {
    // Clips in the order timelines step, the newest first and the root
    // last; each clip's enterFrame events, then its onEnterFrame.
    std::vector<const DisplayObject*> sprites;
    std::vector<DisplayList*> work{&m_stage.rootList};
    if (m_stage.levels)
        work.push_back(m_stage.levels);
    for (size_t i = 0; i < work.size() && work.size() < 100000; ++i)
        for (auto& [depth, object] : work[i]->objects()) {
            if (object.children) {
                sprites.push_back(&object);
                work.push_back(object.children.get());
            }
            if (object.buttonParts)
                work.push_back(object.buttonParts.get());
        }
    std::sort(sprites.begin(), sprites.end(),
              [](const DisplayObject* a, const DisplayObject* b) { return a->serial > b->serial; });
    for (const DisplayObject* object : sprites) {
        for (auto code : clipEventActions(object->clipActions, ClipEvent::EnterFrame))
            m_scheduler.queueFrame(object->serial, code);
        if (Object* clip = m_clips.known(object->serial); clip && has(clip, "onEnterFrame"))
            m_scheduler.queueMethod(object->serial, "onEnterFrame");
    }
    if (has(rootClip(), "onEnterFrame"))
        m_scheduler.queueMethod(0, "onEnterFrame");
}

// ---- garbage ----

void Interpreter::collectGarbage() {
    if (!m_heap.collectionDue())
        return;
    m_heap.clearMarks();
    m_realm.forEachRoot([](Object* o) { Heap::mark(o); });
    m_clips.markLive();
    m_loads->mark();
    m_sharedObjects->mark();
    m_netStreams->mark();
    m_sounds.mark();
    // What a frame's block left for the next one is still in use.
    for (const Value& v : m_frameStack)
        Heap::markValue(v);
    for (const auto& i : m_scheduler.intervals()) {
        Heap::mark(i.fn);
        Heap::mark(i.self);
        for (const auto& a : i.args)
            Heap::markValue(a);
    }
    m_clips.forgetUnmarked();
    m_heap.sweep();
}

} // namespace swf::avm1
