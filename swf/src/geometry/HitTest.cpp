// Hit tests by shape: StageGeometry's picking and containment.
#include <swf/geometry/StageGeometry.h>

#include <swf/Reader.h>
#include <swf/Tag.h>
#include <swf/media/VideoDecoder.h>

#include "../bitmap/Pixels.h"

namespace swf::geometry {

namespace {

// Deeper nesting than this (buttons holding themselves, say) is not
// searched; the renderer draws no deeper either.
constexpr int kMaxNesting = 64;
// Characters one query looks at, at most: far more than any stage shows,
// small enough to answer within a frame.
constexpr size_t kQueryBudget = 200'000;

using Iterator = DisplayList::Map::const_iterator;

// The end of the range a mask at `it` covers: the objects after it up to
// its clip depth, as the renderer draws them.
Iterator maskedEnd(Iterator it, Iterator end) {
    // The map is ordered by depth. For a mask at depth 5 with clip depth 10 and objects at 7, 10
    // and 12, the range ends at 12, which is not covered. A mask that covers nothing gives the
    // position right after itself.
    const uint16_t clipDepth = it->second.clipDepth;
    auto last = std::next(it);
    while (last != end && last->first <= clipDepth)
        ++last;
    return last;
}

bool isMorphTag(uint16_t tag) {
    return tag == TagCode::DefineMorphShape || tag == TagCode::DefineMorphShape2;
}

// Takes a point from the parent's space into the object's own: with a scale of 2 and an offset of
// 100, x = 300 becomes 100. A matrix without an inverse, such as a scale of zero, gives false, so
// an object flattened to nothing cannot be hit.
bool localPoint(const Matrix& m, Point inParent, Point& local) {
    Matrix inverse;
    if (!invert(m, inverse))
        return false;
    local = apply(inverse, inParent);
    return true;
}

bool isStaticText(uint16_t tag) {
    return tag == TagCode::DefineText || tag == TagCode::DefineText2;
}

// Whether the text's CSMTextSettings draw it with the advanced anti-aliasing
// renderer, whose text has no glyph outlines to hit.
bool advancedText(const Dictionary& dictionary, const CharacterDef& def) {
    const CharacterDef* hints = dictionary.findAttachment(def.id, TagCode::CsmTextSettings);
    if (!hints)
        return false;
    Reader r(hints->body);
    r.u16();
    const uint32_t renderer = r.ub(2);
    // Settings too short to read count as ordinary text, which is tested by its outlines.
    return !r.failed() && renderer == 1;
}

} // namespace

// Sprites are searched for what they hold, while everything else is a target in its own right.
HitHooks::Role HitHooks::role(const DisplayObject& object) const {
    return object.character && object.character->tagCode == TagCode::DefineSprite ? Role::Container
                                                                                  : Role::Target;
}

// The nesting limit alone does not bound the work: a button holding itself twice doubles the
// visits at each level, 1024 after ten. This budget is shared by the whole query and does. Once it
// is used up, the remaining characters count as missed.
bool StageGeometry::spend() const {
    if (m_budget == 0)
        return false;
    --m_budget;
    return true;
}

// For the start of a public query only; a refill during the recursion would undo the bound. The
// const queries change this counter, so one StageGeometry cannot run two of them at the same time.
void StageGeometry::refill() const {
    m_budget = kQueryBudget;
}

// The path runs from the outermost object to the one hit and is empty on a miss. The point goes in
// twice: one copy is converted on the way down, the other stays in this list's space for the
// hooks.
HitPath StageGeometry::topmostAt(const DisplayList& list, Point point, const HitHooks& hooks) const {
    refill();
    HitPath path;
    pick(list, point, point, hooks, path, 0);
    return path;
}

// inParent is in the space the object is placed in, as its matrix is undone here. Its own visible
// flag is not tested; visibleOnly applies to what it contains.
bool StageGeometry::contains(const DisplayObject& object, Point inParent, bool visibleOnly) const {
    refill();
    Point local;
    return object.character && localPoint(object.matrix, inParent, local) &&
           characterContains(object, local, false, visibleOnly, 0);
}

bool StageGeometry::listContains(const DisplayList& list, Point point, bool visibleOnly) const {
    refill();
    return rangeContains(list, point, false, visibleOnly, 0);
}

// Looks through a button's live parts for buttons only, from the top down. Other parts are left to
// the test of the surrounding button.
bool StageGeometry::pickButtonPart(const DisplayList& parts, Point point, Point start, const HitHooks& hooks,
                                   HitPath& path, int nesting) const {
    if (nesting >= kMaxNesting)
        return false;
    for (auto it = parts.objects().rbegin(); it != parts.objects().rend(); ++it) {
        const DisplayObject& part = it->second;
        const uint16_t tag = part.character ? part.character->tagCode : 0;
        Point local;
        if ((tag != TagCode::DefineButton && tag != TagCode::DefineButton2) || !part.visible ||
            hooks.role(part) != HitHooks::Role::Target || !localPoint(part.matrix, point, local))
            continue;
        path.push_back(&part);
        // The deeper search goes first, so the path ends at the innermost button under the point.
        if ((part.buttonParts && pickButtonPart(*part.buttonParts, local, start, hooks, path, nesting + 1)) ||
            characterContains(part, local, false, true, nesting + 1))
            return true;
        // Undoes the push, so that a failed branch leaves the path as it found it.
        path.pop_back();
    }
    return false;
}

bool StageGeometry::pick(const DisplayList& list, Point point, Point start, const HitHooks& hooks,
                         HitPath& path, int nesting) const {
    if (nesting >= kMaxNesting)
        return false;
    // Masked runs are tried as a whole: the mask's area first, then what it
    // covers, from the top down.
    struct Run {
        // A half-open range. With a mask it holds the objects the mask covers, not the mask
        // itself; without one it is a single object.
        Iterator first;
        Iterator last;
        const DisplayObject* mask;
    };
    const auto& objects = list.objects();
    const auto pickOne = [&](const DisplayObject& object) {
        if (!object.visible || !object.character)
            return false;
        const HitHooks::Role role = hooks.role(object);
        Point local;
        if (role == HitHooks::Role::Ignore || !localPoint(object.matrix, point, local))
            return false;
        if (role == HitHooks::Role::Target) {
            // A button inside a button takes the pointer before the one around it.
            if (object.buttonParts) {
                path.push_back(&object);
                if (pickButtonPart(*object.buttonParts, local, start, hooks, path, nesting + 1))
                    return true;
                path.pop_back();
            }
            // An answer from the hook is final, even a false one; only an empty optional leaves
            // the decision to the object's own content. The hook gets the starting point, not the
            // local one.
            std::optional<bool> area = hooks.hitAreaContains(object, start);
            if (area ? *area : characterContains(object, local, false, true, nesting + 1)) {
                path.push_back(&object);
                return true;
            }
            return false;
        }
        if (!object.children)
            return false;
        // Pushed before the search, so containers stand ahead of what they hold, and taken off
        // again if nothing inside is hit.
        path.push_back(&object);
        if (pick(*object.children, local, start, hooks, path, nesting + 1))
            return true;
        path.pop_back();
        return false;
    };
    // A lambda cannot name itself, so it is passed in as self, which lets a masked run hold masks
    // of its own.
    const auto pickRange = [&](auto& self, Iterator begin, Iterator end) -> bool {
        std::vector<Run> runs;
        for (auto it = begin; it != end;) {
            // With objects at depths 1, 2 (clip depth 6), 4, 6 and 9 the runs are 1, then 4 to 6
            // under the mask, then 9. They are tried in reverse: 9, the masked pair, 1.
            if (it->second.clipDepth > 0) {
                const Iterator last = maskedEnd(it, end);
                runs.push_back(Run{std::next(it), last, &it->second});
                it = last;
            } else {
                runs.push_back(Run{it, std::next(it), nullptr});
                ++it;
            }
        }
        for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
            if (!run->mask) {
                if (pickOne(run->first->second))
                    return true;
                continue;
            }
            Point local;
            const DisplayObject& mask = *run->mask;
            // The mask's fills decide, not its lines, and its visible flag is not looked at, so a
            // hidden mask still clips. The mask itself is not a candidate for the path. When it
            // misses the point, the search goes on with the runs below.
            if (run->first != run->last && mask.character && localPoint(mask.matrix, point, local) &&
                characterContains(mask, local, true, true, nesting + 1) && self(self, run->first, run->last))
                return true;
        }
        return false;
    };
    bool masked = false;
    // One mask anywhere in the list is enough to need the slower route, which builds a vector of
    // runs.
    for (const auto& [depth, object] : objects)
        masked = masked || object.clipDepth > 0;
    if (!masked) {
        // The common case needs no runs.
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            if (pickOne(it->second))
                return true;
        return false;
    }
    return pickRange(pickRange, objects.begin(), objects.end());
}

