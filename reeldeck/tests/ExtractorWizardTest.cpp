/*
 * Drives the extractor wizard by clicking its buttons and then checks the messages it shows, the
 * page it is on and the bytes left on disk. File choices and message boxes go through the
 * fixture's dialogs object: a test queues an answer in fileAnswers before the click that asks for
 * it, and afterwards reads what was recorded. The pages follow one another as Frame1, Frame3 and
 * Frame4, so a test opens the wizard, chooses a file, continues and then extracts, in that order.
 * The main window stays disabled until the wizard is cancelled or closed.
 */
#include "support/ExeFixtures.h"
#include "support/WindowFixture.h"
#include "tools/ToolWindows.h"
#include "tools/frmEX.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using namespace exefixtures;

class ExtractorWizardTest : public WindowFixture {
  protected:
    // Enters through the menu handler and then asks the main window for its wizard, so tests work
    // on the instance the program itself uses. Cancelling keeps that instance, but closing ends
    // it, so a pointer fetched before close() must not be used after the events have run.
    frmEX* openWizard(frmPlayer& window) {
        window.mexeex_Click();
        frmEX* wizard = window.tools().extractor();
        EXPECT_NE(wizard, nullptr);
        return wizard;
    }

    // Looks the button up by object name and insists that it is visible. Since a button on a
    // hidden page is not visible, each click also checks that the wizard is on the expected page.
    // A failed ASSERT leaves just this helper; the calling test goes on.
    static void click(frmEX& wizard, const char* button) {
        auto* found = child<QPushButton>(wizard, button);
        ASSERT_TRUE(found->isVisible()) << button;
        QTest::mouseClick(found, Qt::LeftButton);
    }

    // Goes to the extraction page with `file` chosen.
    void chooseAndContinue(frmEX& wizard, const QString& file) {
        // Command4 leads from the first page to the choosing page. The answer has to be queued
        // before Command2, because that click asks for the file and takes the answer while it
        // runs.
        click(wizard, "Command4");
        dialogs->fileAnswers.push_back(file);
        click(wizard, "Command2");
        click(wizard, "Command5");
    }

    static QString text(frmEX& wizard, const char* field) {
        return child<QPlainTextEdit>(wizard, field)->toPlainText();
    }

    // The byte helpers take a std::string path, so the QString is first turned into the encoding
    // Qt uses for file names.
    static std::string local(const QString& path) { return QFile::encodeName(path).toStdString(); }
};

TEST_F(ExtractorWizardTest, WalksThePagesAndExtractsTheMovie) {
    auto window = start();
    const QString exe = makeTempFolder() + "/game.exe";
    const Bytes movieBytes = movie('C', 4);
    // The movie lies between decoys and a trailer that is given its length. The byte comparison at
    // the end therefore fails if a decoy is taken for the movie or if the trailer is copied along
    // with it.
    const Bytes file =
        concat({executableLike(130000), decoys(), movieBytes, projectorTrailer(uint32_t(movieBytes.size()))});
    writeFile(local(exe), file);

    frmEX* wizard = openWizard(*window);
    // The disabled main window makes the wizard behave like a modal dialog, although control
    // returns to the test at once.
    EXPECT_FALSE(window->isEnabled());
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("EXE Extractor"));
    EXPECT_TRUE(wizard->Frame1()->isVisible());
    EXPECT_FALSE(wizard->Frame3()->isVisible());

    click(*wizard, "Command4");
    EXPECT_TRUE(wizard->Frame3()->isVisible());
    // Continuing is blocked until a file has been chosen; the same button is checked again after
    // the choice.
    EXPECT_FALSE(child<QPushButton>(*wizard, "Command5")->isEnabled());
    dialogs->fileAnswers.push_back(exe);
    click(*wizard, "Command2");
    ASSERT_EQ(dialogs->fileRequests.size(), 1u);
    EXPECT_EQ(dialogs->fileRequests[0].title, QStringLiteral("Open file to extract"));
    EXPECT_EQ(dialogs->fileRequests[0].initialName, QStringLiteral("*.exe"));
    EXPECT_EQ(text(*wizard, "Text1"), exe);
    EXPECT_TRUE(child<QPushButton>(*wizard, "Command5")->isEnabled());

    click(*wizard, "Command5");
    EXPECT_TRUE(wizard->Frame4()->isVisible());
    EXPECT_EQ(text(*wizard, "Text2"), exe);

    click(*wizard, "Command1");
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0].text, QStringLiteral("Movie has been extracted to game.swf"));
    EXPECT_EQ(dialogs->messages[0].title, QStringLiteral("Reel Deck"));
    EXPECT_EQ(dialogs->messages[0].icon, Dialogs::Icon::Information);
    // The output name is the chosen path without its last four characters plus .swf, so game.exe
    // becomes game.swf in the same folder.
    EXPECT_EQ(readFile(local(exe.chopped(4) + ".swf")), movieBytes);
    EXPECT_EQ(readFile(local(exe)), file);
    // The wizard stays on the extraction page, the main window still waits.
    EXPECT_TRUE(wizard->Frame4()->isVisible());
    EXPECT_FALSE(window->isEnabled());
}

