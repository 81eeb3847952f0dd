/*
 * Tests the address list of the main window and how it is kept in the registry: loading, saving,
 * clearing, and how addresses are shown and typed. The list is stored as a count plus one numbered
 * key for each entry, and the count alone decides how many keys are read back. Tests prepare the
 * registry with store(), call the window's load, save or clear method, and compare both the list
 * and the stored values.
 */
#include "support/WindowFixture.h"

#include "app/MoviePlayer.h"
#include "portal/AddressHistory.h"
#include "portal/PortalStartPage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSettings>

namespace {

const QString kRoot = QStringLiteral("HKCU\\Software\\Reel Deck\\");
// The count and the entry keys end in a backslash and the first-run value does not. The ending is
// part of the name, so reads must use the same form as writes.
const QString kCount = kRoot + QStringLiteral("ReadIn\\");
const QString kFirstRun = kRoot + QStringLiteral("FirstRun");

// Entries are numbered from zero, so the first one is stored under HKCU\Software\Reel Deck\0\.
QString entryKey(int i) {
    return kRoot + QString::number(i) + QStringLiteral("\\");
}

// A null text leaves its key out, while an empty text is written as an empty value. This lets a
// case have no count, or a gap between two entries.
void store(const QString& count, const QStringList& entries) {
    if (!count.isNull())
        Registry::RegistryWrite(kCount, count, QStringLiteral("REG_SZ"));
    for (int i = 0; i < entries.size(); ++i) {
        if (!entries[i].isNull())
            Registry::RegistryWrite(entryKey(i), entries[i], QStringLiteral("REG_SZ"));
    }
}

QStringList items(QComboBox& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts.append(list.itemText(i));
    return texts;
}

class HistoryTest : public WindowFixture {};

TEST_F(HistoryTest, LoadingReadsTheCountedEntriesInOrder) {
    struct Case {
        const char* name;
        QString count;
        QStringList stored; // a null text: key left out
        QStringList loaded;
        bool ok;
    };
    // A missing entry loads as an empty text, so those after it keep their places. A count that is
    // no plain whole number, or is negative or too large, makes loading fail, and even the blank
    // in " 2" is enough for that.
    const Case cases[] = {
        {"three", "3", {"a", "b", "c"}, {"a", "b", "c"}, true},
        {"middle missing", "3", {"a", QString(), "c"}, {"a", "", "c"}, true},
        {"leftovers ignored", "2", {"a", "b", "x", "y", "z"}, {"a", "b"}, true},
        {"zero", "0", {"a"}, {}, true},
        {"missing count", QString(), {"a"}, {}, false},
        {"not a number", "two", {"a", "b"}, {}, false},
        {"negative", "-1", {"a"}, {}, false},
        {"fraction", "1.5", {"a", "b"}, {}, false},
        {"blank around", " 2", {"a", "b"}, {}, false},
        {"beyond the list", "40000", {"a"}, {}, false},
        {"huge", "99999999999999999999", {"a"}, {}, false},
    };
    auto window = start();
    ASSERT_TRUE(window);
    for (const Case& c : cases) {
        // Keys from the case before would otherwise fill the gaps that a case leaves on purpose.
        Registry::RegistryDelete(kRoot);
        store(c.count, c.stored);
        // This item must disappear in every case: a failed load leaves an empty list, not the old
        // one.
        window->VisitList()->addItem(QStringLiteral("from before"));
        EXPECT_EQ(window->LoadEntrysReg(), c.ok) << c.name;
        EXPECT_EQ(items(*window->VisitList()), c.loaded) << c.name;
    }
}

TEST_F(HistoryTest, SavingWritesEveryEntryAndTheCountAndLeavesLongerLeftovers) {
    // Eight old entries against five new ones, so three old keys lie beyond the new count.
    store(QStringLiteral("8"), {"0", "1", "2", "3", "4", "5", "6", "7"});
    auto window = start();
    ASSERT_TRUE(window);
    QComboBox& list = *window->VisitList();
    // Starting the window loads the stored history, so the list is emptied before the new entries
    // go in.
    list.clear();
    // The repeated and the empty entry check that saving neither merges nor skips anything.
    const QStringList entries{"http://a.example/", "same", "same", "", "/tmp/m.swf"};
    list.addItems(entries);
    window->SaveEntrysReg();

    EXPECT_EQ(Registry::RegistryRead(kCount), QStringLiteral("5"));
    for (int i = 0; i < entries.size(); ++i)
        EXPECT_EQ(Registry::RegistryRead(entryKey(i)), entries[i]) << i;
    // Keys 5 to 7 keep their old texts. They do no harm, because the new count of 5 stops loading
    // after key 4.
    EXPECT_EQ(Registry::RegistryRead(entryKey(5)), QStringLiteral("5"));
    EXPECT_EQ(Registry::RegistryRead(entryKey(7)), QStringLiteral("7"));
    ASSERT_TRUE(window->LoadEntrysReg());
    EXPECT_EQ(items(list), entries);
}

TEST_F(HistoryTest, ControlCharactersAreStoredExactlyAndShownAsMarks) {
    // Five control characters: line feed, tab, carriage return, escape and delete. The "[2J" after
    // the escape is ordinary text and has to stay visible.
    const QString odd = QStringLiteral("a\nb\tc\rd") + QChar(0x1b) + QStringLiteral("[2Je") + QChar(0x7f);
    auto window = start();
    ASSERT_TRUE(window);
    window->VisitList()->addItem(odd);
    window->SaveEntrysReg();
    // The stored text keeps its control characters; they are replaced when the list is loaded.
    EXPECT_EQ(Registry::RegistryRead(entryKey(0)), odd);
    // The stored file stays well formed: the other values read back unchanged.
    Registry::RegistryWrite(kRoot + QStringLiteral("Marker"), QStringLiteral("m"), QStringLiteral("REG_SZ"));
    EXPECT_EQ(Registry::RegistryRead(kCount), QStringLiteral("1"));

    ASSERT_TRUE(window->LoadEntrysReg());
    ASSERT_EQ(window->VisitList()->count(), 1);
    const QString shown = window->VisitList()->itemText(0);
    for (QChar c : shown)
        EXPECT_NE(c.category(), QChar::Other_Control) << shown.toStdString();
    // Each control character becomes one U+FFFD mark, so the length of the text does not change.
    EXPECT_EQ(shown, QStringLiteral("a\uFFFDb\uFFFDc\uFFFDd\uFFFD[2Je\uFFFD"));
    EXPECT_EQ(Registry::RegistryRead(kRoot + QStringLiteral("Marker")), QStringLiteral("m"));
}

TEST_F(HistoryTest, ClearHistoryAsksAndOnYesDeletesEverythingButTheFirstRun) {
    struct Case {
        const char* name;
        Dialogs::Answer answer;
        bool firstRunWritten;
    };
    const Case cases[] = {
        {"no", Dialogs::Answer::No, true},
        {"yes after a first run", Dialogs::Answer::Yes, true},
        {"yes before any first run", Dialogs::Answer::Yes, false},
    };
    for (const Case& c : cases) {
        auto window = start();
        ASSERT_TRUE(window);
        // Wiped after the start, so that the case begins with exactly the values written below.
        Registry::RegistryDelete(kRoot);
        if (c.firstRunWritten)
            Registry::RegistryWrite(kFirstRun, QStringLiteral("no"), QStringLiteral("REG_SZ"));
        Registry::RegistryWrite(kRoot + QStringLiteral("RemindVersion"), QStringLiteral("0"),
                                QStringLiteral("REG_SZ"));
        store(QStringLiteral("2"), {"a", "b"});
        ASSERT_TRUE(window->LoadEntrysReg());
        // Text typed into the box is not part of the history and must survive both answers.
        window->VisitList()->setEditText(QStringLiteral("typed"));
        dialogs->messages.clear();
        // Queued before the click, because the question is asked and answered while the handler
        // runs.
        dialogs->questionAnswers.push_back(c.answer);

        window->mclearhistory_Click();

        ASSERT_EQ(dialogs->messages.size(), 1u) << c.name;
        EXPECT_EQ(dialogs->messages[0].text,
                  QStringLiteral("Do you want to delete the history of Reel Deck?"));
        EXPECT_EQ(dialogs->messages[0].title, QStringLiteral("Delete history?"));
        EXPECT_EQ(dialogs->messages[0].icon, Dialogs::Icon::Information);
        EXPECT_EQ(window->VisitList()->currentText(), QStringLiteral("typed")) << c.name;
        // After No, the list, the count and the other value must be just as they were, so the
        // checks for deletion are skipped.
        if (c.answer == Dialogs::Answer::No) {
            EXPECT_EQ(items(*window->VisitList()), (QStringList{"a", "b"}));
            EXPECT_EQ(Registry::RegistryRead(kCount), QStringLiteral("2"));
            EXPECT_EQ(Registry::RegistryRead(kRoot + QStringLiteral("RemindVersion")), QStringLiteral("0"));
            continue;
        }
        EXPECT_EQ(window->VisitList()->count(), 0) << c.name;
        EXPECT_EQ(Registry::RegistryRead(kCount), QString()) << c.name;
        EXPECT_EQ(Registry::RegistryRead(entryKey(0)), QString()) << c.name;
        EXPECT_EQ(Registry::RegistryRead(kRoot + QStringLiteral("RemindVersion")), QString()) << c.name;
        // The first-run value is kept if it was there, but clearing must not create it if it was
        // not.
        EXPECT_EQ(Registry::RegistryRead(kFirstRun), c.firstRunWritten ? QStringLiteral("no") : QString())
            << c.name;
    }
}

TEST_F(HistoryTest, TheStartPageAddressShowsAsAnEmptyBox) {
    auto window = start();
    ASSERT_TRUE(window);
    QComboBox& list = *window->VisitList();
    // The address of the start page is hidden from the user: setting it leaves the box empty.
    list.setEditText(PortalStartPage());
    EXPECT_EQ(list.currentText(), QString());
    // Only the exact address: another case or a longer text stays.
    const QString upper = PortalStartPage().toUpper();
    list.setEditText(upper);
    EXPECT_EQ(list.currentText(), upper);
    list.setEditText(PortalStartPage() + "#x");
    EXPECT_EQ(list.currentText(), PortalStartPage() + "#x");
}

TEST_F(HistoryTest, TypingInTheMiddleSelectsTheRestOfTheAddress) {
    auto window = start();
    ASSERT_TRUE(window);
    QComboBox& list = *window->VisitList();
    QLineEdit* edit = list.lineEdit();
    ASSERT_NE(edit, nullptr);
    list.setEditText(QStringLiteral("abcdef"));
    EXPECT_FALSE(edit->hasSelectedText());

    // With the cursor between c and d, typing x gives abcxdef and selects def. Typing y then
    // replaces that selection, which leaves abcxy.
    edit->setCursorPosition(3);
    QTest::keyClick(edit, Qt::Key_X);
    EXPECT_EQ(edit->text(), QStringLiteral("abcxdef"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("def"));
    // The next character replaces the selected rest.
    QTest::keyClick(edit, Qt::Key_Y);
    EXPECT_EQ(edit->text(), QStringLiteral("abcxy"));
    EXPECT_FALSE(edit->hasSelectedText());
    // Typing at the end selects nothing.
    QTest::keyClick(edit, Qt::Key_Z);
    EXPECT_EQ(edit->text(), QStringLiteral("abcxyz"));
    EXPECT_FALSE(edit->hasSelectedText());
}

TEST_F(HistoryTest, HistorySurvivesQuittingAndStartingAgain) {
    const QString movies = makeTempFolder();
    const QString first = writeTestMovie(movies + "/first.swf");
    const QString second = writeTestMovie(movies + "/second.swf");
    {
        // The first window lives in its own block, so it is destroyed before the second one starts
        // and just the registry can carry the history over.
        auto window = start();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->VisitList()->count(), 0);
        window->openMovieFile(first);
        window->openMovieFile(second);
        // Opening the first movie again adds a third entry, so the expected list holds it twice,
        // in the order of opening.
        window->openMovieFile(first);
        // Quitting is what saves the list; the test never calls SaveEntrysReg itself.
        window->UnloadReelDeck();
        EXPECT_EQ(processEnds, 1);
    }
    auto again = start();
    ASSERT_TRUE(again);
    EXPECT_EQ(items(*again->VisitList()), (QStringList{first, second, first}));
}

} // namespace
