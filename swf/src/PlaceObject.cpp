/*
 * Parses the three PlaceObject tag forms into one record whose optional fields stay empty when
 * absent. PlaceObjectRecord::parse checks that the fixed leading fields fit, then picks the parser
 * by tag code. The oldest form has a fixed layout, while the other two share a parser driven by
 * flag bits. Data cut among the optional fields is not an error: the record comes back with what
 * was read before the cut.
 */
#include <swf/FilterList.h>
#include <swf/PlaceObject.h>
#include <swf/Reader.h>

namespace swf {
namespace {

// Values outside Normal to Hardlight fall back to Normal, so the cast gets only values in that
// range.
BlendMode blendModeFrom(uint8_t value) {
    if (value < static_cast<uint8_t>(BlendMode::Normal) || value > static_cast<uint8_t>(BlendMode::Hardlight))
        return BlendMode::Normal;
    return static_cast<BlendMode>(value);
}

// Reads one optional field; on a cut it leaves the field empty and reports the
// cut, so that nothing after it is read.
template <typename T, typename ReadFn> bool readField(Reader& r, std::optional<T>& field, ReadFn read) {
    T value = read();
    if (r.failed())
        return false;
    field = std::move(value);
    return true;
}

PlaceObjectRecord parsePlaceObject1(Reader& r) {
    PlaceObjectRecord p;
    p.characterId = r.u16();
    p.depth = r.u16();
    // This form has no flags: bytes left after the matrix are the only sign of a colour transform.
    if (readField(r, p.matrix, [&] { return r.matrix(); }) && !r.atEnd())
        readField(r, p.colorTransform, [&] { return r.colorTransform(false); });
    return p;
}

PlaceObjectRecord parsePlaceObject23(Reader& r, bool three) {
    PlaceObjectRecord p;
    uint8_t flags = r.u8();
    uint8_t flags2 = three ? r.u8() : 0;
    p.depth = r.u16();
    p.move = flags & 0x01;
    bool hasCharacter = flags & 0x02;
    // The name is dropped but must still be read, since it sits before the character id, which
    // would otherwise be taken from its letters.
    if (three && ((flags2 & 0x08) || ((flags2 & 0x10) && hasCharacter)))
        r.cString(); // class name: only meaningful to scripts of the newer machine
    if (hasCharacter && !readField(r, p.characterId, [&] { return r.u16(); }))
        return p;
    if ((flags & 0x04) && !readField(r, p.matrix, [&] { return r.matrix(); }))
        return p;
    if ((flags & 0x08) && !readField(r, p.colorTransform, [&] { return r.colorTransform(true); }))
        return p;
    if ((flags & 0x10) && !readField(r, p.ratio, [&] { return r.u16(); }))
        return p;
    if ((flags & 0x20) && !readField(r, p.name, [&] { return r.cString(); }))
        return p;
    if ((flags & 0x40) && !readField(r, p.clipDepth, [&] { return r.u16(); }))
        return p;
    // Clip actions run to the end of the tag, so they come last in both forms. The failed() test
    // also covers a cut class name, whose read is not checked.
    auto clipActions = [&] {
        if ((flags & 0x80) && !r.failed())
            p.clipActions = r.bytes().subspan(r.position());
    };
    if (!three) {
        clipActions();
        return p;
    }
    // After a cut, readFilterList still returns its earlier filters, but readField sees the failed
    // reader and discards them.
    if ((flags2 & 0x01) && !readField(r, p.filters, [&] { return readFilterList(r); }))
        return p;
    if ((flags2 & 0x02) && !readField(r, p.blendMode, [&] { return blendModeFrom(r.u8()); }))
        return p;
    if ((flags2 & 0x04) && !readField(r, p.cacheAsBitmap, [&] { return r.u8() != 0; }))
        return p;
    if ((flags2 & 0x20) && !readField(r, p.visible, [&] { return r.u8() != 0; }))
        return p;
    if ((flags2 & 0x40) && !readField(r, p.opaqueBackground, [&] { return r.rgba(); }))
        return p;
    clipActions();
    return p;
}

} // namespace

Result<PlaceObjectRecord> PlaceObjectRecord::parse(const Tag& tag) {
    Reader r(tag.body);
    PlaceObjectRecord p;
    switch (tag.code) {
    case TagCode::PlaceObject:
        if (tag.body.size() < 4)
            return Error{"PlaceObject is too short"};
        return parsePlaceObject1(r);
    case TagCode::PlaceObject2:
    case TagCode::PlaceObject3: {
        // One or two flag bytes plus a 2-byte depth: 3 bytes, or 4 for PlaceObject3.
        size_t minimum = tag.code == TagCode::PlaceObject3 ? 4 : 3;
        if (tag.body.size() < minimum)
            return Error{"PlaceObject2 is too short"};
        return parsePlaceObject23(r, tag.code == TagCode::PlaceObject3);
    }
    default:
        return Error{"not a PlaceObject tag"};
    }
}

} // namespace swf