bool StageGeometry::objectContains(const DisplayObject& object, Point inParent, bool fillsOnly,
                                   bool visibleOnly, int nesting) const {
    if (object.character && isStaticText(object.character->tagCode) &&
        advancedText(m_dictionary, *object.character)) {
        // Such text is hit over its box as its parent sees it.
        Box box;
        box.add(m_cache.staticText(*object.character).bounds, object.matrix);
        return (object.visible || !visibleOnly) && box.contains(inParent);
    }
    Point local;
    // The character test must come before characterContains, which dereferences the pointer.
    return (object.visible || !visibleOnly) && object.character &&
           localPoint(object.matrix, inParent, local) &&
           characterContains(object, local, fillsOnly, visibleOnly, nesting);
}

// Asks whether anything here covers the point, not what is on top, so going from the bottom up is
// fine. fillsOnly is set while the shape of a mask is being tested.
bool StageGeometry::rangeContains(const DisplayList& list, Point point, bool fillsOnly, bool visibleOnly,
                                  int nesting) const {
    if (nesting >= kMaxNesting)
        return false;
    const auto& objects = list.objects();
    const auto inRange = [&](auto& self, Iterator begin, Iterator end) -> bool {
        for (auto it = begin; it != end;) {
            const DisplayObject& object = it->second;
            if (object.clipDepth == 0) {
                if (objectContains(object, point, fillsOnly, visibleOnly, nesting + 1))
                    return true;
                ++it;
                continue;
            }
            // Only the mask is stepped over; the objects it would cover are then tested as plain
            // ones.
            if (fillsOnly) {
                // Inside a mask, masks of its own are left out, as drawn.
                ++it;
                continue;
            }
            const Iterator last = maskedEnd(it, end);
            Point local;
            if (std::next(it) != last && object.character && localPoint(object.matrix, point, local) &&
                characterContains(object, local, true, true, nesting + 1) && self(self, std::next(it), last))
                return true;
            // Skips the covered objects too: outside their mask they cannot be hit.
            it = last;
        }
        return false;
    };
    if (inRange(inRange, objects.begin(), objects.end()))
        return true;
    // Drawn content lies under the objects.
    const Drawing* drawing = list.drawing();
    // Lines count as well as fills, except when this content is part of a mask.
    return drawing && drawing->shape().contains(point, !fillsOnly);
}

