/*
 * Turns bitmap tags into premultiplied ARGB images. decodeBitmap skips the character id and picks
 * a path by tag code: encoded pictures go through decodeEncoded, which cleans JPEG data before Qt
 * reads it, and a separate alpha plane is merged in where the tag has one; lossless pictures are
 * inflated and unpacked pixel by pixel. Sizes are checked against the limits before pixels are
 * decoded. Failures come back as an Error, except that a bad alpha plane leaves the picture
 * opaque.
 */
#include <swf/render/Bitmap.h>

#include <algorithm>
#include <cstring>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <zlib.h>

#include <swf/Reader.h>
#include <swf/Tag.h>

namespace swf::render {

namespace {

bool sizeAllowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
           width * height <= kMaxBitmapPixels;
}

Result<QImage> decodeEncoded(std::span<const uint8_t> data) {
    // Declared at function scope because data and the QByteArray go on pointing into it while Qt
    // reads; fromRawData copies nothing.
    std::vector<uint8_t> cleaned;
    // A leading FF D9 counts too: a stream may open with a stray end marker, which cleanJpeg
    // drops.
    bool isJpeg = data.size() >= 2 && data[0] == 0xff && (data[1] == 0xd8 || data[1] == 0xd9);
    if (isJpeg) {
        cleaned = cleanJpeg(data);
        data = cleaned;
    }
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()),
                                               static_cast<qsizetype>(data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size comes from the header, so an oversized picture is refused before its pixels are
    // decoded.
    QSize size = reader.size();
    if (!size.isValid())
        return Error{"bitmap: unreadable image data"};
    if (!sizeAllowed(size.width(), size.height()))
        return Error{"bitmap: image too large"};
    QImage image = reader.read();
    if (image.isNull())
        return Error{"bitmap: image data does not decode"};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Replaces the alpha of a decoded JPEG with a zlib-compressed plane of one
// byte per pixel. The colour data is not premultiplied in the file.
Result<QImage> applyAlpha(QImage image, std::span<const uint8_t> alphaData) {
    if (alphaData.empty())
        return image;
    const int w = image.width();
    const int h = image.height();
    auto alpha = inflateBounded(alphaData, static_cast<size_t>(w) * h);
    if (!alpha)
        return image; // a broken alpha plane leaves the picture opaque
    // In straight ARGB32 the alpha can be replaced without touching the colours; the last
    // conversion then multiplies them, so red 200 with alpha 128 ends as 100.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            QRgb p = line[x];
            line[x] = qRgba(qRed(p), qGreen(p), qBlue(p), (*alpha)[static_cast<size_t>(y) * w + x]);
        }
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

Result<QImage> decodeJpegWithAlpha(Reader& reader, bool deblock) {
    // This is the length of the picture data, counted from after the header fields; whatever
    // follows is the alpha plane.
    uint32_t alphaOffset = reader.u32();
    if (deblock)
        reader.u16();
    if (reader.failed() || alphaOffset > reader.remaining())
        return Error{"bitmap: alpha offset past the end"};
    auto imageData = reader.take(alphaOffset);
    auto alphaData = reader.take(reader.remaining());
    auto image = decodeEncoded(imageData);
    if (!image)
        return image;
    // Other picture types, such as PNG, keep the transparency they decode with, and the alpha
    // bytes are ignored.
    bool isJpeg = imageData.size() >= 2 && imageData[0] == 0xff;
    return isJpeg ? applyAlpha(std::move(*image), alphaData) : std::move(image);
}

Result<QImage> decodeLossless(Reader& reader, bool withAlpha) {
    uint8_t format = reader.u8();
    int width = reader.u16();
    int height = reader.u16();
    if (reader.failed())
        return Error{"bitmap: truncated header"};
    if (!sizeAllowed(width, height))
        return Error{"bitmap: size is zero or too large"};
    size_t colors = 0;
    size_t stride = 0;
    size_t entryBytes = withAlpha ? 4 : 3;
    if (format == 3) {
        // The byte holds the table size less one, so 255 means 256 colours. Rows are padded to
        // four bytes: width 5 gives a stride of 8.
        colors = static_cast<size_t>(reader.u8()) + 1;
        stride = (static_cast<size_t>(width) + 3) & ~size_t{3};
    } else if (format == 4 && !withAlpha) {
        stride = (static_cast<size_t>(width) * 2 + 3) & ~size_t{3};
    } else if (format == 5) {
        stride = static_cast<size_t>(width) * 4;
    } else {
        return Error{"bitmap: unknown lossless format"};
    }
    size_t tableBytes = colors * entryBytes;
    // The colour table, if there is one, and the rows share one zlib stream, table first, so both
    // are inflated together.
    auto data = inflateBounded(reader.take(reader.remaining()), tableBytes + stride * height);
    if (!data)
        return data.error();
    const uint8_t* table = data->data();
    const uint8_t* pixels = data->data() + tableBytes;

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return Error{"bitmap: out of memory"};
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + stride * y;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            uint8_t r = 0, g = 0, b = 0, a = 255;
            if (format == 3) {
                const uint8_t* e = table + row[x] * entryBytes;
                r = e[0];
                g = e[1];
                b = e[2];
                if (withAlpha) {
                    a = e[3];
                    // Colour-mapped entries are straight alpha; premultiply them.
                    r = static_cast<uint8_t>(r * a / 255);
                    g = static_cast<uint8_t>(g * a / 255);
                    b = static_cast<uint8_t>(b * a / 255);
                }
            } else if (format == 4) {
                // High byte first, five bits a colour, the top bit unused. Bytes 7C 00 give v =
                // 0x7C00: red 31 scales to 255, green and blue are 0.
                uint16_t v = static_cast<uint16_t>((row[x * 2] << 8) | row[x * 2 + 1]);
                r = static_cast<uint8_t>(((v >> 10) & 31) * 255 / 31);
                g = static_cast<uint8_t>(((v >> 5) & 31) * 255 / 31);
                b = static_cast<uint8_t>((v & 31) * 255 / 31);
            } else {
                const uint8_t* p = row + x * 4;
                // Without alpha the first byte is ignored and the pixel is opaque.
                a = withAlpha ? p[0] : 255;
                // Stored premultiplied; a colour above its alpha would be invalid.
                r = std::min(p[1], a);
                g = std::min(p[2], a);
                b = std::min(p[3], a);
            }
            out[x] = qRgba(r, g, b, a);
        }
    }
    return image;
}

} // namespace

