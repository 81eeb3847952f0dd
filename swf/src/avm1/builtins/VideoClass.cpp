// Video: the script object of a video placed on stage. Its position and look
// are the clip properties (_x, _alpha, ...); attachVideo puts a NetStream's
// pictures in place of its own frames, clear takes the picture away until
// the next one.
#include <swf/DisplayList.h>
#include <swf/Tag.h>
#include <swf/media/VideoFeed.h>
#include <swf/media/VideoPlayback.h>

#include "../Args.h"
#include "../Interpreter.h"
#include "../NetStreams.h"
#include "Builtins.h"
#include "ClassBuilder.h"

namespace swf::avm1 {
namespace {

// Beside the video's script object: its own frames decoded again when a
// script asks their size (the renderer's pictures stay with the renderer).
struct VideoData : HostData {
    std::unique_ptr<media::VideoPlayback> frames;
};

Value videoCtor(Interpreter& in, Object*, std::vector<Value>&) {
    in.takeConstructing();
    return Value();
}

// The video on stage behind the object; null when it is gone.
DisplayObject* videoOf(Interpreter& in, Object* self) {
    ClipRef ref;
    if (!self || !self->isClip() || !in.clips().resolve(self, ref) || !ref.object)
        return nullptr;
    DisplayObject* object = ref.object;
    return object->character && object->character->tagCode == TagCode::DefineVideoStream ? object : nullptr;
}

// What scripts made of the video, made on first use with the flags its
// definition gives.
media::VideoScreen& screenOf(DisplayObject& video) {
    if (!video.videoScreen) {
        video.videoScreen = std::make_shared<media::VideoScreen>();
        if (auto def = media::VideoStreamDef::parse(video.character->body)) {
            video.videoScreen->smoothing = def->smoothing;
            video.videoScreen->deblocking = def->deblocking;
        }
    }
    return *video.videoScreen;
}

Value attachVideo(Interpreter& in, Object* self, std::vector<Value>& args) {
    DisplayObject* video = videoOf(in, self);
    if (!video)
        return Value();
    media::VideoScreen& screen = screenOf(*video);
    NetStreamData* stream = NetStreamData::of(arg(args, 0).objectOrNull());
    // Anything but a stream (null to let go) detaches.
    screen.feed = stream ? stream->feed : nullptr;
    screen.clearedAt = -1;
    return Value();
}

Value clear(Interpreter& in, Object* self, std::vector<Value>&) {
    DisplayObject* video = videoOf(in, self);
    if (!video)
        return Value();
    media::VideoScreen& screen = screenOf(*video);
    screen.clearedAt = screen.feed ? static_cast<int64_t>(screen.feed->version) : video->ratio;
    return Value();
}

// The size of the picture shown: the stream's, or the video's own frame's
// (decoded for the asking); 0 before any.
std::pair<int, int> pictureSize(Interpreter& in, Object* self) {
    DisplayObject* video = videoOf(in, self);
    if (!video)
        return {0, 0};
    if (video->videoScreen && video->videoScreen->feed) {
        const media::VideoFeed& feed = *video->videoScreen->feed;
        return feed.hasImage ? std::pair{feed.image.width, feed.image.height} : std::pair{0, 0};
    }
    const Dictionary& dictionary = in.clips().stage().runner.dictionary(video->movie);
    auto def = media::VideoStreamDef::parse(video->character->body);
    const Dictionary::VideoFrames* frames = def ? dictionary.videoFrames(def->id) : nullptr;
    if (!frames)
        return {0, 0};
    if (!self->host)
        self->host = std::make_unique<VideoData>();
    auto* data = dynamic_cast<VideoData*>(self->host.get());
    if (!data)
        return {0, 0};
    if (!data->frames)
        data->frames = std::make_unique<media::VideoPlayback>(*def);
    const media::VideoImage* image = data->frames->show(video->ratio, *frames);
    return image ? std::pair{image->width, image->height} : std::pair{0, 0};
}

Value getWidth(Interpreter& in, Object* self, std::vector<Value>&) {
    return pictureSize(in, self).first;
}

Value getHeight(Interpreter& in, Object* self, std::vector<Value>&) {
    return pictureSize(in, self).second;
}

Value getSmoothing(Interpreter& in, Object* self, std::vector<Value>&) {
    DisplayObject* video = videoOf(in, self);
    return video ? Value(screenOf(*video).smoothing) : Value();
}

Value setSmoothing(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (DisplayObject* video = videoOf(in, self))
        screenOf(*video).smoothing = in.toBoolean(arg(args, 0));
    return Value();
}

Value getDeblocking(Interpreter& in, Object* self, std::vector<Value>&) {
    DisplayObject* video = videoOf(in, self);
    return video ? Value(static_cast<double>(screenOf(*video).deblocking)) : Value();
}

// 0 as each frame says, 1 off, 2 and up stronger filters (the codecs have
// up to 7 levels). FIXME: it applies to the video's own frames only; an
// attached stream's pictures are decoded once for all the videos showing them.
Value setDeblocking(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (DisplayObject* video = videoOf(in, self)) {
        int32_t level = in.toInt32(arg(args, 0));
        screenOf(*video).deblocking = static_cast<uint8_t>(std::clamp(level, 0, 7));
    }
    return Value();
}

constexpr NativeMethod kMethods[] = {
    {"attachVideo", attachVideo},
    {"clear", clear},
};

constexpr NativeProperty kProperties[] = {
    {"width", getWidth},
    {"height", getHeight},
    {"smoothing", getSmoothing, setSmoothing},
    {"deblocking", getDeblocking, setDeblocking},
};

} // namespace

void installVideoClass(Interpreter& in) {
    defineClass(in,
                {.name = "Video", .constructor = videoCtor, .methods = kMethods, .properties = kProperties});
}

} // namespace swf::avm1
