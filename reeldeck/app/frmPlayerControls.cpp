// The main window's controls, created at their design places (twips) in their
// stacking order: pictures, shapes, lines and labels first, beneath the
// windowed controls of the same container.
#include "frmPlayer.h"

#include "MoviePlayer.h"
#include "Twips.h"
#include "WebView.h"
#include "widgets/ClickLabel.h"
#include "widgets/LineItem.h"
#include "widgets/PictureBox.h"
#include "widgets/ShapeRect.h"
#include "widgets/Fonts.h"
#include "widgets/StatusLine.h"

#include <QComboBox>
#include <QPushButton>

namespace {

const QColor kFrameLine(0xFF, 0xC0, 0x80); // &H0080C0FF&, light orange
const QColor kWhite(Qt::white);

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

PictureBox* picture(const QString& name, QWidget* parent, int left, int top, int width, int height) {
    auto* box = new PictureBox(name, parent);
    box->setGeometry(twipsRect(left, top, width, height));
    return box;
}

// A hover pair: the resting picture and the lit one above it, hidden at start.
void hoverPair(QWidget* parent, const QString& normal, const QString& hover, int left, int top, int width,
               int height) {
    picture(normal, parent, left, top, width, height);
    picture(hover, parent, left, top, width, height)->hide();
}

} // namespace

void frmPlayer::createControls() {
    createTitleBar();
    createMenuBand();
    createAddressRow();
    createMovieArea();
    createInfoBar();
}

void frmPlayer::createTitleBar() {
    // The transparent mouse area lies under the caption, the menu titles and the toolbar.
    m_image1 = picture(QStringLiteral("Image1"), this, 0, 0, 8415, 1695);
    m_shape1 = new ShapeRect(QStringLiteral("Shape1"), this, kWhite, kFrameLine);
    m_shape1->setGeometry(twipsRect(0, 0, 8415, 495));
    m_line2 = new LineItem(QStringLiteral("Line2"), this, kFrameLine);
    m_line2->setLine(0, 0, 8400, 0);
    m_line1 = new LineItem(QStringLiteral("Line1"), this, kFrameLine);
    m_line1->setLine(0, 0, 0, 6480);
    m_line5 = new LineItem(QStringLiteral("Line5"), this, kFrameLine);
    m_line5->setLine(8385, 0, 8385, 7320);
    m_image25 = picture(QStringLiteral("Image25"), this, 240, 120, 240, 240);
    m_txtCaption = new ClickLabel(QStringLiteral("txtCaption"), this, QStringLiteral("Reel Deck (no movie)"),
                                  verdana(12));
    m_txtCaption->setGeometry(twipsRect(600, 120, 6135, 375));

    m_picture1 = whitePanel(QStringLiteral("Picture1"), this, QRect(6840, 80, 1455, 375));
    hoverPair(m_picture1, QStringLiteral("Image3"), QStringLiteral("symMin"), 120, 0, 300, 300);
    hoverPair(m_picture1, QStringLiteral("Image4"), QStringLiteral("symMax"), 600, 0, 300, 300);
    hoverPair(m_picture1, QStringLiteral("Image2"), QStringLiteral("symQuit"), 1080, 0, 300, 300);
}

void frmPlayer::createMenuBand() {
    m_shape2 = new ShapeRect(QStringLiteral("Shape2"), this, kWhite, kFrameLine);
    m_shape2->setGeometry(twipsRect(0, 480, 8415, 1575));
    m_shape2->stackUnder(m_txtCaption);
    m_line4 = new LineItem(QStringLiteral("Line4"), this, kFrameLine);
    m_line4->setLine(0, 960, 8400, 960);
    m_line4->stackUnder(m_txtCaption);

    m_picture3 = whitePanel(QStringLiteral("Picture3"), this, QRect(120, 1000, 8055, 570));
    auto* line3 = new LineItem(QStringLiteral("Line3"), m_picture3, kFrameLine);
    line3->setLine(1680, 120, 1680, 480);
    auto* line6 = new LineItem(QStringLiteral("Line6"), m_picture3, kFrameLine);
    line6->setLine(4440, 120, 4440, 480);
    hoverPair(m_picture3, QStringLiteral("Image6"), QStringLiteral("symBack"), 0, 0, 570, 570);
    hoverPair(m_picture3, QStringLiteral("Image7"), QStringLiteral("symForward"), 840, 0, 570, 570);
    hoverPair(m_picture3, QStringLiteral("Image8"), QStringLiteral("symOpen"), 1920, 0, 570, 570);
    hoverPair(m_picture3, QStringLiteral("Image9"), QStringLiteral("symFullscreen"), 2760, 0, 570, 570);
    hoverPair(m_picture3, QStringLiteral("Image10"), QStringLiteral("symWeb"), 3600, 0, 570, 570);
    hoverPair(m_picture3, QStringLiteral("Image11"), QStringLiteral("symHelp"), 4680, 0, 570, 570);
    picture(QStringLiteral("disOpen"), m_picture3, 1920, 0, 570, 570)->hide();
    picture(QStringLiteral("disFullscreen"), m_picture3, 2760, 0, 570, 570)->hide();

    // The four menu controls are the chrome's: it places them above everything else.
}

