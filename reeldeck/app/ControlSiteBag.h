#pragma once

#include <QByteArray>
#include <QString>

#include <glidebar/MemoryPropertyBag.h>

// The host's file format for a control's saved state: one entry a line,
// "key type value", blank lines and lines starting with '#' ignored.
//   int16 N | int32 N | bool true/false      a number or a Boolean
//   picture PATH WIDTH HEIGHT                an SVG picture rendered at that size;
//                                            its see-through parts take the colour
//                                            given by the entry "MaskColor"
namespace ControlSiteBag {

// Caps that keep a broken file from asking for huge pictures or endless lines.
inline constexpr int kMaxPictureSide = 4096;
inline constexpr int kMaxEntries = 256;

// Fills `bag` from `text`. False with a one-line reason in `error` on the
// first entry that cannot be read; entries before it stay in the bag.
bool parse(const QByteArray& text, glidebar::MemoryPropertyBag& bag, QString* error);

// A picture for the control: `resourcePath` rendered at width x height, every
// pixel that is less than half covered becoming `maskColor`.
glidebar::PictureRef renderPicture(const QString& resourcePath, int width, int height,
                                   glidebar::Colour maskColor);

} // namespace ControlSiteBag
