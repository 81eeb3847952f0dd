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

void setTwipsWidth(QWidget* widget, int twips) { widget->resize(twipsToPixels(twips), widget->height()); }
void setTwipsHeight(QWidget* widget, int twips) { widget->resize(widget->width(), twipsToPixels(twips)); }
void setTwipsLeft(QWidget* widget, int twips) { widget->move(twipsToPixels(twips), widget->y()); }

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
    const auto W = [this] { return pixelsToTwips(width()); };
    const auto H = [this] { return pixelsToTwips(height()); };

    // A window too narrow would give a negative width; that step is skipped.
    if (W() - 1050 > 0)
        setTwipsWidth(m_visitList, W() - 1050);

    if (H() < kMinHeightTwips || W() < kMinWidthTwips) {
        // The new size raises a new resize, which lays the window out.
        const int height = std::max(H(), kMinHeightTwips);
        const int width = std::max(W(), kMinWidthTwips);
        resize(std::max(this->width(), pixelsHolding(width)),
               std::max(this->height(), pixelsHolding(height)));
        return;
    }

    m_layingOut = true;
    if (m_portalBrowser->isVisible()) {
        setTwipsWidth(m_portalBrowser, W() - 120);
        setTwipsHeight(m_portalBrowser, H() - 2600);
        m_portalElement->setHeight(H() - 2800);
        m_portalElement->setWidth(W() - 350);
    }
    // The bottom bar is aligned to the window's bottom edge at full width.
    m_infoBar->setGeometry(0, height() - m_infoBar->height(), width(), m_infoBar->height());
    setTwipsWidth(m_shape3, W() - 97);

    m_line2->setLine(m_line2->x1(), m_line2->y1(), W(), m_line2->y2());
    setTwipsWidth(m_shape1, W());
    m_line1->setLine(m_line1->x1(), m_line1->y1(), m_line1->x2(), H());
    setTwipsWidth(m_shape2, W());
    m_line4->setLine(m_line4->x1(), m_line4->y1(), W(), m_line4->y2());
    m_line5->setLine(W() - 100, m_line5->y1(), W() - 100, H());

    setTwipsWidth(m_shape4, W() - 97);
    m_player->setGeometry(m_player->x(), m_player->y(), twipsToPixels(W() - 120), twipsToPixels(H() - 3480));

    // The status line ends before the grip, as far from it as the design has it.
    setTwipsWidth(m_label3, W() - 1305);
    setTwipsLeft(m_picture9, W() - 370);
    setTwipsLeft(m_picture1, W() - 1700);
    setTwipsLeft(m_picture2, W() - 750);
    setTwipsWidth(m_picture3, W() - 500);
    setTwipsWidth(m_txtCaption, W() - 50);
    m_layingOut = false;
}
