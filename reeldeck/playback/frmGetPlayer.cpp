/*
 * Builds the fixed-size borderless window that recommends the player download and reports clicks
 * and closes as signals. The constructor stacks the child widgets and connects them; after that
 * the window only reacts to events. Neither button hides it here, so that is left to whoever
 * receives the signals, while a close event does hide it. The highlight behind the download
 * picture is switched on by moves over the picture and off by the window's own move handler.
 */
#include "frmGetPlayer.h"

#include "app/Twips.h"
#include "app/widgets/Background.h"
#include "app/widgets/ClickLabel.h"
#include "app/widgets/Fonts.h"
#include "app/widgets/PictureBox.h"
#include "app/widgets/ShapeRect.h"
#include "app/widgets/TitleStrip.h"
#include "chrome/Artwork.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QPushButton>

namespace {

// In twips, 1440 to the inch: at 96 dpi the window comes to 361 by 225 pixels.
constexpr int kWidth = 5415;
constexpr int kHeight = 3375;

} // namespace

frmGetPlayer::frmGetPlayer() : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmGetPlayer"));
    setWindowTitle(QStringLiteral("Reel Deck"));
    fillBackground(*this, Qt::white);
    setFixedSize(twipsToPixels(kWidth), twipsToPixels(kHeight));
    // Without tracking, Qt reports moves only while a button is held, and the highlight would stay
    // on after the pointer left the picture.
    setMouseTracking(true);

    // Bottom first: the frame, the highlight, the text, the pictures, the title strip, the controls.
    const TitleStrip strip = TitleStrip::add(
        this, kWidth, kHeight, QStringLiteral("No movie player 7 or higher!"), QStringLiteral("Image1"));
    m_shape1 = new ShapeRect(QStringLiteral("Shape1"), this, QColor(), this->palette().color(QPalette::WindowText));
    m_shape1->setGeometry(twipsRect(2640, 1680, 2535, 735));
    m_shape1->hide();
    auto* label1 =
        new ClickLabel(QStringLiteral("Label1"), this,
                       QStringLiteral("Reel Deck could not find movie player 7 installed on this "
                                      "computer. To get the best result when playing SWF movies, please "
                                      "download movie player 7."),
                       verdana(9.75));
    label1->setGeometry(twipsRect(120, 480, 5175, 975));
    label1->setWordWrap(true);
    label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_image2 = new PictureBox(QStringLiteral("Image2"), this);
    // Lies inside Shape1, 2760 to 5010 across within 2640 to 5175, so the highlight has a margin
    // around the picture.
    m_image2->setGeometry(twipsRect(2760, 1845, 2250, 450));
    m_image2->setPicture(
        Artwork::pixmap(QStringLiteral("reminder-download"), m_image2->width(), m_image2->height()));
    m_image2->setCursor(Qt::PointingHandCursor);
    m_image2->setToolTip(QStringLiteral("Download movie player 7"));
    auto* image4 = new PictureBox(QStringLiteral("Image4"), this);
    image4->setGeometry(twipsRect(1320, 1800, 570, 600));
    image4->setPicture(Artwork::pixmap(QStringLiteral("reminder-reel"), image4->width(), image4->height()));
    // Lets moves over this picture reach the window beneath, which then hides the highlight.
    image4->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The strip was created first and so lies lowest; raising in this order leaves the drag area
    // above the title.
    strip.strip->raise();
    strip.title->raise();
    strip.dragArea->raise();
    m_command1 = new QPushButton(QStringLiteral("&OK"), this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setGeometry(twipsRect(4080, 2880, 1095, 375));
    m_command1->setDefault(true);
    m_check1 = new QCheckBox(QStringLiteral("Don't display this message again"), this);
    m_check1->setObjectName(QStringLiteral("Check1"));
    m_check1->setGeometry(twipsRect(240, 2880, 2655, 255));

    connect(m_command1, &QPushButton::clicked, this, [this] { emit okClicked(m_check1->isChecked()); });
    connect(m_image2, &PictureBox::clicked, this, &frmGetPlayer::downloadClicked);
    connect(m_image2, &PictureBox::mouseMoved, m_shape1, &QWidget::show);
}

void frmGetPlayer::mouseMoveEvent(QMouseEvent* event) {
    m_shape1->hide();
    QWidget::mouseMoveEvent(event);
}

void frmGetPlayer::closeEvent(QCloseEvent* event) {
    // Only hidden: the owner decides what a close means for the main window.
    event->ignore();
    // Hidden before the signal, so its receivers find the window already off the screen.
    hide();
    emit closedOtherwise();
}
