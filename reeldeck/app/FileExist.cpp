/*
 * Decides whether a path, whose last component may be a wildcard pattern, names at least one
 * visible plain file. FileExist splits the path at its last slash, then either tests the one file
 * directly or lists the folder and tries wildcardMatch on the names until one passes. Both routes
 * end in isPlainVisibleFile, so hidden files and folders never count.
 */
#include "FileExist.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool isPlainVisibleFile(const QFileInfo& info) {
    return info.exists() && info.isFile() && !info.isHidden() && !info.fileName().startsWith(QLatin1Char('.'));
}

} // namespace

bool wildcardMatch(const QString& pattern, const QString& name) {
    // Iterative glob with backtracking to the last star: linear in practice,
    // never exponential on patterns like "*a*a*a*b".
    qsizetype p = 0, n = 0, star = -1, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == QLatin1Char('?') || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            star = p++;
            mark = n;
        } else if (star >= 0) {
            // Let the last star take one more character and retry: "*ab" on "aab" fails at the
            // second a, then matches with the star holding the first.
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which may stand for nothing, can remain.
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

bool FileExist(const QString& path) {
    if (path.isEmpty() || path.contains(QChar(0)))
        return false;
    const QString normal = QDir::fromNativeSeparators(path);
    const qsizetype slash = normal.lastIndexOf(QLatin1Char('/'));
    // A bare name is sought in the current directory, and "/a.gif" keeps the root as its folder.
    const QString folder = slash < 0 ? QStringLiteral(".") : (slash == 0 ? QStringLiteral("/") : normal.left(slash));
    const QString pattern = normal.mid(slash + 1);
    if (pattern.isEmpty())
        return false; // a folder's own path
    const bool wild = pattern.contains(QLatin1Char('*')) || pattern.contains(QLatin1Char('?'));
    if (folder.contains(QLatin1Char('*')) || folder.contains(QLatin1Char('?')))
        return false; // wildcards only name files, never folders on the way
    if (!wild)
        return isPlainVisibleFile(QFileInfo(normal));
    const QDir dir(folder);
    if (!dir.exists())
        return false;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (wildcardMatch(pattern, entry.fileName()) && isPlainVisibleFile(entry))
            return true;
    }
    return false;
}
