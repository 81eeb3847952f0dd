#include <swf/Dictionary.h>
#include <swf/DisplayList.h>
#include <swf/FileBytes.h>
#include <swf/Movie.h>
#include <swf/Player.h>
#include <swf/geometry/GeometryCache.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include "Timeline.h"
#include "TimelineRunner.h"
#include "avm1/InputBridge.h"
#include "avm1/Interpreter.h"
#include "avm1/NetStreams.h"
#include "avm1/ScriptLoads.h"
#include "avm1/builtins/HostBuiltins.h"
#include "input/InputDispatcher.h"
#include "loading/ImportedMovies.h"
#include "media/MovieAudio.h"

namespace swf {

// Everything that exists only while a movie is loaded lives in Loaded, so
// unloading is one reset and a failed load leaves the player empty.
struct Player::State {
    struct Loaded {
        std::shared_ptr<const Movie> movie;
        detail::Timeline root;
        DisplayList list;
        DisplayList levels; // movies loaded above level 0, the level as the depth
        Dictionary dictionary;
        Rgba background{255, 255, 255, 255};
        detail::TimelineRunner runner{dictionary, background};
        int frame = 0;
        // The characters' shapes, parsed once for hit tests, bounds and
        // drawing; keyed by the dictionary's definitions, so it goes with them.
        geometry::GeometryCache geometry;
        media::MovieAudio audio{dictionary,
                                [this](const std::string& name) { return runner.exported(name); }};
        // The scripts first, then what takes the user's input to them; both
        // drive the members above and must go before them.
        std::unique_ptr<avm1::Interpreter> scripts;
        std::unique_ptr<avm1::InputBridge> bridge;
        std::unique_ptr<input::InputDispatcher> input;
    };
    std::unique_ptr<Loaded> loaded;
    geometry::GeometryCache noGeometry; // stays empty: nothing to parse without a movie
    bool playing = false;
    bool loop = true;
    uint64_t changes = 0;
    uint64_t framesRunBefore = 0;      // runner's count already folded into changes
    uint64_t inputChangesBefore = 0;   // the same for the input dispatcher's count
    uint64_t pictureChangesBefore = 0; // the same for the pictures of scripts' streams
    std::function<void(const std::string&)> traceHandler;
    std::function<void(const std::string&)> warningHandler;
    uint32_t randomSeed = 12345;
    std::function<double()> dateSource;
    double clock = 0; // the movie's clock, ms since load
    // The file loadFile is loading: where the movie's own loads are read from.
    std::string loadingPath;
    int audioRate = 0;
    int viewWidth = 0;
    int viewHeight = 0;

