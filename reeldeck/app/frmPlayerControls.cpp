// The main window's controls, created at their design places (twips) in their
// stacking order: pictures, shapes, lines and labels first, beneath the
// windowed controls of the same container.
#include "frmPlayer.h"

#include "MoviePlayer.h"
#include "Twips.h"
#include "WebView.h"
#include "widgets/ClickLabel.h"
#include "widgets/Fonts.h"
#include "widgets/LineItem.h"
#include "widgets/PictureBox.h"
#include "widgets/ShapeRect.h"
#include "widgets/StatusLine.h"

#include <QComboBox>
#include <QPushButton>

namespace {

// The trailing hex value holds blue first: 80 is blue, C0 green and FF red, hence the reversed
// order here.
const QColor kFrameLine(0xFF, 0xC0, 0x80); // &H0080C0FF&, light orange
const QColor kWhite(Qt::white);

// The rectangle is in twips, relative to the parent. A plain child widget lets its parent show
// through, so the fill must be switched on; the palette is copied first to keep its other colours.
QWidget* whitePanel(const QString& name, QWidget* parent, const QRect& twips) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, kWhite);
    panel->setPalette(palette);
    panel->setGeometry(twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    return panel;
}

// The box starts without a pixmap and paints nothing, yet takes the mouse at once. The parent owns
// it; callers keep a plain pointer.
PictureBox* picture(const QString& name, QWidget* parent, int left, int top, int width, int height) {
    auto* box = new PictureBox(name, parent);
    box->setGeometry(twipsRect(left, top, width, height));
    return box;
}

// A hover pair: the resting picture and the lit one above it, hidden at start.
void hoverPair(PictureBox*& normalBox, PictureBox*& hoverBox, QWidget* parent, const QString& normal,
               const QString& hover, int left, int top, int width, int height) {
    normalBox = picture(normal, parent, left, top, width, height);
    // Created second, so it stacks above the resting picture on the same rectangle and covers it
    // when shown.
    hoverBox = picture(hover, parent, left, top, width, height);
    hoverBox->hide();
}

} // namespace

// Siblings stack in creation order, later ones on top, so the order of these calls decides the
// layering. createTitleBar must also run first because later steps stack controls under txtCaption
// and Picture1, which it creates.
void frmPlayer::createControls() {
    m_controls.window = this;
    createTitleBar();
    createMenuBand();
    createAddressRow();
    createMovieArea();
    createInfoBar();
}

void frmPlayer::createTitleBar() {
    WindowControls& c = m_controls;
    // The transparent mouse area lies under the caption, the menu titles and the toolbar.
    c.Image1 = picture(QStringLiteral("Image1"), this, 0, 0, 8415, 1695);
    // Although painted over Image1, the shape ignores the mouse, so presses on the bare title bar
    // still reach Image1.
    c.Shape1 = new ShapeRect(QStringLiteral("Shape1"), this, kWhite, kFrameLine);
    c.Shape1->setGeometry(twipsRect(0, 0, 8415, 495));
    c.Line2 = new LineItem(QStringLiteral("Line2"), this, kFrameLine);
    c.Line2->setLine(0, 0, 8400, 0);
    c.Line1 = new LineItem(QStringLiteral("Line1"), this, kFrameLine);
    c.Line1->setLine(0, 0, 0, 6480);
    c.Line5 = new LineItem(QStringLiteral("Line5"), this, kFrameLine);
    c.Line5->setLine(8385, 0, 8385, 7320);
    c.Image25 = picture(QStringLiteral("Image25"), this, 240, 120, 240, 240);
    c.txtCaption = new ClickLabel(QStringLiteral("txtCaption"), this, QStringLiteral("Reel Deck (no movie)"),
                                  verdana(12));
    c.txtCaption->setGeometry(twipsRect(600, 120, 6135, 375));

    // Has to stay above txtCaption: Resize widens the caption to W - 50 from x = 600, past the
    // window's right edge, so it runs beneath these buttons.
    c.Picture1 = whitePanel(QStringLiteral("Picture1"), this, QRect(6840, 80, 1455, 375));
    hoverPair(c.Image3, c.symMin, c.Picture1, QStringLiteral("Image3"), QStringLiteral("symMin"), 120, 0, 300,
              300);
    hoverPair(c.Image4, c.symMax, c.Picture1, QStringLiteral("Image4"), QStringLiteral("symMax"), 600, 0, 300,
              300);
    hoverPair(c.Image2, c.symQuit, c.Picture1, QStringLiteral("Image2"), QStringLiteral("symQuit"), 1080, 0,
              300, 300);
}

