// Bounds of objects on stage in any coordinate space.
#include <swf/geometry/StageGeometry.h>

#include <swf/Tag.h>
#include <swf/media/VideoDecoder.h>

#include "../bitmap/Pixels.h"

namespace swf::geometry {

namespace {

// Deeper sprites than this are not measured.
constexpr int kMaxNesting = 64;

// Goes through Box::add with a matrix, so the result is a box in the target space of m.
Box mapped(const Box& box, const Matrix& m) {
    Box out;
    out.add(box, m);
    return out;
}

// A picture of so many pixels placed at its top left corner.
Box pictureBox(double width, double height, const Matrix& m) {
    // Pixels become twips, 20 to the pixel: a 100 by 50 picture spans 2000 by 1000 before m is
    // applied.
    Box box;
    box.add(Point{0, 0});
    box.add(Point{width * 20.0, height * 20.0});
    return mapped(box, m);
}

} // namespace

// A list without drawn content gives the default Box, which callers then add their children to.
Box StageGeometry::drawingBounds(const DisplayList& list, const Matrix& m) {
    const Drawing* drawing = list.drawing();
    return drawing ? mapped(drawing->shape().bounds, m) : Box{};
}

// The object's own matrix is not applied here, so toTarget has to include it already. Its own
// visible flag is not looked at either; visibleOnly concerns what lies inside it.
Box StageGeometry::bounds(const DisplayObject& object, const Matrix& toTarget, bool visibleOnly) const {
    refill();
    return object.character ? characterBounds(object, toTarget, visibleOnly, 0) : Box{};
}

// Unlike bounds, this multiplies in each child's matrix, child first and then toTarget. Clip
// depths are not looked at: a mask's own box counts, and what it covers is measured uncut.
Box StageGeometry::listBounds(const DisplayList& list, const Matrix& toTarget, bool visibleOnly) const {
    refill();
    Box box = drawingBounds(list, toTarget);
    for (const auto& [depth, child] : list.objects())
        if (child.character && (child.visible || !visibleOnly))
            box.add(characterBounds(child, toTarget * child.matrix, visibleOnly, 1));
    return box;
}

// A button is measured by its Hit records, whatever state it shows; anything else falls through to
// bounds, which refills the budget itself.
Box StageGeometry::hitBounds(const DisplayObject& object, const Matrix& toTarget) const {
    if (!object.character || (object.character->tagCode != TagCode::DefineButton &&
                              object.character->tagCode != TagCode::DefineButton2))
        return bounds(object, toTarget);
    refill();
    Box box;
    for (const ButtonRecord& record : m_cache.button(*object.character, m_dictionary).records) {
        DisplayObject part;
        part.character = m_dictionary.find(record.characterId);
        if (part.character && record.shows(ButtonState::Hit))
            box.add(characterBounds(part, toTarget * record.matrix, false, 1));
    }
    return box;
}

// The recursive step behind the public queries; m maps the character's own space to the target.
// The object needs a bitmap or a character, since the character is dereferenced once the bitmap
// case is past.
Box StageGeometry::characterBounds(const DisplayObject& object, const Matrix& m, bool visibleOnly,
                                   int nesting) const {
    // Past either limit a branch adds nothing, so a button that holds itself still gets an answer,
    // from the levels already measured.
    if (nesting >= kMaxNesting || !spend())
        return Box{};
    // Tested before the character, so attached pixels decide the size even when a character is
    // set.
    if (object.bitmap) {
        const auto& pixels = object.bitmap->pixels;
        return pixels ? pictureBox(pixels->width(), pixels->height(), m) : Box{};
    }
    const CharacterDef& def = *object.character;
    const uint16_t tag = def.tagCode;
    if (shapeVersion(tag) != 0)
        return mapped(m_cache.shape(def).bounds, m);
    switch (tag) {
    case TagCode::DefineMorphShape:
    case TagCode::DefineMorphShape2:
        return mapped(m_cache.morph(def, object.ratio).bounds, m);
    case TagCode::DefineText:
    case TagCode::DefineText2:
        return mapped(m_cache.staticText(def).bounds, m);
    case TagCode::DefineEditText:
        // The live field's text box wins over the one in the definition, as a script can have
        // changed the field.
        return mapped((object.editField ? object.editField->text.bounds : m_cache.editText(def).bounds), m);
    case TagCode::DefineSprite: {
        Box box;
        // Live children replace the first-frame fallback even when the list is empty, which then
        // measures as nothing.
        if (object.children) {
            box = drawingBounds(*object.children, m);
            for (const auto& [depth, child] : object.children->objects())
                if (child.character && (child.visible || !visibleOnly))
                    box.add(characterBounds(child, m * child.matrix, visibleOnly, nesting + 1));
            return box;
        }
        // A sprite with no timeline (in a button's state) measures as its first frame.
        for (const SpritePart& part : m_cache.spriteFrame(def)) {
            DisplayObject shown;
            shown.character = m_dictionary.find(part.characterId);
            shown.ratio = part.ratio;
            if (shown.character)
                box.add(characterBounds(shown, m * part.matrix, visibleOnly, nesting + 1));
        }
        return box;
    }
    case TagCode::DefineButton:
    case TagCode::DefineButton2: {
        // A button measures as the state it shows.
        Box box;
        for (const ButtonRecord& record : m_cache.button(def, m_dictionary).records) {
            DisplayObject part;
            part.character = m_dictionary.find(record.characterId);
            // The states are bits, so one record can count in several of them. The part is a fresh
            // DisplayObject, so a button nested here measures in the default state.
            if (part.character && (record.states & object.buttonState))
                box.add(characterBounds(part, m * record.matrix, visibleOnly, nesting + 1));
        }
        return box;
    }
    case TagCode::DefineVideoStream: {
        // A video covers the size its definition declares.
        auto video = media::VideoStreamDef::parse(def.body);
        return video ? pictureBox(video->width, video->height, m) : Box{};
    }
    default:
        break;
    }
    if (isBitmapTag(tag)) {
        const BitmapSize* size = m_cache.bitmapSize(def);
        return size ? pictureBox(size->width, size->height, m) : Box{};
    }
    return Box{};
}

} // namespace swf::geometry
