#pragma once

class ClickLabel;
class ControlSite;
class LineItem;
class MoviePlayer;
class PictureBox;
class QComboBox;
class QPushButton;
class QWidget;
class ShapeRect;
class WebView;

// Typed pointers to the main window's controls, filled where the controls are
// made, so that the subsystems drive them without looking them up by name.
// Every control also keeps its design name as objectName for tests and tools.
// Field names are the design names.
struct WindowControls {
    QWidget* window = nullptr;

    // Title bar.
    PictureBox* Image1 = nullptr; // transparent mouse area under caption, menus and toolbar
    ShapeRect* Shape1 = nullptr;
    LineItem* Line1 = nullptr;
    LineItem* Line2 = nullptr;
    LineItem* Line5 = nullptr;
    PictureBox* Image25 = nullptr;
    ClickLabel* txtCaption = nullptr;
    QWidget* Picture1 = nullptr;
    PictureBox* Image3 = nullptr;
    PictureBox* symMin = nullptr;
    PictureBox* Image4 = nullptr;
    PictureBox* symMax = nullptr;
    PictureBox* Image2 = nullptr;
    PictureBox* symQuit = nullptr;

    // Menu band and toolbar.
    ShapeRect* Shape2 = nullptr;
    LineItem* Line4 = nullptr;
    QWidget* Picture3 = nullptr;
    PictureBox* Image6 = nullptr;
    PictureBox* symBack = nullptr;
    PictureBox* Image7 = nullptr;
    PictureBox* symForward = nullptr;
    PictureBox* Image8 = nullptr;
    PictureBox* symOpen = nullptr;
    PictureBox* Image9 = nullptr;
    PictureBox* symFullscreen = nullptr;
    PictureBox* Image10 = nullptr;
    PictureBox* symWeb = nullptr;
    PictureBox* Image11 = nullptr;
    PictureBox* symHelp = nullptr;
    PictureBox* disOpen = nullptr;
    PictureBox* disFullscreen = nullptr;

    // Address row.
    QComboBox* VisitList = nullptr;
    QWidget* Picture2 = nullptr;
    PictureBox* Image5 = nullptr;
    PictureBox* symNav = nullptr;
    QPushButton* VisitButton = nullptr;

    // Movie area and web panel.
    PictureBox* Image12 = nullptr;
    MoviePlayer* Player = nullptr;
    QWidget* PortalBrowser = nullptr;
    WebView* PortalElement = nullptr;

    // Bottom bar.
    QWidget* InfoBar = nullptr;
    PictureBox* Image16 = nullptr;
    ShapeRect* Shape4 = nullptr;
    ShapeRect* Shape3 = nullptr;
    PictureBox* Image29 = nullptr;
    ClickLabel* Label3 = nullptr;
    PictureBox* Image13 = nullptr;
    PictureBox* symPlay = nullptr;
    PictureBox* Image14 = nullptr;
    PictureBox* symPause = nullptr;
    PictureBox* Image15 = nullptr;
    PictureBox* symStop = nullptr;
    ControlSite* Slider = nullptr;
    PictureBox* Picture9 = nullptr;
    QWidget* Picture4 = nullptr;
};
