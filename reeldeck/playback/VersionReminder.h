#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>

class QWidget;
class frmGetPlayer;

// The player version check and reminder. The program wants movie player 7 or
// higher; when the player reports less and the user has not switched the
// reminder off, the reminder window shows one second later.
class VersionReminder : public QObject {
    Q_OBJECT

  public:
    // The lowest player version that needs no reminder, major version in the upper 16 bits.
    static constexpr int kWantedVersion = 0x70000;

    // `playerVersion` asks the player for its version; `endProgram` ends the
    // process at once, without the quit sequence.
    VersionReminder(QWidget& mainWindow, std::function<int()> playerVersion,
                    std::function<void()> endProgram);
    ~VersionReminder() override;

    // Arms PlayerTimer when the player is too old and the reminder is on.
    void CheckPlayerVersion();
    // PlayerTimer's tick: shows the reminder, with the main window disabled.
    void PlayerTimer_Timer();

    QTimer& PlayerTimer() { return m_playerTimer; }
    // The reminder window once it has been shown, else null.
    frmGetPlayer* window() const;
    // Removes the reminder window without any of its closing steps (the program is quitting).
    void discard();

    // Replaces the version the player reports, for tests (nothing: the player's own).
    static void setReportedVersion(std::optional<int> version);

  private:
    void ok(bool dontRemindAgain);
    void download();
    void closedOtherwise();
    void giveBackMainWindow();

    QWidget& m_mainWindow;
    std::function<int()> m_playerVersion;
    std::function<void()> m_endProgram;
    QTimer m_playerTimer;
    QPointer<frmGetPlayer> m_window;
};
