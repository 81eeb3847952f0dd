/*
 * Checks FileExist against real files in a temporary folder and wildcardMatch against plain
 * strings. FileExist takes a path whose last part may be a pattern, and it reports visible files
 * but neither folders nor hidden files. The tests run on tables of inputs and expected results,
 * except for the root search, which has to change the current folder for a moment.
 */
#include "app/FileExist.h"
#include "support/TestApp.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Creates the file with one byte in it. A failed open ends this helper but not the calling test.
void touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

TEST(FileExist, FindsFilesAndPatternsButNeverFoldersOrHiddenFiles) {
    ensureTestApp();
    const QString dir = makeTempFolder();
    touch(dir + "/movie one.swf");
    touch(dir + "/.hidden.swf");
    QDir(dir).mkdir("folder.swf");

    struct Case {
        QString path;
        bool expected;
    };
    // A question mark stands for exactly one character: three of them match "one", two do not.
    // Letter case counts, so *.SWF misses the .swf file, and a hidden file stays unfound even when
    // the pattern itself begins with a dot.
    const Case cases[] = {
        {dir + "/movie one.swf", true},
        {dir + "/movie*.swf", true},
        {dir + "/movie ???.swf", true},
        {dir + "/*", true},
        {dir + "/movie ??.swf", false},
        {dir + "/*.SWF", false},
        {dir + "/.hidden.swf", false},
        {dir + "/.hid*", false},
        {dir + "/folder.swf", false},
        {dir + "/folder*", false},
        {dir, false},
        {dir + "/", false},
        {dir + "/missing.swf", false},
        {dir + "/no such folder/movie one.swf", false},
        {dir + "/fold*/x.swf", false},
        {"http://example.test/movie.swf", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileExist(c.path), c.expected) << c.path.toStdString();
}

TEST(FileExist, APatternDirectlyBelowTheRootSearchesTheRoot) {
    ensureTestApp();
    // A name that exists only in the current folder: a search that wrongly
    // looked there instead of in the root would find it.
    const QString dir = makeTempFolder();
    touch(dir + "/reeldeck-only-here-4711.swf");
    const QString before = QDir::currentPath();
    // The current folder belongs to the whole process. The results are therefore collected first
    // and the old folder is restored before anything is checked.
    ASSERT_TRUE(QDir::setCurrent(dir));
    // The control: the same pattern does find the file in the current folder, so the false result
    // for the root is not just a pattern that never matches.
    const bool inCurrent = FileExist(QStringLiteral("reeldeck-only-here-*.swf"));
    const bool inRoot = FileExist(QStringLiteral("/reeldeck-only-here-*.swf"));
    const bool plainInRoot = FileExist(QStringLiteral("/reeldeck-only-here-4711.swf"));
    QDir::setCurrent(before);
    EXPECT_TRUE(inCurrent);
    EXPECT_FALSE(inRoot);
    EXPECT_FALSE(plainInRoot);
}

TEST(FileExist, WildcardsMatchLikeADirectorySearch) {
    struct Case {
        const char* pattern;
        const char* name;
        bool expected;
    };
    // A star also matches nothing, and square brackets are ordinary characters here, not a set.
    // The long row of a's ending in c can be split between the stars in many ways, all of which
    // must fail for want of a b.
    const Case cases[] = {
        {"*", "", true},        {"*.swf", "a.swf", true},  {"*.swf", "a.swfx", false},
        {"a?c", "abc", true},   {"a?c", "ac", false},      {"*a*a*b", "aaaaaaaaaaaaaaaaaaaaaac", false},
        {"[ab].swf", "a.swf", false}, {"[ab].swf", "[ab].swf", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wildcardMatch(c.pattern, c.name), c.expected) << c.pattern << " " << c.name;
}

} // namespace
