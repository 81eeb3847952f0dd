#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <swf/avm1/Value.h>

#include "../Timeline.h"
#include "../TimelineRunner.h"

namespace swf {
class Dictionary;
class DisplayList;
namespace geometry {
class GeometryCache;
struct Box;
}
struct DisplayObject;
namespace bitmap {
struct SharedPixels;
}
} // namespace swf

namespace swf::avm1 {

class Interpreter;
class Object;

// What the interpreter drives: the player's root timeline and its state.
struct Stage {
    detail::TimelineRunner& runner;
    const Dictionary& dictionary;
    const detail::Timeline& rootTimeline;
    DisplayList& rootList;
    int& rootFrame;
    bool& rootPlaying;
    int version;
    double frameRate;
    Rect frameSize{};                            // twips
    std::string moviePath;                       // the movie file; empty when it came from memory
    geometry::GeometryCache* geometry = nullptr; // fonts for text layout; null: device fonts only
    // Levels above _level0, the level number as the depth; null: none can be loaded.
    DisplayList* levels = nullptr;
};

// A clip's display object found again from its script object.
struct ClipRef {
    DisplayObject* object = nullptr; // null for the root
    DisplayList* list = nullptr;     // its children; null for buttons and text fields
    int* frame = nullptr;
    bool* playing = nullptr;
    const detail::Timeline* timeline = nullptr; // null: no frames (empty clip)
    int nesting = 0;
    uint64_t serial = 0;
    uint16_t movie = 0;   // whose characters the clip's timeline places
    bool removed = false; // taken off the stage; kept while its unload handlers run
    bool isRoot() const { return object == nullptr; }
};

// The bridge between script objects and the display list: one script object
// per clip, found again by its display object's serial; clip properties;
// timeline control; clips placed, copied and removed by scripts; the classes
// scripts give to exported symbols. A script object outlives its display
// object, so every use resolves it first.
class ClipBridge {
  public:
    // Script depths start at -16384, the display list's 0, and end here.
    static constexpr int kDepthOffset = 16384;
    static constexpr int kMaxScriptDepth = 2130690044;
    // removeMovieClip takes away only what lies at depths from 0 up to this
    // one: the topmost depths stay with the player.
    static constexpr int kMaxRemovableDepth = 2130690031;
    // The display list's depth of a script depth, or none when out of range.
    static std::optional<int32_t> listDepth(int64_t scriptDepth);

    ClipBridge(Interpreter& in, Stage stage) : m_in(in), m_stage(stage) {}

    const Stage& stage() const { return m_stage; }
    Object* root() const { return m_root; }
    void setRoot(Object* root) { m_root = root; }
    // Empty bounds carried into another clip's space read as the nearest
    // single-precision value once code of version 8 or later has measured a
    // clip; before that as the twip field's largest value.
    bool floatBounds(int codeVersion) {
        m_floatBounds = m_floatBounds || codeVersion >= 8;
        return m_floatBounds;
    }
    // What level 0 shows: the main movie's timeline, or the movie a load put
    // in its place (movie is then that load's number).
    const detail::Timeline& rootTimeline() const {
        return m_rootTimeline ? *m_rootTimeline : m_stage.rootTimeline;
    }
    uint16_t rootMovie() const { return m_rootMovie; }
    void showInRoot(uint16_t movie, const detail::Timeline& timeline) {
        m_rootMovie = movie;
        m_rootTimeline = &timeline;
    }
    // The root's own look as scripts set it (position, scale, rotation,
    // alpha, visibility): the root lies on no list, so it is kept here.
    // FIXME: scripts see it (properties, localToGlobal, hitTest boxes), but
    // drawing and pointer picking do not apply it yet.
    const DisplayObject& rootObject() const { return m_rootObject; }
    DisplayObject& rootObject() { return m_rootObject; }

    // The script object of a display object (made on first use).
    Object* clipObject(Object* parent, DisplayObject& object);
    // The script object of a display object scripts have already seen, or null.
    Object* known(uint64_t serial) const;
    // A clip's display object took a new serial (a movie was loaded into
    // it): the same script object goes on as the new clip, so references
    // movies hold stay good, with none of the old clip's members.
    void renewClip(Object* clip, uint64_t serial);
    Object* clipForSerial(uint64_t serial); // null when no such clip is on stage
    // False when the clip is off stage. A button's or a text field's ref has
    // neither a list nor a timeline.
    bool resolve(Object* clip, ClipRef& out) { return resolve(clip, out, true); }
    bool scriptable(const DisplayObject& object) const;
    // The names of a clip's display objects as a for-in lists them: the
    // newest first, each named one whatever its kind.
    std::vector<std::string> childNames(Object* clip);
    // `resolved`, when given, is what resolve(clip) gave, to save a second walk.
    Object* childByName(Object* clip, const std::string& name, const ClipRef* resolved = nullptr);
    // The script object of a text field (made on first use); the one of a
    // field on stage by its serial, or null.
    Object* textFieldObject(Object* parent, DisplayObject& object);
    Object* textFieldForSerial(uint64_t serial);
    bool isTextField(Object* o) const;
    // The clip a reference stands for now: itself while on stage, else the
    // clip found at its old path (a reference is a path), else null. `out`
    // receives the found clip's resolve().
    Object* liveClip(Object* clip, ClipRef& out);
    std::string targetPath(Object* clip);
    std::string slashPath(Object* clip);

