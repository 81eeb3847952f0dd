// Loads any bytes as a movie and plays it a little: every goto direction,
// sprites ticking, frame scripts with their traces and intervals, the summary
// the command-line tool prints. Engine core only.
#include <swf/DisplayList.h>
#include <swf/Movie.h>
#include <swf/MovieSummary.h>
#include <swf/PlaceObject.h>
#include <swf/Player.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    swf::Movie::sniff(bytes);
    swf::Player player;
    size_t traced = 0;
    player.setTraceHandler([&](const std::string& line) { traced += line.size() + 1; });
    player.setWarningHandler([&](const std::string& line) { traced += line.size(); });
    if (!player.load(bytes, kFuzzUncompressedCap).ok())
        return 0;
    auto summary = swf::MovieSummary::of(*player.movie());
    for (const auto& tag : player.movie()->tags())
        (void)swf::PlaceObjectRecord::parse(tag);
    size_t seen = summary.tagCounts.size();
    for (int i = 0; i < 4; ++i) {
        player.tick();
        seen += walk(player.displayList());
    }
    player.gotoFrame(player.totalFrames());
    player.gotoFrame(1);
    player.setLoop(false);
    player.gotoFrame(player.totalFrames() / 2 + 1);
    player.tick();
    seen += walk(player.displayList()) + player.frameLabels().size() + traced;
    return seen == static_cast<size_t>(-1) ? 1 : 0;
}