// Inflates to exactly size bytes or fails. Output stops when the buffer is full, so surplus data
// is ignored; a stream that ends or breaks earlier makes inflate return something other than Z_OK,
// which ends the loop with the buffer short.
Result<std::vector<uint8_t>> inflateBounded(std::span<const uint8_t> data, size_t size) {
    std::vector<uint8_t> out(size);
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return Error{"zlib: cannot start"};
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(std::min<size_t>(data.size(), UINT32_MAX));
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(size);
    int rc = Z_OK;
    while (zs.avail_out > 0 && rc == Z_OK)
        rc = inflate(&zs, Z_NO_FLUSH);
    size_t produced = size - zs.avail_out;
    inflateEnd(&zs);
    if (produced < size)
        return Error{"zlib: data ends early"};
    return out;
}

// Walks the header segments, keeping the first start marker and dropping later ones and end
// markers, until the scan or anything it cannot follow, then copies the rest unchanged. FF D9 FF
// D8 FF D8 FF DB ... becomes FF D8 FF DB ...
std::vector<uint8_t> cleanJpeg(std::span<const uint8_t> data) {
    std::vector<uint8_t> out;
    out.reserve(data.size());
    size_t i = 0;
    bool haveSoi = false;
    while (i + 1 < data.size()) {
        if (data[i] != 0xff) {
            // Not at a marker: give up on cleaning and keep the rest as it is.
            break;
        }
        uint8_t marker = data[i + 1];
        if (marker == 0xff) {
            ++i; // fill byte
            continue;
        }
        if (marker == 0xd8) { // SOI: keep only the first
            if (!haveSoi)
                out.insert(out.end(), {0xff, 0xd8});
            haveSoi = true;
            i += 2;
            continue;
        }
        if (marker == 0xd9) { // EOI before the scan: a seam, drop it
            i += 2;
            continue;
        }
        if (i + 3 >= data.size())
            break;
        // The length counts its own two bytes but not the marker: FF DB 00 43 has length 67, so 69
        // bytes are copied and passed over.
        size_t length = (static_cast<size_t>(data[i + 2]) << 8) | data[i + 3];
        if (marker == 0xda || length < 2 || i + 2 + length > data.size())
            break; // the scan (or something odd): copy everything from here
        out.insert(out.end(), data.begin() + i, data.begin() + i + 2 + length);
        i += 2 + length;
    }
    out.insert(out.end(), data.begin() + std::min(i, data.size()), data.end());
    return out;
}

Result<QImage> decodeBitmap(uint16_t tagCode, std::span<const uint8_t> body,
                            std::span<const uint8_t> jpegTables) {
    Reader reader(body);
    reader.u16(); // character id
    if (reader.failed())
        return Error{"bitmap: empty tag"};
    switch (tagCode) {
    case TagCode::DefineBits: {
        // The shared tables go in front of the picture to make one stream; cleanJpeg then removes
        // the end and start markers left at the join.
        std::vector<uint8_t> joined(jpegTables.begin(), jpegTables.end());
        auto rest = reader.take(reader.remaining());
        joined.insert(joined.end(), rest.begin(), rest.end());
        return decodeEncoded(joined);
    }
    case TagCode::DefineBitsJpeg2:
        return decodeEncoded(reader.take(reader.remaining()));
    case TagCode::DefineBitsJpeg3:
        return decodeJpegWithAlpha(reader, false);
    case TagCode::DefineBitsJpeg4:
        return decodeJpegWithAlpha(reader, true);
    case TagCode::DefineBitsLossless:
        return decodeLossless(reader, false);
    case TagCode::DefineBitsLossless2:
        return decodeLossless(reader, true);
    default:
        return Error{"bitmap: not a bitmap tag"};
    }
}

} // namespace swf::render
