/*
 * Counts the pixels in which two images differ by more than a tolerance, after bringing both to
 * one pixel format.
 */
#include "ImageCompare.h"

#include <cstdlib>

namespace cli {

long countOutliers(const QImage& actual, const QImage& expected, int tolerance) {
    // -1 keeps a size mismatch apart from 0, which means that no pixel failed.
    if (actual.size() != expected.size())
        return -1;
    QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    QImage e = expected.convertToFormat(QImage::Format_ARGB32);
    long outliers = 0;
    for (int y = 0; y < a.height(); ++y) {
        auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        auto* rowE = reinterpret_cast<const QRgb*>(e.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            QRgb pa = rowA[x], pe = rowE[x];
            // A pixel counts once however many channels are off. With tolerance 2, 100 against 102
            // passes and 100 against 103 fails.
            if (std::abs(qRed(pa) - qRed(pe)) > tolerance || std::abs(qGreen(pa) - qGreen(pe)) > tolerance ||
                std::abs(qBlue(pa) - qBlue(pe)) > tolerance || std::abs(qAlpha(pa) - qAlpha(pe)) > tolerance)
                ++outliers;
        }
    }
    return outliers;
}

} // namespace cli
