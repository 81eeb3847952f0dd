/*
 * Builds a frameless dialog of fixed size from rectangles in twips and shows a local page in its
 * web view. The constructor only creates the widgets; the first show event loads the page, and
 * later openings find it still loaded because closing merely hides the window. A click on OK is
 * passed on as a signal and does not hide the dialog, so the receiver has to do that.
 */
#include "Rights.h"

#include "app/Twips.h"
#include "app/widgets/Background.h"
#include "app/WebView.h"
#include "app/widgets/ClickLabel.h"
#include "app/widgets/Fonts.h"
#include "app/widgets/PictureBox.h"
#include "app/widgets/TitleStrip.h"
#include "chrome/Artwork.h"
#include "chrome/OutsidePages.h"

#include <QCloseEvent>
#include <QPushButton>

namespace {

// In twips, like the rectangles in the constructor: at 15 twips to a pixel, 6735 x 4215 becomes
// 449 x 281 pixels.
constexpr int kWidth = 6735;
constexpr int kHeight = 4215;

} // namespace

Rights::Rights(const QString& programFolder)
    : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint), m_programFolder(programFolder) {
    setObjectName(QStringLiteral("Rights"));
    setWindowTitle(QStringLiteral("Reel Deck Copyright"));
    fillBackground(*this, Qt::white);
    setFixedSize(twipsToPixels(kWidth), twipsToPixels(kHeight));

    TitleStrip::add(this, kWidth, kHeight, QStringLiteral("Reel Deck copyright"), QStringLiteral("Image2"));
    auto* image3 = new PictureBox(QStringLiteral("Image3"), this);
    image3->setGeometry(twipsRect(480, 600, 480, 480));
    image3->setPicture(Artwork::pixmap(QStringLiteral("icon"), image3->width(), image3->height()));
    auto* label1 =
        new ClickLabel(QStringLiteral("Label1"), this, QStringLiteral("Reel Deck 3.2"), verdana(9.75));
    label1->setGeometry(twipsRect(1320, 600, 5175, 255));
    auto* label2 = new ClickLabel(QStringLiteral("Label2"), this,
                                  QStringLiteral("Copyright \u00a9 the Reel Deck authors."), verdana(9.75));
    label2->setGeometry(twipsRect(1320, 960, 5175, 255));
    m_webBrowser = new WebView(this);
    m_webBrowser->setObjectName(QStringLiteral("WebBrowser"));
    m_webBrowser->setGeometry(twipsRect(1320, 1320, 5175, 2055));
    QFont underlined = verdana(9.75);
    underlined.setUnderline(true);
    m_label4 = new ClickLabel(QStringLiteral("Label4"), this, OutsidePages::AboutLinkAddress(), underlined);
    m_label4->setGeometry(twipsRect(1320, 3600, 2055, 255));
    QPalette link = m_label4->palette();
    // The constant in the trailing comment keeps blue in its highest colour byte: hexadecimal C0
    // there is the 192 here.
    link.setColor(QPalette::WindowText, QColor(0, 0, 192)); // &H00C00000&
    m_label4->setPalette(link);
    m_label4->setCursor(Qt::PointingHandCursor);
    m_command1 = new QPushButton(QStringLiteral("&OK"), this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setGeometry(twipsRect(5280, 3600, 1215, 375));
    m_command1->setDefault(true);

    connect(m_command1, &QPushButton::clicked, this, &Rights::okClicked);
    connect(m_label4, &ClickLabel::mousePressed, this,
            [](Qt::MouseButton button, Qt::MouseButtons, const QPoint&) {
                if (button == Qt::LeftButton)
                    OutsidePages::open(OutsidePages::AboutLinkAddress());
            });
}

QString Rights::pagePath() const {
    return m_programFolder + QStringLiteral("/copyright.htm");
}

void Rights::showEvent(QShowEvent* event) {
    // Show events come again at every reopening. The flag is set before the load, so a show event
    // arriving during it cannot start a second one.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    QWidget::showEvent(event);
}

void Rights::Form_Load() {
    m_webBrowser->setOffline(true);
    m_webBrowser->Navigate2(pagePath());
}

// Hiding the dialog from an OK handler raises no close event, so closedOtherwise is not sent for
// OK as well. The window is already hidden when the signal goes out.
void Rights::closeEvent(QCloseEvent* event) {
    // Only hidden, so the page stays loaded for the next opening.
    event->ignore();
    hide();
    emit closedOtherwise();
}
