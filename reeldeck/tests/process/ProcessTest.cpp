// Runs the real program as a user's desktop would: started with a movie, then
// asked to end by the system.
#include "../support/TestHttpServer.h"
#include "../support/WaitFor.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(Process, TerminationSignalRunsTheQuitSequenceAndExitsCleanly) {
    QTemporaryDir config;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", config.path());
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    // The program says "first-frame" once the movie's first frame is on show.
    env.insert("REELDECK_BENCH", "1");
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(REELDECK_BIN_DIR "/reeldeck"),
                  {QStringLiteral(REELDECK_BIN_DIR "/welcome.swf")});
    ASSERT_TRUE(program.waitForStarted(10000));
    // Let it load and show its movie before asking it to end.
    QByteArray out;
    ASSERT_TRUE(waitFor(
        [&] {
            out += program.readAllStandardOutput();
            return out.contains("first-frame") || program.state() != QProcess::Running;
        },
        60000));
    ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "killed by the signal instead of quitting";
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}

// The program's settings in the folder a run was given, read as the program stores them.
QStringList storedHistory(const QString& configFolder) {
    QSettings store(configFolder + QStringLiteral("/Reel Deck/Reel Deck.conf"), QSettings::IniFormat);
    QStringList entries;
    const int count = store.value(QStringLiteral("ReadIn/Default")).toString().toInt();
    for (int i = 0; i < count; ++i)
        entries.append(store.value(QString::number(i) + QStringLiteral("/Default")).toString());
    return entries;
}

// One run of the program with an address on its command line: it waits until
// the page has loaded in the web panel (the page asks for a mark a moment
// after its load), then ends the program by the system's signal.
void runUntilLoadedThenTerminate(const QString& configFolder, TestHttpServer& server, const QString& path) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", configFolder);
    env.insert("ASAN_OPTIONS", "detect_leaks=0:new_delete_type_mismatch=0");
    env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(REELDECK_BIN_DIR "/reeldeck"), {server.url(path)});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString mark = path + QStringLiteral(".loaded");
    ASSERT_TRUE(waitFor([&] { return server.requests().contains(mark); }, 60000))
        << program.readAllStandardError().toStdString();
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}

TEST(Process, TheAddressHistorySurvivesARestartEndedBySignal) {
    QTemporaryDir config;
    TestHttpServer server;
    for (const char* path : {"/first.htm", "/second.htm"}) {
        server.page(QLatin1String(path),
                    QByteArray("<html><head><title>t</title></head><body onload=\"setTimeout(function(){"
                               "new Image().src='") +
                        path + ".loaded';}, 300)\">page</body></html>");
        server.page(QLatin1String(path) + QStringLiteral(".loaded"), "");
    }
    const QString first = server.url("/first.htm");
    const QString second = server.url("/second.htm");

    runUntilLoadedThenTerminate(config.path(), server, "/first.htm");
    const QStringList afterFirst = storedHistory(config.path());
    ASSERT_TRUE(afterFirst.contains(first)) << afterFirst.join(" | ").toStdString();

    // The second run starts from the stored list and adds to its end.
    runUntilLoadedThenTerminate(config.path(), server, "/second.htm");
    const QStringList afterSecond = storedHistory(config.path());
    ASSERT_GT(afterSecond.size(), afterFirst.size());
    EXPECT_EQ(afterSecond.mid(0, afterFirst.size()), afterFirst);
    EXPECT_TRUE(afterSecond.mid(afterFirst.size()).contains(second)) << afterSecond.join(" | ").toStdString();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
