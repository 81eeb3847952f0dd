#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include <swf/Dictionary.h>
#include <swf/DisplayList.h>
#include <swf/Tag.h>
#include <swf/Types.h>

#include "Timeline.h"

namespace swf {
struct PlaceObjectRecord;
class Movie;
namespace geometry {
struct ButtonRecord;
}
} // namespace swf

namespace swf::detail {

// Receives the action tags of the frames a timeline shows, so that they run
// after the frame's display list is complete.
class ActionSink {
  public:
    virtual ~ActionSink() = default;
    // clipSerial is the DisplayObject's serial, 0 for the root timeline.
    virtual void frameActions(uint64_t clipSerial, std::span<const uint8_t> code) = 0;
    virtual void initActions(uint16_t spriteId, std::span<const uint8_t> code) = 0;
    // A sprite was placed (its first frame already shown), with its clip event actions (often none).
    virtual void clipPlaced(uint64_t clipSerial, std::span<const uint8_t> clipActions) = 0;
    // A display object is leaving the list of the clip ownerSerial (0: the
    // root; kNoOwner: a level). The sink may move it out to keep it while
    // scripts finish with it; what is left is destroyed.
    virtual void objectRemoved(uint64_t ownerSerial, DisplayObject& object) {
        (void)ownerSerial;
        (void)object;
    }
    static constexpr uint64_t kNoOwner = ~uint64_t{0};
    // A line for the movie's output about a tag that could not take effect.
    virtual void timelineWarning(const std::string&) {}
};

// Receives the sound tags of the frames a timeline runs. Heads arrive with
// every frame run; starts and blocks only with the frame that ends up shown.
class SoundSink {
  public:
    virtual ~SoundSink() = default;
    virtual void startSound(uint64_t clipSerial, const Tag& tag) = 0;
    virtual void streamHead(uint64_t clipSerial, const Tag& tag) = 0;
    virtual void streamBlock(uint64_t clipSerial, int frame, const Tag& tag) = 0;
};

// Runs timelines onto display lists: frames forwards, gotos backwards by
// rebuilding, sprites on every tick. The root timeline also registers the
// definitions of each frame it runs. Nesting and the number of display
// objects are capped, so a sprite that contains itself ends.
class TimelineRunner {
  public:
    static constexpr int kMaxNesting = 64;
    static constexpr size_t kMaxDisplayObjects = 50000;
    // The list depth of script depth 0: below it lie the timeline's depths.
    static constexpr int32_t kFirstScriptDepth = 16384;

    TimelineRunner(Dictionary& dictionary, Rgba& background);

    // One timeline as it plays: the root or a placed sprite.
    struct Instance {
        const Timeline& timeline;
        DisplayList& list;
        int& frame;
        int nesting; // 0 for the root
        // While a goto back rebuilds the list: the list as it was, whose sprites
        // the same placements take over instead of starting anew.
        DisplayList* previous = nullptr;
        uint64_t serial = 0; // the owning DisplayObject's serial, 0 for the root
        uint16_t movie = 0;  // whose characters the timeline places (DisplayObject::movie)
    };

