#pragma once

#include <vector>

#include <QImage>

#include <swf/DisplayList.h>

namespace swf::render {

// Box blur of a premultiplied image: boxes of width x height pixels, the given
// number of passes (three passes look close to a Gaussian).
void blurImage(QImage& image, double width, double height, int passes);

// Applies a filter to an object's rendered layer (premultiplied, device
// pixels). scale is device pixels per stage pixel, since filter sizes are
// given in stage pixels.
void applyFilter(QImage& layer, const Filter& filter, double scale);
void applyFilters(QImage& layer, const std::vector<Filter>& filters, double scale);

// How far, in device pixels, the filters can spread an object beyond its
// own bounds (blur, offset, convolution reach).
int filterMargin(const std::vector<Filter>& filters, double scale);

} // namespace swf::render
