// Loads any bytes as a movie and plays it a little through a playback
// session on a stepped clock: every goto direction, sprites ticking, frame
// scripts with their traces and intervals, user input made from the file's
// last bytes, sound through the decoders and the mixer, the summary the
// command-line tool prints. Engine core only.
#include <swf/DisplayList.h>
#include <swf/Movie.h>
#include <swf/MovieSummary.h>
#include <swf/PlaceObject.h>
#include <swf/Player.h>
#include <swf/Session.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

// Small enough that a fuzzer's inflate bombs stay cheap.
constexpr size_t kFuzzUncompressedCap = size_t{16} * 1024 * 1024;

size_t walk(const swf::DisplayList& list) {
    size_t n = 0;
    for (const auto& [depth, object] : list.objects()) {
        n += 1 + object.filters.size() + object.name.size();
        if (object.children)
            n += walk(*object.children);
    }
    return n;
}

// Up to kMaxEvents input events read from the last bytes of the input, six
// bytes each, so the fuzzer steers pointer, keys and text along with the movie.
constexpr size_t kBytesPerEvent = 6;
constexpr size_t kMaxEvents = 12;

swf::InputEvent eventFrom(const uint8_t* b) {
    using Kind = swf::InputEvent::Kind;
    swf::InputEvent e;
    e.kind = static_cast<Kind>(b[0] % (static_cast<int>(Kind::FocusOut) + 1));
    // Positions reach well outside the stage on either side.
    e.x = static_cast<int16_t>(b[1] | b[2] << 8) * 4;
    e.y = static_cast<int16_t>(b[3] | b[4] << 8) * 4;
    e.button = static_cast<swf::InputEvent::Button>(b[0] / 16 % 3);
    e.lines = static_cast<int8_t>(b[5]);
    e.keyCode = b[5];
    e.character = b[1] < 128 ? b[1] : 0x100 + b[5];
    e.control = static_cast<swf::InputEvent::Control>(
        b[5] % (static_cast<int>(swf::InputEvent::Control::SelectRightLine) + 1));
    if (e.kind == Kind::ClipboardText)
        e.text.assign(reinterpret_cast<const char*>(b + 1), 5);
    return e;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    swf::Movie::sniff(bytes);
    swf::SteppedClock clock;
    swf::Session session(clock);
    swf::Player& player = session.player();
    // Sound on, so the sound tags reach the decoders and the mixer.
    player.setAudioRate(22050);
    std::vector<int16_t> mixed(2048);
    size_t traced = 0;
    player.setTraceHandler([&](const std::string& line) { traced += line.size() + 1; });
    player.setWarningHandler([&](const std::string& line) { traced += line.size(); });
    if (!session.load(bytes, kFuzzUncompressedCap).ok())
        return 0;
    auto summary = swf::MovieSummary::of(*player.movie());
    for (const auto& tag : player.movie()->tags())
        (void)swf::PlaceObjectRecord::parse(tag);
    size_t seen = summary.tagCounts.size();
    const size_t events = std::min(kMaxEvents, size / kBytesPerEvent);
    const uint8_t* tail = data + size - events * kBytesPerEvent;
    for (int i = 0; i < 4; ++i) {
        // A frame's input, then one frame interval and a little more.
        for (size_t e = static_cast<size_t>(i); e < events; e += 4)
            session.input(eventFrom(tail + e * kBytesPerEvent));
        clock.step(session.frameInterval() + i);
        session.advance();
        player.mixAudio(mixed);
        seen += walk(player.displayList()) + static_cast<size_t>(player.cursor()) + player.wantsKeyboard() +
                static_cast<uint16_t>(mixed[0]);
    }
    player.gotoFrame(player.totalFrames());
    player.gotoFrame(1);
    player.setLoop(false);
    player.gotoFrame(player.totalFrames() / 2 + 1);
    player.tick();
    player.mixAudio(mixed);
    seen += walk(player.displayList()) + player.frameLabels().size() + traced;
    return seen == static_cast<size_t>(-1) ? 1 : 0;
}
