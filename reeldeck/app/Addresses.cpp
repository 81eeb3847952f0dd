/*
 * Sorts addresses by short text tests and shortens captions.
 */
#include "Addresses.h"

bool IsSwfAddress(const QString& text) {
    return QStringLiteral(".swf").contains(text.right(4), Qt::CaseSensitive);
}

bool IsFileAddress(const QString& text) {
    return QStringLiteral("file://").contains(text.left(7), Qt::CaseSensitive);
}

QString captionRule(const QString& text) {
    constexpr qsizetype kMaxCaption = 30;
    if (text.size() <= kMaxCaption)
        return text;
    // The dots come on top of the limit: 31 characters become 33.
    return text.left(kMaxCaption) + QStringLiteral("...");
}
