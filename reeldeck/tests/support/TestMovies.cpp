/*
 * Writes the movies and program folders that tests open from disk. makeProgramFolder gets its
 * folder from makeTempFolder, whose list owns it until main clears that list after the tests, so
 * callers delete nothing.
 */
#include "TestMovies.h"

#include "TestApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <swf/testing/SwfWriter.h>

using namespace swf::testing;

QString writeTestMovie(const QString& path, int frames, double frameRate) {
    SwfWriter writer(8, swf::Rect{0, 4000, 0, 3000}, frameRate);
    writer.setBackgroundColor({0x20, 0x40, 0x80});
    writer.defineRectangle(1, swf::Rect{0, 400, 0, 400}, {0xff, 0x80, 0x00});
    for (int frame = 0; frame < frames; ++frame) {
        swf::Matrix at;
        // The square starts at x 100 and gains 20 a frame, so ten frames end at 280.
        at.tx = 100 + frame * 20;
        at.ty = 1000;
        // Frame 0 places character 1; later frames leave the id out and only move it.
        writer.placeObject({.depth = 1, .characterId = frame == 0 ? std::optional<uint16_t>(1) : std::nullopt,
                            .move = frame > 0, .matrix = at});
        writer.showFrame();
    }
    const std::vector<uint8_t> bytes = writer.build();
    // QFile does not create missing parent folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
}

QString makeProgramFolder(bool withIcon, bool withCopyright, bool withWelcome) {
    const QString folder = makeTempFolder();
    // One byte is enough for a file that only has to exist.
    auto touch = [&](const char* name) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        if (file.open(QIODevice::WriteOnly))
            file.write("x");
    };
    if (withIcon)
        touch("icon.gif");
    if (withCopyright)
        touch("copyright.htm");
    if (withWelcome)
        writeTestMovie(folder + QStringLiteral("/welcome.swf"), 24);
    return folder;
}
