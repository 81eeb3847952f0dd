#pragma once

#include "WindowCommands.h"
#include "WindowControls.h"
#include "WindowState.h"

#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class Chrome;
class FullScreen;
class MovieOpening;
class PlayerShortcuts;
class Portal;
class ChangeRes;
class ToolWindows;
class Transport;
class VersionReminder;
class WindowFrame;

// The main window. It owns every control of the window under its design name
// and offers the program's commands by their names; the behaviour behind a
// command lives in its subsystem's class, which this window owns and hands
// the typed controls, the window state and the commands it needs.
class frmPlayer : public QWidget, public WindowCommands {
    Q_OBJECT

  public:
    explicit frmPlayer(const QString& programFolder, QWidget* parent = nullptr);
    ~frmPlayer() override;

    // Runs the load sequence: sizing frame, size, show, the command line, play,
    // and the hooks of the other subsystems.
    void Load(const QString& commandLine);

    // Commands, reached from the menus and buttons (the chrome routes them).
    void mloadmovie_Click() override;
    void minternet_Click() override;
    void mfullscreen_Click() override;
    void mnormal_Click() override;
    void mstretch_Click() override;
    void mexeex_Click() override;
    void mvisit_Click() override;
    void mclearhistory_Click() override;
    void mcopyrights_Click() override;
    void mupdate_Click() override;
    void mhtmlhelp_Click() override;
    void mplayerlink_Click() override;
    void VisitRun() override;
    // The open-from-internet dialog's way to toggle the web panel.
    void mvisitclick();
    void UnloadReelDeck() override;
    void symMin_Click() override;
    void symMax_Click() override;
    void symBack_Click() override;
    void symForward_Click() override;
    void symPlay_Click() override;
    void symPause_Click() override;
    void symStop_Click() override;
    void Image12_Click();
    void DisableSysMenu();
    void RefreshPosition();
    void Player_OnReadyStateChange(int newState);
    void Slider_PositionChanged(std::int32_t& oldPosition, std::int32_t& newPosition);
    void Timer1_Timer(); // the first-run check
    // The address history: loaded at start, saved at shutdown. Loading is
    // false when no history was stored (the list stays empty).
    bool LoadEntrysReg();
    void SaveEntrysReg();
    void CheckPlayerVersion();
    // The display mode: recorded once at startup, put back at every way out.
    void RecordResolution();
    void RestoreResolution();
    void PlayerTimer_Timer(); // the player reminder
    // Opens a movie file as "Open swf" does once a file is chosen (a dropped file).
    void openMovieFile(const QString& fileName);

    // The layout rule, run on every resize and by the web panel after it shows or hides.
    void Resize();
    // Gives the window a sizing frame (true) or takes it away (false).
    void DoResize(QWidget* hWndParent, QWidget* hWndObject, bool bStatus);

    void SetTitleCaption(const QString& text);
    QString programFolder() const { return m_programFolder; }
    // The mode flags (onWeb, onFullScreen) with their change signals.
    WindowState& state() { return m_state; }

    // The controls, typed; the subsystems are handed these.
    const WindowControls& controls() const { return m_controls; }
    MoviePlayer* Player() const { return m_controls.Player; }
    WebView* PortalElement() const { return m_controls.PortalElement; }
    QWidget* PortalBrowser() const { return m_controls.PortalBrowser; }
    QComboBox* VisitList() const { return m_controls.VisitList; }
    ClickLabel* txtCaption() const { return m_controls.txtCaption; }
    ClickLabel* Label3() const { return m_controls.Label3; }
    QWidget* InfoBar() const { return m_controls.InfoBar; }
    ControlSite* Slider() const { return m_controls.Slider; }
    Chrome& chrome() { return *m_chrome; }
    Transport& transport() { return *m_transport; }
    Portal& portal() { return *m_portal; }
    ToolWindows& tools() { return *m_tools; }
    QTimer& STB_Timer() { return m_stbTimer; }
    QTimer& Timer1() { return m_timer1; }
    QTimer& PlayerTimer();
    VersionReminder& versionReminder() { return *m_versionReminder; }
    ChangeRes& changeRes() { return *m_changeRes; }
    FullScreen& fullScreen() { return *m_fullScreen; }

    // How the process ends at the close of UnloadReelDeck; tests replace it.
    void setProcessEnd(std::function<void()> end) { m_processEnd = std::move(end); }
    bool unloading() const { return m_unloading; }

    // Where the seek bar's library is looked for, in order; tests replace it
    // (nothing: the program folder, then the build's output folder).
    static void setSliderLibraryFolders(std::optional<QStringList> folders);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void createControls();
    void createTitleBar();
    void createMenuBand();
    void createAddressRow();
    void createMovieArea();
    void createInfoBar();
    void createSeekBar();
    void createConnections();
    void handleCommandLine(const QString& commandLine);
    void declareMinimumSize();
    void setTwipsSize(int width, int height);

    QString m_programFolder;
    std::function<void()> m_processEnd;
    bool m_unloading = false;
    bool m_layingOut = false;

    // Before the subsystems, which hold on to them.
    WindowControls m_controls;
    WindowState m_state;
    QTimer m_stbTimer;
    QTimer m_timer1;

    std::unique_ptr<WindowFrame> m_frame;
    std::unique_ptr<MovieOpening> m_movieOpening;
    std::unique_ptr<Chrome> m_chrome;
    std::unique_ptr<Transport> m_transport;
    std::unique_ptr<PlayerShortcuts> m_shortcuts;
    std::unique_ptr<Portal> m_portal;
    std::unique_ptr<ToolWindows> m_tools;
    std::unique_ptr<VersionReminder> m_versionReminder;
    std::unique_ptr<ChangeRes> m_changeRes;
    std::unique_ptr<FullScreen> m_fullScreen;
    QString m_seekBarError;
};