    // Movies scripts load beside the main one (movie 0), each with its own
    // characters, sprites and exports. They stay until the player unloads:
    // display objects point into their definitions. Loads beyond the cap
    // fail, so a script loading in a loop cannot fill memory.
    static constexpr size_t kMaxMovies = 256;
    // A movie file (its SWF version and address kept for its scripts), or 0
    // past the cap.
    uint16_t addMovie(std::shared_ptr<const Movie> movie, std::string url, size_t fileBytes);
    // An image file (JPEG, PNG, GIF) as a one-frame movie showing it, or 0.
    uint16_t addImage(std::vector<uint8_t> bytes, std::string url, int version);
    // What a load that failed leaves: no timeline, the address asked for.
    uint16_t addFailedLoad(std::string url, int version);
    bool loadFailed(uint16_t movie) const;
    // What an unload leaves in a clip: no frames, no file (made once).
    uint16_t unloadedMovie(int version);
    bool isUnloaded(uint16_t movie) const;
    // True for what addImage made.
    bool isImage(uint16_t movie) const;
    // Gives an object the root timeline of a loaded movie in place of what it
    // showed, as a new clip (new serial) at its first frame; its place,
    // name and looks stay.
    void loadInto(DisplayObject& object, uint16_t movie, int nesting);
    // Takes a clip's content away, leaving it an empty clip (a new serial).
    void emptyClip(DisplayObject& object);
    // The same for a load that failed: the clip stays the same clip and says
    // it shows `movie`, the failed load's.
    void failLoad(DisplayObject& object, uint16_t movie);
    // The size of the main movie's file, what its clips report as loaded.
    // What getBytesLoaded and getBytesTotal say of the main movie.
    void setMainFileBytes(size_t loaded, size_t total) {
        m_libraries[0]->fileBytes = loaded;
        m_libraries[0]->totalBytes = total;
    }
    const Dictionary& dictionary(uint16_t movie) const;
    size_t movieCount() const { return m_libraries.size(); } // the main movie included
    int movieVersion(uint16_t movie) const;                  // 0 for the main movie: the caller knows it
    const std::string& movieUrl(uint16_t movie) const;
    size_t movieBytes(uint16_t movie) const; // loaded
    size_t movieBytesTotal(uint16_t movie) const;
    // A file's length as getBytesTotal tells it: the header's for an
    // uncompressed file (data past it never arrives), else the file's own.
    static size_t bytesTotalOf(const Movie& movie, size_t fileBytes);
    // True when the object shows the root timeline of a loaded movie.
    bool isMovieRoot(const DisplayObject& object) const;
    // The root timeline of a loaded movie (not of the main one, 0).
    const Timeline* movieTimeline(uint16_t movie) const;
    // The timeline a sprite object runs, null for an empty clip.
    const Timeline* timelineOf(const DisplayObject& object) const;

    // Shows a 1-based frame of an instance (already clamped by the caller);
    // without actions, the frame's scripts and sounds stay out.
    void gotoFrame(const Instance& instance, int target, bool actions = true);
    // A button's state changed (its buttonState): the clips of the new state
    // replace those of the old, the ones both show staying as they are.
    void showButtonState(DisplayObject& button, int nesting = 0);
    // Steps every playing sprite in list and below by one frame, innermost first.
    void advanceSprites(DisplayList& list, int nesting);

    void setActionSink(ActionSink* sink) { m_sink = sink; }

    // A movie another one imports characters from (ImportAssets): read by
    // the address the importer gives, or nothing (the reader says why where
    // warnings go). Unset, nothing is imported.
    struct ImportedFile {
        std::shared_ptr<const Movie> movie;
        std::string url; // what its clips' _url says
        size_t fileBytes = 0;
    };
    using ImportReader = std::function<std::optional<ImportedFile>(const std::string& url)>;
    void setImportReader(ImportReader reader) { m_importReader = std::move(reader); }
    void setSoundSink(SoundSink* sink) { m_soundSink = sink; }

    // Script-made objects on a list: a character (a sprite starts at its first
    // frame; no character makes an empty clip), or nothing when the depth is
    // taken or a cap is reached.
    DisplayObject* placeCharacter(DisplayList& list, int32_t depth, const CharacterDef* character,
                                  const std::string& name, int nesting, uint16_t movie = 0);
    // ownerSerial: the clip whose list it is (0: the root), told to the sink.
    void removeAt(DisplayList& list, int32_t depth, uint64_t ownerSerial = ActionSink::kNoOwner) {
        remove(list, depth, ownerSerial);
    }
    // The character an id names in a movie, its own or an imported one;
    // `owner` receives the movie whose character it is.
    const CharacterDef* findCharacter(uint16_t movie, uint16_t id, uint16_t& owner) const;
    // The character of an ExportAssets name (or of an imported one), 0 when none.
    uint16_t exported(const std::string& name, uint16_t movie = 0) const;
    // The names a movie exported a character by.
    std::vector<std::string> exportNames(uint16_t id, uint16_t movie = 0) const;
    // The names other movies import a character of this movie by, each with
    // the importing movie's number.
    std::vector<std::pair<std::string, uint16_t>> importNames(uint16_t id, uint16_t movie) const;
    const Timeline* spriteTimeline(uint16_t id, uint16_t movie = 0) const;
    const CharacterDef* emptyClipCharacter() const { return &m_emptyClip; }
    // What objects showing a script's bitmap are placed as; their pixels come
    // with the object, not from the character.
    const CharacterDef* scriptBitmapCharacter() const { return &m_scriptBitmap; }

