// NetStream: an FLV file beside the movie played through a NetConnection
// made to nothing, shown by the videos it is attached to. Its progress
// arrives through onStatus and the file's own data messages (onMetaData).
#include <cmath>

#include "../Args.h"
#include "../Interpreter.h"
#include "../NetStreams.h"
#include "Builtins.h"
#include "ClassBuilder.h"

namespace swf::avm1 {
namespace {

Value netStreamCtor(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!in.takeConstructing() || !self)
        return Value();
    auto data = std::make_unique<NetStreamData>();
    // Kept as given, with no check that it is a connection. play() looks at its state, so a movie
    // may create the stream first and connect afterwards.
    data->connection = arg(args, 0).objectOrNull();
    self->host = std::move(data);
    return Value();
}

Value play(Interpreter& in, Object* self, std::vector<Value>& args) {
    NetStreamData* data = NetStreamData::of(self);
    if (!data || arg(args, 0).isNullish())
        return Value();
    // Converted before the connection is checked, because the warning below names the file.
    std::string name = in.toString(arg(args, 0));
    NetConnectionData* connection = NetConnectionData::of(data->connection);
    // Covers an object that is no NetConnection as well as one that was never connected or has
    // been closed. The script gets no error and no return value, only the warning is logged.
    if (!connection || !connection->connected) {
        in.warn("not playing \"" + name + "\": the stream's connection is not made");
        return Value();
    }
    in.netStreams().play(self, *data, name);
    return Value();
}

// pause() turns pausing over; pause(flag) pauses (true) or resumes (false).
Value pause(Interpreter& in, Object* self, std::vector<Value>& args) {
    NetStreamData* data = NetStreamData::of(self);
    if (!data)
        return Value();
    // An explicit undefined toggles like no argument, while null is converted to a boolean.
    // Testing for an empty list first keeps args[0] from being read when it does not exist.
    data->paused = args.empty() || arg(args, 0).isUndefined() ? !data->paused : in.toBoolean(args[0]);
    // The flag is kept in the stream's data even when no file plays, and is passed to a playback
    // only if there is one.
    if (data->playback)
        data->playback->setPaused(data->paused);
    return Value();
}

Value seek(Interpreter& in, Object* self, std::vector<Value>& args) {
    NetStreamData* data = NetStreamData::of(self);
    // Before a file plays the call does nothing, and its argument is not even converted.
    if (data && data->playback)
        data->playback->seek(in.toNumber(arg(args, 0)));
    return Value();
}

Value close(Interpreter& in, Object* self, std::vector<Value>&) {
    if (NetStreamData* data = NetStreamData::of(self))
        in.netStreams().close(self, *data);
    return Value();
}

Value setBufferTime(Interpreter& in, Object* self, std::vector<Value>& args) {
    NetStreamData* data = NetStreamData::of(self);
    if (!data)
        return Value();
    double seconds = in.toNumber(arg(args, 0));
    // NaN and negative times become 0, so the stored time is never below zero: -3 is kept as 0 and
    // 2.5 as 2.5.
    data->bufferTime = std::isnan(seconds) || seconds < 0 ? 0 : seconds;
    // The stored value is what bufferTime reads back; a file that is already playing has to be
    // told separately.
    if (data->playback)
        data->playback->setBufferTime(data->bufferTime);
    return Value();
}

// A reading of the playing file; 0 before one plays.
template <double (*Read)(const media::FlvPlayback&)>
Value reading(Interpreter&, Object* self, std::vector<Value>&) {
    // The reader is a template argument, so each property gets a plain function of its own with
    // the signature the table needs. An object without stream data reads as undefined, not 0.
    NetStreamData* data = NetStreamData::of(self);
    if (!data)
        return Value();
    return data->playback ? Read(*data->playback) : 0.0;
}

// These small functions exist because the template takes free functions that return double, not
// member functions.
double timeOf(const media::FlvPlayback& p) {
    return p.time();
}
double bufferLengthOf(const media::FlvPlayback& p) {
    return p.bufferLength();
}
double bytesOf(const media::FlvPlayback& p) {
    // The count is cast because script numbers are doubles; it stays exact up to 2 to the power
    // 53.
    return static_cast<double>(p.byteCount());
}
double fpsOf(const media::FlvPlayback& p) {
    return p.currentFps();
}

// Does not go through reading<>, since the time is held by the stream and not by the file: a value
// set before play() reads back as set, not as 0.
Value getBufferTime(Interpreter&, Object* self, std::vector<Value>&) {
    NetStreamData* data = NetStreamData::of(self);
    return data ? Value(data->bufferTime) : Value();
}

constexpr NativeMethod kMethods[] = {
    {"play", play}, {"pause", pause}, {"seek", seek}, {"close", close}, {"setBufferTime", setBufferTime},
};

// The whole file is read at once: as many bytes have loaded as there are.
constexpr NativeProperty kProperties[] = {
    {"time", reading<timeOf>},        {"bufferLength", reading<bufferLengthOf>},
    {"bufferTime", getBufferTime},    {"bytesLoaded", reading<bytesOf>},
    {"bytesTotal", reading<bytesOf>}, {"currentFps", reading<fpsOf>},
};

} // namespace

void installNetStreamClass(Interpreter& in) {
    defineClass(
        in,
        {.name = "NetStream", .constructor = netStreamCtor, .methods = kMethods, .properties = kProperties});
}

} // namespace swf::avm1
