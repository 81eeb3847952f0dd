// Sound: the script's hold on a clip's sounds (or the whole movie's): an
// exported or loaded sound to start and stop, and the volume and the channel
// gains of everything the clip plays. Levels are whole numbers as scripts
// read them back.
#include <cmath>
#include <cstdlib>
#include <optional>

#include "../../media/MovieAudio.h"
#include "../Args.h"
#include "../Interpreter.h"
#include "../SoundScripts.h"
#include "Builtins.h"
#include "ClassBuilder.h"

namespace swf::avm1 {
namespace {

SoundData* dataOf(Object* self) {
    return self ? dynamic_cast<SoundData*>(self->host.get()) : nullptr;
}

// A level as setVolume and setPan store it: whole, and the lowest 32-bit
// value for what does not fit (NaN, beyond either end).
double levelOf(double v) {
    if (std::isnan(v) || v >= 2147483648.0 || v < -2147483648.0)
        return -2147483648.0;
    return std::trunc(v);
}

// 32-bit wrap-around, as sums of levels overflow.
double wrapped(int64_t v) {
    return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v)));
}

// The levels of the object's clip; none while its clip is gone.
std::optional<media::SoundTransform> transformOf(Interpreter& in, SoundData& data) {
    media::MovieAudio* audio = in.sounds().audio();
    auto group = in.sounds().groupOf(data);
    if (!audio || !group)
        return std::nullopt;
    return audio->transform(*group);
}

void setTransformOf(Interpreter& in, SoundData& data, const media::SoundTransform& t) {
    media::MovieAudio* audio = in.sounds().audio();
    if (auto group = in.sounds().groupOf(data); audio && group)
        audio->setTransform(*group, t);
}

// A read of the object's levels; undefined while its clip is gone.
template <typename Read> Value readLevels(Interpreter& in, Object* self, Read read) {
    SoundData* data = dataOf(self);
    auto t = data ? transformOf(in, *data) : std::nullopt;
    return t ? Value(read(*t)) : Value();
}

void revealTimings(Interpreter& in);

Value soundCtor(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!in.takeConstructing() || !self)
        return Value();
    auto data = std::make_unique<SoundData>();
    const Value& target = arg(args, 0);
    if (Object* o = target.objectOrNull(); o && o->isClip()) {
        data->target = o;
    } else if (!target.isNullish()) {
        // Anything else names a clip by its path. A path string that finds
        // no clip yet is kept: the clip may be made, or renamed, later.
        std::string path = in.toString(target);
        if (!in.unwinding())
            data->target = in.resolveTargetPath(in.runningTarget(), path);
        // A path stays what it was given: each use looks it up anew from the
        // clip of the script using the object.
        if (target.isString())
            data->targetPath = path;
    }
    if (data->target && data->targetPath.empty())
        data->targetPath = in.clips().targetPath(data->target);
    self->host = std::move(data);
    return Value();
}

Value attachSound(Interpreter& in, Object* self, std::vector<Value>& args) {
    SoundData* data = dataOf(self);
    media::MovieAudio* audio = in.sounds().audio();
    if (data)
        revealTimings(in);
    if (!data || !audio || args.empty() || !in.sounds().groupOf(*data))
        return Value();
    const uint16_t movie = in.sounds().movieOf(*data);
    uint16_t id = audio->exportedSound(in.toString(args[0]), movie);
    if (id == 0)
        return Value();
    data->soundId = id;
    data->soundMovie = movie;
    data->loaded = nullptr;
    data->durationMs = std::max(audio->durationMs(id, movie), 0.0);
    data->voice = 0;
    data->positionMs = 0;
    return Value();
}

Value start(Interpreter& in, Object* self, std::vector<Value>& args) {
    SoundData* data = dataOf(self);
    if (!data)
        return Value();
    double offset = args.empty() ? 0 : in.toNumber(args[0]);
    double loops = args.size() < 2 ? 1 : in.toNumber(args[1]);
    in.sounds().play(self, *data, std::isnan(offset) ? 0 : offset,
                     std::isnan(loops) ? 1 : static_cast<int>(std::clamp(loops, 1.0, 65535.0)));
    return Value();
}

Value stop(Interpreter& in, Object* self, std::vector<Value>& args) {
    SoundData* data = dataOf(self);
    media::MovieAudio* audio = in.sounds().audio();
    media::Mixer* mixer = audio ? audio->mixer() : nullptr;
    auto group = data ? in.sounds().groupOf(*data) : std::nullopt;
    if (!data || !mixer || !group)
        return Value();
    in.sounds().positionOf(*data); // keeps where it stopped
    if (!args.empty()) {
        // The named sound where the object's clip (or a clip inside it) plays it.
        // FIXME: the mixer knows sounds by id alone, so this also stops a
        // sound of another movie with the same id playing in the same clip.
        if (uint16_t id = audio->exportedSound(in.toString(args[0]), in.sounds().movieOf(*data)))
            mixer->stopSound(id, *group);
    } else if (data->global()) {
        mixer->stopAll();
    } else {
        mixer->stopGroup(*group);
    }
    return Value();
}

Value getDuration(Interpreter& in, Object* self, std::vector<Value>&) {
    SoundData* data = dataOf(self);
    (void)in;
    if (!data || data->durationMs < 0)
        return Value();
    return std::round(data->durationMs);
}

Value getPosition(Interpreter& in, Object* self, std::vector<Value>&) {
    SoundData* data = dataOf(self);
    if (!data || data->durationMs < 0)
        return Value();
    return std::round(in.sounds().positionOf(*data));
}