// The point is already in the character's own space. The object needs either a bitmap or a
// character; visibility of the object itself is the caller's concern.
bool StageGeometry::characterContains(const DisplayObject& object, Point local, bool fillsOnly,
                                      bool visibleOnly, int nesting) const {
    if (nesting >= kMaxNesting || !spend())
        return false;
    if (object.bitmap) {
        // Like any bitmap, over its whole box.
        const auto& pixels = object.bitmap->pixels;
        // Sizes are in pixels and the point in twips, and both edges count: a picture 100 pixels
        // wide covers x from 0 to 2000 inclusive.
        return pixels && local.x >= 0 && local.y >= 0 && local.x <= pixels->width() * 20.0 &&
               local.y <= pixels->height() * 20.0;
    }
    const CharacterDef& def = *object.character;
    const uint16_t tag = def.tagCode;
    if (shapeVersion(tag) != 0)
        return m_cache.shape(def).contains(local, !fillsOnly);
    if (isMorphTag(tag))
        return m_cache.morph(def, object.ratio).contains(local, !fillsOnly);
    switch (tag) {
    case TagCode::DefineSprite:
        // The nesting is passed on as it is, because rangeContains adds a level for each object it
        // tests.
        if (object.children)
            return rangeContains(*object.children, local, fillsOnly, visibleOnly, nesting);
        // A sprite with no timeline (in a button's state) covers its first frame.
        for (const SpritePart& part : m_cache.spriteFrame(def)) {
            DisplayObject shown;
            // Masks in the frame are dropped, and what they would cover is tested without them.
            shown.character = part.clipDepth ? nullptr : m_dictionary.find(part.characterId);
            shown.matrix = part.matrix;
            shown.ratio = part.ratio;
            if (shown.character && objectContains(shown, local, fillsOnly, false, nesting + 1))
                return true;
        }
        return false;
    case TagCode::DefineButton:
    case TagCode::DefineButton2:
        return buttonContains(def, local, nesting);
    case TagCode::DefineText:
    case TagCode::DefineText2:
        return textContains(def, local);
    case TagCode::DefineEditText:
        // A text field takes the mouse over its whole box.
        return (object.editField ? object.editField->text.bounds : m_cache.editText(def).bounds)
            .contains(local);
    case TagCode::DefineVideoStream: {
        // A video takes the mouse over the whole size it declares.
        auto video = media::VideoStreamDef::parse(def.body);
        return video && local.x >= 0 && local.y >= 0 && local.x <= video->width * 20.0 &&
               local.y <= video->height * 20.0;
    }
    default:
        break;
    }
    if (isBitmapTag(tag)) {
        // A bitmap takes the mouse over its whole box, transparent parts too.
        const BitmapSize* size = m_cache.bitmapSize(def);
        return size && local.x >= 0 && local.y >= 0 && local.x <= size->width * 20.0 &&
               local.y <= size->height * 20.0;
    }
    return false;
}

