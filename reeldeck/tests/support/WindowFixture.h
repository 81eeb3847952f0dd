#pragma once

#include "app/MainModule.h"
#include "app/Registry.h"
#include "app/frmPlayer.h"
#include "support/RecordingUrlOpener.h"
#include "support/ScriptedDialogs.h"
#include "support/TestApp.h"
#include "support/TestMovies.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A started main window with scripted dialogs, a recording url opener and a
// fresh settings store; the process end only counts.
class WindowFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureTestApp();
        dialogs = &ScriptedDialogs::install();
        urls = &RecordingUrlOpener::install();
        Registry::RegistryDelete(QStringLiteral("HKCU\\Software\\Reel Deck\\"));
        // The first-run welcome movie stays out of the way.
        Registry::RegistryWrite(QStringLiteral("HKCU\\Software\\Reel Deck\\FirstRun"), QStringLiteral("no"),
                                QStringLiteral("REG_SZ"));
        folder = makeProgramFolder();
    }

    void TearDown() override { frmPlayer::setSliderLibraryFolders(std::nullopt); }

    std::unique_ptr<frmPlayer> start(const QString& commandLine = QString()) {
        auto window = MainModule::Main(folder, commandLine);
        if (window)
            window->setProcessEnd([this] { ++processEnds; });
        settle();
        return window;
    }

    static void settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(5);
        }
    }

    template <typename T = QWidget> static T* child(QObject& parent, const char* name) {
        T* found = parent.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Moves the pointer onto the middle of a widget (by way of a neighbouring
    // pixel, so a pointer already there still moves).
    static void hover(QWidget* widget) {
        QTest::mouseMove(widget, widget->rect().center() + QPoint(1, 1));
        QTest::mouseMove(widget, widget->rect().center());
    }

    ScriptedDialogs* dialogs = nullptr;
    RecordingUrlOpener* urls = nullptr;
    QString folder;
    int processEnds = 0;
};
