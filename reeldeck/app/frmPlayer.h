#pragma once

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QPushButton;
class ClickLabel;
class LineItem;
class MoviePlayer;
class MovieOpening;
class PictureBox;
class ShapeRect;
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

    // Commands.
    void mloadmovie_Click();
    void mvisit_Click();
    void mnormal_Click();
    void mstretch_Click();
    void UnloadReelDeck();
    void symMin_Click();
    void symMax_Click();
    void DisableSysMenu();
    void RefreshPosition();
    void Timer1_Timer(); // the first-run check

    // The layout rule, run on every resize and by the web panel after it shows or hides.
    void Resize();
    // Gives the window a sizing frame (true) or takes it away (false).
    void DoResize(QWidget* hWndParent, QWidget* hWndObject, bool bStatus);

    void SetTitleCaption(const QString& text);
    QString programFolder() const { return m_programFolder; }
    QString onFullScreen = QStringLiteral("False");

    // The controls other subsystems drive.
    MoviePlayer* Player() const { return m_player; }
    WebView* PortalElement() const { return m_portalElement; }
    QWidget* PortalBrowser() const { return m_portalBrowser; }
    QComboBox* VisitList() const { return m_visitList; }
    ClickLabel* txtCaption() const { return m_txtCaption; }
    ClickLabel* Label3() const { return m_label3; }
    QWidget* InfoBar() const { return m_infoBar; }
    QTimer& STB_Timer() { return m_stbTimer; }
    QTimer& Timer1() { return m_timer1; }

    // How the process ends at the close of UnloadReelDeck; tests replace it.
    void setProcessEnd(std::function<void()> end) { m_processEnd = std::move(end); }
    bool unloading() const { return m_unloading; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createControls();
    void createTitleBar();
    void createMenuBand();
    void createAddressRow();
    void createMovieArea();
    void createInfoBar();
    void createConnections();
    void handleCommandLine(const QString& commandLine);
    void setTwipsSize(int width, int height);

    QString m_programFolder;
    std::function<void()> m_processEnd;
    bool m_unloading = false;
    bool m_layingOut = false;

    std::unique_ptr<WindowFrame> m_frame;
    std::unique_ptr<MovieOpening> m_movieOpening;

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
    PictureBox* m_picture9 = nullptr;
};