void frmPlayer::createAddressRow() {
    m_visitList = new QComboBox(this);
    m_visitList->setObjectName(QStringLiteral("VisitList"));
    m_visitList->setEditable(true);
    m_visitList->setInsertPolicy(QComboBox::NoInsert);
    m_visitList->setFont(verdana(9));
    m_visitList->setGeometry(twipsRect(120, 1700, 6855, 330));

    m_picture2 = whitePanel(QStringLiteral("Picture2"), this, QRect(7680, 1680, 495, 360));
    hoverPair(m_picture2, QStringLiteral("Image5"), QStringLiteral("symNav"), 0, 0, 420, 315);

    m_visitButton = new QPushButton(QStringLiteral("Visit"), this);
    m_visitButton->setObjectName(QStringLiteral("VisitButton"));
    m_visitButton->setGeometry(twipsRect(5400, 2400, 375, 375));
    m_visitButton->setDefault(true);
}

void frmPlayer::createMovieArea() {
    m_image12 = picture(QStringLiteral("Image12"), this, 4200, 3840, 1095, 1335);
    m_image12->stackUnder(m_picture1);

    m_player = new MoviePlayer(this);
    m_player->setObjectName(QStringLiteral("Player"));
    m_player->setGeometry(twipsRect(10, 2050, 2415, 2055));
    // Clicking the movie takes the focus from the address box, so the
    // player's keys work there.
    m_player->setFocusPolicy(Qt::ClickFocus);

    m_portalBrowser = whitePanel(QStringLiteral("PortalBrowser"), this, QRect(10, 2050, 3240, 3480));
    m_portalBrowser->hide();
    m_portalElement = new WebView(m_portalBrowser);
    m_portalElement->setObjectName(QStringLiteral("PortalElement"));
    m_portalElement->setGeometry(twipsRect(120, 50, 855, 735));
}

void frmPlayer::createInfoBar() {
    m_infoBar = new QWidget(this);
    m_infoBar->setObjectName(QStringLiteral("InfoBar"));
    m_infoBar->setGeometry(0, height() - twipsToPixels(1335), width(), twipsToPixels(1335));

    picture(QStringLiteral("Image16"), m_infoBar, 120, 120, 8055, 735);
    m_shape4 = new ShapeRect(QStringLiteral("Shape4"), m_infoBar, kWhite, kFrameLine);
    m_shape4->setGeometry(twipsRect(0, 0, 8415, 975));
    m_shape3 = new ShapeRect(QStringLiteral("Shape3"), m_infoBar, kWhite, kFrameLine);
    m_shape3->setGeometry(twipsRect(0, 960, 8415, 375));
    picture(QStringLiteral("Image29"), m_infoBar, 240, 1035, 240, 195);
    m_label3 = new StatusLine(QStringLiteral("Label3"), m_infoBar, QStringLiteral("ReelDeck is ready."),
                              verdana(8.25));
    m_label3->setGeometry(twipsRect(600, 1035, 7095, 255));
    hoverPair(m_infoBar, QStringLiteral("Image13"), QStringLiteral("symPlay"), 120, 405, 540, 510);
    hoverPair(m_infoBar, QStringLiteral("Image14"), QStringLiteral("symPause"), 840, 405, 540, 510);
    hoverPair(m_infoBar, QStringLiteral("Image15"), QStringLiteral("symStop"), 1560, 405, 540, 510);

    // The seek bar: the slider library's control, hosted in place.
    createSeekBar();

    m_picture9 = picture(QStringLiteral("Picture9"), m_infoBar, 8040, 1050, 225, 240);
    auto* cover = whitePanel(QStringLiteral("Picture4"), m_infoBar, QRect(120, 420, 2175, 495));
    cover->hide();
}