// Works from the definition's Hit records, not from the state on show, so a button answers over
// the same area whether it is up or pressed.
bool StageGeometry::buttonContains(const CharacterDef& def, Point local, int nesting) const {
    for (const ButtonRecord& record : m_cache.button(def, m_dictionary).records) {
        if (!record.shows(ButtonState::Hit))
            continue;
        DisplayObject part;
        part.character = m_dictionary.find(record.characterId);
        part.matrix = record.matrix;
        if (part.character && objectContains(part, local, false, false, nesting + 1))
            return true;
    }
    return false;
}

bool StageGeometry::textContains(const CharacterDef& def, Point local) const {
    const StaticText& text = m_cache.staticText(def);
    Point p;
    // The box is a cheap first test that spares most points the glyph outlines. It is in the
    // character's space, while the runs are in the space of text.matrix, hence the second point.
    if (!text.bounds.contains(local) || !localPoint(text.matrix, local, p))
        return false;
    // Text is hit by its glyphs' outlines, not its box.
    for (const TextRun& run : text.runs) {
        const CharacterDef* fontDef = m_dictionary.find(run.fontId);
        // A run whose font cannot be found is passed over; the other runs are still tried.
        if (!fontDef || !isFontTag(fontDef->tagCode))
            continue;
        const Font& font = m_cache.font(*fontDef);
        const double scale = run.height / font.emSize;
        // Written this way round to catch NaN as well as zero and below, before the divisions by
        // scale.
        if (!(scale > 0))
            continue;
        // The height within the run is the same for each glyph, so it is scaled once; x has to
        // wait, as each glyph has its own origin.
        const Point inRun{p.x, (p.y - run.y) / scale};
        double x = run.x;
        for (const TextRun::Glyph& glyph : run.glyphs) {
            // With height 2048 and an em of 1024 the scale is 2. For a run at x = 100 whose first
            // glyph advances 500, a point at x = 700 falls at (700 - 600) / 2 = 50 in the second
            // glyph.
            if (glyph.index < font.glyphs.size() &&
                font.glyphs[glyph.index].fillContains(Point{(inRun.x - x) / scale, inRun.y}))
                return true;
            // Added even when the font lacks the glyph, so that the ones after it stay in place.
            x += glyph.advance;
        }
    }
    return false;
}

} // namespace swf::geometry
