/*
 * Carries script objects through loading a text file, keeping the state of the load in plain
 * members of the object. Starting a load sets `loaded` to false and hands the object to the
 * interpreter's loads. When the text arrives, dataArrived parses it, sets `loaded` and calls
 * onLoad, while the byte counters are simply read back from members.
 */
#include "LoadingSupport.h"

#include "../Args.h"
#include "../Interpreter.h"
#include "../ScriptLoads.h"

namespace swf::avm1 {

Value loadedBytes(Interpreter& in, Object* self, std::vector<Value>&) {
    return self ? in.get(self, "_bytesLoaded") : Value();
}

Value totalBytes(Interpreter& in, Object* self, std::vector<Value>&) {
    return self ? in.get(self, "_bytesTotal") : Value();
}

void dataArrived(Interpreter& in, Object* self, const Value& text, const char* parseMethod) {
    if (!self)
        return;
    if (text.isUndefined()) {
        in.callMethod(self, "onLoad", {Value(false)});
        return;
    }
    in.callMethod(self, parseMethod, {text});
    // Set after parsing and before the callback, so onLoad finds both the parsed content and
    // `loaded` true.
    in.set(self, "loaded", true);
    in.callMethod(self, "onLoad", {Value(true)});
}

namespace {

bool startLoad(Interpreter& in, Object* into, const Value& url) {
    if (!into || url.isNullish())
        return false;
    in.set(into, "loaded", false);
    in.loads().loadData(into, in.toString(url));
    return true;
}

} // namespace

Value loadMethod(Interpreter& in, Object* self, std::vector<Value>& args) {
    return startLoad(in, self, arg(args, 0));
}

Value sendAndLoadMethod(Interpreter& in, Object* self, std::vector<Value>& args) {
    // A second argument that is not an object becomes null here, and startLoad then answers false.
    // The object the method was called on must exist but is not itself changed.
    return self && startLoad(in, arg(args, 1).objectOrNull(), arg(args, 0));
}

Value sendMethod(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self || arg(args, 0).isNullish())
        return false;
    in.recordUrl(in.toString(arg(args, 0)), in.toString(arg(args, 1)));
    return true;
}

} // namespace swf::avm1
