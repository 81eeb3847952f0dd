#pragma once

namespace swf::avm1 {

class Interpreter;

// The built-ins whose other side belongs to the program around a movie (a
// file dialog, a host page, a printer, the context menu), which this player
// does not give movies; installed from the table in Builtins.cpp.
void installFileReferenceClasses(Interpreter& in);
void installExternalInterfaceClass(Interpreter& in);
void installPrintJobClass(Interpreter& in);
void installContextMenuClasses(Interpreter& in);
void installDeviceClasses(Interpreter& in);
void installTextRendererClass(Interpreter& in);
void installAutomationClasses(Interpreter& in);

// The movie asked for network access rather than local files (its file
// attributes): System.security.sandboxType says so.
void useNetworkSandbox(Interpreter& in);

} // namespace swf::avm1
