/*
 * Runs the main window's commands and checks what they leave behind: the player's movie and state,
 * the caption, the list of visited movies, the messages and the registry. File dialogs are
 * scripted, so a test queues an answer first, then calls the command, then reads the recorded
 * request and any message. An answer of nullopt cancels the dialog. Some of what the program
 * remembers outlives a window, so SetUp deletes its registry key before a test starts its first
 * one.
 */
#include "app/MainModule.h"
#include "app/MoviePlayer.h"
#include "app/Registry.h"
#include "app/frmPlayer.h"
#include "app/widgets/ClickLabel.h"
#include "support/ScriptedDialogs.h"
#include "support/TestApp.h"
#include "support/TestMovies.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Lies under the key that SetUp deletes, so a test begins with no first-run value unless it writes
// one.
const QString kFirstRun = QStringLiteral("HKCU\\Software\\Reel Deck\\FirstRun");

class MovieOpeningTest : public ::testing::Test {
protected:
    // The scripted dialogs are installed and the registry key deleted before a test calls start(),
    // so the new window meets neither a real dialog nor values left by an earlier test.
    void SetUp() override {
        ensureTestApp();
        dialogs = &ScriptedDialogs::install();
        Registry::RegistryDelete(QStringLiteral("HKCU\\Software\\Reel Deck\\"));
        movies = makeTempFolder();
    }

    // Builds the window as the program does, then gives it an empty process-end handler. The
    // registry is not cleared here, so a second start() in one test sees what the first run
    // stored; the restart test depends on that.
    std::unique_ptr<frmPlayer> start(bool withWelcome = false) {
        auto window = MainModule::Main(makeProgramFolder(true, true, withWelcome), QString());
        window->setProcessEnd([] {});
        window->Timer1().stop(); // tests run the first-run check themselves
        return window;
    }

    // Refers to the object that install() returned and is not deleted here. Tests push to
    // fileAnswers and read fileRequests and messages.
    ScriptedDialogs* dialogs = nullptr;
    QString movies;
};

TEST_F(MovieOpeningTest, OpeningAMoviePlaysItAndNamesIt) {
    auto window = start();
    const QString movie = writeTestMovie(movies + "/short.swf", 30);
    dialogs->fileAnswers.push_back(movie);
    window->mloadmovie_Click();

    ASSERT_EQ(dialogs->fileRequests.size(), 1u);
    EXPECT_EQ(dialogs->fileRequests[0].title, QStringLiteral("Open movie..."));
    EXPECT_EQ(dialogs->fileRequests[0].initialName, QStringLiteral("*.swf"));
    EXPECT_TRUE(dialogs->fileRequests[0].filter.contains("*.swf"));
    EXPECT_EQ(window->Player()->Movie(), movie);
    EXPECT_TRUE(window->Player()->Playing());
    EXPECT_EQ(window->Player()->TotalFrames().value_or(0), 30);
    // The caption is cut to 30 characters before the dots. "Reel Deck (" takes 11 of them, so 19
    // characters of the path remain and the closing bracket is lost.
    EXPECT_EQ(window->txtCaption()->text(), QString("Reel Deck (" + movie + ")").left(30) + "...");
    EXPECT_EQ(window->VisitList()->count(), 1);
    EXPECT_EQ(window->VisitList()->currentText(), movie);
    EXPECT_TRUE(dialogs->messages.empty());

    // The same file again adds it again.
    dialogs->fileAnswers.push_back(movie);
    window->mloadmovie_Click();
    EXPECT_EQ(window->VisitList()->count(), 2);
}

TEST_F(MovieOpeningTest, CancellingLeavesTheMovieStoppedOnItsFrame) {
    auto window = start();
    const QString movie = writeTestMovie(movies + "/m.swf", 50);
    dialogs->fileAnswers.push_back(movie);
    window->mloadmovie_Click();
    // Leaves frame 1 on purpose: if the cancelled command reloaded or rewound the movie, the frame
    // would no longer be 7.
    window->Player()->GotoFrame(7);
    dialogs->fileAnswers.push_back(std::nullopt);
    window->mloadmovie_Click();
    EXPECT_FALSE(window->Player()->Playing());
    EXPECT_EQ(window->Player()->CurrentFrame().value_or(0), 7);
    EXPECT_EQ(window->Player()->Movie(), movie);
    EXPECT_EQ(window->VisitList()->count(), 1);
}

TEST_F(MovieOpeningTest, ThePatternItselfLoadsNothing) {
    auto window = start();
    // The dialog opens with this pattern as its initial name, so accepting it unchanged hands the
    // pattern back as if it were a file. That must count as no choice, without a "File not found"
    // message.
    dialogs->fileAnswers.push_back(QStringLiteral("*.swf"));
    window->mloadmovie_Click();
    EXPECT_EQ(window->Player()->Movie(), QString());
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_EQ(window->txtCaption()->text(), QStringLiteral("Reel Deck (no movie)"));
}

TEST_F(MovieOpeningTest, AMissingFileIsReportedAndTheOldMovieResumes) {
    auto window = start();
    const QString movie = writeTestMovie(movies + "/m.swf", 50);
    dialogs->fileAnswers.push_back(movie);
    window->mloadmovie_Click();
    // Nothing is written at this path. The check for existence has to come before the player is
    // given the new name, or the old movie would be lost.
    const QString missing = movies + "/gone.swf";
    dialogs->fileAnswers.push_back(missing);
    window->mloadmovie_Click();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0].text, "File not found: " + missing + "!");
    EXPECT_EQ(dialogs->messages[0].title, QStringLiteral("Reel Deck"));
    EXPECT_EQ(dialogs->messages[0].icon, Dialogs::Icon::Exclamation);
    EXPECT_EQ(window->Player()->Movie(), movie);
    EXPECT_TRUE(window->Player()->Playing());
}

