// System: what the player tells movies about itself and the machine
// (System.capabilities), and the security and code-page switches movies set.
#include <cstdlib>
#include <string>

#include "../Args.h"
#include "../Interpreter.h"
#include "Builtins.h"
#include "ClassBuilder.h"
#include "HostBuiltins.h"

namespace swf::avm1 {
namespace {

// The player version movies read, in the form they parse: a platform code,
// then major, minor, build and revision.
constexpr const char* kVersion = "LNX 10,0,0,0";

// The user's language as the two-letter code of the locale (LC_ALL, then
// LANG): "en" for en_US.UTF-8; "en" when the locale says nothing.
std::string userLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        std::string locale(value);
        if (locale == "C" || locale == "POSIX")
            break;
        const std::string code = locale.substr(0, locale.find_first_of("_.@"));
        if (code.size() >= 2 && code.size() <= 3)
            return code;
    }
    return "en";
}

Value nothing(Interpreter&, Object*, std::vector<Value>&) {
    return Value();
}

// The permission switches: the player keeps no policy files and answers as
// if granted, since everything it loads is a local file below the movie.
constexpr NativeMethod kSecurity[] = {
    {"allowDomain", nothing}, {"allowInsecureDomain", nothing}, {"loadPolicyFile", nothing}};

// The settings panel and the clipboard belong to the program around the
// movie; the engine has neither.
// FIXME: setClipboard does not reach the system clipboard.
constexpr NativeMethod kStatics[] = {{"showSettings", nothing}, {"setClipboard", nothing}};

// System.Product: another program's installer, which this player has none of.
Value productCtor(Interpreter&, Object* self, std::vector<Value>&) {
    if (self)
        self->protoFlags |= PropFlag::ReadOnly;
    return Value();
}

constexpr NativeMethod kProductMethods[] = {{"isRunning", nothing}, {"isInstalled", nothing},
                                            {"launch", nothing},    {"download", nothing},
                                            {"validate", nothing},  {"installedVersion", nothing}};

void setAll(Interpreter& in, Object* on, std::initializer_list<std::pair<const char*, Value>> values) {
    for (const auto& [name, value] : values)
        in.set(on, name, value);
}

} // namespace

void installSystemObject(Interpreter& in) {
    Object* system = defineClass(in, {.name = "System", .statics = kStatics}).constructor;
    Object* capabilities = in.makeObject();
    const std::string language = userLanguage();
    // FIXME: the screen is reported as 1024 x 768; the engine is not told the real one.
    setAll(in, capabilities,
           {{"version", Value(std::string(kVersion))},
            {"os", Value(std::string("Linux"))},
            {"manufacturer", Value(std::string("Reel Deck Linux"))},
            {"playerType", Value(std::string("StandAlone"))},
            {"language", Value(language)},
            {"screenResolutionX", Value(1024.0)},
            {"screenResolutionY", Value(768.0)},
            {"screenDPI", Value(72.0)},
            {"screenColor", Value(std::string("color"))},
            {"pixelAspectRatio", Value(1.0)},
            {"hasAudio", Value(true)},
            {"hasMP3", Value(true)},
            {"hasAudioEncoder", Value(false)},
            {"hasStreamingAudio", Value(true)},
            {"hasEmbeddedVideo", Value(true)},
            {"hasStreamingVideo", Value(false)},
            {"hasVideoEncoder", Value(false)},
            {"hasAccessibility", Value(false)},
            {"hasPrinting", Value(false)},
            {"hasScreenBroadcast", Value(false)},
            {"hasScreenPlayback", Value(false)},
            {"hasIME", Value(false)},
            {"isDebugger", Value(false)},
            {"localFileReadDisable", Value(false)},
            {"avHardwareDisable", Value(true)},
            {"windowlessDisable", Value(true)}});
    // The same answers in one query string, as the format gives them.
    std::string server =
        "A=t&SA=t&SV=f&EV=t&MP3=t&AE=f&VE=f&ACC=f&PR=f&SP=f&SB=f&DEB=f&V=LNX%2010%2C0%2C0%2C0"
        "&M=Reel%20Deck%20Linux&R=1024x768&DP=72&COL=color&AR=1.0&OS=Linux&L=" +
        language + "&PT=StandAlone&AVD=t&LFD=f&WD=t&IME=f";
    in.set(capabilities, "serverString", Value(server));
    in.set(system, "capabilities", Value(capabilities));
    Object* security = in.makeObject();
    defineMethods(in, security, kSecurity);
    // Movies play from local files here, never from a server.
    in.set(security, "sandboxType", Value(std::string("localWithFile")));
    in.set(system, "security", Value(security));
    Object* ime = in.makeObject();
    // The input method object's link to Object.prototype is fixed.
    ime->protoFlags |= PropFlag::ReadOnly;
    in.set(system, "IME", Value(ime));
    BuiltClass product = defineClass(in, {.constructor = productCtor});
    defineMethods(in, product.prototype, kProductMethods);
    for (const NativeMethod& m : kProductMethods)
        if (Object::Slot* slot = product.prototype->findOwn(m.name))
            slot->flags |= PropFlag::DontEnum;
    in.set(system, "Product", Value(product.constructor));
    // Text in movies is read as Unicode, not in the system's code page.
    in.set(system, "useCodepage", Value(false));
    in.set(system, "exactSettings", Value(true));
}

void useNetworkSandbox(Interpreter& in) {
    Object* system = in.get(in.global(), "System").objectOrNull();
    Object* security = system ? in.get(system, "security").objectOrNull() : nullptr;
    if (security)
        in.set(security, "sandboxType", Value(std::string("localWithNetwork")));
}

} // namespace swf::avm1