    // Folds the frames run since the last call into the change count.
    void noteChanges() {
        uint64_t run = loaded ? loaded->runner.framesRun() : 0;
        uint64_t input = loaded ? loaded->input->changeCount() : 0;
        uint64_t pictures = loaded ? loaded->scripts->netStreams().changeCount() : 0;
        if (run != framesRunBefore || input != inputChangesBefore || pictures != pictureChangesBefore)
            ++changes;
        framesRunBefore = run;
        inputChangesBefore = input;
        pictureChangesBefore = pictures;
    }
    // After frames or scripts ran: buttons, text fields and what the pointer
    // is over catch up with the stage.
    void settleInput() {
        loaded->input->afterFrame();
        noteChanges();
    }
    // What level 0 shows: the main movie, or a movie loaded in its place.
    const detail::Timeline& shownRoot() const { return loaded->scripts->clips().rootTimeline(); }
    detail::TimelineRunner::Instance rootInstance() {
        return {
            shownRoot(), loaded->list, loaded->frame, 0, nullptr, 0, loaded->scripts->clips().rootMovie()};
    }
};

namespace {
const DisplayList kEmptyList;

// The UseNetwork bit of the movie's file attributes (the first tag, when the
// movie has one).
bool wantsNetwork(const Movie& movie) {
    for (const Tag& tag : movie.tags())
        if (tag.code == TagCode::FileAttributes)
            return !tag.body.empty() && (tag.body[0] & 0x01) != 0;
    return false;
}

// The serials of the clips holding the object with this serial, nearest
// first and the root (0) last; empty when it is the root or not on stage.
bool collectParents(const DisplayList& list, uint64_t serial, std::vector<uint64_t>& parents) {
    for (const auto& [depth, object] : list.objects()) {
        if (object.serial == serial)
            return true;
        if (object.children && collectParents(*object.children, serial, parents)) {
            parents.push_back(object.serial);
            return true;
        }
    }
    return false;
}

const DisplayObject* findBySerial(const DisplayList& list, uint64_t serial) {
    for (const auto& [depth, object] : list.objects()) {
        if (object.serial == serial)
            return &object;
        if (object.children)
            if (const DisplayObject* found = findBySerial(*object.children, serial))
                return found;
    }
    return nullptr;
}

std::vector<uint64_t> parentsOf(const DisplayList& root, uint64_t serial) {
    std::vector<uint64_t> parents;
    if (serial != 0 && collectParents(root, serial, parents))
        parents.push_back(0);
    return parents;
}
const Dictionary kEmptyDictionary;
const std::vector<FrameLabel> kNoLabels;
} // namespace

Player::Player() : m_state(std::make_unique<State>()) {}
Player::~Player() = default;

Result<void> Player::load(std::span<const uint8_t> fileBytes) {
    return load(fileBytes, Movie::kMaxUncompressedSize);
}

Result<void> Player::load(std::span<const uint8_t> fileBytes, size_t maxUncompressed) {
    std::string moviePath = std::exchange(m_state->loadingPath, {});
    unload();
    auto movie = Movie::load(fileBytes, maxUncompressed);
    if (!movie.ok())
        return movie.error();
    auto loaded = std::make_unique<State::Loaded>();
    loaded->movie = std::move(movie.value());
    loaded->root = detail::Timeline::build(loaded->movie->tags(), loaded->movie->frameCount(), true);
    auto& l = *loaded;
    l.scripts = std::make_unique<avm1::Interpreter>(
        avm1::Stage{l.runner, l.dictionary, l.root, l.list, l.frame, m_state->playing, l.movie->version(),
                    l.movie->frameRate(), l.movie->frameSize(), moviePath, &l.geometry, &l.levels});
    const size_t total = detail::TimelineRunner::bytesTotalOf(*l.movie, fileBytes.size());
    l.runner.setMainFileBytes(std::min(fileBytes.size(), total), total);
    if (wantsNetwork(*l.movie))
        avm1::useNetworkSandbox(*l.scripts);
    l.scripts->setTraceHandler(m_state->traceHandler);
    l.scripts->setWarningHandler(m_state->warningHandler);
    l.scripts->setRandomSeed(m_state->randomSeed);
    l.scripts->setDateSource(m_state->dateSource);
    l.scripts->setViewSize(m_state->viewWidth, m_state->viewHeight);
    l.runner.setActionSink(l.scripts.get());
    l.runner.setImportReader(
        loading::importReader(loading::Loader::folderOf(moviePath),
                              [scripts = l.scripts.get()](const std::string& line) { scripts->warn(line); }));
    l.bridge = std::make_unique<avm1::InputBridge>(*l.scripts);
    l.geometry.setSwfVersion(l.movie->version());
    l.input = std::make_unique<input::InputDispatcher>(l.list, l.dictionary, l.geometry, *l.bridge,
                                                       l.movie->version());
    l.scripts->setInput(l.input.get());
    l.audio.setRate(m_state->audioRate);
    l.audio.setAncestry([list = &l.list](uint64_t serial) { return parentsOf(*list, serial); });
    l.audio.setLibraries(
        [runner = &l.runner](uint16_t movie) {
            return movie < runner->movieCount() ? &runner->dictionary(movie) : nullptr;
        },
        [runner = &l.runner](const std::string& name, uint16_t movie) {
            return runner->exported(name, movie);
        });
    l.audio.setMovieRoots(
        [&l](uint64_t serial) {
            const DisplayObject* object = findBySerial(l.list, serial);
            return object && l.runner.isMovieRoot(*object);
        },
        [list = &l.list](uint64_t serial) { return findBySerial(*list, serial) != nullptr; });
    l.runner.setSoundSink(&l.audio);
    l.scripts->sounds().setAudio(&l.audio);
    m_state->loaded = std::move(loaded);
    m_state->framesRunBefore = 0;
    m_state->inputChangesBefore = 0;
    m_state->pictureChangesBefore = 0;
    m_state->clock = 0;
    m_state->playing = true; // movies start once loaded; frame 1's script may stop them
    m_state->loaded->scripts->beginFrame();
    m_state->loaded->runner.gotoFrame(m_state->rootInstance(), 1);
    m_state->loaded->input->syncFields();
    m_state->loaded->scripts->runQueued();
    m_state->loaded->scripts->loads().finish();
    // Streams the first frame opened start, as those of later frames do after theirs.
    m_state->loaded->scripts->netStreams().advance(0);
    m_state->settleInput();
    ++m_state->changes;
    return {};
}

Result<void> Player::loadFile(const std::string& path) {
    auto bytes = SWF_TRY(readFileBytes(path, kMaxFileSize));
    return loadFromFile(bytes, path);
}

Result<void> Player::loadFromFile(std::span<const uint8_t> fileBytes, const std::string& moviePath) {
    std::error_code ec;
    m_state->loadingPath = std::filesystem::absolute(moviePath, ec).string();
    return load(fileBytes);
}

void Player::unload() {
    if (m_state->loaded)
        ++m_state->changes;
    m_state->loaded.reset();
    m_state->playing = false;
    m_state->framesRunBefore = 0;
}

bool Player::hasMovie() const {
    return m_state->loaded != nullptr;
}
const Movie* Player::movie() const {
    return m_state->loaded ? m_state->loaded->movie.get() : nullptr;
}

void Player::play() {
    if (m_state->loaded)
        m_state->playing = true;
}

void Player::stop() {
    m_state->playing = false;
    if (m_state->loaded)
        m_state->loaded->audio.stopAll();
}

void Player::rewind() {
    if (m_state->loaded)
        m_state->loaded->audio.stopAll();
    gotoFrame(1);
}

void Player::gotoFrame(int frame) {
    if (!m_state->loaded)
        return;
    frame = std::clamp(frame, 1, m_state->shownRoot().totalFrames);
    // Seeking a stopped movie shows the frame without its sound.
    m_state->loaded->audio.setSilenced(!m_state->playing);
    m_state->loaded->scripts->beginFrame();
    m_state->loaded->runner.gotoFrame(m_state->rootInstance(), frame);
    m_state->loaded->input->syncFields();
    m_state->loaded->scripts->runQueued();
    m_state->loaded->audio.setSilenced(false);
    m_state->settleInput();
}

bool Player::playing() const {
    return m_state->loaded && m_state->playing;
}
void Player::setLoop(bool loop) {
    m_state->loop = loop;
}
bool Player::loop() const {
    return m_state->loop;
}
int Player::currentFrame() const {
    return m_state->loaded ? m_state->loaded->frame : 0;
}
int Player::totalFrames() const {
    return m_state->loaded ? m_state->shownRoot().totalFrames : 0;
}

void Player::tick() {
    if (!m_state->loaded)
        return;
    double rate = m_state->loaded->movie->frameRate();
    tick(m_state->clock + (rate > 0 ? 1000.0 / rate : 1000.0));
}

void Player::tick(double clockMs) {
    auto* loaded = m_state->loaded.get();
    // A movie that quit shows its last frame from then on.
    if (!loaded || loaded->scripts->halted()) {
        m_state->playing = false;
        return;
    }
    loaded->scripts->beginFrame();
    // Files asked for last frame arrive, sounds that ended say so.
    loaded->scripts->sounds().update();
    loaded->scripts->enterFrame();
    // Sprites already on the stage step first, so that a sprite the root
    // places on this tick shows its own first frame.
    loaded->runner.advanceSprites(loaded->list, 0);
    loaded->runner.advanceSprites(loaded->levels, -1);
    if (m_state->playing) {
        // A movie whose data breaks off mid-tag never finishes loading: it
        // waits on the last frame that arrived whole.
        const detail::Timeline& root = m_state->shownRoot();
        const bool truncated = &root == &loaded->root && loaded->movie->truncated();
        const int last = truncated ? std::clamp(root.wholeFrames, 1, root.totalFrames) : root.totalFrames;
        if (loaded->frame < last)
            loaded->runner.gotoFrame(m_state->rootInstance(), loaded->frame + 1);
        else if (truncated)
            ; // waiting for data that never comes
        else if (m_state->loop)
            loaded->runner.gotoFrame(m_state->rootInstance(), 1);
        else
            m_state->playing = false;
    }
    loaded->input->syncFields();
    loaded->scripts->runQueued();
    // Files asked for during the frame arrive before the next one.
    loaded->scripts->loads().finish();
    loaded->audio.stopUnloaded();
    // A stopped timeline's stream falls silent with it.
    if (!m_state->playing)
        loaded->audio.stopStream(0);
    advanceClock(clockMs);
    loaded->scripts->collectGarbage();
    m_state->settleInput();
}

void Player::advanceClock(double clockMs) {
    auto* loaded = m_state->loaded.get();
    // The clock never goes back: a late or repeated reading changes nothing.
    if (!loaded || !(clockMs > m_state->clock))
        return;
    double step = clockMs - m_state->clock;
    m_state->clock = clockMs;
    loaded->scripts->advanceClock(step);
    m_state->settleInput();
}

void Player::setDateSource(std::function<double()> source) {
    m_state->dateSource = source;
    if (m_state->loaded)
        m_state->loaded->scripts->setDateSource(std::move(source));
}

void Player::handleInput(const InputEvent& event) {
    auto* loaded = m_state->loaded.get();
    if (!loaded)
        return;
    // Each event's scripts get a budget of their own, as a frame's do.
    loaded->scripts->beginFrame();
    loaded->input->handle(event);
    // What the event's scripts left waiting (a script's focus rolls).
    loaded->scripts->runQueued();
    m_state->settleInput();
}

std::optional<Rect> Player::focusHighlight() const {
    if (!m_state->loaded)
        return std::nullopt;
    std::optional<geometry::Box> box = m_state->loaded->input->focusHighlightBox();
    if (!box)
        return std::nullopt;
    auto twips = [](double v) { return static_cast<int32_t>(std::clamp(std::round(v), -1e9, 1e9)); };
    return Rect{twips(box->xMin), twips(box->xMax), twips(box->yMin), twips(box->yMax)};
}

void Player::setViewSize(int width, int height) {
    m_state->viewWidth = std::max(0, width);
    m_state->viewHeight = std::max(0, height);
    auto* loaded = m_state->loaded.get();
    if (!loaded)
        return;
    loaded->scripts->beginFrame();
    loaded->scripts->setViewSize(m_state->viewWidth, m_state->viewHeight);
    loaded->scripts->runQueued();
    m_state->settleInput();
}

int32_t Player::pointerX() const {
    return m_state->loaded ? static_cast<int32_t>(m_state->loaded->input->pointer().x) : 0;
}
int32_t Player::pointerY() const {
    return m_state->loaded ? static_cast<int32_t>(m_state->loaded->input->pointer().y) : 0;
}

bool Player::wantsKeyboard() const {
    return m_state->loaded && m_state->loaded->input->wantsKeyboard();
}

Cursor Player::cursor() const {
    return m_state->loaded ? m_state->loaded->input->cursor() : Cursor::Arrow;
}

std::optional<std::string> Player::takeClipboardText() {
    return m_state->loaded ? m_state->loaded->input->takeClipboardText() : std::nullopt;
}

double Player::frameRate() const {
    return m_state->loaded ? m_state->loaded->movie->frameRate() : 0.0;
}
Rect Player::stageRect() const {
    return m_state->loaded ? m_state->loaded->movie->frameSize() : Rect{};
}
Rgba Player::backgroundColor() const {
    return m_state->loaded ? m_state->loaded->background : Rgba{255, 255, 255, 255};
}
const DisplayList& Player::displayList() const {
    return m_state->loaded ? m_state->loaded->list : kEmptyList;
}
const DisplayList& Player::levelList() const {
    return m_state->loaded ? m_state->loaded->levels : kEmptyList;
}
const Dictionary& Player::dictionary() const {
    return m_state->loaded ? m_state->loaded->dictionary : kEmptyDictionary;
}
const Dictionary& Player::dictionary(uint16_t movie) const {
    return m_state->loaded ? m_state->loaded->runner.dictionary(movie) : kEmptyDictionary;
}
geometry::GeometryCache& Player::geometry() const {
    return m_state->loaded ? m_state->loaded->geometry : m_state->noGeometry;
}
uint64_t Player::changeCount() const {
    return m_state->changes;
}

const std::vector<FrameLabel>& Player::frameLabels() const {
    return m_state->loaded ? m_state->shownRoot().labels : kNoLabels;
}

int Player::frameOfLabel(const std::string& name) const {
    for (const auto& label : frameLabels())
        if (label.name == name)
            return label.frame;
    return 0;
}

size_t Player::displayObjectCount() const {
    return m_state->loaded ? m_state->loaded->runner.objectCount() : 0;
}

void Player::setTraceHandler(std::function<void(const std::string&)> handler) {
    m_state->traceHandler = handler;
    if (m_state->loaded)
        m_state->loaded->scripts->setTraceHandler(std::move(handler));
}

void Player::setWarningHandler(std::function<void(const std::string&)> handler) {
    m_state->warningHandler = handler;
    if (m_state->loaded)
        m_state->loaded->scripts->setWarningHandler(std::move(handler));
}

void Player::setAudioRate(int rate) {
    m_state->audioRate = std::max(rate, 0);
    if (m_state->loaded)
        m_state->loaded->audio.setRate(m_state->audioRate);
}

int Player::audioRate() const {
    return m_state->audioRate;
}

void Player::mixAudio(std::span<int16_t> out) {
    if (m_state->loaded)
        m_state->loaded->audio.mix(out);
    else
        std::fill(out.begin(), out.end(), int16_t{0});
}

bool Player::audible() const {
    auto* loaded = m_state->loaded.get();
    return loaded && loaded->audio.enabled() && loaded->audio.mixer()->audible();
}

bool Player::streamSounding() const {
    auto* loaded = m_state->loaded.get();
    return loaded && loaded->audio.enabled() && loaded->audio.mixer()->streamSounding();
}

void Player::setRandomSeed(uint32_t seed) {
    m_state->randomSeed = seed;
    if (m_state->loaded)
        m_state->loaded->scripts->setRandomSeed(seed);
}

} // namespace swf