void frmPlayer::createMenuBand() {
    WindowControls& c = m_controls;
    c.Shape2 = new ShapeRect(QStringLiteral("Shape2"), this, kWhite, kFrameLine);
    c.Shape2->setGeometry(twipsRect(0, 480, 8415, 1575));
    // As a later child the band would lie over the caption's lower edge, since it starts at 480
    // and the caption ends at 120 + 375 = 495. Line4, moved under the caption afterwards, lands
    // above the band and stays visible.
    c.Shape2->stackUnder(c.txtCaption);
    c.Line4 = new LineItem(QStringLiteral("Line4"), this, kFrameLine);
    c.Line4->setLine(0, 960, 8400, 960);
    c.Line4->stackUnder(c.txtCaption);

    c.Picture3 = whitePanel(QStringLiteral("Picture3"), this, QRect(120, 1000, 8055, 570));
    auto* line3 = new LineItem(QStringLiteral("Line3"), c.Picture3, kFrameLine);
    // Relative to Picture3, this falls in the gap between symForward, which ends at 840 + 570 =
    // 1410, and symOpen at 1920. Resize never moves it, so no field keeps it.
    line3->setLine(1680, 120, 1680, 480);
    auto* line6 = new LineItem(QStringLiteral("Line6"), c.Picture3, kFrameLine);
    line6->setLine(4440, 120, 4440, 480);
    hoverPair(c.Image6, c.symBack, c.Picture3, QStringLiteral("Image6"), QStringLiteral("symBack"), 0, 0, 570,
              570);
    hoverPair(c.Image7, c.symForward, c.Picture3, QStringLiteral("Image7"), QStringLiteral("symForward"), 840,
              0, 570, 570);
    hoverPair(c.Image8, c.symOpen, c.Picture3, QStringLiteral("Image8"), QStringLiteral("symOpen"), 1920, 0,
              570, 570);
    hoverPair(c.Image9, c.symFullscreen, c.Picture3, QStringLiteral("Image9"),
              QStringLiteral("symFullscreen"), 2760, 0, 570, 570);
    hoverPair(c.Image10, c.symWeb, c.Picture3, QStringLiteral("Image10"), QStringLiteral("symWeb"), 3600, 0,
              570, 570);
    hoverPair(c.Image11, c.symHelp, c.Picture3, QStringLiteral("Image11"), QStringLiteral("symHelp"), 4680, 0,
              570, 570);
    // Shares symOpen's rectangle and is created after that pair, so when shown it covers both
    // pictures and takes the mouse in their place.
    c.disOpen = picture(QStringLiteral("disOpen"), c.Picture3, 1920, 0, 570, 570);
    c.disOpen->hide();
    c.disFullscreen = picture(QStringLiteral("disFullscreen"), c.Picture3, 2760, 0, 570, 570);
    c.disFullscreen->hide();

    // The four menu controls are the chrome's: it places them above everything else.
}

void frmPlayer::createAddressRow() {
    WindowControls& c = m_controls;
    c.VisitList = new QComboBox(this);
    c.VisitList->setObjectName(QStringLiteral("VisitList"));
    c.VisitList->setEditable(true);
    // Pressing Enter does not add the typed text to the list; entries are added by code.
    c.VisitList->setInsertPolicy(QComboBox::NoInsert);
    c.VisitList->setFont(verdana(9));
    c.VisitList->setGeometry(twipsRect(120, 1700, 6855, 330));

    c.Picture2 = whitePanel(QStringLiteral("Picture2"), this, QRect(7680, 1680, 495, 360));
    hoverPair(c.Image5, c.symNav, c.Picture2, QStringLiteral("Image5"), QStringLiteral("symNav"), 0, 0, 420,
              315);

    c.VisitButton = new QPushButton(QStringLiteral("Visit"), this);
    c.VisitButton->setObjectName(QStringLiteral("VisitButton"));
    c.VisitButton->setGeometry(twipsRect(5400, 2400, 375, 375));
    c.VisitButton->setDefault(true);
}

