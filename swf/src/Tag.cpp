/*
 * Sorts tag codes into those that create a character and those that add data to an existing one.
 * TimelineRunner::runRootTag uses both answers to choose between defining and attaching in the
 * dictionary, and ignores a code that neither accepts.
 */
#include <swf/Tag.h>

namespace swf {

// A code listed here must have a body starting with a 16-bit character id, because the caller
// reads that id before anything else.
bool definesCharacter(uint16_t code) {
    using namespace TagCode;
    switch (code) {
    case DefineShape:
    case DefineShape2:
    case DefineShape3:
    case DefineShape4:
    case DefineBits:
    case DefineBitsJpeg2:
    case DefineBitsJpeg3:
    case DefineBitsJpeg4:
    case DefineBitsLossless:
    case DefineBitsLossless2:
    case DefineMorphShape:
    case DefineMorphShape2:
    case DefineFont:
    case DefineFont2:
    case DefineFont3:
    case DefineFont4:
    case DefineText:
    case DefineText2:
    case DefineEditText:
    case DefineButton:
    case DefineButton2:
    case DefineSound:
    case DefineSprite:
    case DefineVideoStream:
    case DefineBinaryData:
        return true;
    default:
        return false;
    }
}

bool attachesToCharacter(uint16_t code) {
    using namespace TagCode;
    switch (code) {
    case DefineFontInfo:
    case DefineFontInfo2:
    case DefineFontAlignZones:
    case DefineFontName:
    case DefineButtonCxform:
    case DefineButtonSound:
    case DefineScalingGrid:
    case CsmTextSettings:
        return true;
    default:
        return false;
    }
}

} // namespace swf