TEST_F(ExtractorWizardTest, FailuresAreToldAndChangeNothing) {
    auto window = start();
    const QString folderPath = makeTempFolder();
    // One refused extraction: the chosen path, the content written there, and the single message
    // expected with its icon.
    struct Case {
        const char* name;
        QString file;
        Bytes bytes;
        QString message;
        Dialogs::Icon icon;
    };
    // This content does hold a movie, so the cases that use it can only be refused because of the
    // file name.
    const Bytes withMovie = concat({executableLike(2000), movie('F')});
    // Both name cases follow from cutting four characters and adding .swf: movie.swf would give
    // movie.swf again, and abc has just three characters to cut.
    const std::vector<Case> cases = {
        {"no movie", folderPath + "/plain.exe", executableLike(70000),
         QStringLiteral("EXE file doesn't include a SWF film"), Dialogs::Icon::None},
        {"the output would be the chosen file", folderPath + "/movie.swf", withMovie,
         QStringLiteral(
             "The movie would be written over the selected file itself. Nothing has been changed."),
         Dialogs::Icon::Warning},
        {"a name too short", folderPath + "/abc", withMovie,
         QStringLiteral(
             "The file name is too short to name the extracted movie after it. Nothing has been changed."),
         Dialogs::Icon::Warning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(local(c.file), c.bytes);
        frmEX* wizard = openWizard(*window);
        // The window and its dialogs are shared by all cases, so old messages must go before the
        // count below can mean this case alone.
        dialogs->messages.clear();
        chooseAndContinue(*wizard, c.file);
        click(*wizard, "Command1");
        ASSERT_EQ(dialogs->messages.size(), 1u);
        EXPECT_EQ(dialogs->messages[0].text, c.message);
        EXPECT_EQ(dialogs->messages[0].title, QStringLiteral("Reel Deck"));
        EXPECT_EQ(dialogs->messages[0].icon, c.icon);
        EXPECT_EQ(readFile(local(c.file)), c.bytes);
        // The expected count is the case's index plus one: 1 file after the first case, 3 after
        // the third, because every pass adds its own input to the shared folder. The loop variable
        // must stay a reference, or the pointer difference would no longer give the index. Hidden
        // files are counted too, so a leftover temporary file would show.
        EXPECT_EQ(QDir(folderPath).entryList(QDir::Files | QDir::Hidden).size(),
                  qsizetype(&c - cases.data() + 1))
            << "a file was left behind";
        // Cancelling hides the wizard, and the next openWizard begins on the first page again.
        click(*wizard, "Command7");
    }
}

TEST_F(ExtractorWizardTest, TheContinueCheckWantsAFileThatExists) {
    auto window = start();
    const QString exe = makeTempFolder() + "/gone.exe";
    writeFile(local(exe), executableLike(100));
    frmEX* wizard = openWizard(*window);
    click(*wizard, "Command4");
    dialogs->fileAnswers.push_back(exe);
    click(*wizard, "Command2");
    // The file exists when it is chosen and is gone when Continue is pressed, so the check has to
    // happen at the click and not at the choice.
    QFile::remove(exe);
    click(*wizard, "Command5");
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0].text, QStringLiteral("The selected file doesn't exist."));
    EXPECT_EQ(dialogs->messages[0].title, QStringLiteral("Reel Deck Extractor"));
    EXPECT_EQ(dialogs->messages[0].icon, Dialogs::Icon::Warning);
    EXPECT_FALSE(wizard->Frame4()->isVisible());
    EXPECT_TRUE(wizard->Frame3()->isVisible());
}