    // _levelN: the root of level 0, the clip of a loaded level, or null.
    Object* level(int number);
    // The level a clip belongs to: its topmost clip.
    Object* levelOf(Object* clip);
    // What _root names for code on a clip: the clip's level, or the nearest
    // loaded movie's root above it that locks the root (_lockroot).
    Object* rootOf(Object* clip);
    // `_root` or `_levelN` as code on clip `from` reads it: true when the
    // name is one of them, with the clip (or null: no such level) in out.
    bool rootName(Object* from, const std::string& name, Object*& out);
    // The SWF version of the movie a clip's timeline comes from.
    int versionOf(Object* clip);
    // What _parent names for a clip. Buttons of movies before version 6 are
    // no objects to scripts: a clip in one has the button's parent for its.
    Object* scriptParent(Object* clip);
    int movieVersion(uint16_t movie) const;
    // The address of the movie a clip's timeline comes from.
    std::string urlOf(Object* clip);

    // The numbered properties (_x = 0 ... _ymouse = 21); -1 for other names.
    static int propertyIndex(const std::string& name);
    Value clipProperty(Object* clip, int index);
    // A clip's box (twips) in another clip's coordinates, as getBounds
    // tells it; empty when it holds nothing; none when either is off stage.
    std::optional<geometry::Box> boundsIn(Object* clip, Object* target);
    void setClipProperty(Object* clip, int index, const Value& v);
    // _focusrect: the movie's own (read and set through the root, and through
    // every object before SWF 6), and from SWF 6 each object's (null: it
    // follows the movie's). Text fields have it as clips do.
    static constexpr int kFocusRect = 17;
    Value focusRect(Object* o);
    void setFocusRect(Object* o, const Value& v);
    // Whether an object's focus shows its highlight (and Enter presses it).
    bool showsFocusRect(Object* o);

    // frame: a number, or a label or number as text; bias is added to the
    // frame found. A frame that names nothing changes nothing.
    void gotoClip(Object* clip, const Value& frame, bool play, int bias = 0);
    void gotoClipFrame(Object* clip, int frame);
    void setPlaying(Object* clip, bool playing);
    int frameFromLabel(Object* clip, const std::string& label);

    Object* placeClip(Object* parent, uint16_t characterId, const std::string& name, int depth);
    // The display object of a clip, button or text field on its parent's
    // list (with that parent's resolve() in `parent`); null for the root, a
    // level, and anything off stage.
    DisplayObject* placedObject(Object* o, ClipRef& parent);
    // Clips, buttons and text fields alike.
    void removeClip(Object* clip);
    // A copy of a clip beside it: its look, what was drawn into it, its
    // clip events and its class (init: the initial members, or null).
    Object* duplicateClip(Object* clip, const std::string& name, int depth, Object* init = nullptr);
    // A clip a script placed takes its symbol's class (or just the initial
    // members when it has none); its load events follow the running script.
    void startScriptClip(Object* clip, uint16_t characterId, Object* init, uint16_t movie);
    Object* createEmptyClip(Object* parent, const std::string& name, int depth);
    // Shows a script's bitmap at a depth of a clip, replacing what was there.
    bool attachBitmap(Object* parent, int depth, std::shared_ptr<const bitmap::SharedPixels> pixels,
                      bool smoothing);
    // The depth of a clip, button or text field: to a number's depth, or
    // swapped with a sibling given itself or by its path.
    bool swapDepths(Object* clip, const Value& with);
    uint16_t exportedCharacter(const std::string& name, uint16_t movie = 0) const;

    // Object.registerClass: clips of a symbol exported by that name, in any
    // movie loaded now or later, become instances of a class; a null
    // constructor takes the class away again. Caseless names (registered by
    // old movies) serve the lookups of old movies, the others those of new.
    void registerClass(const std::string& exportName, Object* ctor, bool caseless);
    Object* classOfCharacter(uint16_t characterId, uint16_t movie = 0) const;
    // Gives a clip its class: the class's prototype, then the initial
    // members, then the constructor run on the clip.
    void applyClass(Object* clip, Object* ctor, Object* init);

    // A clip taken off the list of the clip ownerSerial whose unload
    // handlers are queued: scripts still find it (by name and as a
    // reference) until the queue has run dry, then it goes.
    void park(uint64_t ownerSerial, DisplayObject&& object);
    bool hasParked() const { return !m_parked.empty(); }
    void releaseParked() { m_parked.clear(); }

    // For the collector: marks the classes and the script objects of clips
    // on stage; then forgets the clips left unmarked.
    void markLive();
    void forgetUnmarked();

  private:
    // Ancestors are resolved without their timelines, which only the clip asked about needs.
    bool resolve(Object* clip, ClipRef& out, bool withTimeline);
    void makeClipObjects(Object* parent, DisplayList& list, int nesting);
    DisplayObject* parkedChild(uint64_t ownerSerial, uint64_t serial);

    struct Parked {
        uint64_t owner = 0;
        DisplayObject object;
    };

    Interpreter& m_in;
    Stage m_stage;
    Object* m_root = nullptr;
    const detail::Timeline* m_rootTimeline = nullptr; // null: the main movie's
    uint16_t m_rootMovie = 0;
    DisplayObject m_rootObject;
    bool m_floatBounds = false;
    bool m_focusRect = true; // the movie's _focusrect
    // The movie's _quality (low, medium, high, best) and _soundbuftime.
    static constexpr int kLowQuality = 0;
    static constexpr int kHighQuality = 2;
    static constexpr int kBestQuality = 3;
    int m_quality = kHighQuality;
    double m_soundBufferTime = 5;
    std::unordered_map<uint64_t, Object*> m_clips;
    std::list<Parked> m_parked; // a list: references to parked objects stay good
    struct RegisteredClass {
        std::string name;
        bool caseless;
        Object* ctor;
    };
    std::vector<RegisteredClass> m_classes;
};

} // namespace swf::avm1
