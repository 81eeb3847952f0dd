#pragma once

#include "ClickLabel.h"

// The window's status line: a text longer than the line is shown cut with
// "..." so it never runs under what lies beside it, and then the full text is
// the line's tooltip. text() is always the full text.
class StatusLine : public ClickLabel {
    Q_OBJECT

  public:
    StatusLine(const QString& name, QWidget* parent, const QString& text, const QFont& font);

    // The text as the line shows it at its present width.
    QString shownText() const;

    // The longest start of `text` that fits `width` pixels with "..." after it;
    // the text itself when it fits whole.
    static QString elided(const QString& text, const QFontMetrics& metrics, int width);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void refreshToolTip();
};