TEST_F(ExtractorWizardTest, ChoosingNothingOrThePatternChangesNothing) {
    auto window = start();
    frmEX* wizard = openWizard(*window);
    click(*wizard, "Command4");
    // The empty optional stands for a dialog that returns no file; the others are a bare pattern,
    // a blank and an empty text. All four run in the same wizard, so one wrongly accepted answer
    // would also show in the next round.
    for (const std::optional<QString>& answer : {std::optional<QString>(), std::optional<QString>("*.swf"),
                                                 std::optional<QString>(" "), std::optional<QString>("")}) {
        dialogs->fileAnswers.push_back(answer);
        click(*wizard, "Command2");
        EXPECT_EQ(text(*wizard, "Text1"), QString());
        EXPECT_FALSE(child<QPushButton>(*wizard, "Command5")->isEnabled());
    }
}

TEST_F(ExtractorWizardTest, CancelKeepsTheChoiceAndTheCloseBoxDiscardsIt) {
    auto window = start();
    const QString exe = makeTempFolder() + "/kept.exe";
    writeFile(local(exe), executableLike(100));
    // There is one cancel button on each page: Command3 on Frame1, Command6 on Frame3 and Command7
    // on Frame4. The order matters, because the last round needs the file chosen in the second.
    for (const char* cancel : {"Command3", "Command6", "Command7"}) {
        SCOPED_TRACE(cancel);
        frmEX* wizard = openWizard(*window);
        EXPECT_TRUE(wizard->Frame1()->isVisible());
        EXPECT_FALSE(wizard->Frame3()->isVisible());
        EXPECT_FALSE(wizard->Frame4()->isVisible());
        if (QLatin1String(cancel) != QLatin1String("Command3"))
            click(*wizard, "Command4");
        // The file is chosen in this round alone. In the Command7 round Continue can be pressed
        // only because the hidden wizard has kept the choice.
        if (QLatin1String(cancel) == QLatin1String("Command6") && text(*wizard, "Text1").isEmpty()) {
            dialogs->fileAnswers.push_back(exe);
            click(*wizard, "Command2");
        }
        if (QLatin1String(cancel) == QLatin1String("Command7"))
            click(*wizard, "Command5");
        click(*wizard, cancel);
        EXPECT_FALSE(wizard->isVisible());
        EXPECT_TRUE(window->isEnabled());
        EXPECT_EQ(window->tools().extractor(), wizard) << "cancel only hides the wizard";
    }
    frmEX* wizard = openWizard(*window);
    EXPECT_EQ(text(*wizard, "Text1"), exe);
    EXPECT_TRUE(child<QPushButton>(*wizard, "Command5")->isEnabled());

    wizard->close();
    // The events have to run before the closed wizard is gone and extractor() gives null; the next
    // opening then makes a fresh one with an empty choice.
    settle();
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(window->tools().extractor(), nullptr);
    wizard = openWizard(*window);
    EXPECT_EQ(text(*wizard, "Text1"), QString());
    EXPECT_FALSE(child<QPushButton>(*wizard, "Command5")->isEnabled());
}

} // namespace
