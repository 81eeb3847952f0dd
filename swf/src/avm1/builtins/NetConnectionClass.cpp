// NetConnection: a movie's link to a media server. Only playback of local
// files exists here (connect(null)); a server address is never dialled and
// fails the way a movie hears of an unreachable server.
#include "../Args.h"
#include "../Interpreter.h"
#include "../NetStreams.h"
#include "Builtins.h"
#include "ClassBuilder.h"

namespace swf::avm1 {
namespace {

Value netConnectionCtor(Interpreter& in, Object* self, std::vector<Value>&) {
    if (!in.takeConstructing() || !self)
        return Value();
    self->host = std::make_unique<NetConnectionData>();
    // A connection's __proto__ stays the one it was made with.
    self->protoFixed = true;
    return Value();
}

Value connect(Interpreter& in, Object* self, std::vector<Value>& args) {
    NetConnectionData* data = NetConnectionData::of(self);
    if (!data)
        return Value();
    // Both connect(null) and connect() succeed. Any other value, even an empty string, counts as
    // an address and clears the flag, so a connection made earlier is lost.
    data->connected = arg(args, 0).isNullish();
    if (!data->connected) {
        in.warn("not connecting to \"" + in.toString(arg(args, 0)) + "\": only local files are played");
        // The outcome is told twice: through the queued status and through the return value. The
        // last argument is true for this failure and false for the other two statuses.
        in.netStreams().queueStatus(self, "NetConnection.Connect.Failed", true);
        return false;
    }
    in.netStreams().queueStatus(self, "NetConnection.Connect.Success", false);
    return true;
}

Value close(Interpreter& in, Object* self, std::vector<Value>&) {
    NetConnectionData* data = NetConnectionData::of(self);
    // Only a made connection reports that it closed, so a second close() queues nothing.
    if (data && data->connected) {
        data->connected = false;
        in.netStreams().queueStatus(self, "NetConnection.Connect.Closed", false);
    }
    return Value();
}

Value isConnected(Interpreter&, Object* self, std::vector<Value>&) {
    NetConnectionData* data = NetConnectionData::of(self);
    // Undefined, not false, for an object without connection data.
    return data ? Value(data->connected) : Value();
}

constexpr NativeMethod kMethods[] = {
    {"connect", connect},
    {"close", close},
};

constexpr NativeProperty kProperties[] = {
    {"isConnected", isConnected},
};

} // namespace

void installNetConnectionClass(Interpreter& in) {
    defineClass(in, {.name = "NetConnection",
                     .constructor = netConnectionCtor,
                     .methods = kMethods,
                     .properties = kProperties});
}

} // namespace swf::avm1
