#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <swf/avm1/Value.h>

#include "../Timeline.h"
#include "../TimelineRunner.h"
#include "ClipBridge.h"
#include "Heap.h"
#include "Object.h"
#include "Realm.h"
#include "Scheduler.h"
#include "ScriptFunction.h"
#include "SoundScripts.h"

namespace swf {
namespace input {
class InputDispatcher;
}
class Dictionary;
class DisplayList;
struct DisplayObject;
} // namespace swf

namespace swf::avm1 {

// The ActionScript 1/2 machine of one loaded movie: the queue of frame
// actions, the stack machine, the objects and built-ins, intervals on the
// player clock. Work is bounded: instructions per script, call depth, stack
// size, objects and text length are capped, and a script that passes a cap
// ends with one warning.
class ScriptLoads;
class SharedObjects;
class NetStreams;

class Interpreter : public detail::ActionSink {
  public:
    // Instructions for all scripts of one frame together; built-ins' loops
    // and text copies count too.
    static constexpr uint64_t kMaxInstructions = 4'000'000;
    static constexpr int kMaxCallDepth = 256;
    static constexpr size_t kMaxStack = 65536;
    static constexpr size_t kMaxObjects = 500'000;
    static constexpr size_t kMaxStringLength = size_t{16} * 1024 * 1024;
    static constexpr size_t kMaxQueuedPerTick = 20'000;
    static constexpr uint64_t kScriptStartCost = 200;
    static constexpr uint64_t kGotoCost = 100;
    static constexpr uint64_t kObjectCost = 16;
    static constexpr int kMaxScopeDepth = 64;
    // Getters and setters nested deeper than this read and write the stored value.
    static constexpr int kMaxAccessorDepth = 65;

    // One running action block; defined in Context.h.
    struct Context;

    explicit Interpreter(Stage stage);
    ~Interpreter() override;

    void setTraceHandler(std::function<void(const std::string&)> handler) { m_trace = std::move(handler); }
    void setWarningHandler(std::function<void(const std::string&)> handler) { m_warn = std::move(handler); }
    void setRandomSeed(uint32_t seed) { m_random.seed(seed); }
    // Where Date() reads the time of day; the system clock when empty.
    void setDateSource(std::function<double()> source) { m_dateSource = std::move(source); }
    double timeOfDay() const;

    // ActionSink: the timeline hands over each frame's actions as it shows the frame.
    void frameActions(uint64_t clipSerial, std::span<const uint8_t> code) override;
    void initActions(uint16_t spriteId, std::span<const uint8_t> code) override;
    void clipPlaced(uint64_t clipSerial, std::span<const uint8_t> clipActions) override;
    void timelineWarning(const std::string& line) override { trace(line); }
    void objectRemoved(uint64_t ownerSerial, DisplayObject& object) override;
    // The action blocks of clip event records whose events meet a mask.
    // keyCode, when given, keeps only the key press records of that key.
    std::vector<std::span<const uint8_t>> clipEventActions(std::span<const uint8_t> records, uint32_t mask,
                                                           uint8_t keyCode = 0) const {
        return avm1::clipEventActions(records, mask, version(), keyCode);
    }

    // Starts a frame's budget of instructions (and its one warning).
    void beginFrame();
    // Runs the queued actions (and the ones they queue) in order.
    void runQueued();
    // Calls onEnterFrame of every clip that has one.
    void enterFrame();
    // Moves the player clock on and fires the intervals that are due.
    void advanceClock(double milliseconds);
    // Frees objects nothing reaches any more; only between scripts.
    void collectGarbage();
    size_t objectCount() const { return m_heap.size(); }

    // ---- used by the built-ins and the machine ----
    int version() const { return m_stage.version; }
    bool caseSensitive() const { return m_stage.version >= 7; }
    // The version whose rules the running action block follows: a loaded
    // movie's code keeps its own.
    int runningVersion() const { return m_runningVersion ? m_runningVersion : m_stage.version; }
    Object* global() const { return m_realm.global; }
    Realm& realm() { return m_realm; }
    Scheduler& scheduler() { return m_scheduler; }
    Object* make(ObjectKind kind, Object* proto);
    Object* makeObject();
    Object* makeArray(const std::vector<Value>& items = {});
    Object* makeNative(NativeFunction fn, int tag = 0);
    Object* makeScriptFunction(std::shared_ptr<const ScriptFunction> fn);
    void method(Object* on, const char* name, NativeFunction fn, int tag = 0);

    // Conversions.
    double toNumber(const Value& v);
    std::string toString(const Value& v);
    std::string objectToString(Object* o);
    bool toBoolean(const Value& v) const;
    int32_t toInt32(const Value& v);
    double toInteger(const Value& v);
    Value toPrimitive(const Value& v);
    Object* toObject(const Value& v); // null for undefined and null
    std::string typeOf(const Value& v);
    bool looseEquals(const Value& a, const Value& b);
    static bool strictEquals(const Value& a, const Value& b);
    Value lessThan(const Value& a, const Value& b); // true, false or undefined (NaN)
    Value add(const Value& a, const Value& b);      // the + operator: text joins, numbers add

