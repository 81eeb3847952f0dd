#pragma once

#include <string>
#include <vector>

#include "../Object.h"

namespace swf::avm1 {

class Interpreter;

// What LoadVars and XML share as objects that load a file.

// getBytesLoaded/getBytesTotal: what the load has said so far (undefined
// before any load).
Value loadedBytes(Interpreter& in, Object* self, std::vector<Value>& args);
Value totalBytes(Interpreter& in, Object* self, std::vector<Value>& args);
// The default onData: a failed load (undefined) reports onLoad(false);
// otherwise the text goes through the object's own `parseMethod` (decode,
// parseXML), `loaded` becomes true and onLoad(true) follows.
void dataArrived(Interpreter& in, Object* self, const Value& text, const char* parseMethod);
// load(url) and sendAndLoad(url, target): the file is read into the object
// or the target (nothing is sent: only local files are read, the reply being
// the file at the address). False without an address.
Value loadMethod(Interpreter& in, Object* self, std::vector<Value>& args);
Value sendAndLoadMethod(Interpreter& in, Object* self, std::vector<Value>& args);
// send(url, window): recorded as an address the movie asked to open.
Value sendMethod(Interpreter& in, Object* self, std::vector<Value>& args);

} // namespace swf::avm1