void frmPlayer::createMovieArea() {
    WindowControls& c = m_controls;
    c.Image12 = picture(QStringLiteral("Image12"), this, 4200, 3840, 1095, 1335);
    c.Image12->stackUnder(c.Picture1);

    c.Player = new MoviePlayer(this);
    c.Player->setObjectName(QStringLiteral("Player"));
    // Resize keeps this position but replaces the size: with height H - 3480 the player ends at
    // 2050 + H - 3480 = H - 1430, 95 twips above the 1335 high bottom bar.
    c.Player->setGeometry(twipsRect(10, 2050, 2415, 2055));
    // Clicking the movie takes the focus from the address box, so the
    // player's keys work there.
    c.Player->setFocusPolicy(Qt::ClickFocus);

    // Shares the player's top left corner and is created later, so it covers the player when
    // shown. Resize sizes it only while visible, so Resize has to run after each show.
    c.PortalBrowser = whitePanel(QStringLiteral("PortalBrowser"), this, QRect(10, 2050, 3240, 3480));
    c.PortalBrowser->hide();
    c.PortalElement = new WebView(c.PortalBrowser);
    c.PortalElement->setObjectName(QStringLiteral("PortalElement"));
    c.PortalElement->setGeometry(twipsRect(120, 50, 855, 735));
}

void frmPlayer::createInfoBar() {
    WindowControls& c = m_controls;
    c.InfoBar = new QWidget(this);
    c.InfoBar->setObjectName(QStringLiteral("InfoBar"));
    // The height set here lasts, as Resize reuses it when it refits the bar to the bottom edge. It
    // equals Shape3's bottom, 960 + 375.
    c.InfoBar->setGeometry(0, height() - twipsToPixels(1335), width(), twipsToPixels(1335));

    // First in the bar and so lowest; Shape4 paints over it but lets the mouse through to it
    // between the buttons.
    c.Image16 = picture(QStringLiteral("Image16"), c.InfoBar, 120, 120, 8055, 735);
    c.Shape4 = new ShapeRect(QStringLiteral("Shape4"), c.InfoBar, kWhite, kFrameLine);
    c.Shape4->setGeometry(twipsRect(0, 0, 8415, 975));
    c.Shape3 = new ShapeRect(QStringLiteral("Shape3"), c.InfoBar, kWhite, kFrameLine);
    c.Shape3->setGeometry(twipsRect(0, 960, 8415, 375));
    c.Image29 = picture(QStringLiteral("Image29"), c.InfoBar, 240, 1035, 240, 195);
    c.Label3 = new StatusLine(QStringLiteral("Label3"), c.InfoBar, QStringLiteral("ReelDeck is ready."),
                              verdana(8.25));
    c.Label3->setGeometry(twipsRect(600, 1035, 7095, 255));
    hoverPair(c.Image13, c.symPlay, c.InfoBar, QStringLiteral("Image13"), QStringLiteral("symPlay"), 120, 405,
              540, 510);
    hoverPair(c.Image14, c.symPause, c.InfoBar, QStringLiteral("Image14"), QStringLiteral("symPause"), 840,
              405, 540, 510);
    hoverPair(c.Image15, c.symStop, c.InfoBar, QStringLiteral("Image15"), QStringLiteral("symStop"), 1560,
              405, 540, 510);

    // The seek bar: the slider library's control, hosted in place.
    createSeekBar();

    c.Picture9 = picture(QStringLiteral("Picture9"), c.InfoBar, 8040, 1050, 225, 240);
    // Spans the play, pause and stop pictures, x 120 to 2100, and is created after them, so it
    // would cover them if shown.
    c.Picture4 = whitePanel(QStringLiteral("Picture4"), c.InfoBar, QRect(120, 420, 2175, 495));
    c.Picture4->hide();
}