// What duration and position take when assigned: nothing, they only read.
Value ignoreAssignment(Interpreter&, Object*, std::vector<Value>&) {
    return Value();
}

// Sound.prototype gains its duration and position readings only once some
// Sound first attaches or loads a sound: until then an assignment makes a
// plain member, which later hides the reading on that object.
void revealTimings(Interpreter& in) {
    static constexpr NativeProperty kTimings[] = {
        {"duration", getDuration, ignoreAssignment},
        {"position", getPosition, ignoreAssignment},
    };
    if (Object* prototype = in.sounds().takeTimingsHome())
        defineProperties(in, prototype, kTimings);
}

Value getBytesLoaded(Interpreter&, Object* self, std::vector<Value>&) {
    SoundData* data = dataOf(self);
    return data && data->bytesLoaded >= 0 ? Value(data->bytesLoaded) : Value();
}

Value getBytesTotal(Interpreter&, Object* self, std::vector<Value>&) {
    SoundData* data = dataOf(self);
    return data && data->bytesTotal >= 0 ? Value(data->bytesTotal) : Value();
}

Value loadSound(Interpreter& in, Object* self, std::vector<Value>& args) {
    SoundData* data = dataOf(self);
    if (data)
        revealTimings(in);
    if (!data || args.empty())
        return Value();
    std::string url = in.toString(args[0]);
    bool streaming = in.toBoolean(arg(args, 1));
    // Nothing is known of the sound until its file arrives.
    data->durationMs = -1;
    data->positionMs = 0;
    data->voice = 0;
    data->loading = true;
    data->bytesLoaded = 0;
    in.sounds().queueLoad(self, std::move(url), streaming);
    return Value();
}

Value getVolume(Interpreter& in, Object* self, std::vector<Value>&) {
    return readLevels(in, self, [](const media::SoundTransform& t) { return t.volume; });
}

Value setVolume(Interpreter& in, Object* self, std::vector<Value>& args) {
    SoundData* data = dataOf(self);
    auto current = data ? transformOf(in, *data) : std::nullopt;
    if (!current)
        return Value();
    media::SoundTransform t = *current;
    t.volume = args.empty() ? 0 : levelOf(in.toNumber(args[0]));
    setTransformOf(in, *data, t);
    return Value();
}

// The pan scripts read: how far the quieter side is turned down, negative
// when the right side is (left at full level).
double panOf(const media::SoundTransform& t) {
    if (t.ll != 100)
        return wrapped(100 - std::llabs(static_cast<int64_t>(t.ll)));
    return wrapped(std::llabs(static_cast<int64_t>(t.rr)) - 100);
}

Value getPan(Interpreter& in, Object* self, std::vector<Value>&) {
    return readLevels(in, self, panOf);
}

Value setPan(Interpreter& in, Object* self, std::vector<Value>& args) {
    SoundData* data = dataOf(self);
    auto current = data ? transformOf(in, *data) : std::nullopt;
    if (!current)
        return Value();
    auto pan = static_cast<int64_t>(args.empty() ? 0 : levelOf(in.toNumber(args[0])));
    media::SoundTransform t = *current;
    t.ll = pan > 0 ? wrapped(100 - pan) : 100;
    t.rr = pan < 0 ? wrapped(100 + pan) : 100;
    setTransformOf(in, *data, t);
    return Value();
}

Value getTransform(Interpreter& in, Object* self, std::vector<Value>&) {
    SoundData* data = dataOf(self);
    auto current = data ? transformOf(in, *data) : std::nullopt;
    if (!current)
        return Value();
    const media::SoundTransform& t = *current;
    Object* o = in.makeObject();
    in.set(o, "ll", t.ll);
    in.set(o, "lr", t.lr);
    in.set(o, "rr", t.rr);
    in.set(o, "rl", t.rl);
    return o;
}

Value setTransform(Interpreter& in, Object* self, std::vector<Value>& args) {
    SoundData* data = dataOf(self);
    Object* from = arg(args, 0).objectOrNull();
    auto current = data ? transformOf(in, *data) : std::nullopt;
    if (!current || !from)
        return Value();
    media::SoundTransform t = *current;
    // Only the object's own members change, not what its prototypes hold.
    auto take = [&](const char* name, double& into) {
        if (from->findOwn(name))
            into = in.toInt32(in.get(from, name));
    };
    take("ll", t.ll);
    take("lr", t.lr);
    take("rr", t.rr);
    take("rl", t.rl);
    setTransformOf(in, *data, t);
    return Value();
}

} // namespace

void installSoundClass(Interpreter& in) {
    static constexpr NativeMethod kMethods[] = {
        {"attachSound", attachSound},
        {"start", start},
        {"stop", stop},
        {"getDuration", getDuration},
        {"setDuration", ignoreAssignment},
        {"getPosition", getPosition},
        {"setPosition", ignoreAssignment},
        {"getBytesLoaded", getBytesLoaded},
        {"getBytesTotal", getBytesTotal},
        {"loadSound", loadSound},
        {"getVolume", getVolume},
        {"setVolume", setVolume},
        {"getPan", getPan},
        {"setPan", setPan},
        {"getTransform", getTransform},
        {"setTransform", setTransform},
    };
    BuiltClass built = defineClass(in, {.name = "Sound", .constructor = soundCtor, .methods = kMethods});
    in.sounds().setTimingsHome(built.prototype);
}

} // namespace swf::avm1
