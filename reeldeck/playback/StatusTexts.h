#pragma once

#include <QString>

// Every text of the status line, the movie's and the web panel's, in one place.
namespace StatusTexts {

inline QString designReady() {
    return QStringLiteral("ReelDeck is ready.");
}
inline QString ready() {
    return QStringLiteral("Reel Deck is ready.");
}
inline QString playing() {
    return QStringLiteral("Playing...");
}
inline QString pageOpening() {
    return QStringLiteral("The page is opening... ");
}
inline QString pageFailed() {
    return QStringLiteral("The page could not be opened correctly.");
}
// A movie at a web address on its way: how much has come, of how much when known.
inline QString downloading(qint64 received, qint64 total) {
    const auto kilobytes = [](qint64 bytes) { return QString::number((bytes + 1023) / 1024); };
    if (total > 0)
        return QStringLiteral("Downloading the movie... %1 of %2 KB")
            .arg(kilobytes(received), kilobytes(total));
    return QStringLiteral("Downloading the movie... %1 KB").arg(kilobytes(received));
}
inline QString seekBarUnavailable() {
    return QStringLiteral("The seek bar is unavailable.");
}

} // namespace StatusTexts