    // Members.
    Value get(Object* o, const std::string& name);
    Value getOf(const Value& base, const std::string& name);
    void set(Object* o, const std::string& name, Value value);
    bool has(Object* o, const std::string& name);
    Object::Slot* findSlot(Object* o, const std::string& name, Object** holder = nullptr);
    // A getter's result, or the stored value when it may not run.
    Value readAccessor(Object* holder, const std::string& name, Object* self);
    // A member the object does not have: what its __resolve function gives.
    Value resolveMissing(Object* o, Object* self, const std::string& name);
    // An own slot the movie's version may see.
    Object::Slot* findOwnVisible(Object* o, const std::string& name);
    std::vector<std::string> enumerate(Object* o);
    bool instanceOf(Object* o, Object* ctor);
    // A class's own "prototype" as stored, without running a getter there.
    Object* ownPrototype(Object* ctor);

    // Calls; a pending throw or abort leaves the result undefined.
    Value call(const Value& fn, Object* self, std::vector<Value> args, Object* home = nullptr);
    Value callMethod(Object* self, const std::string& name, std::vector<Value> args);
    Value construct(const Value& ctor, std::vector<Value> args);
    // The global that boxes values of a class now, and whether it is the
    // built-in one with its own prototype.
    Value boxingClass(const char* className);
    bool isBuiltInBoxing(Object* ctor, Object* proto);
    // super(...) reaching a built-in constructor: it sets up `self` as `new` would.
    Value callSuperConstructor(const Value& ctor, Object* self, std::vector<Value> args, Object* home);
    bool unwinding() const { return m_unwind != Unwind::None; }
    // True once, for the built-in that `new` is calling right now.
    bool takeConstructing() {
        bool c = m_constructing;
        m_constructing = false;
        return c;
    }
    // A built-in constructor refusing its arguments: `new` gives undefined.
    void refuseConstruction() { m_refused = true; }
    void throwValue(Value v);
    // Takes a pending throw (not an abort), so a built-in can finish its
    // work before passing the value on with throwValue.
    std::optional<Value> takeThrown() {
        if (m_unwind != Unwind::Throw)
            return std::nullopt;
        m_unwind = Unwind::None;
        return std::exchange(m_thrown, Value());
    }
    // Ends every running script (a cap was passed) with one warning line.
    void abort(const std::string& why);
    // Counts work done by a built-in against the instruction cap.
    bool charge(uint64_t units);
    bool checkLength(size_t length);

    // Clips: their script objects, properties and timelines.
    ClipBridge& clips() { return m_clips; }
    SoundScripts& sounds() { return m_sounds; }
    Object* rootClip() const { return m_clips.root(); }
    // The clip the running action block targets (the root when none runs):
    // what relative paths a built-in is given start from.
    Object* runningTarget() const;
    // The clip a target path ("_root.a.b", "/a/b", "../b") names from base.
    Object* resolveTargetPath(Object* base, const std::string& path, Context* head = nullptr);
    // A path that passes through a string, number or boolean reaches
    // nothing; from SWF 5 on the log says so.
    void notePrimitiveInPath(const Value& held);
    double clock() const { return m_scheduler.clock(); }
    double random() { return std::uniform_real_distribution<double>(0.0, 1.0)(m_random); }
    void trace(const std::string& line);
    void warn(const std::string& line);

    // Files scripts asked for, finished after each frame.
    ScriptLoads& loads() { return *m_loads; }
    // The movie's local shared objects.
    SharedObjects& sharedObjects() { return *m_sharedObjects; }
    // The NetStreams playing files on the player's clock.
    NetStreams& netStreams() { return *m_netStreams; }

    // The movie asked the player to quit (fscommand "quit"): the frame's
    // scripts finish, then no interval fires and no further frame is shown.
    bool halted() const { return m_halted; }
    void halt() { m_halted = true; }

    // Addresses the movie asked to open (GetURL); nothing is ever opened.
    const std::vector<std::string>& urlRequests() const { return m_urls; }

    // Intervals.
    int addInterval(Object* fn, Object* self, std::string method, std::vector<Value> args, double ms,
                    bool once);
    void clearInterval(int id);

