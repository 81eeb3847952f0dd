// Camera, Microphone, Accessibility, LocalConnection and XMLSocket: services
// of the machine around a movie that this player does not give movies. The
// classes exist so that movies which probe them find the members they expect
// and take their "not available" paths.
#include "../Interpreter.h"
#include "ClassBuilder.h"
#include "HostBuiltins.h"

namespace swf::avm1 {
namespace {

constexpr uint16_t kConstant = PropFlag::DontDelete | PropFlag::ReadOnly;

Value nothing(Interpreter&, Object*, std::vector<Value>&) {
    return Value();
}

// A connection is backed by the player even when it connects nowhere.
Value localConnectionCtor(Interpreter&, Object* self, std::vector<Value>&) {
    if (self)
        self->nativeBacked = true;
    return Value();
}

Value refused(Interpreter&, Object*, std::vector<Value>&) {
    return false;
}

// There is no device to hand out.
Value noDevice(Interpreter&, Object*, std::vector<Value>&) {
    return Value::null();
}

// A local movie's domain.
Value localDomain(Interpreter&, Object*, std::vector<Value>&) {
    return std::string("localhost");
}

// Listed newest first, so each table is in the reverse of its listing.
constexpr NativeMethod kCameraMethods[] = {
    {"setMode", nothing},        {"setQuality", nothing},  {"setKeyFrameInterval", nothing},
    {"setMotionLevel", nothing}, {"setLoopback", nothing}, {"setCursor", nothing}};
constexpr NativeMethod kMicrophoneMethods[] = {
    {"setSilenceLevel", nothing},       {"setRate", nothing},  {"setGain", nothing},
    {"setUseEchoSuppression", nothing}, {"setCodec", nothing}, {"setFramesPerPacket", nothing},
    {"setEncodeQuality", nothing}};
constexpr NativeMethod kDeviceStatics[] = {{"get", noDevice}};
constexpr NativeMethod kAccessibilityStatics[] = {
    {"isActive", refused}, {"sendEvent", nothing}, {"updateProperties", nothing}};
constexpr NativeMethod kLocalConnectionMethods[] = {
    {"connect", refused}, {"send", refused}, {"close", nothing}, {"domain", localDomain}};
constexpr NativeMethod kXmlSocketMethods[] = {{"connect", refused},    {"send", nothing},
                                              {"close", nothing},      {"onData", nothing},
                                              {"getTimeout", nothing}, {"setTimeout", nothing}};

void defineDevice(Interpreter& in, const char* name, std::span<const NativeMethod> methods) {
    BuiltClass c = defineClass(
        in, {.name = name, .constructor = nothing, .methods = methods, .statics = kDeviceStatics});
    c.constructor->define("names", in.makeArray(), kConstant);
}

} // namespace

void installDeviceClasses(Interpreter& in) {
    defineDevice(in, "Camera", kCameraMethods);
    defineDevice(in, "Microphone", kMicrophoneMethods);

    // An object, not a class; its members may not be replaced.
    BuiltClass access = defineClass(in, {.name = "Accessibility", .statics = kAccessibilityStatics});
    for (const NativeMethod& m : kAccessibilityStatics)
        if (Object::Slot* slot = access.constructor->findOwn(m.name))
            slot->flags = kConstant;
    access.constructor->protoFlags |= PropFlag::ReadOnly;

    BuiltClass connection = defineClass(
        in,
        {.name = "LocalConnection", .constructor = localConnectionCtor, .methods = kLocalConnectionMethods});
    connection.prototype->define("isPerUser", Value(), PropFlag::DontEnum | PropFlag::ReadOnly);

    defineClass(in, {.name = "XMLSocket", .constructor = nothing, .methods = kXmlSocketMethods});
}

} // namespace swf::avm1
