#pragma once

#include <QColor>
#include <QWidget>

// A filled rectangle painted on its container, like a drawn shape: it takes
// no mouse input, so whatever lies beneath receives it.
class ShapeRect : public QWidget {
    Q_OBJECT

public:
    ShapeRect(const QString& name, QWidget* parent, QColor fill, QColor border);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    QColor m_border;
};
