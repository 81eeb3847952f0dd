// The layout rule of the main window: run on every resize, it holds the
// minimum size and stretches the areas with the window. W and H are the
// window's outer size in twips, read afresh at every step.
#include "frmPlayer.h"

#include "MoviePlayer.h"
#include "Twips.h"
#include "WebView.h"
#include "widgets/ClickLabel.h"
#include "widgets/LineItem.h"
#include "widgets/PictureBox.h"
#include "widgets/ShapeRect.h"
#include "widgets/StatusLine.h"

#include <QComboBox>

namespace {

constexpr int kMinWidthTwips = 6200;
constexpr int kMinHeightTwips = 4000;

void setTwipsWidth(QWidget* widget, int twips) {
    widget->resize(twipsToPixels(twips), widget->height());
}
void setTwipsHeight(QWidget* widget, int twips) {
    widget->resize(widget->width(), twipsToPixels(twips));
}
void setTwipsLeft(QWidget* widget, int twips) {
    widget->move(twipsToPixels(twips), widget->y());
}

// Whole pixels that hold at least the given twips.
int pixelsHolding(int twips) {
    return static_cast<int>(std::ceil(twips / double(kTwipsPerPixel)));
}

} // namespace

void frmPlayer::declareMinimumSize() {
    // Declared to the window system too, so that sizing by the edges under a
    // window manager stops at the minimum instead of relying on the spring-back.
    setMinimumSize(pixelsHolding(kMinWidthTwips), pixelsHolding(kMinHeightTwips));
}

void frmPlayer::Resize() {
    if (isMinimized() || m_layingOut)
        return;
    const WindowControls& c = m_controls;
    const auto W = [this] { return pixelsToTwips(width()); };
    const auto H = [this] { return pixelsToTwips(height()); };

    // A window too narrow would give a negative width; that step is skipped.
    if (W() - 1050 > 0)
        setTwipsWidth(c.VisitList, W() - 1050);

    if (H() < kMinHeightTwips || W() < kMinWidthTwips) {
        // The new size raises a new resize, which lays the window out.
        const int height = std::max(H(), kMinHeightTwips);
        const int width = std::max(W(), kMinWidthTwips);
        resize(std::max(this->width(), pixelsHolding(width)),
               std::max(this->height(), pixelsHolding(height)));
        return;
    }

    m_layingOut = true;
    if (c.PortalBrowser->isVisible()) {
        setTwipsWidth(c.PortalBrowser, W() - 120);
        setTwipsHeight(c.PortalBrowser, H() - 2600);
        c.PortalElement->setHeight(H() - 2800);
        c.PortalElement->setWidth(W() - 350);
    }
    // The bottom bar is aligned to the window's bottom edge at full width.
    c.InfoBar->setGeometry(0, height() - c.InfoBar->height(), width(), c.InfoBar->height());
    setTwipsWidth(c.Shape3, W() - 97);

    c.Line2->setLine(c.Line2->x1(), c.Line2->y1(), W(), c.Line2->y2());
    setTwipsWidth(c.Shape1, W());
    c.Line1->setLine(c.Line1->x1(), c.Line1->y1(), c.Line1->x2(), H());
    setTwipsWidth(c.Shape2, W());
    c.Line4->setLine(c.Line4->x1(), c.Line4->y1(), W(), c.Line4->y2());
    c.Line5->setLine(W() - 100, c.Line5->y1(), W() - 100, H());

    setTwipsWidth(c.Shape4, W() - 97);
    c.Player->setGeometry(c.Player->x(), c.Player->y(), twipsToPixels(W() - 120), twipsToPixels(H() - 3480));

    // The status line ends before the grip, as far from it as the design has it.
    setTwipsWidth(c.Label3, W() - 1305);
    setTwipsLeft(c.Picture9, W() - 370);
    setTwipsLeft(c.Picture1, W() - 1700);
    setTwipsLeft(c.Picture2, W() - 750);
    setTwipsWidth(c.Picture3, W() - 500);
    setTwipsWidth(c.txtCaption, W() - 50);
    m_layingOut = false;
}