    // ---- input: the pointer, the keys, drags, text field variables ----
    // The player's input dispatcher; null until the player sets one.
    input::InputDispatcher* input() const { return m_input; }
    void setInput(input::InputDispatcher* input) { m_input = input; }
    DisplayList& rootList() { return m_stage.rootList; }
    Rect stageSize() const { return m_stage.frameSize; }
    // The size of the view that shows the movie, in pixels (0: not told);
    // Stage reads it under noScale and tells its listeners when it changes.
    void setViewSize(int width, int height); // in StageBuiltins.cpp
    std::pair<int, int> viewSize() const { return m_viewSize; }
    // Makes an object an AsBroadcaster (its listeners and their messages).
    void makeBroadcaster(Object* o);
    // A variable or path ("a", "_root.a", "/clip:a") read or set as a
    // script running on clip's timeline would.
    Value variableAt(Object* clip, const std::string& path);
    void setVariableAt(Object* clip, const std::string& path, Value value);
    // The name a script finds a display object by: the timeline names what
    // it places ("instanceN" when unnamed); a script's clip may have none.
    static std::string instanceName(const DisplayObject& object);
    // The text field a path or value names, 0 when none.
    uint64_t textFieldSerial(const Value& target);
    // The transform from a clip's own twips to the stage's.
    Matrix clipToStage(Object* clip);
    // bounds: left, top, right, bottom in the clip's parent's pixels.
    void startDrag(Object* clip, bool lockCenter, const std::optional<std::array<double, 4>>& bounds);

    // ---- used by the action handlers ----
    Value getVariable(Context& ctx, const std::string& name);
    void setVariable(Context& ctx, const std::string& name, Value value);
    Object* scopeLookup(Context& ctx, const std::string& name);
    // The clip a path or clip value names, relative to the running timeline.
    Object* targetFor(Context& ctx, const Value& v);
    void setTarget(Context& ctx, const Value& target);
    void callFrame(Context& ctx, const Value& frame);
    void recordUrl(const std::string& url, const std::string& window);

  private:
    enum class Unwind { None, Throw, Abort };

    void runTopLevel(std::span<const uint8_t> code, Object* clip);
    void runQueuedItems();
    // Queues the unload handlers of a clip leaving the stage and of the clips
    // inside it, inner clips first; true when there was one.
    bool queueUnloads(Object* clip, const DisplayObject& object, int nesting);
    void readScriptLimits();
    // Calls a property's getter or setter unless the property is busy (SWF 6
    // and before: its own accessor is running) or accessors nest too deep;
    // false when the stored value serves instead.
    // value: what a setter is given; what a getter gave.
    bool callAccessor(Object* holder, const std::string& name, bool setter, Object* self, Value& value);
    // After a script or handler: reports a throw nothing caught, clears the unwinding.
    void endScript();
    Value execute(Context& ctx);
    void settleBlocks(Context& ctx, size_t& pc);
    void leaveByReturn(Context& ctx, size_t& pc);
    bool catchThrow(Context& ctx, size_t& pc);
    Value callScript(Object* fn, Object* self, std::vector<Value>& args, Object* home);
    // Calls a watch() callback for a set; value becomes what it returned.
    // False when the callback threw.
    bool callWatcher(Object* o, Object::Watcher& watcher, const std::string& name, Value& value);
    // Whether a set (or a read) of a watched name passes its watcher by.
    bool watcherBlocked(Object* o, const Object::Watcher& watcher, bool setting) const;
    bool watcherHolds(Object* o, const std::string& name) const;
    // A variable path: the clip or object and the member it names; whole
    // when the path names the clip itself.
    Object* resolveSwf4Path(Object* base, const std::string& path);
    bool splitPath(Context& ctx, const std::string& name, Object*& owner, std::string& member, bool& whole);
    std::string frameSerialPrefix() const;

    Stage m_stage;
    std::pair<int, int> m_viewSize{0, 0};
    std::function<void(const std::string&)> m_trace;
    std::function<void(const std::string&)> m_warn;
    std::mt19937 m_random{12345};
    std::function<double()> m_dateSource;
    Heap m_heap;
    Scheduler m_scheduler;
    Realm m_realm;
    ClipBridge m_clips;
    std::unique_ptr<ScriptLoads> m_loads;
    std::unique_ptr<SharedObjects> m_sharedObjects;
    std::unique_ptr<NetStreams> m_netStreams;
    SoundScripts m_sounds{*this};
    uint64_t m_budget = 0; // instructions used this frame
    int m_depth = 0;
    int m_runningVersion = 0;    // 0: no block running
    int m_queueRuns = 0;         // runQueued calls running inside each other
    uint64_t m_clipsRemoved = 0; // clips taken off the stage so far
    int m_maxRecursion = kMaxCallDepth;
    Object* m_runningFunction = nullptr;            // the innermost script function running
    Object* m_watchedObject = nullptr;              // the innermost watcher running: its object
    std::string m_watchedName;                      // and name
    std::vector<Value>* m_frameRegisters = nullptr; // the running frame script's registers
    // What a frame's action block left on the stack, for the next block of
    // the same frame to find.
    std::vector<Value> m_frameStack;
    Unwind m_unwind = Unwind::None;
    Context* m_runningContext = nullptr; // the innermost action block running
    Value m_thrown;
    bool m_warned = false; // this frame
    bool m_halted = false;
    bool m_constructing = false;
    bool m_refused = false;
    int m_action = -1; // the action record running now, named in warnings
    std::vector<std::string> m_urls;
    input::InputDispatcher* m_input = nullptr;
};

} // namespace swf::avm1
