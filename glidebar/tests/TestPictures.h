/*
 * Builds small in-memory pictures for tests, either one flat colour or computed per pixel, and
 * returns each as a shared picture.
 */
#pragma once

#include <glidebar/Picture.h>

#include <functional>
#include <memory>

namespace glidebar::testing {

inline PictureRef solidPicture(std::int32_t width, std::int32_t height, Colour colour) {
    auto picture = std::make_shared<Picture>();
    picture->width = width;
    picture->height = height;
    picture->pixels.assign(static_cast<std::size_t>(width) * height, colour);
    return picture;
}

// A picture whose pixels come from f(x, y).
inline PictureRef patternPicture(std::int32_t width, std::int32_t height,
                                 const std::function<Colour(std::int32_t, std::int32_t)>& f) {
    // Rows are filled top to bottom and left to right, so pixel (x, y) lands at y * width + x:
    // with width 3, (1, 2) is entry 7.
    auto picture = std::make_shared<Picture>();
    picture->width = width;
    picture->height = height;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            picture->pixels.push_back(f(x, y));
    return picture;
}

} // namespace glidebar::testing
