/*
 * Turns the text of a saved state into entries of a property bag. parse() goes through the lines
 * once, storing numbers and Booleans immediately and only noting pictures. When all lines are
 * read, renderPicture() draws each noted picture with the final mask colour. That colour marks the
 * pixels the control's host can later show as see-through, so it has to be known before the first
 * picture is drawn.
 */
#include "ControlSiteBag.h"

#include "../chrome/Artwork.h"

#include <QList>

#include <limits>

namespace ControlSiteBag {

namespace {

constexpr glidebar::Colour kDefaultMaskColor = 0x00C0C0C0;

// Text that is not a number and a number outside low to high are both refused, and `out` is then
// left untouched. Parsing in 64 bits lets the caller check 32-bit limits without overflow.
bool toInt(const QByteArray& text, qint64 low, qint64 high, qint64* out) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < low || value > high)
        return false;
    *out = value;
    return true;
}

struct PictureEntry {
    QByteArray key;
    QString path;
    int width;
    int height;
};

} // namespace

glidebar::PictureRef renderPicture(const QString& resourcePath, int width, int height,
                                   glidebar::Colour maskColor) {
    // An image that cannot be produced gives a null picture, which parse() reports as an error.
    const QImage image = Artwork::image(resourcePath, width, height);
    if (image.isNull())
        return nullptr;
    auto picture = std::make_shared<glidebar::Picture>();
    picture->width = width;
    picture->height = height;
    picture->pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = image.pixel(x, y); // unpremultiplied
            const int alpha = qAlpha(pixel);
            // Alpha is cut at half: 127 becomes the plain mask colour, 128 is blended and stays
            // visible. The picture has no alpha of its own, so a pixel must be one or the other.
            if (alpha < 128) {
                picture->pixels.push_back(maskColor & glidebar::kRgbMask);
                continue;
            }
            // Partly covered edge pixels are laid over white, the bar's background.
            auto over = [alpha](int c) { return (c * alpha + 255 * (255 - alpha)) / 255; };
            // Red goes into the lowest byte and blue into the third. A black pixel with alpha 128
            // gives (0 + 255 * 127) / 255 = 127 in each channel, stored as 0x007F7F7F.
            picture->pixels.push_back(static_cast<glidebar::Colour>(over(qRed(pixel))) |
                                      static_cast<glidebar::Colour>(over(qGreen(pixel))) << 8 |
                                      static_cast<glidebar::Colour>(over(qBlue(pixel))) << 16);
        }
    }
    return picture;
}

bool parse(const QByteArray& text, glidebar::MemoryPropertyBag& bag, QString* error) {
    // `error` may be null, in which case only the false result tells of the failure. Line numbers
    // passed in start at 1.
    auto fail = [error](int line, const QString& why) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(line).arg(why);
        return false;
    };
    // Pictures are rendered once every entry is read, since their see-through
    // colour is the entry "MaskColor", wherever it stands.
    std::vector<PictureEntry> pictures;
    glidebar::Colour maskColor = kDefaultMaskColor;
    int entries = 0;
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Blank lines and comments are passed over before this count, so 256 real entries are
        // accepted and the next one fails.
        if (++entries > kMaxEntries)
            return fail(i + 1, QStringLiteral("too many entries"));
        // Runs of spaces and tabs shrink to one space before splitting, so columns may be aligned
        // freely. It also means a picture path cannot contain a space.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3)
            return fail(i + 1, QStringLiteral("an entry needs a key, a type and a value"));
        const QByteArray& key = fields[0];
        const QByteArray& type = fields[1];
        const std::string keyText = key.toStdString();
        qint64 number = 0;
        if (type == "int16" && fields.size() == 3) {
            if (!toInt(fields[2], std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max(),
                       &number))
                return fail(i + 1, QStringLiteral("not a 16-bit number"));
            bag.set(keyText, static_cast<std::int16_t>(number));
        } else if (type == "int32" && fields.size() == 3) {
            // Colours are written as unsigned values, so the whole 32-bit range is taken.
            if (!toInt(fields[2], std::numeric_limits<qint32>::min(), std::numeric_limits<quint32>::max(),
                       &number))
                return fail(i + 1, QStringLiteral("not a 32-bit number"));
            // Values above the signed range wrap to the same 32 bits: 4294967295 is stored as -1.
            bag.set(keyText, static_cast<std::int32_t>(static_cast<quint32>(number)));
            // The key matches in either case, and if it appears more than once the last one counts
            // for the pictures. 12632256, for example, is 0x00C0C0C0.
            if (key.compare("MaskColor", Qt::CaseInsensitive) == 0)
                maskColor = static_cast<glidebar::Colour>(number);
        } else if (type == "bool" && fields.size() == 3 && (fields[2] == "true" || fields[2] == "false")) {
            bag.set(keyText, fields[2] == "true");
        } else if (type == "picture" && fields.size() == 5) {
            qint64 width = 0;
            qint64 height = 0;
            if (!toInt(fields[3], 1, kMaxPictureSide, &width) ||
                !toInt(fields[4], 1, kMaxPictureSide, &height))
                return fail(i + 1,
                            QStringLiteral("a picture size must be 1 to %1 pixels").arg(kMaxPictureSide));
            // The size was checked to be 1 to kMaxPictureSide, so narrowing to int loses nothing.
            pictures.push_back({key, QString::fromUtf8(fields[2]), int(width), int(height)});
        } else {
            return fail(i + 1, QStringLiteral("unknown type or wrong number of fields"));
        }
    }
    for (const PictureEntry& entry : pictures) {
        glidebar::PictureRef picture = renderPicture(entry.path, entry.width, entry.height, maskColor);
        if (!picture) {
            if (error)
                *error = QStringLiteral("the picture %1 cannot be read").arg(entry.path);
            return false;
        }
        // Pictures enter the bag after all the plain entries, so under an identical key the
        // picture is set last.
        bag.set(entry.key.toStdString(), std::move(picture));
    }
    return true;
}

} // namespace ControlSiteBag
