// flash.automation: the test-automation hooks of the authoring side. The
// player keeps no automation, so their members answer nothing.
#include "../Interpreter.h"
#include "ClassBuilder.h"
#include "HostBuiltins.h"

namespace swf::avm1 {
namespace {

// Registers three classes whose constructors and methods all run one native, which ignores its
// receiver and arguments and returns undefined. The tables supply just the member names, and the
// install function hands each table to definePackageClass with its class name.
Value nothing(Interpreter&, Object*, std::vector<Value>&) {
    return Value();
}

// Another inert method needs just a row here, because the install function passes the whole table.
constexpr NativeMethod kConfigurationMethods[] = {{"getTestAutomationConfiguration", nothing},
                                                  {"getDeviceConfiguration", nothing},
                                                  {"setDeviceConfiguration", nothing}};
constexpr NativeMethod kActionGeneratorMethods[] = {{"generateAction", nothing},
                                                    {"generateActions", nothing}};
// The setters store nothing, so getClipRect still answers undefined after setClipRect was given a
// rectangle.
constexpr NativeMethod kStageCaptureMethods[] = {{"capture", nothing},
                                                 {"cancel", nothing},
                                                 {"getFileNameBase", nothing},
                                                 {"setFileNameBase", nothing},
                                                 {"getClipRect", nothing},
                                                 {"setClipRect", nothing},
                                                 {"listenForStageCapture", nothing}};

} // namespace

void installAutomationClasses(Interpreter& in) {
    // `nothing` also serves as constructor: it attaches no host data to an instance, and no method
    // here looks for any.
    definePackageClass(in, "flash.automation", "StageCapture",
                       {.constructor = nothing, .methods = kStageCaptureMethods});
    definePackageClass(in, "flash.automation", "ActionGenerator",
                       {.constructor = nothing, .methods = kActionGeneratorMethods});
    definePackageClass(in, "flash.automation", "Configuration",
                       {.constructor = nothing, .methods = kConfigurationMethods});
}

} // namespace swf::avm1