TEST_F(MovieOpeningTest, AFileThatIsNotAMovieLeavesThePlayerEmptyAndSaysWhy) {
    auto window = start();
    const QString junk = movies + "/junk.swf";
    {
        // The inner scope closes the file, so its buffered bytes are on disk before the player
        // reads them.
        QFile file(junk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is not a movie at all");
    }
    dialogs->fileAnswers.push_back(junk);
    window->mloadmovie_Click();
    // The file exists, so this failure comes from loading and not from the missing-file check. The
    // old movie is not kept here: the reason appears in Label3 and the frame count has no value.
    EXPECT_FALSE(window->Player()->TotalFrames().has_value());
    EXPECT_FALSE(window->Player()->Playing());
    EXPECT_TRUE(window->Label3()->text().startsWith("The movie could not be played"));
    window->RefreshPosition(); // ends quietly without a movie
}

// Only the exact text "no" suppresses the welcome movie: "No" and "no " with a trailing space
// still count as a first run. Whatever was stored, "no" is stored afterwards, even when there was
// no welcome file to play.
TEST_F(MovieOpeningTest, FirstRunPlaysTheWelcomeMovieOnce) {
    struct Case {
        QString stored;
        bool welcomePresent;
        bool plays;
    };
    const Case cases[] = {
        {QString(), true, true}, {QStringLiteral("No"), true, true}, {QStringLiteral("no "), true, true},
        {QStringLiteral("no"), true, false}, {QString(), false, false},
    };
    for (const Case& c : cases) {
        // The previous case left "no" behind, which would keep the next one from playing.
        Registry::RegistryDelete(QStringLiteral("HKCU\\Software\\Reel Deck\\"));
        // An empty string in the table means that the value is absent, not that it is stored
        // empty.
        if (!c.stored.isEmpty())
            Registry::RegistryWrite(kFirstRun, c.stored, "REG_SZ");
        auto window = start(c.welcomePresent);
        // start() stopped the timer, so it is started again; otherwise the check that the handler
        // stops it would pass without proving anything.
        window->Timer1().start();
        window->Timer1_Timer();
        EXPECT_FALSE(window->Timer1().isActive());
        EXPECT_EQ(Registry::RegistryRead(kFirstRun), QStringLiteral("no"));
        const QString welcome = window->programFolder() + "/welcome.swf";
        if (c.plays) {
            EXPECT_EQ(window->Player()->Movie(), welcome);
            EXPECT_TRUE(window->Player()->Playing());
            EXPECT_FALSE(window->Player()->Loop());
            // This caption has no brackets: "Reel Deck " takes 10 characters and leaves 20 for the
            // path.
            EXPECT_EQ(window->txtCaption()->text(), QString("Reel Deck " + welcome).left(30) + "...");
        } else {
            EXPECT_EQ(window->Player()->Movie(), QString()) << c.stored.toStdString();
            EXPECT_EQ(window->txtCaption()->text(), QStringLiteral("Reel Deck (no movie)"));
        }
    }
}

TEST_F(MovieOpeningTest, ScaleModeCommandsOnlySetTheProperty) {
    auto window = start();
    EXPECT_EQ(window->Player()->ScaleMode(), 0);
    window->mnormal_Click();
    EXPECT_EQ(window->Player()->ScaleMode(), 3);
    // The mode was set while no movie was open. Opening one afterwards must not put it back to 0.
    dialogs->fileAnswers.push_back(writeTestMovie(movies + "/m.swf"));
    window->mloadmovie_Click();
    EXPECT_EQ(window->Player()->ScaleMode(), 3);
    window->mstretch_Click();
    EXPECT_EQ(window->Player()->ScaleMode(), 0);
}

TEST_F(MovieOpeningTest, TheDialogStartsInTheFolderOfTheLastMovieAcrossARestart) {
    const QString first = writeTestMovie(makeTempFolder() + "/first/a.swf");
    const QString second = writeTestMovie(makeTempFolder() + "/second dir/b.swf");
    auto startFolderOfNextDialog = [&](frmPlayer& window) {
        // Cancelling lets the helper read the start folder without opening a movie. The request is
        // recorded during the click, so the last one belongs to this call.
        dialogs->fileAnswers.push_back(std::nullopt);
        window.mloadmovie_Click();
        return dialogs->fileRequests.back().startFolder;
    };
    {
        auto window = start();
        // Nothing opened yet: the platform chooses.
        EXPECT_EQ(startFolderOfNextDialog(*window), QString());
        dialogs->fileAnswers.push_back(first);
        window->mloadmovie_Click();
        EXPECT_EQ(startFolderOfNextDialog(*window), QFileInfo(first).absolutePath());
        // A dropped movie is opened too; a chosen file that is missing is not.
        window->openMovieFile(second);
        // If a missing choice were remembered, the next dialog would start in the "gone" folder
        // instead of the second movie's.
        dialogs->fileAnswers.push_back(movies + "/gone/c.swf");
        window->mloadmovie_Click();
        EXPECT_EQ(startFolderOfNextDialog(*window), QFileInfo(second).absolutePath());
    }
    // The next run starts where the last one left off.
    auto restarted = start();
    // The first window was destroyed at the end of its scope, so the folder must have been stored
    // outside it.
    EXPECT_EQ(startFolderOfNextDialog(*restarted), QFileInfo(second).absolutePath());

    // A remembered folder that has gone leaves the choice to the platform again.
    QDir(QFileInfo(second).absolutePath()).removeRecursively();
    auto afterRemoval = start();
    EXPECT_EQ(startFolderOfNextDialog(*afterRemoval), QString());
}

} // namespace
