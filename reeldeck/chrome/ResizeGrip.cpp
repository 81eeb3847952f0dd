#include "ResizeGrip.h"

#include "../app/Twips.h"
#include "../app/widgets/PictureBox.h"

#include <QWidget>

#include <algorithm>

namespace {

constexpr int kStepTwips = 200;

std::int16_t toInt16(int twips) {
    return static_cast<std::int16_t>(std::clamp(twips, -32768, 32767));
}

} // namespace

ResizeGrip::ResizeGrip(QWidget& window, PictureBox& grip) : QObject(&grip), m_window(window) {
    connect(&grip, &PictureBox::mouseMoved, this, &ResizeGrip::gripMoved);
}

void ResizeGrip::gripMoved(Qt::MouseButtons buttons, const QPoint& pos) {
    if (buttons != Qt::LeftButton)
        return;
    const int x = pixelsToTwips(pos.x());
    const int y = pixelsToTwips(pos.y());
    if (m_xCord == 0) {
        m_xCord = toInt16(x);
        m_yCord = toInt16(y);
    }
    // The window's size in twips, changed by one step per direction; the
    // window's own resize rule holds the minimum size and moves the grip.
    int width = pixelsToTwips(m_window.width());
    int height = pixelsToTwips(m_window.height());
    if (x > m_xCord)
        width += kStepTwips;
    if (y > m_yCord)
        height += kStepTwips;
    if (x < m_xCord)
        width -= kStepTwips;
    if (y < m_yCord)
        height -= kStepTwips;
    if (width != pixelsToTwips(m_window.width()) || height != pixelsToTwips(m_window.height()))
        m_window.resize(twipsToPixels(width), twipsToPixels(height));
}
