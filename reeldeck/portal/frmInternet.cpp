/*
 * Builds a borderless address dialog from hand-placed controls and sends the typed text either to
 * the movie player or to the web panel. Showing it disables the main window, and finish() is the
 * shared exit for both buttons. The Open handler first checks whether the address is the movie on
 * show, then applies the movie test, and only then falls back to the panel. Window, player, panel
 * and address list are reached through references that must outlive the dialog.
 */
#include "frmInternet.h"

#include "PortalPanel.h"

#include "../app/Addresses.h"
#include "../app/MoviePlayer.h"
#include "../app/Twips.h"
#include "../app/WebView.h"
#include "../app/WindowControls.h"
#include "../app/widgets/ClickLabel.h"
#include "../app/widgets/PictureBox.h"
#include "../app/widgets/ShapeRect.h"
#include "../chrome/Artwork.h"
#include "../chrome/WindowDrag.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The quoted notation puts blue first and red last, so 0080FF reads as red FF, green 80, blue 00.
const QColor kStrip(0xFF, 0x80, 0x00);     // &H000080FF&, orange
const QColor kFrameLine(0xFF, 0xC0, 0x80); // &H0080C0FF&, light orange

QFont verdana(double points) {
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(points);
    return font;
}

} // namespace

frmInternet::frmInternet(const WindowControls& controls, PortalPanel& panel)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), m_controls(controls), m_panel(panel) {
    // A window of its own rather than a child of the main window, so that
    // disabling the main window leaves this one usable.
    setObjectName(QStringLiteral("frmInternet"));
    setWindowTitle(QStringLiteral("Load from Internet"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    // Without tracking, move events arrive only while a button is held, and mouseMoveEvent() could
    // not put the lit close picture out.
    setMouseTracking(true);
    resize(twipsToPixels(5415), twipsToPixels(1935));
    createControls();
    // Load: the address box's text, or the scheme to start from.
    const QString text = controls.VisitList->currentText();
    m_urlText->setText(text.isEmpty() ? QStringLiteral("http://") : text);
}

frmInternet::~frmInternet() {
    // Terminate: whatever happens to the dialog, the main window takes input again.
    if (m_controls.window)
        m_controls.window->setEnabled(true);
}

void frmInternet::createControls() {
    auto* strip = new ShapeRect(QStringLiteral("Shape4"), this, kStrip, kStrip);
    strip->setGeometry(twipsRect(0, 0, 5415, 375));
    auto* frame = new ShapeRect(QStringLiteral("Shape3"), this, Qt::transparent, kFrameLine);
    frame->setGeometry(twipsRect(0, 360, 5415, 1575));

    auto* title =
        new ClickLabel(QStringLiteral("Label7"), this, QStringLiteral("Open from internet"), verdana(9.75));
    title->setGeometry(twipsRect(120, 60, 5175, 255));
    title->setMouseTracking(true);
    auto* dragArea = new PictureBox(QStringLiteral("Image2"), this);
    dragArea->setGeometry(twipsRect(0, 0, 5415, 375));

    m_image3 = new PictureBox(QStringLiteral("Image3"), this);
    m_image3->setGeometry(twipsRect(5040, 60, 300, 300));
    m_image3->setPicture(Artwork::pixmap(QStringLiteral("title-quit"), 20, 20));
    m_symQuit = new PictureBox(QStringLiteral("symQuit"), this);
    m_symQuit->setGeometry(twipsRect(5040, 60, 300, 300));
    m_symQuit->setPicture(Artwork::pixmap(QStringLiteral("title-quit-lit"), 20, 20));
    m_symQuit->hide();

    auto* urlLabel = new ClickLabel(QStringLiteral("Label1"), this, QStringLiteral("URL:"), verdana(9.75));
    urlLabel->setGeometry(twipsRect(120, 765, 375, 255));
    m_urlText = new QLineEdit(this);
    m_urlText->setObjectName(QStringLiteral("URLTXT"));
    m_urlText->setFont(verdana(9.75));
    m_urlText->setGeometry(twipsRect(600, 740, 4575, 360));

    auto* openButton = new QPushButton(QStringLiteral("&Open"), this);
    openButton->setObjectName(QStringLiteral("OpenBTN"));
    openButton->setGeometry(twipsRect(3960, 1320, 1215, 375));
    openButton->setAutoDefault(false);
    auto* cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("CancelBTN"));
    cancelButton->setGeometry(twipsRect(2520, 1320, 1215, 375));
    cancelButton->setAutoDefault(false);

    connect(openButton, &QPushButton::clicked, this, &frmInternet::OpenBTN_Click);
    connect(cancelButton, &QPushButton::clicked, this, &frmInternet::CancelBTN_Click);
    connect(m_symQuit, &PictureBox::clicked, this, &frmInternet::CancelBTN_Click);
    // The lit picture shares the plain one's rectangle and has to be raised, because m_image3 is
    // put on top at the end of this method.
    connect(m_image3, &PictureBox::mouseMoved, m_symQuit, [this] {
        m_symQuit->show();
        m_symQuit->raise();
    });
    // The title strip drags the dialog; passing over it puts the close button out.
    new DragArea(dragArea, [this] { m_symQuit->hide(); });
    new DragArea(title, [this] { m_symQuit->hide(); });
    // The drag area was created after the title and covers the whole strip, so the title has to
    // come up again. The title runs to 120 + 5175 = 5295 twips, past the close picture's left edge
    // at 5040, so m_image3 goes up last to keep receiving its mouse moves.
    title->raise();
    m_image3->raise();
}

void frmInternet::showOver() {
    // Both centres are subtracted to get the top left corner: an owner centred on (400, 300) and a
    // dialog of 361 by 129 pixels, with its own centre at (180, 64), give (220, 236).
    if (QWidget* owner = m_controls.window)
        move(owner->geometry().center() - rect().center());
    show();
    raise();
    activateWindow();
    if (m_controls.window)
        m_controls.window->setEnabled(false);
}

// Can run twice without harm: the movie branch of OpenBTN_Click() has already hidden the dialog
// and enabled the window when it gets here.
void frmInternet::finish() {
    hide();
    if (QWidget* owner = m_controls.window) {
        // Enabling comes first, since a disabled widget does not accept the focus.
        owner->setEnabled(true);
        owner->activateWindow();
        owner->setFocus();
    }
}

void frmInternet::OpenBTN_Click() {
    const QString address = m_urlText->text();
    MoviePlayer& player = *m_controls.Player;
    if (address == player.Movie()) {
        // The movie on show: nothing to load; it stays paused.
        finish();
        return;
    }
    // The test is exact about case, so "intro.SWF" goes to the panel, while an emptied box counts
    // as a movie address.
    if (IsSwfAddress(address)) {
        player.setMovie(address);
        m_controls.window->setEnabled(true);
        hide();
        player.Play();
        m_controls.VisitList->setEditText(address);
        m_controls.VisitList->addItem(address);
    } else {
        // mvisit_Click() toggles, so calling it on an open panel would close it just before the
        // navigation.
        if (!m_panel.isOpen())
            m_panel.mvisit_Click();
        (void)m_controls.PortalElement->Navigate2(address);
    }
    finish();
}

void frmInternet::CancelBTN_Click() {
    finish();
    m_controls.Player->Play();
}

void frmInternet::closeEvent(QCloseEvent* event) {
    // Closed by the system rather than hidden: the movie goes on and the main
    // window takes input again.
    m_controls.Player->Play();
    if (m_controls.window)
        m_controls.window->setEnabled(true);
    event->accept();
}

void frmInternet::mouseMoveEvent(QMouseEvent* event) {
    m_symQuit->hide();
    QWidget::mouseMoveEvent(event);
}
