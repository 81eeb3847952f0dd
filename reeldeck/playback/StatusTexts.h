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
inline QString seekBarUnavailable() {
    return QStringLiteral("The seek bar is unavailable.");
}

} // namespace StatusTexts
