#include "StatusLine.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace {

const QString kDots = QStringLiteral("...");

// The line holds one line of text; a line break inside a status text is shown
// as a blank.
QString oneLine(const QString& text) {
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return line;
}

} // namespace

StatusLine::StatusLine(const QString& name, QWidget* parent, const QString& text, const QFont& font)
    : ClickLabel(name, parent, text, font) {}

QString StatusLine::elided(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // The widths of longer starts never shrink, so the longest start that
    // fits is found by halving.
    qsizetype fits = 0;
    qsizetype tooLong = text.size();
    while (tooLong - fits > 1) {
        const qsizetype middle = (fits + tooLong) / 2;
        if (metrics.horizontalAdvance(text.left(middle) + kDots) <= width)
            fits = middle;
        else
            tooLong = middle;
    }
    // Never cut a character made of two code units in half.
    if (fits > 0 && text.at(fits - 1).isHighSurrogate())
        --fits;
    return text.left(fits) + kDots;
}

QString StatusLine::shownText() const {
    return elided(oneLine(text()), fontMetrics(), contentsRect().width());
}

bool StatusLine::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip)
        refreshToolTip();
    return ClickLabel::event(event);
}

void StatusLine::refreshToolTip() {
    const QString full = oneLine(text());
    setToolTip(shownText() == full ? QString() : text());
}

void StatusLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), shownText(),
                          foregroundRole());
}
