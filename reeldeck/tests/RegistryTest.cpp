/*
 * Checks reading, writing and deleting in the program's own registry key, each test starting from
 * an emptied key. The path string decides what is meant: with a backslash at the end it names a
 * key and its default value, without one it names a value inside a key. No call reports an error
 * separately; a failed read gives an empty string, and a failed write or delete gives false.
 */
#include "app/Registry.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace Registry;

namespace {

// The backslash at the end makes this a key path, and it lets the tests append value and key names
// directly.
const QString kRoot = QStringLiteral("HKCU\\Software\\Reel Deck\\");

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureTestApp();
        // The result is ignored on purpose: when an earlier test left nothing behind there is
        // nothing to delete, and the call gives false.
        RegistryDelete(kRoot);
    }
};

// A missing value reads the same as an empty one, so a caller can only ask whether the text is
// "no"; a missing value must count as not "no".
TEST_F(RegistryTest, MissingValueReadsEmptyAndIsNotNo) {
    EXPECT_EQ(RegistryRead(kRoot + "FirstRun"), QString());
    EXPECT_NE(RegistryRead(kRoot + "FirstRun"), QStringLiteral("no"));
}

TEST_F(RegistryTest, WritesAndReadsValuesExactly) {
    EXPECT_TRUE(RegistryWrite(kRoot + "FirstRun", "no", "REG_SZ"));
    EXPECT_EQ(RegistryRead(kRoot + "FirstRun"), QStringLiteral("no"));
    EXPECT_TRUE(RegistryWrite(kRoot + "RemindVersion", "no ", "REG_SZ"));
    EXPECT_EQ(RegistryRead(kRoot + "RemindVersion"), QStringLiteral("no ")); // blanks are kept
}

TEST_F(RegistryTest, KeyPathsReadAndWriteTheDefaultValue) {
    EXPECT_TRUE(RegistryWrite(kRoot + "ReadIn\\", "3", "REG_SZ"));
    EXPECT_EQ(RegistryRead(kRoot + "ReadIn\\"), QStringLiteral("3"));
    // A value named ReadIn in the program key is a different thing.
    EXPECT_EQ(RegistryRead(kRoot + "ReadIn"), QString());
    EXPECT_TRUE(RegistryWrite(kRoot + "0\\", "http://example.test/", "REG_SZ"));
    EXPECT_EQ(RegistryRead(kRoot + "0\\"), QStringLiteral("http://example.test/"));
}

TEST_F(RegistryTest, DeletingTheProgramKeyRemovesEverything) {
    ASSERT_TRUE(RegistryWrite(kRoot + "FirstRun", "no", "REG_SZ"));
    ASSERT_TRUE(RegistryWrite(kRoot + "RemindVersion", "0", "REG_SZ"));
    ASSERT_TRUE(RegistryWrite(kRoot + "ReadIn\\", "2", "REG_SZ"));
    ASSERT_TRUE(RegistryWrite(kRoot + "0\\", "a.swf", "REG_SZ"));
    ASSERT_TRUE(RegistryWrite(kRoot + "1\\", "b.swf", "REG_SZ"));
    EXPECT_TRUE(RegistryDelete(kRoot));
    for (const char* path : {"FirstRun", "RemindVersion", "ReadIn\\", "0\\", "1\\"})
        EXPECT_EQ(RegistryRead(kRoot + path), QString()) << path;
    EXPECT_FALSE(RegistryDelete(kRoot)); // nothing left to delete
}

// The two paths differ only in the last backslash. Deleting the value must leave the key's default
// alone, and deleting the key afterwards must still succeed.
TEST_F(RegistryTest, DeletingAValueKeepsAKeyOfTheSameName) {
    ASSERT_TRUE(RegistryWrite(kRoot + "ReadIn", "value", "REG_SZ"));
    ASSERT_TRUE(RegistryWrite(kRoot + "ReadIn\\", "key default", "REG_SZ"));
    EXPECT_TRUE(RegistryDelete(kRoot + "ReadIn"));
    EXPECT_EQ(RegistryRead(kRoot + "ReadIn"), QString());
    EXPECT_EQ(RegistryRead(kRoot + "ReadIn\\"), QStringLiteral("key default"));
    EXPECT_TRUE(RegistryDelete(kRoot + "ReadIn\\"));
    EXPECT_EQ(RegistryRead(kRoot + "ReadIn\\"), QString());
}

TEST_F(RegistryTest, TheProgramKeyIsFoundHoweverItIsSpelled) {
    // The store answers to the long root name and to any mix of case in the
    // key names, as the system's own registry does.
    const char* spellings[] = {"HKCU\\Software\\Reel Deck\\",
                               "hkcu\\software\\reel deck\\",
                               "HKCU\\SOFTWARE\\REEL DECK\\",
                               "HKEY_CURRENT_USER\\Software\\Reel Deck\\",
                               "hkey_current_user\\Software\\Reel Deck\\"};
    // Each round writes through one spelling and reads through the usual one, then the other way
    // about. The delete at the end empties the key, so the next round cannot pass on values left
    // from this one.
    for (const char* root : spellings) {
        const QString base = QString::fromLatin1(root);
        ASSERT_TRUE(RegistryWrite(base + "FirstRun", "no", "REG_SZ")) << root;
        EXPECT_EQ(RegistryRead(kRoot + "FirstRun"), QStringLiteral("no")) << root;
        EXPECT_EQ(RegistryRead(base + "FirstRun"), QStringLiteral("no")) << root;
        ASSERT_TRUE(RegistryWrite(kRoot + "ReadIn\\", "7", "REG_SZ"));
        EXPECT_EQ(RegistryRead(base + "ReadIn\\"), QStringLiteral("7")) << root;
        EXPECT_TRUE(RegistryDelete(base)) << root;
        EXPECT_EQ(RegistryRead(kRoot + "FirstRun"), QString()) << root;
    }
}

TEST_F(RegistryTest, FailuresFoldIntoTheResult) {
    struct Case {
        const char* path;
    };
    // In turn: another root, another program's key, no root at all, an empty path, an empty key
    // name between two backslashes, and a forward slash inside a name. All three calls must refuse
    // each of them.
    const Case outside[] = {{"HKLM\\Software\\Reel Deck\\FirstRun"},
                            {"HKCU\\Software\\Other\\FirstRun"},
                            {"FirstRun"},
                            {""},
                            {"HKCU\\Software\\Reel Deck\\a\\\\b"},
                            {"HKCU\\Software\\Reel Deck\\a/b"}};
    for (const Case& c : outside) {
        EXPECT_EQ(RegistryRead(c.path), QString()) << c.path;
        EXPECT_FALSE(RegistryWrite(c.path, "x", "REG_SZ")) << c.path;
        EXPECT_FALSE(RegistryDelete(c.path)) << c.path;
    }
    // The path is good here, so the unknown type name alone must make the write fail.
    EXPECT_FALSE(RegistryWrite(kRoot + "FirstRun", "no", "REG_NOSUCHTYPE"));
    EXPECT_FALSE(RegistryDelete(kRoot + "NeverWritten"));
    EXPECT_FALSE(RegistryDelete(kRoot + "NeverWritten\\"));
}

} // namespace