    // Forgets every object counted (the root list was cleared).
    void resetCount() { m_objectCount = 0; }
    size_t objectCount() const { return m_objectCount; }
    // Grows with every frame run on any timeline.
    uint64_t framesRun() const { return m_framesRun; }

  private:
    void runFrame(const Instance& instance, int frame, bool actions);
    struct Library;
    void runRootTag(Library& library, const Tag& tag);
    // ImportAssets and ImportAssets2: the named exports of another movie
    // become characters of this one. The other movie is read once, its
    // definitions registered, its timeline never run.
    void runImport(Library& library, const Tag& tag);
    uint16_t importedMovie(const std::string& url);
    void runImportedInit(uint16_t movie, uint16_t spriteId);
    Library& library(uint16_t movie) const;
    void place(const Instance& instance, const PlaceObjectRecord& record, int frame);
    void remove(DisplayList& list, int32_t depth, uint64_t ownerSerial);
    void startSprite(DisplayObject& object, int nesting);
    // Gives a placed button the objects of its up state.
    void startButton(DisplayObject& object, int nesting);
    void addButtonPart(DisplayObject& button, const geometry::ButtonRecord& record, int nesting);
    bool adoptObject(DisplayObject& object, DisplayList* previous);
    // Gives an unnamed object scripts can reach its default name.
    void nameInstance(DisplayObject& object);
    void nameBeforeStart(DisplayObject& object, const PlaceObjectRecord& record);
    static size_t countBelow(const DisplayObject& object);
    static bool isButton(const CharacterDef* character);
    struct SteppingSprite {
        DisplayObject* object;
        int nesting; // of the list holding it
    };
    static void gatherSprites(DisplayList& list, int nesting, std::vector<SteppingSprite>& sprites);

    // What one movie defined: the main movie's dictionary belongs to the
    // player, a loaded movie's to its library.
    struct Library {
        Dictionary* dictionary = nullptr;
        Rgba* background = nullptr; // null: a loaded movie leaves the stage's colour
        std::unordered_map<uint16_t, std::unique_ptr<const Timeline>> sprites;
        std::unordered_map<std::string, uint16_t> exports;
        std::vector<uint16_t> initRun; // sprites whose init actions ran
        // Imported characters: this movie's id, the movie and id they are there.
        std::unordered_map<uint16_t, std::pair<uint16_t, uint16_t>> imports;
        // Loaded movies only.
        std::shared_ptr<const Movie> movie;
        std::unique_ptr<Dictionary> ownDictionary;
        std::unique_ptr<Timeline> root;
        CharacterDef rootDef{0, TagCode::DefineSprite, {}};
        std::vector<uint8_t> ownBytes; // an image's file and the tags that show it
        std::string url;
        size_t fileBytes = 0;  // loaded
        size_t totalBytes = 0; // 0: as many as were loaded
        int version = 0;
        bool failed = false;   // a load that found no movie
        bool unloaded = false; // what an unload leaves
    };
    uint16_t addLibrary(std::unique_ptr<Library> library);

    std::vector<std::unique_ptr<Library>> m_libraries;
    size_t m_objectCount = 0;
    uint64_t m_framesRun = 0;
    uint64_t m_nextSerial = 0;
    uint64_t m_instanceCount = 0; // default names given so far
    ActionSink* m_sink = nullptr;
    SoundSink* m_soundSink = nullptr;
    ImportReader m_importReader;
    std::unordered_map<std::string, uint16_t> m_importedMovies; // by address; 0: could not be read
    int m_importNesting = 0;
    uint16_t m_unloaded = 0; // the unloaded movie, once made
    CharacterDef m_emptyClip{0, TagCode::DefineSprite, {}};
    CharacterDef m_scriptBitmap{0, TagCode::DefineBitsLossless2, {}};
};

} // namespace swf::detail
