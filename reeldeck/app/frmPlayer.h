#pragma once

#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QPushButton;
class Chrome;
class ClickLabel;
class ChangeRes;
class ControlSite;
class LineItem;
class MoviePlayer;
class MovieOpening;
class PictureBox;
class PlayerShortcuts;
class ShapeRect;
class ToolWindows;
class Transport;
class VersionReminder;
class WebView;
class WindowFrame;

// The main window. It owns every control of the window under its design name
// and offers the program's commands by their names; the behaviour behind a
// command lives in its subsystem's class, which this window owns.
class frmPlayer : public QWidget {
    Q_OBJECT

  public:
    explicit frmPlayer(const QString& programFolder, QWidget* parent = nullptr);
    ~frmPlayer() override;

    // Runs the load sequence: sizing frame, size, show, the command line, play,
    // and the hooks of the other subsystems.
    void Load(const QString& commandLine);

    // Commands, reached from the menus and buttons (the chrome routes them).
    void mloadmovie_Click();
    void minternet_Click();
    void mfullscreen_Click();
    void mnormal_Click();
    void mstretch_Click();
    void mexeex_Click();
    void mvisit_Click();
    void mclearhistory_Click();
    void mcopyrights_Click();
    void mupdate_Click();
    void mhtmlhelp_Click();
    void mplayerlink_Click();
    void VisitRun();
    void UnloadReelDeck();
    void symMin_Click();
    void symMax_Click();
    void symBack_Click();
    void symForward_Click();
    void symPlay_Click();
    void symPause_Click();
    void symStop_Click();
    void Image12_Click();
    void DisableSysMenu();
    void RefreshPosition();
    void Player_OnReadyStateChange(int newState);
    void Slider_PositionChanged(std::int32_t& oldPosition, std::int32_t& newPosition);
    void Timer1_Timer(); // the first-run check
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
    QString onFullScreen = QStringLiteral("False");
    // True while the portal panel is shown; the portal writes it, the menus read it.
    bool onWeb = false;

    // The controls other subsystems drive.
    MoviePlayer* Player() const { return m_player; }
    WebView* PortalElement() const { return m_portalElement; }
    QWidget* PortalBrowser() const { return m_portalBrowser; }
    QComboBox* VisitList() const { return m_visitList; }
    ClickLabel* txtCaption() const { return m_txtCaption; }
    ClickLabel* Label3() const { return m_label3; }
    QWidget* InfoBar() const { return m_infoBar; }
    ControlSite* Slider() const { return m_slider; }
    Chrome& chrome() { return *m_chrome; }
    Transport& transport() { return *m_transport; }
    ToolWindows& tools() { return *m_tools; }
    QTimer& STB_Timer() { return m_stbTimer; }
    QTimer& Timer1() { return m_timer1; }
    QTimer& PlayerTimer();
    VersionReminder& versionReminder() { return *m_versionReminder; }
    ChangeRes& changeRes() { return *m_changeRes; }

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

    std::unique_ptr<WindowFrame> m_frame;
    std::unique_ptr<MovieOpening> m_movieOpening;
    std::unique_ptr<Chrome> m_chrome;
    std::unique_ptr<Transport> m_transport;
    std::unique_ptr<PlayerShortcuts> m_shortcuts;
    std::unique_ptr<ToolWindows> m_tools;
    std::unique_ptr<VersionReminder> m_versionReminder;
    std::unique_ptr<ChangeRes> m_changeRes;

    QTimer m_stbTimer;
    QTimer m_timer1;

    // Title bar.
    ShapeRect* m_shape1 = nullptr;
    LineItem* m_line1 = nullptr;
    LineItem* m_line2 = nullptr;
    LineItem* m_line5 = nullptr;
    PictureBox* m_image25 = nullptr;
    ClickLabel* m_txtCaption = nullptr;
    QWidget* m_picture1 = nullptr;
    // Menu band and toolbar.
    ShapeRect* m_shape2 = nullptr;
    LineItem* m_line4 = nullptr;
    QWidget* m_picture3 = nullptr;
    PictureBox* m_image1 = nullptr;
    // Address row.
    QComboBox* m_visitList = nullptr;
    QWidget* m_picture2 = nullptr;
    QPushButton* m_visitButton = nullptr;
    // Movie area and web panel.
    MoviePlayer* m_player = nullptr;
    QWidget* m_portalBrowser = nullptr;
    WebView* m_portalElement = nullptr;
    PictureBox* m_image12 = nullptr;
    // Bottom bar.
    QWidget* m_infoBar = nullptr;
    ShapeRect* m_shape4 = nullptr;
    ShapeRect* m_shape3 = nullptr;
    ClickLabel* m_label3 = nullptr;
    ControlSite* m_slider = nullptr;
    QString m_seekBarError;
    PictureBox* m_picture9 = nullptr;
};
