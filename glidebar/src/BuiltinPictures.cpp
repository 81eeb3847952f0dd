/*
 * Builds the default track and pointer images in code, pixel by pixel, so no image resource has to
 * be loaded. Each function sets the size first and then appends its rows in order, using runs of
 * equal colour. Each call returns a fresh picture that the caller owns.
 */
#include "BuiltinPictures.h"

#include <initializer_list>
#include <utility>

namespace glidebar::detail {

namespace {

// Each of these colours has three equal channel bytes, so red and blue order makes no difference.
constexpr Colour kBlack = 0x00000000;
constexpr Colour kWhite = 0x00FFFFFF;
constexpr Colour kGrey = 0x00808080;
constexpr Colour kLight = 0x00D0D0D0;
constexpr Colour kFace = 0x00CACACA;

// Builds a row from runs of (count, colour).
void appendRow(Picture& picture, std::initializer_list<std::pair<int, Colour>> runs) {
    // Nothing checks the total: the runs of a row must add up to the picture's width, or every
    // later row shifts.
    for (const auto& [count, colour] : runs)
        picture.pixels.insert(picture.pixels.end(), static_cast<std::size_t>(count), colour);
}

} // namespace

Picture builtinSliderPicture() {
    Picture picture;
    picture.width = 30;
    picture.height = 5;
    appendRow(picture, {{30, kBlack}});
    // 1 + 27 + 1 + 1 = 30, the full width.
    appendRow(picture, {{1, kBlack}, {27, kWhite}, {1, kLight}, {1, kBlack}});
    appendRow(picture, {{1, kBlack}, {1, kWhite}, {26, kGrey}, {1, kLight}, {1, kBlack}});
    appendRow(picture, {{1, kBlack}, {28, kLight}, {1, kBlack}});
    appendRow(picture, {{30, kBlack}});
    return picture;
}

Picture builtinPointerPicture() {
    Picture picture;
    picture.width = 6;
    picture.height = 17;
    appendRow(picture, {{6, kBlack}});
    appendRow(picture, {{1, kBlack}, {4, kWhite}, {1, kBlack}});
    // Thirteen equal body rows; with two rows above and two below they make the height of 17.
    for (int row = 2; row <= 14; ++row)
        appendRow(picture, {{1, kBlack}, {1, kWhite}, {2, kFace}, {1, kGrey}, {1, kBlack}});
    appendRow(picture, {{1, kBlack}, {4, kGrey}, {1, kBlack}});
    appendRow(picture, {{6, kBlack}});
    return picture;
}

} // namespace glidebar::detail
